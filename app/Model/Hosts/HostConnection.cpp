/*
 * Drives one host's daemon link through a fixed sequence: connectToDaemon creates and starts a
 * DaemonConnection and asks `daemon.info`, then finishConnect asks `session.list` and only then
 * marks the host Connected. Every asynchronous reply holds the host through a QPointer and its
 * attempt only by address, and does nothing once m_connection has moved on to another attempt.
 * Failed attempts and closed links both end in Failed and in scheduleReconnect, which backs off
 * through kReconnectDelays. A restart sends `daemon.shutdown`, pauses, reconnects, then runs every
 * queued waiter. Local link ends the app did not cause are stamped with the daemon's pid and
 * dropped again when that pid answers.
 */
#include "Model/Hosts/HostConnection.hpp"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QSet>

#include <algorithm>
#include <array>

#include "Connection/DaemonCalls.hpp"
#include "Connection/DaemonErrorText.hpp"
#include "Model/Hosts/HostKeyTrust.hpp"
#include "Model/Hosts/RemoteInstaller.hpp"
#include "Model/Hosts/ShellPathProblem.hpp"
#include "Platform/LogCategories.hpp"

namespace {

// Time-out of each connect call; probes use the shorter kProbeTimeout.
constexpr int kConnectTimeout = 30;
constexpr int kProbeTimeout = 8;
// Indexed by the count of failed attempts, clamped to the last entry: attempts 0 to 3 wait 1, 2, 5
// and 10 s, and the fifth and every later one waits 30 s.
constexpr std::array<std::chrono::seconds, 5> kReconnectDelays = {
    std::chrono::seconds(1), std::chrono::seconds(2), std::chrono::seconds(5),
    std::chrono::seconds(10), std::chrono::seconds(30)};
constexpr std::chrono::milliseconds kRestartPause{500};

// The sessions of `before` that `after` does not list, companion terminals aside.
QList<SessionInfo> missingFrom(const QList<SessionInfo>& before, const QList<SessionInfo>& after) {
    // The new list's ids go into a set, so each old session is looked up in constant time.
    QSet<QString> listed;
    for (const SessionInfo& session : after)
        listed.insert(session.id);
    QList<SessionInfo> missing;
    // A session that had exited before did not end with the daemon.
    for (const SessionInfo& session : before)
        if (!session.companionOf && session.status != SessionStatus::Exited &&
            !listed.contains(session.id))
            missing.append(session);
    return missing;
}

}  // namespace

HostConnection::Services HostConnection::Services::standard() {
    // One bundled reader shared by every host, so its single `finished` reaches each
    // HostConnection created before the read ended.
    return forTools(LinkTools::standard(), DaemonVersionReader::bundled());
}

HostConnection::Services HostConnection::Services::forTools(const LinkTools& tools) {
    // A reader per call: each services value made here reads its own build, unlike standard().
    auto reader = std::make_shared<DaemonVersionReader>(tools.daemonPath);
    reader->start();
    return forTools(tools, std::move(reader));
}

HostConnection::Services HostConnection::Services::forTools(
    const LinkTools& tools, std::shared_ptr<DaemonVersionReader> versionReader) {
    Services services;
    services.tools = tools;
    services.versionReader = versionReader;
    // Reads the reader's current answer on each call, so it never waits and gives none until the
    // read is done; the lambda's copy of the shared_ptr keeps the reader alive.
    services.bundledVersion = [versionReader] { return versionReader->version(); };
    services.install = [tools](const QString& alias, std::function<void(Status)> done) {
        // The watcher has no parent: only the deleteLater in its own finished handler frees it,
        // and it is also that handler's context object.
        auto* watcher = new QFutureWatcher<Result<QString>>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done] {
            const auto result = watcher->result();
            watcher->deleteLater();
            // Any value counts as success; only the error is passed on.
            done(result ? Status() : Status(result.error()));
        });
        watcher->setFuture(RemoteInstaller::installAsync(alias, tools));
    };
    return services;
}

HostConnection::HostConnection(Host host, Services services, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_services(std::move(services)) {
    // A reader that has already finished emits nothing more, so only an unfinished one is
    // connected; its answer can change daemonRelation.
    if (m_services.versionReader && !m_services.versionReader->isFinished())
        connect(m_services.versionReader.get(), &DaemonVersionReader::finished, this,
                &HostConnection::daemonRelationChanged);
}

HostConnection::~HostConnection() = default;

void HostConnection::setHost(const Host& host) {
    if (host == m_host)
        return;
    m_host = host;
    emit hostChanged();
}

void HostConnection::connectToDaemon() {
    // Failed and Disconnected fall through and start a fresh attempt.
    if (m_state == State::Connecting || m_state == State::Connected)
        return;
    // Set again here, so a call after disconnectFromDaemon turns automatic reconnects back on.
    m_wantsConnection = true;
    // Drops a pending backoff wake-up, which would otherwise call this method again.
    m_reconnect.reset();
    // The new link has no answer yet, so a close before `daemon.info` counts as a failure to
    // connect, not as a stop.
    m_answeredPid.reset();
    setState(State::Connecting);

    const Transport transport =
        m_host.isLocal() ? Transport::local() : Transport::ssh(m_host.alias);
    auto made = DaemonConnection::create(transport, m_services.tools);
    // m_connection still holds the previous attempt or null, so passing its own address makes
    // failAttempt accept this failure.
    if (!made)
        return failAttempt(m_connection.get(), made.error());
    std::shared_ptr<DaemonConnection> attempt = made.value();
    QPointer<HostConnection> self(this);
    // Events pass through a QPointer, so a connection that outlives this object delivers into
    // nothing.
    attempt->onEvent = [self](const QString& name, const QByteArray& line) {
        if (self)
            self->handleEvent(name, line);
    };
    std::weak_ptr<DaemonConnection> weakAttempt = attempt;
    // A weak_ptr, because a strong capture in the connection's own callback would keep the
    // connection alive through itself.
    attempt->onClose = [self, weakAttempt](const std::optional<QString>& reason) {
        // The close of a connection that is no longer the current one changes nothing.
        if (self && self->m_connection && self->m_connection == weakAttempt.lock())
            self->handleClose(reason);
    };
    if (auto started = attempt->start(); !started)
        return failAttempt(m_connection.get(), started.error());
    // Only now does the attempt become current; from here on every reply compares its address with
    // m_connection.
    m_connection = attempt;

    // The calls' handlers know their attempt only by address: holding it would keep a released
    // connection (and its child) alive until its calls end.
    const DaemonConnection* id = attempt.get();
    callDaemon<DaemonInfo>(
        *attempt, "daemon.info", Empty{},
        [self, id](LinkResult<DaemonInfo> info) {
            if (!self)
                return;
            // The error goes through before the staleness check, because failAttempt ignores an id
            // that is no longer current.
            if (!info)
                return self->failAttempt(id, info.error());
            if (self->m_connection.get() != id)
                return;  // given up meanwhile
            // The pid that answered before this connect, so finishConnect can tell a new daemon
            // process from the same one.
            const std::optional<quint32> previousPid =
                self->m_info ? std::optional<quint32>(self->m_info->pid) : std::nullopt;
            self->m_info = info.value();
            self->m_answeredPid = self->m_info->pid;
            emit self->infoChanged();
            emit self->daemonRelationChanged();
            // If this pid answers again, the stops counted for it were only the bridge ending.
            self->forgetStopsOf(self->m_info->pid);
            self->finishConnect(previousPid);
        },
        kConnectTimeout);
}

void HostConnection::finishConnect(std::optional<quint32> previousPid) {
    QPointer<HostConnection> self(this);
    const DaemonConnection* id = m_connection.get();
    callDaemon<QList<SessionInfo>>(
        *m_connection, "session.list", Empty{},
        [self, id, previousPid](LinkResult<QList<SessionInfo>> list) {
            if (!self)
                return;
            if (!list)
                return self->failAttempt(id, list.error());
            if (self->m_connection.get() != id)
                return;
            // Another daemon process answers now: what the last one listed and this one does not
            // ended with it (a reconnect to the same daemon only missed removals).
            QList<SessionInfo> ended;
            // Example: the old daemon, pid 100, listed A running and B exited; the new pid 200
            // lists neither. Then ended is [A], and B is left out because it had exited.
            if (previousPid && *previousPid != self->m_info->pid)
                ended = missingFrom(self->m_sessions, list.value());
            // Connected before the list is announced, and the list in place before the state is:
            // neither signal shows a connecting host without its sessions.
            self->m_sessions = list.value();
            self->setState(State::Connected);
            self->setLastFailure(std::nullopt);
            emit self->sessionsChanged();
            // A successful connect resets the backoff, so the next failure waits 1 s again.
            self->m_failedAttempts = 0;
            // Bumped once per successful connect, a reconnect to the same daemon included.
            ++self->m_generation;
            emit self->generationChanged();
            emit self->sessionsRemoved(self);
            // Checked after each emit because a slot may have destroyed this object; the QPointer
            // then reads null.
            if (self && !ended.isEmpty())
                emit self->sessionsEnded(self, ended);
            if (!self || !self->isInWrongSession())
                return;
            const bool live =
                std::any_of(self->m_sessions.begin(), self->m_sessions.end(),
                            [](const SessionInfo& s) { return s.status != SessionStatus::Exited; });
            // Restarts the daemon only when no live session would be lost: every listed session
            // has exited, or none is listed.
            if (!live)
                self->restartDaemon();
        },
        kConnectTimeout);
}

void HostConnection::failAttempt(const DaemonConnection* attempt, const LinkError& error) {
    // A newer attempt owns the state now; this one's failure is old news.
    if (m_connection && m_connection.get() != attempt)
        return;
    // m_connection is cleared before terminate, so a close callback fired by terminate finds no
    // current connection and skips handleClose.
    if (auto taken = std::exchange(m_connection, nullptr))
        taken->terminate();
    const QString text = error.description();
    qCInfo(lcConnection) << m_host.id << "connect failed:" << text;
    // A link given up by the user ends with the signal that ended it, which says nothing.
    m_failureHasCause = m_wantsConnection && (error.kind() != LinkError::Kind::Closed ||
                                              error.closeReason().has_value());
    // The state carries the text while Failed; lastFailure keeps it once a retry moves the state
    // to Connecting, where failureText reads it.
    setState(State::Failed, text);
    setLastFailure(text);
    scheduleReconnect();
}

void HostConnection::handleClose(const std::optional<QString>& reason) {
    // A link of this computer to a daemon that answered, ended while the app still wants it and
    // did not end it: its daemon stopped (a crash, a kill), unless the same daemon answers again.
    // A daemon that announced its stop no longer counts as the one that answered (handleEvent).
    const std::optional<quint32> answered = std::exchange(m_answeredPid, std::nullopt);
    // wasTerminated marks ends the app asked for, and m_restarting excludes the restart's own
    // shutdown.
    const bool unexpected = m_host.isLocal() && answered && m_wantsConnection && !m_restarting &&
                            m_connection && !m_connection->wasTerminated();
    // From here on requireConnection fails.
    m_connection.reset();
    const QString text = reason.value_or(tr("Disconnected"));
    m_failureHasCause = m_wantsConnection && reason.has_value();
    qCInfo(lcConnection) << m_host.id << "connection closed:" << text;
    if (unexpected) {
        const auto now = std::chrono::steady_clock::now();
        // Stops are appended in time order, so the front is always the oldest; entries older than
        // kStopWindow are removed from there.
        while (!m_unexpectedStops.empty() && now - m_unexpectedStops.front().when > kStopWindow)
            m_unexpectedStops.pop_front();
        m_unexpectedStops.push_back({now, *answered});
        qCWarning(lcConnection) << m_host.id << "the daemon link ended unexpectedly,"
                                << m_unexpectedStops.size() << "times in the last"
                                << kStopWindow.count() << "minutes";
    }
    setState(State::Failed, text);
    setLastFailure(text);
    // Told once the failure is in place, so that what listens reads its cause.
    if (unexpected)
        emit unexpectedStopsChanged();
    // Output routing ends with the link; sessions get output again only through a new subscribe.
    m_outputSinks.clear();
    scheduleReconnect();
}

void HostConnection::forgetStopsOf(quint32 pid) {
    // The daemon those links led to still runs: what ended was the bridge or its socket.
    const auto forgotten =
        std::erase_if(m_unexpectedStops, [pid](const Stop& stop) { return stop.pid == pid; });
    if (forgotten == 0)
        return;
    qCInfo(lcConnection) << m_host.id << "daemon" << pid << "still runs;" << forgotten
                         << "link ends were no stops";
    emit unexpectedStopsChanged();
}

void HostConnection::scheduleReconnect() {
    // These checks read failureText, which is none for the local host, so they only stop retries
    // of SSH hosts. A set m_reconnect means a wake-up is already pending.
    if (!m_wantsConnection || m_reconnect || hasHostKeyProblem() || hasLoginProblem() ||
        isMissingDaemon())
        return;
    // Example: after 7 failed attempts the index clamps to 4, a 30 s wait.
    const auto index = std::min<qint64>(m_failedAttempts, kReconnectDelays.size() - 1);
    const auto delay = kReconnectDelays[static_cast<size_t>(index)];
    ++m_failedAttempts;
    // The handle lives in this object, so a released host connection takes the wake-up with it.
    m_reconnect = m_services.tools.sleepClock().sleep(delay, [this] {
        m_reconnect.reset();
        connectToDaemon();
    });
}

void HostConnection::disconnectFromDaemon() {
    // Cleared first, so the close caused by terminate is not counted as a stop, schedules no
    // reconnect and leaves m_failureHasCause false.
    m_wantsConnection = false;
    m_reconnect.reset();
    if (m_connection)
        m_connection->terminate();
}

void HostConnection::networkChanged() {
    // A local link does not depend on the network, and an unwanted host stays down.
    if (m_host.isLocal() || !m_wantsConnection)
        return;
    switch (m_state) {
        case State::Connected:
            // No callback: the probe matters only through its time-out on a daemon that no longer
            // answers.
            if (m_connection)
                probeDaemon({});
            return;
        case State::Connecting:
            // Reset before terminate, so the attempt after this one waits the shortest delay.
            m_failedAttempts = 0;
            if (m_connection)
                m_connection->terminate(tr("The network changed while connecting."));
            return;
        case State::Disconnected:
        case State::Failed:
            // Skips any pending backoff and connects at once.
            m_reconnect.reset();
            m_failedAttempts = 0;
            connectToDaemon();
            return;
    }
}

void HostConnection::restartDaemon(std::function<void()> done) {
    // No restart running and no link to restart: done runs at once, synchronously.
    if (!m_restarting && !m_connection) {
        if (done)
            done();
        return;
    }
    if (done)
        m_restartWaiters.push_back(std::move(done));
    // A second restart joins the running one: the daemon that comes up after its pause is a new
    // one either way, and each caller hears of the end.
    if (m_restarting)
        return;
    m_restarting = true;
    QPointer<HostConnection> self(this);
    const DaemonConnection* id = m_connection.get();
    // The reply's outcome is ignored; a shutdown that errors or cuts the link still leads to the
    // pause.
    callDaemon<Empty>(*m_connection, "daemon.shutdown", Empty{}, [self, id](LinkResult<Empty>) {
        if (self)
            self->pauseBeforeReconnect(id);
    });
}

void HostConnection::pauseBeforeReconnect(const DaemonConnection* shutDown) {
    // Only the connection that carried the shutdown is given up; one made meanwhile stays.
    if (m_connection.get() == shutDown) {
        if (auto taken = std::exchange(m_connection, nullptr))
            taken->terminate();
    }
    // The handle lives in this object, so a released host connection takes the wake-up with it.
    m_restartPause = m_services.tools.sleepClock().sleep(kRestartPause, [this] {
        m_restartPause.reset();
        QPointer<HostConnection> self(this);
        auto reconnect = [self] {
            if (!self)
                return;
            // Back to Disconnected first, because connectToDaemon returns early while Connecting
            // or Connected.
            self->setState(State::Disconnected);
            self->connectToDaemon();
            // The waiters run as soon as the new attempt has started, not once it connects.
            self->finishRestart();
        };
        if (m_host.isLocal() && m_services.refreshLocalRegistration)
            m_services.refreshLocalRegistration(reconnect);
        else
            reconnect();
    });
}

void HostConnection::finishRestart() {
    m_restarting = false;
    // A copy: a waiter may start the next restart.
    const auto waiters = std::exchange(m_restartWaiters, {});
    for (const auto& waiter : waiters)
        waiter();
}

void HostConnection::installDaemon(std::function<void(Status)> done) {
    // Local host or no installer: done gets a success status at once.
    if (m_host.isLocal() || !m_services.install) {
        if (done)
            done({});
        return;
    }
    // Cleared before isInstallingChanged reports the start.
    m_installFailure.reset();
    setInstalling(true);
    QPointer<HostConnection> self(this);
    m_services.install(m_host.alias, [self, done](Status installed) {
        if (!self)
            return;
        if (!installed) {
            // Set before setInstalling(false), so listeners of the end signal can read the
            // failure.
            self->m_installFailure = installed.error().message();
            self->setInstalling(false);
            if (done)
                done(installed);
            return;
        }
        auto finished = [self, done] {
            if (self)
                self->setInstalling(false);
            if (done)
                done({});
        };
        // A running daemon must be replaced, so installing ends only when the restart's waiters
        // run.
        if (self->m_state == State::Connected) {
            self->restartDaemon(finished);
        } else {
            // Not connected: the backoff is reset and a fresh attempt starts; installing ends
            // without waiting for that connect.
            self->m_failedAttempts = 0;
            self->connectToDaemon();
            finished();
        }
    });
}

LinkResult<std::shared_ptr<DaemonConnection>> HostConnection::requireConnection() const {
    // Connecting counts too, so callers can send on a link that has started but not yet answered.
    if (m_connection && (m_state == State::Connected || m_state == State::Connecting))
        return m_connection;
    return LinkError::closed(tr("Not connected to %1.").arg(m_host.name));
}

void HostConnection::probeDaemon(std::function<void(LinkStatus)> done) {
    auto connection = requireConnection();
    if (!connection) {
        if (done)
            done(connection.error());
        return;
    }
    callDaemon<DaemonInfo>(
        *connection.value(), "daemon.info", Empty{},
        [done](LinkResult<DaemonInfo> info) {
            if (done)
                done(info ? LinkStatus(Done{}) : LinkStatus(info.error()));
        },
        kProbeTimeout);
}

std::optional<QString> HostConnection::failureText() const {
    // The local host never shows a failure text, which also keeps the host-key, login and
    // missing-daemon checks off for it.
    if (m_host.isLocal())
        return std::nullopt;
    switch (m_state) {
        case State::Failed:
            // In Failed it is the state's own message; in Connecting or Disconnected it is the
            // lastFailure kept from before.
            return m_failureMessage;
        case State::Disconnected:
        case State::Connecting:
            return m_lastFailure;
        case State::Connected:
            return std::nullopt;
    }
    return std::nullopt;
}

int HostConnection::unexpectedStops() const {
    // Checked against the window again at read time, because old entries are pruned only when a
    // new stop is added.
    const auto since = std::chrono::steady_clock::now() - kStopWindow;
    return int(std::count_if(m_unexpectedStops.begin(), m_unexpectedStops.end(),
                             [since](const Stop& stop) { return stop.when >= since; }));
}

QString HostConnection::repeatedStopsText() const {
    const int stops = unexpectedStops();
    // Example: with kRepeatedStops 2, one stop gives an empty text and two give the sentence with
    // a count of 2.
    if (stops < kRepeatedStops)
        return QString();
    // tr fills %n from stops in its plural form; the two arg calls fill %1 and %2 in order.
    return tr("The background service stopped unexpectedly %n time(s) in the last %1 minutes. "
              "Its log is %2.",
              nullptr, stops)
        .arg(kStopWindow.count())
        .arg(daemonLogPath());
}

QString HostConnection::daemonLogPath() const {
    return localDaemonLogPath(m_services.tools.environment);
}

QString HostConnection::failureSummary() const {
    if (m_state == State::Connected || !m_failureHasCause)
        return QString();
    // Failed reads the state's message; other states read the kept lastFailure, which is empty
    // when there is none.
    return explain(m_state == State::Failed ? m_failureMessage : m_lastFailure.value_or(QString()));
}

QString HostConnection::explain(const QString& failure) const {
    // A login shell that finds no sh says so in words that tell nothing of the fix.
    if (!m_host.isLocal()) {
        if (const auto shell = ShellPathProblem::find(failure))
            return ShellPathProblem::advice(*shell);
    }
    return DaemonErrorText::ofBridge(failure);
}

bool HostConnection::isMissingDaemon() const {
    const auto text = failureText();
    // Example: "sh: pivrad: command not found" matches; "pivrad: Permission denied" does not.
    return text && text->contains("pivrad") &&
           (text->contains("not found", Qt::CaseInsensitive) || text->contains("No such file"));
}

bool HostConnection::hasHostKeyProblem() const {
    const auto text = failureText();
    return text && HostKeyTrust::isHostKeyProblem(*text);
}

bool HostConnection::hasLoginProblem() const {
    const auto text = failureText();
    return text && text->contains("Permission denied");
}

bool HostConnection::isInWrongSession() const {
    // A local daemon that reports no session type is not counted as being in the wrong session.
    return m_host.isLocal() && m_info && m_info->sessionType &&
           *m_info->sessionType != QLatin1String("Aqua");
}

std::optional<QString> HostConnection::bundledVersion() const {
    return m_services.bundledVersion ? m_services.bundledVersion() : std::nullopt;
}

std::optional<DaemonVersion::Relation> HostConnection::daemonRelation() const {
    // None unless connected, with an answered info and a known bundled version;
    // DaemonVersion::relation does the comparison.
    if (m_state != State::Connected || !m_info || !m_services.bundledVersion)
        return std::nullopt;
    const auto bundled = m_services.bundledVersion();
    if (!bundled)
        return std::nullopt;
    return DaemonVersion::relation(m_info->version, *bundled);
}

void HostConnection::setState(State state, const QString& message) {
    // Only Failed keeps a message; any other state clears it.
    const QString newMessage = state == State::Failed ? message : QString();
    // Failed to Failed with a new text still emits stateChanged.
    if (state == m_state && newMessage == m_failureMessage)
        return;
    // Only crossing into or out of Connected can change daemonRelation, which is none in every
    // other state.
    const bool connectedChanged = (state == State::Connected) != (m_state == State::Connected);
    m_state = state;
    m_failureMessage = newMessage;
    emit stateChanged();
    if (connectedChanged)
        emit daemonRelationChanged();
}

void HostConnection::setLastFailure(const std::optional<QString>& text) {
    if (text == m_lastFailure)
        return;
    m_lastFailure = text;
    emit lastFailureChanged();
}

void HostConnection::setInstalling(bool installing) {
    if (installing == m_installing)
        return;
    m_installing = installing;
    emit isInstallingChanged();
}
