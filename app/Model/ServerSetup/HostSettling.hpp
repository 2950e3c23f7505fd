// Waiting for a host's connection attempt to end, for the steps of the server set-up that go on
// once the host is connected or has failed. GUI thread only.
#pragma once

#include <QObject>

#include <functional>

class HostConnection;

// Calls `then` with the host once it is no longer connecting (at once when it is not), or with
// none once the host is gone. Nothing is called after `context` is destroyed.
void whenHostSettled(QObject* context, HostConnection* host,
                     std::function<void(HostConnection*)> then);
