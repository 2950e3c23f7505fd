/*
 * Implements the syntax test helpers: span lists are drawn as letter strings for compact
 * assertions, fixture paths are built from folders fixed at build time, and span lists are written
 * in a text form that is compared with, or written over, pin files. drawn and pinText both go
 * through tokenLetter, so a letter means the same in table rows and pin files.
 */
#include "SyntaxTestSupport.hpp"

#include <gtest/gtest.h>

#include <QFile>

namespace syntaxtest {

char tokenLetter(SyntaxToken token) {
    switch (token) {
        case SyntaxToken::Keyword:
            return 'k';
        case SyntaxToken::String:
            return 's';
        case SyntaxToken::Comment:
            return 'c';
        case SyntaxToken::Constant:
            return 'n';
        case SyntaxToken::Type:
            return 't';
        case SyntaxToken::Function:
            return 'f';
        case SyntaxToken::Heading:
            return 'h';
    }
    // Reached only by a value outside the seven enumerators, which then shows up as '?' rather
    // than as a wrong letter.
    return '?';
}

std::vector<std::string> drawn(const QStringList& lines, const SyntaxLines& spans) {
    std::vector<std::string> result;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // One '.' per grapheme cluster, the same unit that span starts and ends use, so each span
        // is written by plain indexing.
        std::string line(static_cast<size_t>(syntaxCharacterCount(lines[i])), '.');
        // Lines with no span list left stay all dots, rather than reading past the end of the span
        // lists.
        if (static_cast<size_t>(i) < spans.size()) {
            for (const SyntaxSpan& span : spans[static_cast<size_t>(i)]) {
                // Ends past the line are clipped; a span later in the list overwrites an earlier
                // one where they overlap.
                for (int c = span.start; c < span.end && c < static_cast<int>(line.size()); ++c) {
                    line[static_cast<size_t>(c)] = tokenLetter(span.token);
                }
            }
        }
        result.push_back(line);
    }
    return result;
}

std::string lettersOf(const QStringList& lines, const SyntaxLines& spans, int line,
                      const QString& word) {
    const qsizetype at = lines[line].indexOf(word);
    // A missing word gives an empty string, which fails against any expected letters.
    if (at < 0) {
        return {};
    }
    // The test fixtures are ASCII up to the word, so its offset is its character index.
    return drawn(lines, spans)[static_cast<size_t>(line)].substr(static_cast<size_t>(at),
                                                                 static_cast<size_t>(word.size()));
}

QString npmFixture(const QString& relative) {
    // PIVRA_NPM_FIXTURES has to be a string literal defined by the build, since it is joined with
    // "/" at compile time.
    return QStringLiteral(PIVRA_NPM_FIXTURES "/") + relative;
}

QString dataFile(const QString& name) {
    return QStringLiteral(PIVRA_TEST_DATA "/syntax/") + name;
}

QStringList fileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // ADD_FAILURE does not stop the test, so the caller goes on with an empty list of lines.
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    // Splitting on '\n' alone keeps the '\r' of a CRLF file at the end of each line.
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

std::string pinText(const SyntaxLines& spans) {
    std::string text;
    for (const std::vector<SyntaxSpan>& line : spans) {
        for (size_t i = 0; i < line.size(); ++i) {
            // A line with spans {0,4,S} and {4,6,K} becomes "0-4s 4-6k"; a line without spans
            // becomes an empty line.
            text += (i == 0 ? "" : " ") + std::to_string(line[i].start) + '-' +
                    std::to_string(line[i].end) + tokenLetter(line[i].token);
        }
        text += '\n';
    }
    return text;
}

void expectPinned(const QString& pin, const QStringList& lines, const SyntaxLines& spans) {
    SCOPED_TRACE(pin.toStdString());
    const std::string actual = pinText(spans);
    QFile file(dataFile(pin));
    // Write mode replaces the pin with the current spans and returns without comparing, so it
    // passes whatever the spans are.
    if (qEnvironmentVariableIntValue("PIVRA_WRITE_SYNTAX_PINS") == 1) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(actual.data(), static_cast<qint64>(actual.size()));
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no pin file " << pin.toStdString();
    const QList<QByteArray> expected = file.readAll().split('\n');
    const QList<QByteArray> got = QByteArray::fromStdString(actual).split('\n');
    // Checked first and fatally, since a different count would put every later line out of step.
    ASSERT_EQ(got.size(), expected.size()) << "the pin has another number of lines";
    int reported = 0;
    // At most five differing lines are reported, numbered from 1; the piece after the final '\n'
    // has no source line, and lines.value gives an empty text for it.
    for (qsizetype i = 0; i < got.size() && reported < 5; ++i) {
        if (got[i] != expected[i]) {
            ++reported;
            ADD_FAILURE() << "line " << i + 1 << ": " << lines.value(i).toStdString()
                          << "\n  pinned: " << expected[i].toStdString()
                          << "\n  now:    " << got[i].toStdString();
        }
    }
}

}  // namespace syntaxtest
