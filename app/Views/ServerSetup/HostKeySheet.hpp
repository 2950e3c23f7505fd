// The sheet that trusts a server's SSH host key and connects. Not built yet: this stand-in shows
// which host it is for. Window-modal; GUI thread.
#pragma once

#include <QDialog>

#include "Model/Hosts/HostConnection.hpp"

class HostKeySheet : public QDialog {
    Q_OBJECT

  public:
    HostKeySheet(HostConnection& host, QWidget* parent = nullptr);
};
