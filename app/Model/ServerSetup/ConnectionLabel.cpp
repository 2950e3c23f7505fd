#include "Model/ServerSetup/ConnectionLabel.hpp"

#include <QCoreApplication>

#include "Connection/DaemonErrorText.hpp"
#include "Model/Hosts/HostConnection.hpp"

QString connectionLabel(const HostConnection& host) {
    switch (host.state()) {
        case HostConnection::State::Disconnected:
            return QCoreApplication::translate("ConnectionLabel", "Disconnected");
        case HostConnection::State::Connecting:
            return QCoreApplication::translate("ConnectionLabel", "Connecting…");
        case HostConnection::State::Connected:
            return QCoreApplication::translate("ConnectionLabel", "Connected");
        case HostConnection::State::Failed:
            break;
    }
    // The cause first, in the app's words where it knows them; the server's login banner, which
    // ssh writes before it, left out.
    return QCoreApplication::translate("ConnectionLabel", "Connection failed: %1")
        .arg(DaemonErrorText::ofBridge(host.failureMessage()));
}
