// The background tasks of a running daemon that watch its sessions.
#pragma once

#include <asio/awaitable.hpp>

#include "server/server_state.hpp"

namespace pivrad {

// Every 300 ms re-evaluates every session's status (every tenth tick also its git branch) and
// announces each session it sees for the first time, or whose status or branch changed, with
// "session.updated". Never ends.
asio::awaitable<void> poll_statuses(StatePtr state);

}  // namespace pivrad
