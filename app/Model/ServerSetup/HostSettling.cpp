/*
 * Defers a callback until a host leaves the Connecting state or the host object is destroyed,
 * calling it at once if the host is not connecting.
 */
#include "Model/ServerSetup/HostSettling.hpp"

#include <QPointer>

#include <memory>
#include <utility>

#include "Model/Hosts/HostConnection.hpp"

void whenHostSettled(QObject* context, HostConnection* host,
                     std::function<void(HostConnection*)> then) {
    if (host->state() != HostConnection::State::Connecting)
        return then(host);
    // Both connections sit in a shared pair so that whichever fires first can disconnect both, and
    // `then` runs once.
    auto links = std::make_shared<std::pair<QMetaObject::Connection, QMetaObject::Connection>>();
    auto finish = [links, then](HostConnection* settled) {
        QObject::disconnect(links->first);
        QObject::disconnect(links->second);
        then(settled);
    };
    QPointer<HostConnection> watched(host);
    links->first =
        QObject::connect(host, &HostConnection::stateChanged, context, [watched, finish] {
            if (watched && watched->state() != HostConnection::State::Connecting)
                finish(watched);
        });
    links->second =
        QObject::connect(host, &QObject::destroyed, context, [finish] { finish(nullptr); });
}
