// Task worktrees: a new branch in its own linked worktree of the user's repository. Blocking;
// the dispatcher runs it on the blocking pool with its own copies of the paths and environment.
#pragma once

#include <optional>
#include <string>

#include "env.hpp"
#include "error.hpp"

namespace pivrad {

// Creates the worktree of `branch` (from `base`, or the current head) for the repository at
// `repo` and answers its path. Fails with a message meant for the user.
Result<std::string> create_worktree(const std::string& repo, const std::string& branch,
                                    const std::optional<std::string>& base, const Env& login_env);

}  // namespace pivrad
