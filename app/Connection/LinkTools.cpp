#include "Connection/LinkTools.hpp"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "Connection/Host.hpp"
#include "Connection/RemoteShell.hpp"
#include "Platform/AppFolder.hpp"

namespace {

// The tool of that name in the PATH's absolute folders, as a terminal would run it; else the
// system's own. A relative folder ("." or empty) would depend on the app's working folder.
QString systemTool(const QString& name) {
    QStringList folders;
    for (const QString& folder : qEnvironmentVariable("PATH").split(QLatin1Char(':')))
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    // An empty list would make findExecutable search the PATH after all.
    const QString found =
        folders.isEmpty() ? QString() : QStandardPaths::findExecutable(name, folders);
    return found.isEmpty() ? QStringLiteral("/usr/bin/") + name : found;
}

}  // namespace

LinkTools LinkTools::standard() {
    LinkTools tools;
    tools.sshPath = systemTool(QStringLiteral("ssh"));
    tools.sshKeygenPath = systemTool(QStringLiteral("ssh-keygen"));
    tools.sshKeyscanPath = systemTool(QStringLiteral("ssh-keyscan"));
    const AppFolder folder = AppFolder::current();
    tools.resourcesPath = folder.resourcesPath();
    tools.daemonPath = folder.auxiliaryExecutable(QStringLiteral("pivrad")).value_or(QString());
    return tools;
}

QString remoteBridgeCommand() {
    return RemoteShell::forAnyShell(
        QStringLiteral("echo; echo %1 >&2; "
                       "PATH=\"$HOME/.local/bin:$HOME/.cargo/bin:$PATH\" exec pivrad bridge")
            .arg(QLatin1String(remoteBridgeStartLine())));
}

QByteArray remoteBridgeStartLine() {
    return QByteArrayLiteral("pivra-bridge-start");
}

LinkResult<BridgeCommand> bridgeCommand(const Transport& transport, const LinkTools& tools) {
    if (transport.kind == Transport::Kind::Local) {
        const QFileInfo daemon(tools.daemonPath);
        if (tools.daemonPath.isEmpty() || !daemon.isFile())
            return LinkError::missingDaemon();
        return BridgeCommand{tools.daemonPath, {QStringLiteral("bridge")}, {}};
    }
    if (!Host::isValidSshAlias(transport.alias))
        return LinkError::badAlias(transport.alias);
    return BridgeCommand{
        tools.sshPath,
        {QStringLiteral("-T"), QStringLiteral("-o"), QStringLiteral("BatchMode=yes"),
         QStringLiteral("-o"), QStringLiteral("ConnectTimeout=15"), QStringLiteral("-o"),
         QStringLiteral("ServerAliveInterval=15"), QStringLiteral("-o"),
         QStringLiteral("ServerAliveCountMax=3"), QStringLiteral("--"), transport.alias,
         remoteBridgeCommand()},
        remoteBridgeStartLine()};
}

QString localDaemonLogPath(const QProcessEnvironment& environment) {
    // The daemon's own rule: a relative base would depend on its working folder and is ignored.
    QString base = environment.value(QStringLiteral("XDG_STATE_HOME"));
    if (!QDir::isAbsolutePath(base)) {
        QString home = environment.value(QStringLiteral("HOME"));
        if (home.isEmpty())
            home = QDir::homePath();
        base = QDir(home).filePath(QStringLiteral(".local/state"));
    }
    return QDir(base).filePath(QStringLiteral("pivra/pivrad.log"));
}
