// The body of `pivrad bridge`: joins a client's byte stream (our standard input and output) to
// the daemon's control socket, starting the daemon first when nobody answers (daemon_start.hpp).
//
// Runs as the root operation of the process's runtime (see runtime.hpp), started by `main` with
// the control-socket path settled from `--socket` or `default_socket_path`. Once connected, when
// standard input and output are pipes or sockets, the bridge hands them to the daemon (the first
// request of its connection, "bridge.adopt", carries them), which then serves the client on them
// itself: no byte passes through the bridge, which only waits for the daemon's word on how the
// client's connection ended, and never reads its standard input meanwhile. Otherwise (a
// terminal, a file; a daemon that refuses them or does not know the request) one thread relays
// both ways, waiting in `poll` for either side: a keystroke and its echo each cross
// the bridge on the thread that was waiting for them, with no hand-over between threads. The
// socket is non-blocking, so the daemon's output keeps flowing while it does not take our input;
// writes to standard output block (our standard streams may be shared with the parent, so they
// are never made non-blocking). Bytes pass through unchanged, 8 KiB at a time; the relay writes
// no log records.
#pragma once

#include <asio/awaitable.hpp>
#include <string>

#include "base/error.hpp"

namespace pivrad {

inline constexpr std::size_t relay_buffer_size = 8192;

// `socket_path` is borrowed from `main` and outlives the call. Ends with success when the daemon
// closes the connection (everything received has been written out), or with the failure to
// start the daemon or to write to standard output (the daemon's, when it served them), whose
// chain `main` reports on standard error.
asio::awaitable<Status> run_bridge(const std::string& socket_path);

// Relays standard input to `socket_fd` (the connected socket, which it makes non-blocking) and
// the socket to standard output. At the end of standard input (or when it cannot be read, or the
// socket not written) the socket is half-closed, so the daemon sees the end of input while its
// replies still arrive. Ends with success when the daemon closes its side; fails when the socket
// cannot be read or standard output cannot be written.
Status relay(int socket_fd);

}  // namespace pivrad
