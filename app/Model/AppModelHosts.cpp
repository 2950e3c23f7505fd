// AppModel: servers added, renamed and removed at run time, and the reaction to a session's status
// change (which decides on notifications).
#include "Model/AppModel.hpp"

#include "Model/Hosts/HostStore.hpp"
#include "Platform/DefaultsStore.hpp"
#include "Platform/LogCategories.hpp"

namespace {

// Leading and trailing spaces and tabs removed.
QString trimmedName(const QString& name) {
    // Only spaces and tabs count as blank, unlike QString::trimmed, which also drops newlines: "\t
    // Build box  " gives "Build box", and an all-blank name gives an empty string, which the
    // callers replace with the alias.
    qsizetype begin = 0;
    qsizetype end = name.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(name[begin]))
        ++begin;
    while (end > begin && blank(name[end - 1]))
        --end;
    return name.mid(begin, end - begin);
}

}  // namespace

// Writes the Host record of every connection, the local one included, in list order; each add,
// rename and removal calls it so the stored list follows m_hosts.
void AppModel::saveHosts() {
    QList<Host> records;
    for (HostConnection* host : m_hosts)
        records << host->host();
    HostStore(m_defaults).save(records);
}

void AppModel::addRemote(const QString& alias, const QString& name) {
    if (!Host::isValidSshAlias(alias)) {
        qCWarning(lcModel) << "refusing the SSH alias" << alias;
        return;
    }
    const QString trimmed = trimmedName(name);
    const Host record = Host::ssh(alias, trimmed.isEmpty() ? alias : trimmed);
    // A record whose id is already known is not added twice; the call then does nothing.
    if (host(record.id))
        return;
    HostConnection* connection = makeConnection(record);
    m_hosts << connection;
    emit hostsChanged();
    saveHosts();
    QPointer<HostConnection> added(connection);
    // The connection starts from the event loop, after this call and the hostsChanged handlers
    // have run; the QPointer makes it a no-op if the host was removed meanwhile.
    QMetaObject::invokeMethod(
        this,
        [added] {
            if (added)
                added->connectToDaemon();
        },
        Qt::QueuedConnection);
}

void AppModel::renameHost(const QString& id, const QString& name) {
    HostConnection* connection = host(id);
    // The local host can be neither renamed nor removed.
    if (!connection || connection->host().isLocal())
        return;
    Host record = connection->host();
    const QString trimmed = trimmedName(name);
    record.name = trimmed.isEmpty() ? record.alias : trimmed;
    connection->setHost(record);
    saveHosts();
}

void AppModel::removeHost(const QString& id) {
    HostConnection* connection = host(id);
    if (!connection || connection->host().isLocal())
        return;
    connection->disconnectFromDaemon();
    m_hosts.removeIf([&](HostConnection* h) { return h->host().id == id; });
    // Deleted from the event loop, so the pointer stays valid for the rest of this call.
    connection->deleteLater();
    emit hostsChanged();
    if (m_selection && m_selection->hostID == id)
        setSelection(std::nullopt);
    saveHosts();
}

void AppModel::statusChanged(HostConnection* host, const SessionInfo& session,
                             std::optional<SessionStatus> old) {
    // No old status means the session has just appeared: the task lists are refreshed and no
    // notification follows.
    if (!old)
        scheduleTaskRefresh();
    const QString hostID = host->host().id;
    const bool looking = isLookingAt(hostID, session.id);
    // Marking it seen first records its finishedAt, so isDone below is false for the session the
    // user is looking at and no done notification is posted for it.
    if (looking)
        markSeen(hostID, session);
    // New sessions, hosts that are not connected and companion sessions never notify.
    if (!old || host->state() != HostConnection::State::Connected || session.companionOf)
        return;
    switch (session.status) {
        case SessionStatus::Starting:
            return;
        case SessionStatus::Blocked:
            if (m_settings->notifyWhenBlocked() && !looking)
                post(host, session, tr("%1 needs your input").arg(session.name), std::nullopt);
            return;
        case SessionStatus::Idle:
            if (*old == SessionStatus::Working && m_settings->notifyWhenDone() &&
                isDone(session, hostID))
                postDone(host, session);
            return;
        case SessionStatus::Working:
        case SessionStatus::Exited:
            m_notifications->remove(SessionSelection::keyOf(hostID, session.id));
            return;
    }
}
