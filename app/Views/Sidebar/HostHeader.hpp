// The header of a host's section: the host's symbol and name, the number of its sessions outside
// projects, their attention pills, and the state control at the trailing edge through which the
// user connects, retries, trusts the server's key, installs or updates the daemon on a server, or
// restarts this computer's daemon. It opens the confirmations, the host-key sheet and the
// install-failure alert itself; they hold the host weakly and outlive the header widget.
// GUI thread.
#pragma once

#include <QPointer>

#include "Views/Sidebar/HostHeaderModel.hpp"
#include "Views/Sidebar/SidebarRowWidget.hpp"

class AttentionCounts;
class QAbstractButton;
class ElidedLabel;
class QLabel;
class QPushButton;
class QToolButton;
class BusyIndicator;

class HostHeader : public SidebarRowWidget {
    Q_OBJECT

  public:
    HostHeader(SidebarRowActions actions, QWidget* parent = nullptr);

    void setRow(const SidebarTree::Row& row) override;

    // The control shown now (for tests and the accessibility tree).
    HostHeaderModel::Control control() const { return m_control; }
    // The button of the state control shown now; none for a spinner or no control.
    QAbstractButton* controlButton() const;

  protected:
    void selectionChanged() override;

  private:
    void showControl(const HostHeaderModel& model);
    void act();
    void confirmInstall();
    void confirmUpdateRestart();
    void confirmLoginRestart();
    void trustHostKey();

    SidebarRowActions m_actions;
    QPointer<HostConnection> m_host;
    HostHeaderModel::Control m_control = HostHeaderModel::Control::None;
    QLabel* m_symbol;
    ElidedLabel* m_name;
    QLabel* m_count;
    AttentionCounts* m_counts;
    BusyIndicator* m_spinner;
    QPushButton* m_link;
    QToolButton* m_icon;
};
