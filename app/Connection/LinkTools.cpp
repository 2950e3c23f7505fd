#include "Connection/LinkTools.hpp"

#include <QFileInfo>

#include "Connection/Host.hpp"
#include "Platform/AppFolder.hpp"

LinkTools LinkTools::standard() {
    LinkTools tools;
    const AppFolder folder = AppFolder::current();
    tools.resourcesPath = folder.resourcesPath();
    tools.daemonPath = folder.auxiliaryExecutable(QStringLiteral("pivrad")).value_or(QString());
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
    if (!Host::isValidSshAlias(transport.alias))
        return LinkError::badAlias(transport.alias);
    return BridgeCommand{
        tools.sshPath,
        {QStringLiteral("-T"), QStringLiteral("-o"), QStringLiteral("BatchMode=yes"),
         QStringLiteral("-o"), QStringLiteral("ConnectTimeout=15"), QStringLiteral("-o"),
         QStringLiteral("ServerAliveInterval=15"), QStringLiteral("-o"),
         QStringLiteral("ServerAliveCountMax=3"), QStringLiteral("--"), transport.alias,
         remoteBridgeCommand()}};
}
