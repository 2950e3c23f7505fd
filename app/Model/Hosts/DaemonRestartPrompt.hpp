// The confirmation shown before the app restarts a host's daemon or updates it: which sessions
// the restart ends (those that have not exited and cannot resume), and the title, message and
// confirming button of the question, worded as the host header words its own. The folder picker
// asks it before it updates a server's daemon or restarts this computer's.
//
// Reads the host connection at the moment it is built; plain value afterwards. GUI thread.
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

#include "Connection/SessionRecords.hpp"

class HostConnection;

struct DaemonRestartPrompt {
    Q_DECLARE_TR_FUNCTIONS(DaemonRestartPrompt)

  public:
    QString title;
    QString message;
    QString confirmTitle;
    QList<SessionInfo> endingSessions;

    // The update of a server's daemon to `ownVersion`, or the restart of this computer's daemon
    // with the app's version.
    static DaemonRestartPrompt forUpdate(const HostConnection& host,
                                         const std::optional<QString>& ownVersion);

    // Every session of the host's full list that has not exited and is not known to resume.
    static QList<SessionInfo> endingSessionsOf(const HostConnection& host);
    // Empty without ending sessions; else two line breaks and "These sessions will end: a, b".
    static QString endingNote(const QList<SessionInfo>& ending);
    // "Restart Daemon", or "Restart and end <n> session(s)".
    static QString restartTitle(const QList<SessionInfo>& ending);
};
