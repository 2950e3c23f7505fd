/*
 * Maps a host's connection state to translated one-line text in the "ConnectionLabel" context; a
 * failed host adds its failure message as the host itself explains it.
 */
#include "Model/ServerSetup/ConnectionLabel.hpp"

#include <QCoreApplication>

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
            // Failed breaks out of the switch so that its text, which needs an argument, is built
            // below.
            break;
    }
    // The host's own explanation, as the sidebar and the wizard give it.
    return QCoreApplication::translate("ConnectionLabel", "Connection failed: %1")
        .arg(host.explain(host.failureMessage()));
}
