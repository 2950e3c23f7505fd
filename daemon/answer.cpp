/*
 * Gives back the screen text itself as the last answer, labelled "screen".
 */
#include "answer.hpp"

namespace pivrad {

LastAnswer last_answer(const std::optional<std::string>& /*claude_session_id*/, const std::string& screen,
                       const Env& /*login_env*/) {
    return LastAnswer{screen, "screen"};
}

}  // namespace pivrad
