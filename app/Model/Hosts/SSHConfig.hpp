// The SSH aliases that the user's ~/.ssh/config names on its Host lines, offered as choices when
// a server is added. Only Host lines are understood (no Include, Match or "Host="), with their
// words quoted as ssh reads them ("two words" is one; a line with a quote left open is skipped);
// patterns with "*" or "?" are skipped, negations ("!name") are kept, duplicates too. Aliases that
// ssh would not take as a destination (Host::isValidSshAlias) are left out. Never fails: a missing,
// unreadable or non-UTF-8 file gives an empty list. Reads a file; any thread.
#pragma once

#include <QString>
#include <QStringList>

class SSHConfig {
  public:
    // The aliases of `<home>/.ssh/config`, the home folder being the user's (QDir::homePath()).
    static QStringList hostAliases();
    static QStringList hostAliasesOfFile(const QString& path);
    static QStringList hostAliasesOfText(const QString& text);
};
