#include "Model/Hosts/SSHConfig.hpp"

#include "Connection/Host.hpp"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace {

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

void collectAliases(QStringView line, QStringList& aliases) {
    const QList<QStringView> lineWords = words(line);
    if (lineWords.isEmpty() || lineWords.front().toString().toLower() != u"host") {
        return;
    }
    for (qsizetype i = 1; i < lineWords.size(); ++i) {
        const QStringView word = lineWords[i];
        if (word.contains(u'*') || word.contains(u'?')) {
            continue;
        }
        const QString alias = word.toString();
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
