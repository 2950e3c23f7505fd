// The app's main window. For now it shows the sidebar of projects, hosts and sessions beside a
// plain pane naming the selected session, carries the menu bar's session commands, presents the
// new-session sheet for every pending request (its closing clears the request), and opens the
// sheets, diagnostics and server wizard that the sidebar asks for. GUI thread.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <memory>

class AppModel;
class FocusedSessionActions;
class NewSessionSheet;
class QLabel;
class SessionCommands;
class SidebarSheets;
class SidebarView;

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
    void showSelection();
    void showServerWizard();
    void presentNewSession();

    AppModel& m_model;
    FocusedSessionActions* m_focusedActions;
    std::unique_ptr<SidebarSheets> m_sheets;
    SidebarView* m_sidebar = nullptr;
    SessionCommands* m_commands = nullptr;
    QLabel* m_detail = nullptr;
    QPointer<QDialog> m_serverWizard;
    QPointer<NewSessionSheet> m_newSession;
};
