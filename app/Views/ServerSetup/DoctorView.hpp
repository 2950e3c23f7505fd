// The diagnostics sheet of one host. Not built yet: this stand-in shows which host it is for, so
// the menus that open it can be used and tested. Window-modal; GUI thread.
#pragma once

#include <QDialog>

#include "Model/Hosts/HostConnection.hpp"

class DoctorView : public QDialog {
    Q_OBJECT

  public:
    DoctorView(HostConnection& host, QWidget* parent = nullptr);
};
