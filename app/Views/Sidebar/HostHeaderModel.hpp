// What a host's section header shows and says, computed from the host connection when asked: the
// state control at its trailing edge (the first that applies of: installing, an untrusted host
// key, a missing daemon, a daemon of another version, then the connection state), its tooltip,
// and the texts of the confirmations the controls open (install or update, restart with the new
// version, restart in the login session) with the sessions a daemon restart would end.
//
// A daemon version that differs from the app's own daemon (older, newer or unreadable) is a
// mismatch: the local host offers a restart, a server an update. Plain computation over the
// connection, which must outlive the value; GUI thread.
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include "Connection/SessionRecords.hpp"

class HostConnection;

class HostHeaderModel {
    Q_DECLARE_TR_FUNCTIONS(HostHeader)

  public:
    enum class Control {
        Installing,        // spinner
        TrustServer,       // "Trust Server…"
        InstallDaemon,     // "Install pivra…"
        RestartForUpdate,  // local host, version mismatch
        UpdateDaemon,      // server, version mismatch
        Connect,           // "Connect"
        Connecting,        // spinner
        WrongSession,      // local daemon outside the login session
        None,
        Retry,  // failed
    };

    explicit HostHeaderModel(const HostConnection& host);

    Control control() const;
    // The control's tooltip; empty when it has none.
    QString tooltip() const;
    // The name's tooltip: the name, or "<name> · <alias>" for a server whose alias differs.
    QString nameTooltip() const;

    bool hasVersionMismatch() const;
    // The connected daemon's version, "?" without daemon information.
    QString runningVersion() const;
    QString ownVersion() const;

    // Sessions of the host that are not exited and cannot resume, in list order.
    QList<SessionInfo> endingSessions() const;
    // Empty, or two line breaks and "These sessions will end: a, b".
    QString endingNote() const;
    // "Restart Daemon", or "Restart and end <n> session(s)".
    QString restartButtonText() const;

    QString installTitle() const;
    QString installMessage() const;
    QString installButtonText() const;
    QString updateRestartTitle() const;
    QString updateRestartMessage() const;
    QString loginRestartTitle() const;
    QString loginRestartMessage() const;
    QString installFailureTitle() const;

  private:
    QString name() const;

    const HostConnection& m_host;
};
