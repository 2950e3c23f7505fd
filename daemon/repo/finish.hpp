// Finishing a task: merging its branch into its base, pushing it with a pull or merge request,
// keeping the branch without its worktree, or discarding both; with the treatment of uncommitted
// changes, the undo of a failed merge or push, and the clean-up of the task.
//
// Blocking (git, gh and glab run with the login environment as their whole environment): the
// dispatcher runs `finish_task` on the blocking pool. No daemon lock is held.
#pragma once

#include <optional>
#include <string>

#include "base/error.hpp"
#include "host/env.hpp"
#include "repo/tasks.hpp"
#include "wire/records.hpp"

namespace pivrad {

// Ends `found` (tasks.hpp `find_task`) by `action`. `force` throws uncommitted changes away;
// without it they are committed first (refused for a discard). Fails with a message meant for the
// user; earlier steps stay done, except that a failed merge is aborted and a failed push of the
// base puts the base back where it was.
Result<FinishResult> finish_task(const Env& env, FoundTask found, FinishAction action, bool force);

// Opens the pull request (GitHub origin, `gh`) or merge request (else `glab`) of `branch`
// against `base` from `worktree`; nothing when the tool is not installed or prints no address.
Result<std::optional<std::string>> open_merge_request(const Env& env, const std::string& worktree,
                                                      const std::string& branch,
                                                      const std::string& base);

// The first word of `text` that is a pull or merge request address, trailing "." and ","
// removed.
std::optional<std::string> find_request_url(std::string_view text);

}  // namespace pivrad
