// One client connection of the control socket: its reader (requests one at a time, in line
// order, through the method table of dispatch.hpp), its writer, the forwarder of daemon-wide
// events, and the "session.wait" tasks that answer out of order. What it sends goes through its
// outbox (outbox.hpp).
//
// Every task of a connection runs on the connection's own strand, on a lane (async/lanes.hpp) that
// beyond the lanes' cap it shares with other connections; slow work of a request runs on the
// blocking pool, and so do the decoding of a request line of megabytes and the encoding of such a
// reply, so that one connection's heavy work holds up no other connection of its lane.
#pragma once

#include <memory>
#include <stop_token>
#include <string>

#include <asio/awaitable.hpp>
#include <asio/local/stream_protocol.hpp>

#include "async/broadcast.hpp"
#include "async/channels.hpp"
#include "server/adopted_stream.hpp"
#include "server/outbox.hpp"
#include "server/server_state.hpp"

namespace pivrad {

// Serves one accepted connection until the client's input ends. A `pivrad bridge` may hand over
// its standard input and output with its first request ("bridge.adopt"): the client is then
// served on those directly, and the bridge's connection carries only the reply telling how the
// client's connection ended ({"output_failed": bool, "os_error": the system's error of the failed
// write}), sent once it has.
asio::awaitable<void> handle_connection(asio::local::stream_protocol::socket socket,
                                        StatePtr state);

// The writer of a connection: writes what its outbox queued, in order, until every sender of the
// queue is gone or a write fails, then shuts down a socket's sending direction. `Stream` is the
// connection's socket or the write end of an adopted pair.
template <class Stream>
asio::awaitable<void> write_messages(QueueReceiver<std::string> rx,
                                     std::shared_ptr<PendingOutput> out, Stream& output);
extern template asio::awaitable<void> write_messages(QueueReceiver<std::string>,
                                                     std::shared_ptr<PendingOutput>,
                                                     asio::local::stream_protocol::socket&);
extern template asio::awaitable<void> write_messages(QueueReceiver<std::string>,
                                                     std::shared_ptr<PendingOutput>,
                                                     AdoptedStream&);

// Forwards each daemon-wide event to the client. A client that fell behind the event bus has
// missed changes of the session list: its connection is cut, so it reconnects and lists again.
asio::awaitable<void> forward_events(BroadcastReceiver<std::string> rx, Outbox out,
                                     std::stop_token stop);

}  // namespace pivrad
