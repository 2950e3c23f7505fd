/*
 * Builds the shell lines of server set-up through one quoting helper that takes the punctuation
 * allowed to stay bare. shellWord and shellPath differ only in whether "/" counts as plain, and
 * copyKey and removeKey build their command lines from them.
 */
#include "Model/ServerSetup/SetupCommands.hpp"

#include <QByteArrayView>

#include <algorithm>

namespace SetupCommands {

namespace {

bool isPlain(QChar c, QByteArrayView punctuation) {
    // Any UTF-16 unit above 0x7f forces quoting, including each half of a surrogate pair.
    if (c.unicode() > 0x7f)
        return false;
    const char ascii = char(c.unicode());
    return (ascii >= 'a' && ascii <= 'z') || (ascii >= 'A' && ascii <= 'Z') ||
           (ascii >= '0' && ascii <= '9') || punctuation.contains(ascii);
}

QString quoted(const QString& text, QByteArrayView punctuation) {
    // An empty text is quoted as '' so the shell still sees one empty argument.
    if (!text.isEmpty() &&
        std::all_of(text.begin(), text.end(), [&](QChar c) { return isPlain(c, punctuation); }))
        return text;
    QString inner = text;
    // A quote cannot sit inside single quotes, so each one closes, escapes and reopens: it's
    // becomes 'it'\''s'.
    inner.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

}  // namespace

QString shellWord(const QString& text) {
    return quoted(text, "@._:%+-");
}

QString shellPath(const QString& path) {
    return quoted(path, "@._:%+-/");
}

QString copyKey(const QString& alias) {
    return QStringLiteral("ssh-copy-id ") + shellWord(alias);
}

QString removeKey(const QString& knownHostsName, const QStringList& files,
                  const QString& defaultFile) {
    const QString remove = QStringLiteral("ssh-keygen -R ") + shellWord(knownHostsName);
    // The match is exact: the default file listed twice, or beside another file, gets one -f
    // command each.
    if (files.isEmpty() || files == QStringList{defaultFile})
        return remove;
    QStringList commands;
    for (const QString& file : files)
        commands << remove + QStringLiteral(" -f ") + shellPath(file);
    return commands.join(QStringLiteral(" && "));
}

}  // namespace SetupCommands
