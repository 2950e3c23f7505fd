#include "Connection/LinkTools.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "Connection/SshAlias.hpp"

LinkTools LinkTools::standard() {
    LinkTools tools;
    const QDir folder(QCoreApplication::applicationDirPath());
    tools.resourcesPath = folder.filePath("resources");
    const QFileInfo daemon(folder.filePath("pivrad"));
    if (daemon.isFile() && daemon.isExecutable())
        tools.daemonPath = daemon.absoluteFilePath();
    return tools;
}

QString remoteBridgeCommand() {
    return QStringLiteral("PATH=\"$HOME/.local/bin:$HOME/.cargo/bin:$PATH\" exec pivrad bridge");
}

LinkResult<BridgeCommand> bridgeCommand(const Transport& transport, const LinkTools& tools) {
    if (transport.kind == Transport::Kind::Local) {
        const QFileInfo daemon(tools.daemonPath);
        if (tools.daemonPath.isEmpty() || !daemon.isFile())
            return LinkError::missingDaemon();
        return BridgeCommand{tools.daemonPath, {QStringLiteral("bridge")}};
    }
    if (!isSafeSshAlias(transport.alias))
        return LinkError::badAlias(transport.alias);
    return BridgeCommand{tools.sshPath,
                         {QStringLiteral("-T"), QStringLiteral("-o"), QStringLiteral("BatchMode=yes"),
                          QStringLiteral("-o"), QStringLiteral("ConnectTimeout=15"),
                          QStringLiteral("-o"), QStringLiteral("ServerAliveInterval=15"),
                          QStringLiteral("-o"), QStringLiteral("ServerAliveCountMax=3"),
                          QStringLiteral("--"), transport.alias, remoteBridgeCommand()}};
}
