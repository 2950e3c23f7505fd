#include "Connection/DaemonErrorText.hpp"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <iterator>
#include <optional>
#include <vector>

#include "Connection/SshErrorText.hpp"

namespace {

// One error the app knows: by its code (0 for any), by the start of its message (none: the code
// alone decides), and the app's words for it, whose %1, %2, %3 are the pattern's captures.
struct Known {
    qint64 code;
    const char* pattern;
    const char* words;
};

const char* const kContext = "DaemonErrorText";

constexpr qint64 kInternal = -32603;
const char* const kChangeWasMade = "the change was made but could not be saved";

// What the daemon answers to requests.
const Known kReplies[] = {
    {0,
     "`(.+)` isn't on the PATH of your login shell(?:; check that a new Terminal window finds it)?",
     QT_TRANSLATE_NOOP("DaemonErrorText",
                       "“%1” isn't on the PATH of your login shell. Check that a new terminal "
                       "window finds it.")},
    {0, "git isn't installed on this host",
     QT_TRANSLATE_NOOP("DaemonErrorText", "Git isn't installed on this host.")},
    {0, "Not a git repository\\.?",
     QT_TRANSLATE_NOOP("DaemonErrorText", "This isn't a Git repository.")},
    {0, kChangeWasMade,
     QT_TRANSLATE_NOOP("DaemonErrorText", "The change was made but could not be saved.")},
    {0, "session is still running",
     QT_TRANSLATE_NOOP("DaemonErrorText", "The session is still running.")},
    {0, "Another session is still working in this worktree\\.",
     QT_TRANSLATE_NOOP("DaemonErrorText", "Another session is still working in this worktree.")},
    {0, "Sessions are still running in this task\\.",
     QT_TRANSLATE_NOOP("DaemonErrorText", "Sessions are still running in this task.")},
    {0, "The task has uncommitted changes\\. Confirm to throw them away\\.",
     QT_TRANSLATE_NOOP("DaemonErrorText",
                       "The task has uncommitted changes. Confirm to throw them away.")},
    {0, "The worktree has uncommitted changes\\.",
     QT_TRANSLATE_NOOP("DaemonErrorText", "The worktree has uncommitted changes.")},
    {0, "The branch name is empty\\.",
     QT_TRANSLATE_NOOP("DaemonErrorText", "The branch name is empty.")},
    {0, "Use a folder name without slashes\\.",
     QT_TRANSLATE_NOOP("DaemonErrorText", "Use a folder name without slashes.")},
    {0, "This user can't create folders in (.+)\\.$",
     QT_TRANSLATE_NOOP("DaemonErrorText", "This user can't create folders in %1.")},
    {0, "(/.*) doesn't exist\\.$", QT_TRANSLATE_NOOP("DaemonErrorText", "%1 doesn't exist.")},
    {0, "file too large", QT_TRANSLATE_NOOP("DaemonErrorText", "The file is too large.")},
    {404, nullptr, QT_TRANSLATE_NOOP("DaemonErrorText", "This session no longer exists.")},
    {408, nullptr,
     QT_TRANSLATE_NOOP("DaemonErrorText", "The background service didn't finish in time.")},
    {-32601, nullptr,
     QT_TRANSLATE_NOOP("DaemonErrorText",
                       "The background service on this host is too old for this. Update it.")},
};

// What a bridge says when it cannot reach its daemon.
const Known kBridge[] = {
    {0, "daemon did not come up on (.+)$",
     QT_TRANSLATE_NOOP("DaemonErrorText", "The background service didn't come up on %1.")},
    {0, "a file that is not a socket stands at (.+)$",
     QT_TRANSLATE_NOOP("DaemonErrorText", "A file that is not a socket stands at %1.")},
    {0, "another pivrad \\(pid (\\d+)\\) serves the sessions saved in (.+), but not on (.+)$",
     QT_TRANSLATE_NOOP("DaemonErrorText",
                       "Another pivrad (process %1) serves the sessions saved in %2, but not on "
                       "%3.")},
};

// The patterns of a table, anchored at the message's start, in the table's order.
template <size_t N>
std::vector<QRegularExpression> compiled(const Known (&table)[N]) {
    std::vector<QRegularExpression> patterns;
    for (const Known& known : table)
        patterns.emplace_back(known.pattern
                                  ? QStringLiteral("^(?:%1)").arg(QLatin1String(known.pattern))
                                  : QString());
    return patterns;
}

QString withCaptures(QString words, const QRegularExpressionMatch& match) {
    switch (match.lastCapturedIndex()) {
        case 1:
            return words.arg(match.captured(1));
        case 2:
            return words.arg(match.captured(1), match.captured(2));
        case 3:
            return words.arg(match.captured(1), match.captured(2), match.captured(3));
        default:
            return words;
    }
}

// The app's words for the first row of `table` that `message` (with `code`) matches, and how
// much of the message they stand for; none when no row matches or the words have no translation
// (the daemon's own English is then the best text).
struct Found {
    QString words;
    qsizetype matched = 0;
};
template <size_t N>
std::optional<Found> find(const Known (&table)[N], const std::vector<QRegularExpression>& patterns,
                          qint64 code, const QString& message) {
    for (size_t i = 0; i < N; ++i) {
        const Known& known = table[i];
        if (known.code != 0 && known.code != code)
            continue;
        QRegularExpressionMatch match;
        if (known.pattern) {
            match = patterns[i].match(message);
            if (!match.hasMatch())
                continue;
        }
        const QString words = QCoreApplication::translate(kContext, known.words);
        if (words == QString::fromUtf8(known.words))
            return std::nullopt;
        return Found{withCaptures(words, match), known.pattern ? match.capturedEnd() : 0};
    }
    return std::nullopt;
}

const std::vector<QRegularExpression>& replyPatterns() {
    static const std::vector<QRegularExpression> patterns = compiled(kReplies);
    return patterns;
}

// Whether row `i` of the replies matches the daemon's reply `error` by its message.
bool matches(size_t i, const LinkError& error) {
    const Known& known = kReplies[i];
    return error.kind() == LinkError::Kind::Rpc && known.pattern &&
           (known.code == 0 || known.code == error.code()) &&
           replyPatterns()[i].match(error.daemonMessage()).hasMatch();
}

const std::vector<QRegularExpression>& bridgePatterns() {
    static const std::vector<QRegularExpression> patterns = compiled(kBridge);
    return patterns;
}

}  // namespace

QString DaemonErrorText::ofReply(qint64 code, const QString& message) {
    const auto found = find(kReplies, replyPatterns(), code, message);
    if (!found)
        return message;
    // What the words do not stand for is the daemon's detail ("…: No space left on device").
    static const QRegularExpression separators(QStringLiteral("^[\\s:;,.]+"));
    QString detail = message.mid(found->matched);
    detail.remove(separators);
    detail = detail.trimmed();
    if (detail.isEmpty())
        return found->words;
    return found->words + QStringLiteral(" (") + detail + QLatin1Char(')');
}

bool DaemonErrorText::hasWords(const LinkError& error) {
    for (size_t i = 0; i < std::size(kReplies); ++i)
        if (matches(i, error))
            return true;
    return false;
}

bool DaemonErrorText::saysChangeWasMade(const LinkError& error) {
    if (error.code() != kInternal)
        return false;
    for (size_t i = 0; i < std::size(kReplies); ++i)
        if (kReplies[i].pattern == kChangeWasMade)
            return matches(i, error);
    return false;
}

QString DaemonErrorText::ofBridge(const QString& text) {
    // A bridge on a server speaks through ssh, after the server's login banner.
    QString trimmed = SshErrorText::cause(text);
    const QString error = QStringLiteral("Error: ");
    if (trimmed.startsWith(error))
        trimmed.remove(0, error.size());
    // "failure\n\nCaused by:\n    cause" or, with several causes, "    0: cause" per line.
    const QStringList lines = trimmed.split(QLatin1Char('\n'));
    QStringList parts;
    const qsizetype causedBy = lines.indexOf(QStringLiteral("Caused by:"));
    if (causedBy < 0) {
        if (lines.size() > 1)
            return trimmed;  // someone else's output (ssh's), left as it is
        parts << trimmed;
    } else {
        static const QRegularExpression number(QStringLiteral("^\\d+: "));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QString line = lines[i].trimmed();
            if (i > causedBy)
                line.remove(number);
            if (i != causedBy && !line.isEmpty())
                parts << line;
        }
    }
    QString joined;
    for (const QString& part : parts) {
        const auto found = find(kBridge, bridgePatterns(), 0, part);
        const QString words = found ? found->words : part;
        if (!joined.isEmpty())
            joined +=
                joined.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(": ");
        joined += words;
    }
    return joined;
}
