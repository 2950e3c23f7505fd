// The last answer of a session's agent: from the agent's transcript when one is found, else the
// screen. Blocking (reads files); run on the blocking pool.
#pragma once

#include <optional>
#include <string>

#include "env.hpp"
#include "records.hpp"

namespace pivrad {

LastAnswer last_answer(const std::optional<std::string>& claude_session_id, const std::string& screen,
                       const Env& login_env);

}  // namespace pivrad
