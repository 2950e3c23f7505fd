// One client connection of the control socket: its reader (requests one at a time, in line
// order, through the method table of dispatch.hpp), its writer, the forwarder of daemon-wide
// events, and the "session.wait" tasks that answer out of order. What it sends goes through its
// outbox (outbox.hpp).
//
// Every task of a connection runs on the connection's own strand; slow work of a request runs on
// the blocking pool.
#pragma once

#include <memory>
#include <stop_token>
#include <string>

#include <asio/awaitable.hpp>
#include <asio/local/stream_protocol.hpp>

#include "async/broadcast.hpp"
#include "async/channels.hpp"
#include "server/outbox.hpp"
#include "server/server_state.hpp"

namespace pivrad {

// Serves one accepted connection until the client's input ends.
asio::awaitable<void> handle_connection(asio::local::stream_protocol::socket socket,
                                        StatePtr state);

// The writer of a connection: writes what its outbox queued, in order, until every sender of the
// queue is gone or a write fails, then shuts down the socket's sending direction.
asio::awaitable<void> write_messages(QueueReceiver<std::string> rx,
                                     std::shared_ptr<PendingOutput> out,
                                     asio::local::stream_protocol::socket& socket);

// Forwards each daemon-wide event to the client. A client that fell behind the event bus has
// missed changes of the session list: its connection is cut, so it reconnects and lists again.
asio::awaitable<void> forward_events(BroadcastReceiver<std::string> rx, Outbox out,
                                     std::stop_token stop);

}  // namespace pivrad
