// The wizard that adds a server or checks and repairs one. Not built yet: this stand-in shows
// what it was opened for, so the sidebar's "Add Server…" and "Reconnect/Repair…" can be used.
// Window-modal; GUI thread.
#pragma once

#include <QDialog>

#include "Model/ServerSetup/ServerWizardMode.hpp"

class AppModel;

class ServerWizard : public QDialog {
    Q_OBJECT

  public:
    ServerWizard(AppModel& model, const ServerWizardMode& mode, QWidget* parent = nullptr);
};
