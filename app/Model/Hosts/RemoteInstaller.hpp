// Installs the app folder's builds of the daemon `pivrad` and the command-line tool `pivra` on a
// server reached over ssh, into the remote user's ~/.local/bin (on the PATH the bridge command
// sets), without a package manager or root rights; and reports the version of the daemon build
// the app carries.
//
// Each file travels as ssh's standard input (streamed from disk, never read whole) into a
// temporary ".<name>.<attempt>.new" beside its target, named for this attempt alone, and gets mode
// 755; the copies an earlier attempt left behind (its clean-up could not connect) go first. Only
// when both copies run there (the tool's --help, the daemon's --version) are they renamed over the
// targets (rename(2) in one folder: nobody sees a half-written file), so a running daemon keeps its
// old executable, and a build the server cannot run (a library or a C library version its loader
// lacks) is removed again, leaving an earlier installation as it was.
//
// Every step runs through `sh -c` whatever the login shell, and reads its answer between markers
// it prints itself, so greetings of the server's start-up files change nothing (RemoteShell). Every
// step has a connect time-out, keep-alives and an overall deadline (`Limits`); a step that runs
// out of them ends the install with "The connection to the server was lost: …", or, when the
// server was never reached, "Couldn't connect to the server: …".
//
// `install` blocks while ssh runs: call it on a worker thread or through `installAsync`, which
// runs one install per server at a time. `bundledVersion` is read once per run, off the GUI thread
// (DaemonVersionReader).
#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <utility>

#include "Connection/LinkTools.hpp"
#include "Platform/Result.hpp"

// The time limits of every step of an install.
struct RemoteInstallLimits {
    std::chrono::seconds connect{15};        // ssh's ConnectTimeout
    std::chrono::seconds aliveInterval{15};  // ssh's ServerAliveInterval
    int aliveCount = 3;                      // ssh's ServerAliveCountMax
    std::chrono::seconds step{120};          // each step but an upload, to its end
    std::chrono::seconds upload{900};        // each file's upload, to its end
};

class RemoteInstaller {
    Q_DECLARE_TR_FUNCTIONS(RemoteInstaller)

  public:
    // Installs both files on the server `alias` names and returns the installed daemon's version.
    // Fails with "Pivra has no build for <uname>.", "This copy of Pivra doesn't include the
    // <platform> build.", "Pivra's background service doesn't run on this server: <why>", ssh's
    // own error text, a lost or never made connection, or a system error (a file that cannot be
    // opened, an ssh that cannot start).
    using Limits = RemoteInstallLimits;
    static Result<QString> install(const QString& alias, const LinkTools& tools,
                                   const Limits& limits = Limits());
    // `install` on the global thread pool; while an install on `alias` runs, its future again
    // (a second one would copy beside it and race its renames).
    static QFuture<Result<QString>> installAsync(const QString& alias, const LinkTools& tools,
                                                 const Limits& limits = Limits());

    // The version of the daemon build the app carries (`pivrad --version`'s last word), as far as
    // DaemonVersionReader::bundled() has read it: none while it reads, and when there is none.
    // Never waits.
    static std::optional<QString> bundledVersion();
    // The version of any daemon executable; blocks while it runs (ended after `timeout`).
    static std::optional<QString> versionOf(
        const QString& daemonPath,
        std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

    // The files for a server that answered `uname -sm` with `answer`: (name, local file) pairs,
    // the daemon first.
    static Result<QList<std::pair<QString, QString>>> binaries(const QString& answer,
                                                               const LinkTools& tools);
    // The sh command that writes standard input to ~/.local/bin/.<name>.<attempt>.new, mode 755,
    // once it has removed the copies of `name` that earlier attempts left there.
    static QString uploadCommand(const QString& name, const QString& attempt);
    // The sh command that runs the copied tool (`pivra --help`) and daemon (`pivrad --version`)
    // and then renames every copy over its target, or else removes every copy and fails.
    static QString settleCommand(const QStringList& names, const QString& attempt);
    // The sh command that removes the copies of `names`.
    static QString removeCommand(const QStringList& names, const QString& attempt);
};
