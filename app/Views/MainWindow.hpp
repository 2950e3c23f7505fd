// The app's main window. For now it lists every host with its connection state and, below each,
// the sessions it reports (name, status and folder); choosing a session selects it in the root
// model. The list follows the model as hosts come and go and sessions change. "New Session…" in
// the File menu asks for the new-session sheet, which the window presents for every pending
// request and whose closing clears the request. GUI thread.
#pragma once

#include <QMainWindow>
#include <QPointer>

class AppModel;
class NewSessionSheet;
class QTreeWidget;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(AppModel& model, QWidget* parent = nullptr);

    // One top-level row per host, one child row per session.
    QTreeWidget* sessionList() const { return m_sessionList; }
    // The new-session sheet while it is shown.
    NewSessionSheet* newSessionSheet() const;

  private:
    void watchHosts();
    void scheduleRebuild();
    void rebuild();
    void presentNewSession();

    AppModel& m_model;
    QTreeWidget* m_sessionList = nullptr;
    bool m_rebuildPending = false;
    QPointer<NewSessionSheet> m_newSession;
};
