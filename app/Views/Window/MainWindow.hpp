// The app's main window: its content (`ContentView`: the sidebar beside the selected session, and
// what the window presents), the toolbar's "New Session" button, and the session actions its
// content publishes, on which the menu bar's commands (installed by the app) act. GUI thread.
#pragma once

#include <QMainWindow>

class AppModel;
class ContentView;
class FocusedSessionActions;
class NewSessionSheet;
class SidebarView;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(AppModel& model, QWidget* parent = nullptr);
    ~MainWindow() override;

    static constexpr QSize kDefaultSize{1100, 700};
    static constexpr QSize kMinimumSize{820, 480};

    ContentView* content() const { return m_content; }
    SidebarView* sidebar() const;
    // Where the windows publish the actions of the session they show.
    FocusedSessionActions* focusedActions() const { return m_focusedActions; }
    // The new-session sheet while it is shown.
    NewSessionSheet* newSessionSheet() const;

  private:
    FocusedSessionActions* m_focusedActions;
    ContentView* m_content = nullptr;
};
