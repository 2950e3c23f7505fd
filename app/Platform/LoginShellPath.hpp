// The PATH that the user's login shell sets up, for telling the user whether a folder (the
// command-line tool's ~/.local/bin) is on it. The shell is $SHELL, else the shell of the user's
// entry in the password database, else /bin/sh; it runs as `<shell> -lc 'printf '%s' "$PATH"'`
// with the null device as standard input and standard error, in a process group of its own.
//
// A shell that does not finish within the limit is ended with everything it started and counts
// as failed, as do a shell that cannot start, a non-zero exit and output that is not UTF-8. The
// output is taken whole, untrimmed: whatever the start-up files print is part of it.
//
// `capture` blocks while the shell runs: call it on a worker thread or through `captureAsync`.
#pragma once

#include <QFuture>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

class LoginShellPath {
  public:
    static constexpr int kTimeoutMs = 10000;

    // The user's login shell by the rules above.
    static QString shell(const QProcessEnvironment& environment);
    static std::optional<QString> capture(const QString& shell, int timeoutMs = kTimeoutMs);
    // `capture` of the app's own shell on the global thread pool.
    static QFuture<std::optional<QString>> captureAsync();
};
