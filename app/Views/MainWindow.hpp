// The app's main window. For now it shows the sidebar of projects, hosts and sessions beside a
// plain pane naming the selected session, carries the menu bar's session commands, and opens the
// diagnostics and server wizard that the sidebar asks for. GUI thread.
#pragma once

#include <QMainWindow>
#include <QPointer>

class AppModel;
class FocusedSessionActions;
class QLabel;
class SessionCommands;
class SidebarView;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(AppModel& model, QWidget* parent = nullptr);

    SidebarView* sidebar() const { return m_sidebar; }
    SessionCommands* commands() const { return m_commands; }
    // Where the windows publish the actions of the session they show.
    FocusedSessionActions* focusedActions() const { return m_focusedActions; }

  private:
    void showSelection();
    void showServerWizard();

    AppModel& m_model;
    FocusedSessionActions* m_focusedActions;
    SidebarView* m_sidebar = nullptr;
    SessionCommands* m_commands = nullptr;
    QLabel* m_detail = nullptr;
    QPointer<QDialog> m_serverWizard;
};
