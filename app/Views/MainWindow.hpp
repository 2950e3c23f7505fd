// The app's main window. For now it shows the sidebar of projects, hosts and sessions beside a
// the selected session's live terminal (or a placeholder when none is selected), carries the menu bar's session commands, presents the
// new-session sheet for every pending request (its closing clears the request), and opens the
// sheets, diagnostics and server wizard that the sidebar asks for. GUI thread.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <memory>

class AppModel;
class HostConnection;
class FocusedSessionActions;
class NewSessionSheet;
class QLabel;
class QVBoxLayout;
class SessionCommands;
class SidebarSheets;
class SidebarView;
class TerminalPane;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(AppModel& model, QWidget* parent = nullptr);
    ~MainWindow() override;

    SidebarView* sidebar() const { return m_sidebar; }
    SessionCommands* commands() const { return m_commands; }
    // Where the windows publish the actions of the session they show.
    FocusedSessionActions* focusedActions() const { return m_focusedActions; }
    // The new-session sheet while it is shown.
    NewSessionSheet* newSessionSheet() const;

  private:
    // Shows the terminal of the selected session, or the placeholder when none resolves.
    void showSelection();
    void watchHosts();
    void showServerWizard();
    void presentNewSession();

    AppModel& m_model;
    FocusedSessionActions* m_focusedActions;
    std::unique_ptr<SidebarSheets> m_sheets;
    SidebarView* m_sidebar = nullptr;
    SessionCommands* m_commands = nullptr;
    QLabel* m_placeholder = nullptr;
    QVBoxLayout* m_detail = nullptr;
    QPointer<TerminalPane> m_pane;
    QPointer<HostConnection> m_paneHost;
    QPointer<QDialog> m_serverWizard;
    QPointer<NewSessionSheet> m_newSession;
};
