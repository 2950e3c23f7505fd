/*
 * Lists the concrete aliases on a config text's Host lines. hostAliases names the file,
 * hostAliasesOfFile decodes it, and hostAliasesOfText cuts the text into lines and hands each to
 * collectAliases. collectAliases checks the first word with words and splits the rest with
 * arguments. Each step returns an empty result rather than failing.
 */
#include "Model/Hosts/SSHConfig.hpp"

#include "Connection/Host.hpp"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <optional>

namespace {

// Any Unicode line break ends a line, so "\r\n" leaves an empty line between its two characters;
// that line gives no words and is passed over.
bool isLineBreak(QChar c) {
    switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x0085:
        case 0x2028:
        case 0x2029:
            return true;
        default:
            return false;
    }
}

QList<QStringView> words(QStringView line) {
    QList<QStringView> result;
    qsizetype start = -1;
    // Running on to i == size closes the last word: in "Host a" the word "a" starts at 5 and is
    // appended at i == 6.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const bool space = i == line.size() || line[i].isSpace();
        if (space && start >= 0) {
            result.append(line.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return result;
}

// The arguments of a Host line as ssh splits them: white space between words, except inside
// double or single quotes, which group and are dropped; a backslash keeps the next quote,
// backslash or blank. None for a quote left open (ssh refuses the line).
std::optional<QStringList> arguments(QStringView text) {
    QStringList result;
    QString word;
    bool inWord = false;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quote.isNull() && c.isSpace()) {
            if (inWord)
                result.append(word);
            word.clear();
            inWord = false;
            continue;
        }
        // This is set before the quote check, so an empty quoted word counts: `Host "" b` gives ""
        // and "b".
        inWord = true;
        // Only these four characters are escaped, inside quotes too; any other backslash stays in
        // the word, as in "a\b".
        if (c == u'\\' && i + 1 < text.size() &&
            (text[i + 1] == u'"' || text[i + 1] == u'\'' || text[i + 1] == u'\\' ||
             text[i + 1] == u' ')) {
            word += text[++i];
        } else if (!quote.isNull() && c == quote) {
            quote = QChar();
        } else if (quote.isNull() && (c == u'"' || c == u'\'')) {
            quote = c;
        } else {
            word += c;
        }
    }
    if (!quote.isNull())
        return std::nullopt;
    if (inWord)
        result.append(word);
    return result;
}

void collectAliases(QStringView line, QStringList& aliases) {
    const QList<QStringView> lineWords = words(line);
    if (lineWords.isEmpty() || lineWords.front().toString().toLower() != u"host") {
        return;
    }
    // The offset just past the first word, so the arguments are read from the rest of the line as
    // it stands, quotes and all.
    const qsizetype rest = lineWords.front().end() - line.begin();
    const auto names = arguments(line.mid(rest));
    if (!names) {
        return;
    }
    for (const QString& alias : *names) {
        if (alias.contains(u'*') || alias.contains(u'?')) {
            continue;
        }
        if (Host::isValidSshAlias(alias)) {
            aliases.append(alias);
        }
    }
}

}  // namespace

QStringList SSHConfig::hostAliases() {
    return hostAliasesOfFile(QDir::homePath() + QStringLiteral("/.ssh/config"));
}

QStringList SSHConfig::hostAliasesOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The whole file is decoded in one call, so one invalid byte anywhere makes hasError true and
    // drops every alias.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(file.readAll());
    if (decoder.hasError()) {
        return {};
    }
    return hostAliasesOfText(text);
}

QStringList SSHConfig::hostAliasesOfText(const QString& text) {
    QStringList aliases;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isLineBreak(text[i])) {
            collectAliases(QStringView(text).mid(start, i - start), aliases);
            start = i + 1;
        }
    }
    return aliases;
}
