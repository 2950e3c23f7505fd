/*
 * Picks the cause out of ssh's error output in three tiers: a bridge's "Error: " block when there
 * is one, else the run of lines at the end that match sshLine, else the last non-blank line.
 * Warnings in that run are dropped unless they are all it holds.
 */
#include "Connection/SshErrorText.hpp"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// The beginnings of the lines ssh writes itself (OpenSSH's error and log messages), so that a
// banner or a greeting before them is told apart.
const QRegularExpression& sshLine() {
    // Anchored with "^" and matched against one line at a time, so a banner line that only
    // mentions one of these phrases further in does not count as ssh's own.
    static const QRegularExpression pattern(QStringLiteral(
        "^(?:ssh: |Timeout, server .* not responding|Connection (?:to .* )?closed|"
        "Connection (?:reset|timed out|refused)|(?:\\S+: )?Permission denied|"
        "Host key verification failed|"
        "Host key for .* has changed|No \\S+ host key is known for|"
        "(?:kex_exchange|ssh_exchange)_identification: |banner exchange: |client_loop: |"
        "packet_write_wait: |Write failed: |ssh_dispatch_run_fatal: |Received disconnect from |"
        "Disconnected from |Unable to negotiate with |Bad owner or permissions on |"
        "Bad configuration option|\\S+ line \\d+: |Load key |Authentication failed|"
        "Too many authentication failures|Killed by signal |channel \\d+: |mux_client_|"
        "ControlSocket |Could not resolve |Pseudo-terminal will not be allocated|Warning: )"));
    return pattern;
}

bool isWarning(const QString& line) {
    return line.startsWith(QLatin1String("Warning: "));
}

}  // namespace

QString SshErrorText::cause(const QString& standardError) {
    // A bridge's error, with its causes on the lines after it, as it wrote them.
    static const QRegularExpression bridge(QStringLiteral("(?:^|\\n)Error: "));
    // The last "Error: " at a line start wins. When the match begins with its newline, mid skips
    // past it, so "banner\nError: x\r\n" gives "Error: x".
    if (const qsizetype at = standardError.lastIndexOf(bridge); at >= 0) {
        QString error = standardError.mid(standardError.at(at) == QLatin1Char('\n') ? at + 1 : at);
        error.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return error.trimmed();
    }
    QStringList lines;
    for (const QString& line : standardError.split(QLatin1Char('\n'))) {
        QString kept = line;
        // Strips carriage returns and trailing spaces but keeps leading indentation.
        while (kept.endsWith(QLatin1Char('\r')) || kept.endsWith(QLatin1Char(' ')))
            kept.chop(1);
        if (!kept.trimmed().isEmpty())
            lines << kept;
    }
    if (lines.isEmpty())
        return QString();
    qsizetype first = lines.size();
    // Walks up from the bottom while the lines are ssh's. For "Authorized use only." followed by
    // "Permission denied (publickey).", first stops at 1, so own holds only the second line.
    while (first > 0 && sshLine().match(lines[first - 1]).hasMatch())
        --first;
    // Nothing at the end is ssh's own, so the last line is the best guess at the cause.
    if (first == lines.size())
        return lines.back().trimmed();
    QStringList own = lines.mid(first);
    if (!std::all_of(own.begin(), own.end(), isWarning))
        own.removeIf(isWarning);
    return own.join(QLatin1Char('\n')).trimmed();
}
