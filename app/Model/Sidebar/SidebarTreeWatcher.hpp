// Tells when anything the sidebar and the session menu read may have changed: the host list, each
// host's record, state, daemon information, installing flag and session list, the projects and
// their memberships, the task lists, the agent presets and the answers the user has seen. Changes
// that arrive together (one daemon event often changes several) are folded into one `changed`,
// sent on the next turn of the event loop.
//
// Holds a reference to the root model, which must outlive it. GUI thread.
#pragma once

#include <QObject>

class AppModel;

class SidebarTreeWatcher : public QObject {
    Q_OBJECT

  public:
    explicit SidebarTreeWatcher(AppModel& model, QObject* parent = nullptr);

  signals:
    void changed();

  private:
    void watchHosts();
    void schedule();

    AppModel& m_model;
    bool m_pending = false;
};
