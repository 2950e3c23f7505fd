// What the daemon link runs and waits on: the app folder's own `pivrad`, the system's ssh client,
// the environment the bridge children get, and the clock of time-outs and delays. The app uses
// `LinkTools::standard()`; tests replace single members (a daemon build, an ssh wrapper with its
// own configuration, a private socket in the environment, a manual clock).
//
// Also builds the bridge child's command line for a transport. Plain values; any thread, except
// that the clock is used on the GUI thread only.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "Connection/LinkError.hpp"
#include "Platform/SleepClock.hpp"

struct LinkTools {
    // The app folder's daemon executable; empty when the folder has none.
    QString daemonPath;
    // The app folder's "resources" folder (the Linux builds for servers live below it).
    QString resourcesPath;
    QString sshPath = QStringLiteral("/usr/bin/ssh");
    QString sshKeygenPath = QStringLiteral("/usr/bin/ssh-keygen");
    QString sshKeyscanPath = QStringLiteral("/usr/bin/ssh-keyscan");
    // Given unchanged to every bridge child (the app's own environment in the app).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Not owned; must outlive every connection made with these tools. None means the boot clock.
    SleepClock* clock = nullptr;

    // The app's tools: `pivrad` beside the app's executable, the ssh tools the PATH finds (as in a
    // terminal; /usr/bin's without one), the boot clock.
    static LinkTools standard();
    SleepClock& sleepClock() const { return clock ? *clock : SleepClock::boot(); }
};

// How a bridge reaches its daemon: the app folder's own `pivrad`, or ssh to an alias.
struct Transport {
    enum class Kind { Local, Ssh };
    Kind kind = Kind::Local;
    QString alias;

    static Transport local() { return {}; }
    static Transport ssh(QString alias) { return {Kind::Ssh, std::move(alias)}; }
};

struct BridgeCommand {
    QString program;
    QStringList arguments;
    // The line that ends the way in on the child's error output: what came there before it (over
    // ssh, ssh's own notes, the server's banner, what its start-up files wrote) is no cause of how
    // the link ends. Empty when nothing comes before the bridge (the local one).
    QByteArray wayInEnd;
};

// The remote command that ssh runs on the server: a line of its own on standard error and an
// empty line on standard output, which end whatever the login wrote on either, then the bridge,
// looked up first where the remote installer puts it. A login shell that cannot run the command
// never writes that line, so its own words stay the cause.
QString remoteBridgeCommand();
// The line the remote command writes on standard error before the bridge starts.
QByteArray remoteBridgeStartLine();

// Locally `<daemonPath> bridge` (missing-daemon error without a daemon); remotely the ssh client
// in batch mode with keep-alives, "--" and the alias, and the remote bridge command (bad-alias
// error for an alias that ssh would take for an option).
LinkResult<BridgeCommand> bridgeCommand(const Transport& transport, const LinkTools& tools);

// Where the daemon of this computer, started with `environment`, keeps its log: "pivrad.log" in
// the "pivra" folder of $XDG_STATE_HOME (when absolute), else of ~/.local/state.
QString localDaemonLogPath(const QProcessEnvironment& environment);
