// HostConnection's session list, pushed events and output routing.
#include "Model/Hosts/HostConnection.hpp"

#include <QSet>

#include "Connection/DaemonCalls.hpp"
#include "Platform/LogCategories.hpp"

namespace {

// `done` guarded by `receiver`: dropped once the receiver is gone (no receiver: always runs).
template <class R>
DaemonReply<R> guarded(QObject* receiver, DaemonReply<R> done) {
    if (!receiver)
        return done;
    // The QPointer is checked when the reply arrives, not when the call is made. A receiver
    // destroyed in between makes the reply vanish instead of reaching freed state.
    return [receiver = QPointer<QObject>(receiver), done = std::move(done)](LinkResult<R> result) {
        if (receiver)
            done(std::move(result));
    };
}

// The parameters of one event line {"event": name, "params": record}; none when it does not
// decode.
template <class P>
std::optional<P> eventParams(const QByteArray& line) {
    auto parsed = Wire::parse(line);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const auto event = parsed->find("event");
    const auto params = parsed->find("params");
    // Both members must be present. A null "params" counts as undecodable, so P's decoder never
    // sees null.
    if (event == parsed->end() || !event->is_string() || params == parsed->end() ||
        params->is_null())
        return std::nullopt;
    auto decoded = Wire::decode<P>(*params);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded).value();
}

}  // namespace

// A session whose companionOf names a session in the list is hidden, but a companion whose parent
// is absent stays visible. For example, a, b (companion of a) and c (companion of x) list as a and
// c.
QList<SessionInfo> HostConnection::listedSessions() const {
    QSet<QString> ids;
    for (const auto& session : m_sessions)
        ids.insert(session.id);
    QList<SessionInfo> listed;
    for (const auto& session : m_sessions)
        if (!session.companionOf || !ids.contains(*session.companionOf))
            listed << session;
    return listed;
}

// Returns the first session whose companionOf equals id. Sessions with an empty companionOf never
// match.
std::optional<SessionInfo> HostConnection::companion(const QString& id) const {
    for (const auto& session : m_sessions)
        if (session.companionOf == id)
            return session;
    return std::nullopt;
}

// Matches by id and replaces in place, so list order is kept; an unknown id is appended. The old
// status is read before the assignment overwrites it.
void HostConnection::upsert(const SessionInfo& session) {
    for (auto& listed : m_sessions) {
        if (listed.id != session.id)
            continue;
        const SessionStatus previous = listed.status;
        listed = session;
        emit sessionsChanged();
        if (previous != session.status)
            emit sessionStatusChanged(this, session, previous);
        return;
    }
    m_sessions.append(session);
    emit sessionsChanged();
    // A new session reports no previous status, which lets listeners tell an arrival from a status
    // change.
    emit sessionStatusChanged(this, session, std::nullopt);
}

void HostConnection::handleEvent(const QString& name, const QByteArray& line) {
    if (name == QLatin1String("session.output")) {
        // The daemon's own form is read without a JSON parser; any other goes the general way.
        const auto fast = Wire::readOutputLine(line);
        // The JSON parse runs only when the fast reader fails, so at most one of fast and output
        // holds a value.
        const auto output = fast ? std::nullopt : eventParams<OutputEvent>(line);
        if (!fast && !output)
            return;
        const QString id = fast ? QString::fromLatin1(fast->id) : output->id;
        const auto bytes = fast ? Wire::decodeBase64(fast->data) : Wire::decodeBase64(output->data);
        const auto sink = m_outputSinks.find(id);
        if (sink == m_outputSinks.end() || !bytes)
            return;
        // Only the general form carries the snapshot flag, so fast-read lines always go to the
        // output sink. A snapshot with no snapshot sink also falls back to the output sink.
        const bool snapshot = output && output->snapshot.value_or(false);
        // A copy: the callback may unsubscribe itself.
        const OutputSink deliver =
            snapshot && sink->second.snapshot ? sink->second.snapshot : sink->second.output;
        deliver(bytes.value());
    } else if (name == QLatin1String("session.updated")) {
        if (const auto session = eventParams<SessionInfo>(line))
            upsert(*session);
    } else if (name == QLatin1String("session.removed")) {
        const auto ref = eventParams<SessionRef>(line);
        if (!ref)
            return;
        const auto removed =
            m_sessions.removeIf([&](const SessionInfo& session) { return session.id == ref->id; });
        // The sink is erased and sessionsRemoved is emitted even when no listed session had that
        // id. Only sessionsChanged depends on an actual removal.
        m_outputSinks.erase(ref->id);
        if (removed > 0)
            emit sessionsChanged();
        emit sessionsRemoved(this);
    } else if (name == QLatin1String("daemon.stopping")) {
        // Another client asked the daemon to shut down: the end of the link that follows is no
        // crash, so this daemon leaves no stop to count.
        m_answeredPid.reset();
        qCInfo(lcConnection) << m_host.id << "the daemon is stopping:" << line;
    }
}

void HostConnection::subscribe(const QString& id, OutputSink onOutput,
                               DaemonReply<SubscribeResult> done) {
    subscribe(id, std::move(onOutput), nullptr, std::move(done));
}

void HostConnection::subscribe(const QString& id, OutputSink onOutput, QObject* receiver,
                               DaemonReply<SubscribeResult> done) {
    subscribe(id, std::move(onOutput), nullptr, receiver, std::move(done));
}

void HostConnection::subscribe(const QString& id, OutputSink onOutput, OutputSink onSnapshot,
                               QObject* receiver, DaemonReply<SubscribeResult> done) {
    if (receiver) {
        // Each sink is wrapped so bytes that arrive after the receiver is gone are dropped. An
        // empty sink stays empty, which keeps handleEvent's fallback from the snapshot sink to the
        // output sink working.
        const auto guard = [receiver = QPointer<QObject>(receiver)](OutputSink sink) -> OutputSink {
            if (!sink)
                return sink;
            return [receiver, sink = std::move(sink)](const QByteArray& bytes) {
                if (receiver)
                    sink(bytes);
            };
        };
        onOutput = guard(std::move(onOutput));
        onSnapshot = guard(std::move(onSnapshot));
    }
    // The sink is registered before the request is sent, so output pushed right after the daemon
    // accepts is not dropped by handleEvent for lack of a sink. It replaces any earlier sink for
    // the id, and it stays registered when no connection can be made.
    m_outputSinks[id] = OutputSinks{std::move(onOutput), std::move(onSnapshot)};
    auto connection = requireConnection();
    if (!connection)
        return guarded(receiver, std::move(done))(connection.error());
    callDaemon<SubscribeResult>(*connection.value(), "session.subscribe", SessionRef{id}, receiver,
                                std::move(done));
}

void HostConnection::unsubscribe(const QString& id) {
    m_outputSinks.erase(id);
    // The local sink goes first, so output still in flight is dropped. Without a live connection
    // nothing is sent, and the daemon's answer is never awaited.
    if (m_connection)
        (void)sendDaemon(*m_connection, "session.unsubscribe", SessionRef{id});
}

void HostConnection::rename(const QString& id, const QString& name, DaemonReply<SessionInfo> done) {
    rename(id, name, nullptr, std::move(done));
}

void HostConnection::rename(const QString& id, const QString& name, QObject* receiver,
                            DaemonReply<SessionInfo> done) {
    auto connection = requireConnection();
    if (!connection)
        return guarded(receiver, std::move(done))(connection.error());
    // The reply may arrive after this connection is destroyed, so self is checked before upsert.
    // The renamed session is merged before done runs, so the caller already sees the updated list.
    QPointer<HostConnection> self(this);
    callDaemon<SessionInfo>(
        *connection.value(), "session.rename", RenameParams{id, name},
        [self, done = guarded(receiver, std::move(done))](LinkResult<SessionInfo> renamed) {
            if (self && renamed)
                self->upsert(renamed.value());
            done(std::move(renamed));
        });
}

void HostConnection::restart(const QString& id, DaemonReply<SessionInfo> done) {
    restart(id, nullptr, std::move(done));
}

void HostConnection::restart(const QString& id, QObject* receiver, DaemonReply<SessionInfo> done) {
    auto connection = requireConnection();
    if (!connection)
        return guarded(receiver, std::move(done))(connection.error());
    // Same order as rename: the restarted session is merged into the list before the caller's
    // callback sees the reply.
    QPointer<HostConnection> self(this);
    callDaemon<SessionInfo>(
        *connection.value(), "session.restart", SessionRef{id},
        [self, done = guarded(receiver, std::move(done))](LinkResult<SessionInfo> restarted) {
            if (self && restarted)
                self->upsert(restarted.value());
            done(std::move(restarted));
        });
}
