/*
 * Builds the restart or update confirmation from a host connection's current state.
 * `endingSessionsOf` picks the sessions a restart would end, and `endingNote` and `restartTitle`
 * turn them into text. `forUpdate` assembles the title, message and confirm button, with restart
 * wording for this computer and install wording for a server.
 */
#include "Model/Hosts/DaemonRestartPrompt.hpp"

#include <QCoreApplication>
#include <QStringList>

#include "Model/Hosts/HostConnection.hpp"

namespace {

QString runningVersion(const HostConnection& host) {
    // A host without daemon info shows "?" as its version.
    return host.info() ? host.info()->version : QStringLiteral("?");
}

}  // namespace

QList<SessionInfo> DaemonRestartPrompt::endingSessionsOf(const HostConnection& host) {
    QList<SessionInfo> ending;
    for (const SessionInfo& session : host.sessions())
        if (session.status != SessionStatus::Exited && session.resumable != true)
            ending << session;
    return ending;
}

QString DaemonRestartPrompt::endingNote(const QList<SessionInfo>& ending) {
    if (ending.isEmpty())
        return QString();
    QStringList names;
    for (const SessionInfo& session : ending)
        names << session.name;
    // E.g. "build" and "logs" give two line breaks and then "These sessions will end: build,
    // logs", appended directly to the message.
    return QStringLiteral("\n\n") + tr("These sessions will end: %1").arg(names.join(", "));
}

QString DaemonRestartPrompt::restartTitle(const QList<SessionInfo>& ending) {
    if (ending.isEmpty())
        return tr("Restart Daemon");
    // `%n` inserts the count with the translated plural form.
    return tr("Restart and end %n session(s)", nullptr, int(ending.size()));
}

DaemonRestartPrompt DaemonRestartPrompt::forUpdate(const HostConnection& host,
                                                   const std::optional<QString>& ownVersion) {
    DaemonRestartPrompt prompt;
    prompt.endingSessions = endingSessionsOf(host);
    const QString name = host.host().name;
    // An unknown app version shows as "?".
    const QString own = ownVersion.value_or(QStringLiteral("?"));
    const QString note = endingNote(prompt.endingSessions);
    if (host.host().isLocal()) {
        prompt.title = tr("Restart the daemon with the new version?");
        prompt.confirmTitle = restartTitle(prompt.endingSessions);
        // Only Newer gets its own wording; Older, Same and Unknown all read as still running from
        // before the update.
        const QString why =
            host.daemonRelation() == DaemonVersion::Relation::Newer
                ? tr("The running pivrad %1 is newer than this app's %2.")
                : tr("pivrad %1 is still running from before the update; this app brought %2.");
        // The running version fills %1 and the app's version %2.
        prompt.message = why.arg(runningVersion(host), own) + QLatin1Char(' ') +
                         tr("Claude Code, Codex, Gemini CLI and opencode continue their "
                            "conversations after the restart, shells keep their output.") +
                         note;
        return prompt;
    }
    prompt.title = tr("Update pivra on %1 to %2?").arg(name, own);
    // The remote button does not mention ending sessions; they are named only in the note.
    prompt.confirmTitle = tr("Update and Restart Daemon");
    prompt.message = tr("%1 runs pivrad %2.").arg(name, runningVersion(host)) + QLatin1Char(' ') +
                     tr("Pivra copies pivrad and the pivra command line tool into ~/.local/bin on "
                        "%1 over SSH. It needs no root access.")
                         .arg(name) +
                     QLatin1Char(' ') +
                     tr("The daemon restarts: Claude Code, Codex, Gemini CLI and opencode continue "
                        "their conversations, shells keep their output.") +
                     note;
    return prompt;
}
