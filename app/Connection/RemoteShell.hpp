// How the app's commands run on a server. ssh hands the command to the remote user's login shell,
// which may be bash, zsh, fish or csh, and which may print a greeting (rc files, ~/.ssh/rc) before
// anything runs. So every command is sh syntax run by `sh -c` with the script quoted once in a way
// all those shells read alike (`forAnyShell`), and a command whose output the app reads prints it
// between markers of its own (`answering`), where `answerIn` finds it whatever came around it.
//
// Pure functions; any thread.
#pragma once

#include <QString>

#include <optional>

namespace RemoteShell {

// "sh -c '<script>'": a single quote inside becomes '\'' and a backslash '\\', which POSIX
// shells, fish and csh all read as that one character. `script` holds no line break (csh would
// not read one inside quotes).
QString forAnyShell(const QString& script);

// A script that runs `body` (sh syntax) in a subshell with its standard error on its standard
// output, between a line of its own before and an end line that carries the body's exit status;
// the script exits with that status.
QString answering(const QString& body);

struct Answer {
    int status = 0;
    QString text;  // what the body printed, trimmed
};
// The answer of an `answering` script in the whole output of ssh: from the first begin line to
// the end line after it. None when the output holds no complete answer (the script did not run).
std::optional<Answer> answerIn(const QString& output);
// Whether the output holds the begin line of an `answering` script: the server started it.
bool began(const QString& output);

}  // namespace RemoteShell
