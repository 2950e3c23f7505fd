// Sessions that outlive the daemon: the restore of saved sessions at start and the background
// savers (session list, output logs, SIGTERM).
#pragma once

#include <asio/awaitable.hpp>

#include "server_state.hpp"

namespace pivrad {

// Starts every saved session again; runs before the first connection is accepted.
asio::awaitable<void> restore_sessions(StatePtr state);

// Starts the session-list saver, the periodic output-log saver and the SIGTERM handler.
void start_savers(StatePtr state);

}  // namespace pivrad
