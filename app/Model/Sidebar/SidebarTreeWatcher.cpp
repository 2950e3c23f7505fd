/*
 * Folds the model's change signals into at most one `changed` per event-loop turn. The constructor
 * wires the model-wide stores to schedule, and on every host-list change it wires any new hosts
 * before scheduling. schedule sets m_pending and queues a zero-delay single shot that clears the
 * flag and emits, so further signals before it fires add nothing.
 */
#include "Model/Sidebar/SidebarTreeWatcher.hpp"

#include <QTimer>

#include "Model/AppModel.hpp"

SidebarTreeWatcher::SidebarTreeWatcher(AppModel& model, QObject* parent)
    : QObject(parent), m_model(model) {
    connect(&model, &AppModel::hostsChanged, this, [this] {
        watchHosts();
        schedule();
    });
    connect(&model, &AppModel::seenFinishedChanged, this, &SidebarTreeWatcher::schedule);
    connect(&model.projects(), &ProjectStore::projectsChanged, this, &SidebarTreeWatcher::schedule);
    connect(&model.projects(), &ProjectStore::membersChanged, this, &SidebarTreeWatcher::schedule);
    connect(&model.tasks(), &TaskStore::tasksChanged, this, &SidebarTreeWatcher::schedule);
    connect(&model.tasks(), &TaskStore::sessionReposChanged, this, &SidebarTreeWatcher::schedule);
    connect(&model.agentPresets(), &AgentPresetStore::presetsChanged, this,
            &SidebarTreeWatcher::schedule);
    watchHosts();
}

void SidebarTreeWatcher::watchHosts() {
    for (HostConnection* host : m_model.hosts())
        for (auto signal :
             {&HostConnection::hostChanged, &HostConnection::stateChanged,
              &HostConnection::infoChanged, &HostConnection::sessionsChanged,
              &HostConnection::isInstallingChanged, &HostConnection::lastFailureChanged,
              &HostConnection::unexpectedStopsChanged})
            connect(host, signal, this, &SidebarTreeWatcher::schedule, Qt::UniqueConnection);
}

void SidebarTreeWatcher::schedule() {
    if (m_pending)
        return;
    m_pending = true;
    // With this as the context, the queued call is dropped if the watcher is destroyed before the
    // loop runs it.
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        emit changed();
    });
}
