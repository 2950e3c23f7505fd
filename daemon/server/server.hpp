// The body of `pivrad serve`, the daemon itself: binds the control socket, restores the saved
// sessions and serves clients.
//
// Runs as the root operation of the process's runtime (see runtime.hpp), started by `main` with
// the control-socket path settled from `--socket` or `default_socket_path`.
#pragma once

#include <asio/awaitable.hpp>
#include <string>

#include "base/error.hpp"

namespace pivrad {

// `socket_path` is borrowed from `main` and outlives the call. Ends with success or with an
// error whose chain `main` reports on standard error.
asio::awaitable<Status> run_serve(const std::string& socket_path);

}  // namespace pivrad
