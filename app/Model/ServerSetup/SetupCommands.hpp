// The shell commands the server set-up shows for the user to run in a terminal: letting a server
// accept this computer's key, and removing a server's old key. Each argument that a POSIX shell
// would read as anything but itself (brackets of "[host]:port" are a pattern, "$" expands, a space
// splits) is single-quoted; plain ones stay exactly as typed. Pure functions; any thread.
#pragma once

#include <QString>
#include <QStringList>

namespace SetupCommands {

// `text` as one word of a POSIX shell: unchanged when it holds only ASCII letters, digits and
// "@._:%+-", else in single quotes (a quote inside as '\'').
QString shellWord(const QString& text);
// The same for a path, where "/" stays plain too.
QString shellPath(const QString& path);

// "ssh-copy-id <alias>".
QString copyKey(const QString& alias);

// "ssh-keygen -R <name>" for the user's own known-hosts file (`defaultFile`), else one
// "ssh-keygen -R <name> -f <file>" per file, joined with " && ".
QString removeKey(const QString& knownHostsName, const QStringList& files,
                  const QString& defaultFile);

}  // namespace SetupCommands
