// The app's link to the daemon of one host (this computer or a saved SSH server), owned by the
// root model for as long as the host is listed, and the only way the rest of the app reaches a
// daemon (`requireConnection()`).
//
// It owns at most one `DaemonConnection` at a time: it brings one up (`daemon.info` and
// `session.list`, 30 seconds each), retries after 1, 2, 5, 10 and then every 30 seconds (not
// after host-key, login or missing-daemon failures of an SSH host, which need the user),
// re-checks SSH links after a network change, restarts or updates the daemon, and says why a
// host is not connected. It also keeps the host's session list current from the daemon's
// `session.updated` and `session.removed` events and routes each session's output to the one
// callback that subscribed to it.
//
// GUI thread only. Waits run on the `SleepClock` of its tools; every wake-up, watchdog and
// connection callback holds this object weakly, so a released host connection stops them all. A
// released host connection's bridge child is ended with its `DaemonConnection`.
#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Connection/DaemonConnection.hpp"
#include "Connection/Host.hpp"
#include "Connection/LinkTools.hpp"
#include "Connection/SessionRecords.hpp"
#include "Model/Hosts/DaemonVersion.hpp"
#include "Model/Hosts/DaemonVersionReader.hpp"
#include "Platform/Result.hpp"

class HostConnection : public QObject {
    Q_OBJECT
  public:
    enum class State { Disconnected, Connecting, Connected, Failed };

    // What a host connection runs: the bridge tools, and the app core's parts it relies on.
    struct Services {
        LinkTools tools;
        // The version of the daemon build the app carries; none when unknown (also while it is
        // being read). Never waits.
        std::function<std::optional<QString>()> bundledVersion;
        // When set, reads that version off the GUI thread; its answer changes `daemonRelation`.
        std::shared_ptr<DaemonVersionReader> versionReader;
        // Installs the app's daemon on an SSH host off the GUI thread and reports on it.
        std::function<void(const QString& alias, std::function<void(Status)> done)> install;
        // After a restart of the local daemon: refreshes the login-service registration, then
        // calls `done`. None does nothing.
        std::function<void(std::function<void()> done)> refreshLocalRegistration;

        // The app's own: LinkTools::standard(), the app's one reader of the bundled version
        // (DaemonVersionReader::bundled(), started here if the start-up has not yet), the
        // RemoteInstaller, no registration refresh.
        static Services standard();
        // The same with other tools: the bundled version is `tools.daemonPath`'s, read once by a
        // reader of these services, started here; the installer copies from
        // `tools.resourcesPath`.
        static Services forTools(const LinkTools& tools);
        static Services forTools(const LinkTools& tools,
                                 std::shared_ptr<DaemonVersionReader> versionReader);
    };

    HostConnection(Host host, Services services, QObject* parent = nullptr);
    ~HostConnection() override;

    const Host& host() const { return m_host; }
    void setHost(const Host& host);
    // The tools this connection runs (ssh and its helpers), for the host-key checks of its host.
    const LinkTools& tools() const { return m_services.tools; }
    State state() const { return m_state; }
    // The message of the `Failed` state; empty otherwise.
    QString failureMessage() const { return m_failureMessage; }
    const std::optional<DaemonInfo>& info() const { return m_info; }
    const QList<SessionInfo>& sessions() const { return m_sessions; }
    qint64 generation() const { return m_generation; }
    const std::optional<QString>& lastFailure() const { return m_lastFailure; }
    bool isInstalling() const { return m_installing; }
    // Why the last installation failed, for whoever shows this host (also one that another view
    // started); none while one runs, after one that succeeded, and before the first. Set before
    // `isInstallingChanged` tells of the end.
    const std::optional<QString>& installFailure() const { return m_installFailure; }

    // Brings the link up; nothing while connecting or connected.
    void connectToDaemon();
    // Gives the link up; no automatic reconnect afterwards.
    void disconnectFromDaemon();
    // The reaction of a wanted SSH host to a change of the network.
    void networkChanged();
    // Asks the daemon to shut down, waits half a second, then connects again; `done` follows.
    // One restart runs at a time: a restart asked for while one runs joins it, and every `done`
    // is called when it ends.
    void restartDaemon(std::function<void()> done = {});
    // Installs the app's daemon on an SSH host (nothing for the local host), then reconnects or
    // restarts; the installation's error goes to `done`.
    void installDaemon(std::function<void(Status)> done);
    // The connection to send requests on, or "Not connected to <name>.".
    LinkResult<std::shared_ptr<DaemonConnection>> requireConnection() const;
    // Asks the daemon on the current link whether it still answers (`daemon.info`, 8 seconds):
    // a link can stay up while its daemon hangs. A daemon that does not answer in time costs the
    // link, as every time-out does, and `done` gets that failure; without a link it gets "Not
    // connected to <name>.".
    void probeDaemon(std::function<void(LinkStatus)> done);

    // How long an unexpected stop counts, and from how many stops within that time on the host
    // says that its background service keeps stopping.
    static constexpr std::chrono::minutes kStopWindow{10};
    static constexpr int kRepeatedStops = 2;
    // The ends of this computer's link to a daemon that answered, within the last `kStopWindow`,
    // that the app did not ask for: its daemon stopped (a crash, a kill). A bridge that could not
    // reach a daemon (one that never came up, a file at the socket's path) is a failure to
    // connect, not a stop; and an end after which the same daemon process answers again was the
    // bridge's alone, so it stops counting then. A restart, a disconnect and a time-out of the
    // app's own are not counted. Always 0 for a server, whose link ends with the network as often.
    int unexpectedStops() const;
    // "The background service stopped unexpectedly 3 times in the last 10 minutes. Its log is
    // …", from `kRepeatedStops` stops on; empty before.
    QString repeatedStopsText() const;
    // The log file of this computer's daemon.
    QString daemonLogPath() const;
    // The last failure as the user reads it (a bridge's error output in one line, the causes the
    // app knows in its own words); empty while connected, and for a link that ended without a
    // word.
    QString failureSummary() const;
    // A failure text of this host as the user reads it, the one explanation every view gives: a
    // login shell of a server that finds no sh gets the line that fixes it (ShellPathProblem),
    // anything else the bridge's or ssh's cause (DaemonErrorText::ofBridge).
    QString explain(const QString& failure) const;

    bool isInWrongSession() const;
    bool isMissingDaemon() const;
    bool hasHostKeyProblem() const;
    bool hasLoginProblem() const;
    std::optional<DaemonVersion::Relation> daemonRelation() const;
    // The version of the daemon build the app carries, the one every host should run; none when
    // unknown.
    std::optional<QString> bundledVersion() const;

    // The session list without the companion terminals of listed sessions.
    QList<SessionInfo> listedSessions() const;
    std::optional<SessionInfo> companion(const QString& id) const;
    // Replaces or appends one session; reports a new status through `sessionStatusChanged`.
    void upsert(const SessionInfo& session);
    // Applies one pushed event line; undecodable ones are dropped.
    void handleEvent(const QString& name, const QByteArray& line);

    using OutputSink = std::function<void(const QByteArray& bytes)>;
    // Registers `onOutput` (replacing an earlier one for the session) before asking the daemon,
    // so no output after the reply is lost; the callback stays registered when the request fails.
    // A subscriber that falls so far behind that the daemon drops output it has not taken is sent
    // the session's terminal afresh, from which the output goes on: `onSnapshot` gets it (decoded,
    // as `SubscribeResult::screen`); without one `onOutput` does, as the redraw it is.
    void subscribe(const QString& id, OutputSink onOutput, DaemonReply<SubscribeResult> done);
    // Drops the callback and tells the daemon; never fails.
    void unsubscribe(const QString& id);
    void rename(const QString& id, const QString& name, DaemonReply<SessionInfo> done);
    void restart(const QString& id, DaemonReply<SessionInfo> done);

    // The same on behalf of `receiver` (a view, a sheet): once it is destroyed, `done` never runs
    // and, for `subscribe`, its output callback is not called any more. The host's own part (the
    // session list) is done all the same.
    void subscribe(const QString& id, OutputSink onOutput, QObject* receiver,
                   DaemonReply<SubscribeResult> done);
    void subscribe(const QString& id, OutputSink onOutput, OutputSink onSnapshot, QObject* receiver,
                   DaemonReply<SubscribeResult> done);
    void rename(const QString& id, const QString& name, QObject* receiver,
                DaemonReply<SessionInfo> done);
    void restart(const QString& id, QObject* receiver, DaemonReply<SessionInfo> done);

  signals:
    void hostChanged();
    void stateChanged();
    void infoChanged();
    void sessionsChanged();
    void generationChanged();
    void lastFailureChanged();
    void isInstallingChanged();
    // `unexpectedStops` grew.
    void unexpectedStopsChanged();
    // `daemonRelation` may have changed: the state, the daemon's info or the bundled version did.
    void daemonRelationChanged();
    // A session's status changed; `previous` is none for a session that was not listed.
    void sessionStatusChanged(HostConnection* host, const SessionInfo& session,
                              std::optional<SessionStatus> previous);
    // Sessions may have disappeared: after every `session.removed` and every successful connect.
    void sessionsRemoved(HostConnection* host);
    // A connect found another daemon process than before, which does not list `ended` (sessions,
    // companions aside, that the earlier one listed as not exited): they ended when that daemon
    // stopped.
    void sessionsEnded(HostConnection* host, const QList<SessionInfo>& ended);

  private:
    // `attempt` names the connection whose connect failed (compared by address only).
    void failAttempt(const DaemonConnection* attempt, const LinkError& error);
    void handleClose(const std::optional<QString>& reason);
    // Drops the counted stops of the daemon process `pid`, which answers again.
    void forgetStopsOf(quint32 pid);
    void scheduleReconnect();
    // `previousPid`: the daemon this host was connected to before, if any.
    void finishConnect(std::optional<quint32> previousPid);
    void pauseBeforeReconnect(const DaemonConnection* shutDown);
    void finishRestart();
    void setState(State state, const QString& message = QString());
    void setLastFailure(const std::optional<QString>& text);
    void setInstalling(bool installing);
    std::optional<QString> failureText() const;

    Host m_host;
    Services m_services;
    State m_state = State::Disconnected;
    QString m_failureMessage;
    std::optional<DaemonInfo> m_info;
    QList<SessionInfo> m_sessions;
    qint64 m_generation = 0;
    std::optional<QString> m_lastFailure;
    bool m_failureHasCause = false;  // the last failure says more than "Disconnected"
    bool m_installing = false;
    std::optional<QString> m_installFailure;
    std::shared_ptr<DaemonConnection> m_connection;
    std::unique_ptr<SleepHandle> m_reconnect;
    std::unique_ptr<SleepHandle> m_restartPause;
    bool m_restarting = false;
    std::vector<std::function<void()>> m_restartWaiters;
    qint64 m_failedAttempts = 0;
    bool m_wantsConnection = true;
    struct Stop {
        std::chrono::steady_clock::time_point when;
        quint32 pid = 0;  // of the daemon whose link ended
    };
    std::deque<Stop> m_unexpectedStops;
    std::optional<quint32> m_answeredPid;  // the daemon that answered on the current link
    struct OutputSinks {
        OutputSink output;
        OutputSink snapshot;  // may be empty
    };
    std::map<QString, OutputSinks> m_outputSinks;
};
