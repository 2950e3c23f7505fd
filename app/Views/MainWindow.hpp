// The app's main window. For now it lists every host with its connection state and, below each,
// the sessions it reports (name, status and folder); choosing a session selects it in the root
// model. The list follows the model as hosts come and go and sessions change. GUI thread.
#pragma once

#include <QMainWindow>

class AppModel;
class QTreeWidget;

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

    AppModel& m_model;
    QTreeWidget* m_sessionList = nullptr;
    bool m_rebuildPending = false;
};
