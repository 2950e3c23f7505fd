// The body of `pivrad bridge`: joins a client's byte stream (our standard input and output) to
// the daemon's control socket, starting the daemon first when nobody answers (daemon_start.hpp).
//
// Runs as the root operation of the process's runtime (see runtime.hpp), started by `main` with
// the control-socket path settled from `--socket` or `default_socket_path`. Once connected, two
// plain blocking loops relay, each on a thread of its own: a keystroke crosses the bridge with one
// read and one write on the thread that was waiting for it, with no hand-over between threads.
// Bytes pass through unchanged, 8 KiB at a time; the relay writes no log records.
#pragma once

#include <asio/awaitable.hpp>
#include <string>

#include "error.hpp"
#include "unique_fd.hpp"

namespace pivrad {

inline constexpr std::size_t relay_buffer_size = 8192;

// `socket_path` is borrowed from `main` and outlives the call. Ends with success when the daemon
// closes the connection (everything received has been written out), or with the failure to
// start the daemon or to relay towards standard output, whose chain `main` reports on standard
// error. Standard input is relayed by a detached thread that owns its own descriptor of the
// socket: `main` ends the process without waiting for it (its read may never return).
asio::awaitable<Status> run_bridge(const std::string& socket_path);

// Copies standard input to `sending` (a blocking descriptor of the socket) until standard input
// ends or a read or write fails, then half-closes the socket so that the daemon sees the end of
// input while replies still arrive. Never reports a failure.
void relay_stdin(UniqueFd sending);

// Copies `receiving` (a blocking descriptor of the socket) to standard output until the daemon
// closes its side; fails when the socket cannot be read or standard output cannot be written.
Status relay_to_stdout(int receiving);

}  // namespace pivrad
