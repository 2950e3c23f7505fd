// The sheet that trusts an SSH server's host key and connects: the title "Trust <name>" above the
// host-key panel, which closes the sheet on Close and after a trust and its connection attempt.
// Window-modal; GUI thread; the host must outlive the sheet.
#pragma once

#include <QDialog>

class HostConnection;
class HostKeyPanel;

class HostKeySheet : public QDialog {
    Q_OBJECT

  public:
    HostKeySheet(HostConnection& host, QWidget* parent = nullptr);

    HostKeyPanel* panel() const { return m_panel; }

  private:
    HostKeyPanel* m_panel;
};
