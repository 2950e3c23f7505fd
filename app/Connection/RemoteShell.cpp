/*
 * Builds the shell text the app sends over ssh and reads the answer back from ssh's output.
 * `forAnyShell` wraps an sh script for `sh -c`, and `answering` frames a body's output between a
 * begin line and an end line that carries its status. `began` and `answerIn` scan the whole output
 * line by line for those markers, so whatever a login greeting printed around them is passed over.
 */
#include "Connection/RemoteShell.hpp"

#include <QStringList>

#include <algorithm>

namespace RemoteShell {

namespace {

const QString kBegin = QStringLiteral("pivra-answer-begin");
const QString kEnd = QStringLiteral("pivra-answer-end:");

}  // namespace

QString forAnyShell(const QString& script) {
    Q_ASSERT(!script.contains(QLatin1Char('\n')));
    QString quoted;
    quoted.reserve(script.size() + 16);
    for (const QChar c : script) {
        // A quote closes the quoted string, adds an escaped quote and reopens it: a'b becomes
        // a'\''b, which every target shell reads back as a'b.
        if (c == QLatin1Char('\''))
            quoted += QStringLiteral("'\\''");
        else if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("'\\\\'");
        else
            quoted += c;
    }
    return QStringLiteral("sh -c '") + quoted + QLatin1Char('\'');
}

QString answering(const QString& body) {
    // The bare echo before the end marker starts a fresh line, so the marker is found even when
    // the body's last output had no newline.
    return QStringLiteral("echo ") + kBegin + QStringLiteral("; (") + body +
           QStringLiteral(") 2>&1; s=$?; echo; echo ") + kEnd + QStringLiteral("$s; exit $s");
}

bool began(const QString& output) {
    const QStringList lines = output.split(QLatin1Char('\n'));
    return std::any_of(lines.begin(), lines.end(),
                       [](const QString& line) { return line.trimmed() == kBegin; });
}

std::optional<Answer> answerIn(const QString& output) {
    const QStringList lines = output.split(QLatin1Char('\n'));
    qsizetype begin = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming lets a marker match even with a carriage return or padding around it.
        const QString line = lines[i].trimmed();
        if (begin < 0) {
            if (line == kBegin)
                begin = i;
            continue;
        }
        if (!line.startsWith(kEnd))
            continue;
        bool number = false;
        const int status = line.mid(kEnd.size()).toInt(&number);
        if (!number)
            continue;
        return Answer{status,
                      lines.mid(begin + 1, i - begin - 1).join(QLatin1Char('\n')).trimmed()};
    }
    return std::nullopt;
}

}  // namespace RemoteShell
