// What "session.restart" starts: the parameters that resume the agent of an exited session.
#pragma once

#include <optional>

#include <asio/awaitable.hpp>

#include "server_state.hpp"

namespace pivrad {

// The launch parameters for restarting `old` (its relaunch spec `params`, `resume`); may complete
// `resume` (an agent session id found for it). Runs slow work on the blocking pool.
asio::awaitable<CreateSessionParams> prepare_relaunch(ServerState& state, const Session& old,
                                                      const CreateSessionParams& params,
                                                      std::optional<Resume>& resume);

}  // namespace pivrad
