/*
 * Derives what a host's section header shows from a borrowed HostConnection, recomputing every
 * value on each call so that it always reflects the connection's current state. control() picks
 * the control by precedence. tooltip() branches on that choice, and the install, update and
 * restart texts branch on hasVersionMismatch(). The restart messages end with the note, built by
 * DaemonRestartPrompt, that lists the sessions a daemon restart would end.
 */
#include "Views/Sidebar/HostHeaderModel.hpp"

#include "Model/Hosts/DaemonRestartPrompt.hpp"
#include "Model/Hosts/HostConnection.hpp"

namespace {

using Control = HostHeaderModel::Control;

// Shared by the update-restart and login-restart messages. The translation context is HostHeader,
// so translators see these strings beside the header's own.
QString continueAfterRestart() {
    return HostHeaderModel::tr(
        "Claude Code, Codex, Gemini CLI and opencode continue their conversations after the "
        "restart, shells keep their output.");
}

}  // namespace

// Keeps only a reference, so the connection must outlive the model.
HostHeaderModel::HostHeaderModel(const HostConnection& host) : m_host(host) {}

QString HostHeaderModel::name() const {
    return m_host.host().name;
}

// An empty relation is no mismatch. Any present relation other than Same is one.
bool HostHeaderModel::hasVersionMismatch() const {
    const auto relation = m_host.daemonRelation();
    return relation && *relation != DaemonVersion::Relation::Same;
}

// Order matters. Installing wins so the spinner stays up during an install. Host-key and
// missing-daemon checks apply only to servers. A mismatch beats the connection state, so a
// connected server with an older daemon shows UpdateDaemon rather than None, and the local host in
// the same case shows RestartForUpdate.
Control HostHeaderModel::control() const {
    const bool ssh = !m_host.host().isLocal();
    if (m_host.isInstalling())
        return Control::Installing;
    if (ssh && m_host.hasHostKeyProblem())
        return Control::TrustServer;
    if (ssh && m_host.isMissingDaemon())
        return Control::InstallDaemon;
    if (hasVersionMismatch())
        return ssh ? Control::UpdateDaemon : Control::RestartForUpdate;
    switch (m_host.state()) {
        case HostConnection::State::Disconnected:
            return Control::Connect;
        case HostConnection::State::Connecting:
            return Control::Connecting;
        case HostConnection::State::Connected:
            return m_host.isInWrongSession() ? Control::WrongSession : Control::None;
        case HostConnection::State::Failed:
            return Control::Retry;
    }
    // Reached only if state() returns a value outside the enumerators.
    return Control::None;
}

// Follows control(): Connect, Connecting and None get an empty tooltip.
QString HostHeaderModel::tooltip() const {
    switch (control()) {
        case Control::Installing:
            return tr("Installing pivra…");
        case Control::TrustServer:
            return tr("ssh doesn't trust %1's key yet.").arg(name());
        case Control::InstallDaemon:
            return tr("pivrad isn't installed on %1.").arg(name());
        case Control::RestartForUpdate:
            return tr("pivrad %1 is running; this app has %2. Click to restart it.")
                .arg(runningVersion(), ownVersion());
        case Control::UpdateDaemon:
            return tr("%1 runs pivrad %2; this app has %3. Click to update.")
                .arg(name(), runningVersion(), ownVersion());
        case Control::WrongSession:
            return tr(
                "The daemon runs outside your login session, so agents may not reach the "
                "keychain.");
        // Prefers the short failure summary and falls back to the full message when it is empty.
        // The repeated-stops line appears only when non-empty. With cause "timeout" and no stops
        // the result is "Not connected: timeout", a line break, then "Click to retry."
        case Control::Retry: {
            const QString cause = m_host.failureSummary();
            QString text =
                tr("Not connected: %1").arg(cause.isEmpty() ? m_host.failureMessage() : cause) +
                QLatin1Char('\n');
            if (const QString stops = m_host.repeatedStopsText(); !stops.isEmpty())
                text += stops + QLatin1Char('\n');
            return text + tr("Click to retry.");
        }
        case Control::Connect:
        case Control::Connecting:
        case Control::None:
            break;
    }
    return QString();
}

// The alias is added only for a server whose alias differs. Name "build" with alias "b1" gives
// "build · b1".
QString HostHeaderModel::nameTooltip() const {
    const Host& host = m_host.host();
    if (!host.isLocal() && host.alias != host.name)
        return host.name + QStringLiteral(" · ") + host.alias;
    return host.name;
}

// "?" stands in when no daemon info is present, so the version texts stay readable.
QString HostHeaderModel::runningVersion() const {
    return m_host.info() ? m_host.info()->version : QStringLiteral("?");
}

QString HostHeaderModel::ownVersion() const {
    return m_host.bundledVersion().value_or(QStringLiteral("?"));
}

// Recomputed on every call, so endingNote() and restartButtonText() each walk the sessions again.
QList<SessionInfo> HostHeaderModel::endingSessions() const {
    return DaemonRestartPrompt::endingSessionsOf(m_host);
}

QString HostHeaderModel::endingNote() const {
    return DaemonRestartPrompt::endingNote(endingSessions());
}

QString HostHeaderModel::restartButtonText() const {
    return DaemonRestartPrompt::restartTitle(endingSessions());
}

QString HostHeaderModel::installTitle() const {
    if (hasVersionMismatch())
        return tr("Update pivra on %1 to %2?").arg(name(), ownVersion());
    return tr("Install pivra on %1?").arg(name());
}

// Without a mismatch only the base text is returned. With one, it reads: running version, base
// text, the restart explanation, then the note of sessions that end.
QString HostHeaderModel::installMessage() const {
    const QString base = tr("Pivra copies pivrad and the pivra command line tool into "
                            "~/.local/bin on %1 over SSH. It needs no root access.")
                             .arg(name());
    if (!hasVersionMismatch())
        return base;
    return tr("%1 runs pivrad %2.").arg(name(), runningVersion()) + QLatin1Char(' ') + base +
           QLatin1Char(' ') +
           tr("The daemon restarts: Claude Code, Codex, Gemini CLI and opencode continue their "
              "conversations, shells keep their output.") +
           endingNote();
}

QString HostHeaderModel::installButtonText() const {
    return hasVersionMismatch() ? tr("Update and Restart Daemon") : tr("Install");
}

QString HostHeaderModel::updateRestartTitle() const {
    return tr("Restart the daemon with the new version?");
}

// Only Newer gets the "newer than this app" wording. Any other relation, including none, is
// described as a daemon left running from before the update.
QString HostHeaderModel::updateRestartMessage() const {
    const QString first =
        m_host.daemonRelation() == DaemonVersion::Relation::Newer
            ? tr("The running pivrad %1 is newer than this app's %2.")
                  .arg(runningVersion(), ownVersion())
            : tr("pivrad %1 is still running from before the update; this app brought %2.")
                  .arg(runningVersion(), ownVersion());
    return first + QLatin1Char(' ') + continueAfterRestart() + endingNote();
}

QString HostHeaderModel::loginRestartTitle() const {
    return tr("Restart the daemon in your login session?");
}

QString HostHeaderModel::loginRestartMessage() const {
    return tr("It was started outside your login session (probably over SSH), so agents can't "
              "reliably read their credentials from the keychain.") +
           QLatin1Char(' ') + continueAfterRestart() + endingNote();
}

QString HostHeaderModel::installFailureTitle() const {
    return tr("Couldn't install pivra on %1").arg(name());
}
