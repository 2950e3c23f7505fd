// The body of `pivrad bridge`: joins a client's byte stream (our standard input and output) to
// the daemon's control socket, starting the daemon first when nobody answers (daemon_start.hpp).
//
// Runs as the root operation of the process's runtime (see runtime.hpp), started by `main` with
// the control-socket path settled from `--socket` or `default_socket_path`. Two tasks relay: the
// root copies the socket to standard output, `relay_stdin` copies standard input to the socket.
// Blocking reads and writes of the standard streams run on the blocking pool. Bytes pass through
// unchanged, 8 KiB at a time; the relay writes no log records.
#pragma once

#include <asio/awaitable.hpp>
#include <asio/local/stream_protocol.hpp>
#include <stop_token>
#include <string>

#include "error.hpp"

namespace pivrad {

inline constexpr std::size_t relay_buffer_size = 8192;

// `socket_path` is borrowed from `main` and outlives the call. Ends with success when the daemon
// closes the connection (everything received has been written out), or with the failure to
// start the daemon or to relay towards standard output, whose chain `main` reports on standard
// error. A failure leaves `relay_stdin` running: `main` ends the process without waiting for it.
asio::awaitable<Status> run_bridge(const std::string& socket_path);

// Copies standard input to `sending` (the socket's sending direction, which it owns) until
// standard input ends or a read or write fails, then half-closes the socket so that the daemon
// sees the end of input while replies still arrive. Never reports a failure. Once `stop` is
// triggered it returns at its next suspension point without touching the socket again.
asio::awaitable<void> relay_stdin(asio::local::stream_protocol::socket sending,
                                  std::stop_token stop);

}  // namespace pivrad
