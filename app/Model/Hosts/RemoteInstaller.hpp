// Installs the app folder's builds of the daemon `pivrad` and the command-line tool `pivra` on a
// server reached over ssh, into the remote user's ~/.local/bin (on the PATH the bridge command
// sets), without a package manager or root rights; and reports the version of the daemon build
// the app carries.
//
// Each file travels as ssh's standard input (streamed from disk, never read whole) into a
// temporary ".<name>.new" beside its target and gets mode 755. Only when the copied daemon runs
// there (`--version`) are the copies renamed over the targets, so a running daemon keeps its old
// executable, nobody sees a half-written file, and a build the server cannot run (a library its
// loader lacks) is removed again, leaving an earlier installation as it was.
//
// `install` blocks while ssh runs: call it on a worker thread or through `installAsync`.
// `bundledVersion` is read once per run, off the GUI thread (DaemonVersionReader).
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

class RemoteInstaller {
    Q_DECLARE_TR_FUNCTIONS(RemoteInstaller)

  public:
    // Installs both files on the server `alias` names and returns the installed daemon's version.
    // Fails with "Pivra has no build for <uname>.", "This copy of Pivra doesn't include the
    // <platform> build.", "Pivra's background service doesn't run on this server: <why>", ssh's
    // own error text, or a system error (a file that cannot be opened, an ssh that cannot start).
    static Result<QString> install(const QString& alias, const LinkTools& tools);
    static QFuture<Result<QString>> installAsync(const QString& alias, const LinkTools& tools);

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
    // The shell command that writes standard input to ~/.local/bin/.<name>.new, mode 755.
    static QString uploadCommand(const QString& name);
    // The shell command that runs the copied daemon (the first of `names`) with --version and then
    // renames every copy over its target, or else removes every copy and fails.
    static QString settleCommand(const QStringList& names);
    // The shell command that removes the copies of `names`.
    static QString removeCommand(const QStringList& names);
};
