/*
 * Answers every request for a task worktree with an error the user can read, ignoring all the
 * arguments, so no worktree is ever made.
 */
#include "worktree.hpp"

namespace pivrad {

Result<std::string> create_worktree(const std::string& /*repo*/, const std::string& /*branch*/,
                                    const std::optional<std::string>& /*base*/, const Env& /*login_env*/) {
    return Error("task worktrees are not available in this version of pivrad");
}

}  // namespace pivrad
