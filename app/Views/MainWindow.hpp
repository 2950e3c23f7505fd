// The app's main window: its content (`ContentView`: the sidebar beside the selected session, and
// what the window presents), the toolbar's "New Session" button, and the menu bar's session
// commands, which act on the session actions the window's content publishes. GUI thread.
#pragma once

#include <QMainWindow>

class AppModel;
class ContentView;
class FocusedSessionActions;
class NewSessionSheet;
class SessionCommands;
class SidebarView;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(AppModel& model, QWidget* parent = nullptr);
    ~MainWindow() override;

    ContentView* content() const { return m_content; }
    SidebarView* sidebar() const;
    SessionCommands* commands() const { return m_commands; }
    // Where the windows publish the actions of the session they show.
    FocusedSessionActions* focusedActions() const { return m_focusedActions; }
    // The new-session sheet while it is shown.
    NewSessionSheet* newSessionSheet() const;

  private:
    FocusedSessionActions* m_focusedActions;
    ContentView* m_content = nullptr;
    SessionCommands* m_commands = nullptr;
};
