/*
 * Sorts a failed connection into one of the wizard's rows and gives the rows' translated titles
 * and state labels. `blocked` tries the host's own predicates and the message's texts in a fixed
 * order, and the first match wins even if a later test would also match. `rowState` reads only the
 * running flag and the blocked row.
 */
#include "Model/ServerSetup/ConnectionCheck.hpp"

#include <QStringList>

#include "Model/Hosts/HostConnection.hpp"
#include "Model/Hosts/ShellPathProblem.hpp"

CheckState CheckState::blocked(const QString& message, const HostConnection& host) {
    using Kind = Blocker::Kind;
    if (host.hasHostKeyProblem())
        return blockedAt(CheckRow::Identity, {Kind::HostKey, {}});
    if (host.hasLoginProblem())
        return blockedAt(CheckRow::Login, {Kind::Login, message});
    // Nothing runs there, the service included; its check is the first that cannot be done.
    if (!host.host().isLocal() && ShellPathProblem::find(message))
        return blockedAt(CheckRow::Service, {Kind::ShellPath, message});
    if (host.isMissingDaemon())
        return blockedAt(CheckRow::Service, {Kind::MissingService, message});
    for (const QString& text : ConnectionCheck::unreachableTexts())
        if (message.contains(text))
            return blockedAt(CheckRow::Reach, {Kind::Unreachable, message});
    // Any message that matched nothing lands on the last row.
    return blockedAt(CheckRow::Connect, {Kind::Other, message});
}

QString ConnectionCheck::title(CheckRow row) {
    switch (row) {
        case CheckRow::Reach:
            return tr("Reach server");
        case CheckRow::Identity:
            return tr("Verify server identity");
        case CheckRow::Login:
            return tr("Log in");
        case CheckRow::Service:
            return tr("Check background service");
        case CheckRow::Connect:
            // Breaking out to the return after the switch gives a value for every path, including
            // out-of-range values.
            break;
    }
    return tr("Connect to sessions");
}

QString ConnectionCheck::label(RowState state) {
    switch (state) {
        case RowState::Done:
            return tr("Done");
        case RowState::Checking:
            return tr("Checking…");
        case RowState::NeedsAttention:
            return tr("Needs attention");
        case RowState::Waiting:
            // Breaking out to the return after the switch gives a value for every path, including
            // out-of-range values.
            break;
    }
    return tr("Waiting");
}

RowState ConnectionCheck::rowState(const CheckState& check, CheckRow row) {
    if (check.running)
        return row == CheckRow::Reach ? RowState::Checking : RowState::Waiting;
    // Compares by declaration order: blocked at Login, Reach and Identity are done, Login needs
    // attention, and Service and Connect wait.
    if (row < check.row)
        return RowState::Done;
    return row == check.row ? RowState::NeedsAttention : RowState::Waiting;
}

const QStringList& ConnectionCheck::unreachableTexts() {
    // A function-local static, built once and returned by reference.
    static const QStringList texts{
        QStringLiteral("Could not resolve"),      QStringLiteral("timed out"),
        QStringLiteral("Connection refused"),     QStringLiteral("No route to host"),
        QStringLiteral("Network is unreachable"), QStringLiteral("Operation timed out"),
    };
    return texts;
}

QString ConnectionCheck::notConnectedYet() {
    // Translated on each call, so it follows the current language.
    return tr("Not connected yet.");
}
