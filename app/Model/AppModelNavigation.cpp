// AppModel: the flat order of the sidebar's sessions (expanded projects first, then each host's
// sessions outside projects) and the commands that move the selection along it.
#include "Model/AppModel.hpp"

namespace {

// Creation time first, the id breaking ties, so sessions created at the same moment still get one
// fixed order.
bool createdBefore(const SessionInfo& a, const SessionInfo& b) {
    return a.createdAt != b.createdAt ? a.createdAt < b.createdAt : a.id < b.id;
}

}  // namespace

// Sessions of collapsed projects and task sessions appear nowhere in this order, so the numbered
// and adjacent selection commands skip them; project members come in project-list order, then each
// host's remaining sessions sorted by creation.
QList<SessionSelection> AppModel::sidebarOrder() const {
    QList<SessionSelection> order;
    for (const Project& project : m_projects->projects()) {
        if (!project.isExpanded)
            continue;
        for (const HostSession& member : sessionsIn(project.id))
            order << SessionSelection{member.host->host().id, member.session.id};
    }
    for (HostConnection* host : m_hosts) {
        QList<SessionInfo> outside = sessionsOutsideProjects(*host);
        std::stable_sort(outside.begin(), outside.end(), createdBefore);
        for (const SessionInfo& session : outside)
            order << SessionSelection{host->host().id, session.id};
    }
    return order;
}

void AppModel::selectSession(int number) {
    const QList<SessionSelection> order = sidebarOrder();
    // The number is 1-based; one outside the list is ignored.
    if (number >= 1 && number <= order.size())
        setSelection(order[number - 1]);
}

void AppModel::selectAdjacentSession(int offset) {
    const QList<SessionSelection> order = sidebarOrder();
    const qsizetype count = order.size();
    if (count == 0)
        return;
    const qsizetype current = m_selection ? order.indexOf(*m_selection) : -1;
    qsizetype next = 0;
    if (current >= 0)
        next = ((current + offset) % count + count) % count;
    else
        next = offset >= 1 ? 0 : count - 1;
    setSelection(order[next]);
}

void AppModel::selectNextWaitingSession() {
    const QList<SessionSelection> order = sidebarOrder();
    const qsizetype count = order.size();
    if (count == 0)
        return;
    const qsizetype start = m_selection ? order.indexOf(*m_selection) : -1;
    for (qsizetype k = 1; k <= count; ++k) {
        // k runs from 1 to count, so each entry is tried once, the current one last; with no
        // selection (start -1) the scan begins at index 0.
        const SessionSelection& candidate = order[(start + k + count) % count];
        HostConnection* connection = host(candidate.hostID);
        if (!connection || connection->state() != HostConnection::State::Connected)
            continue;
        for (const SessionInfo& session : connection->sessions()) {
            if (session.id != candidate.sessionID)
                continue;
            if (session.status == SessionStatus::Blocked || isDone(session, candidate.hostID))
                return setSelection(candidate);
            break;
        }
    }
}
