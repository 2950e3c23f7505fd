// The app's main window. For now it lists every host with its connection state and, below each,
// the sessions it reports (name, status and folder); choosing a session selects it in the root
// model, and the selected session's live terminal fills the rest of the window. The list follows
// the model as hosts come and go and sessions change. GUI thread.
#pragma once

#include <QMainWindow>
#include <QPointer>

class AppModel;
class HostConnection;
class QLabel;
class QTreeWidget;
class QVBoxLayout;
class TerminalPane;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(AppModel& model, QWidget* parent = nullptr);

    // One top-level row per host, one child row per session.
    QTreeWidget* sessionList() const { return m_sessionList; }

  private:
    void watchHosts();
    void scheduleRebuild();
    void rebuild();
    // Shows the terminal of the selected session, or the placeholder when none resolves.
    void showSelection();

    AppModel& m_model;
    QTreeWidget* m_sessionList = nullptr;
    bool m_rebuildPending = false;
    QLabel* m_placeholder = nullptr;
    QVBoxLayout* m_detail = nullptr;
    QPointer<TerminalPane> m_pane;
    QPointer<HostConnection> m_paneHost;
};
