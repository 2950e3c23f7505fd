// Finishing a task: merging its branch into its base, pushing it with a pull or merge request,
// keeping the branch without its worktree, or discarding both; with the treatment of uncommitted
// changes, the undo of a failed merge or push, and the clean-up of the task.
//
// Blocking (git, gh and glab run with the login environment as their whole environment): the
// dispatcher runs `finish_task` on the blocking pool. No daemon lock is held.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "host/env.hpp"
#include "repo/tasks.hpp"
#include "wire/records.hpp"

namespace pivrad {

// The refusal of a finish whose branch no longer points at the commit the client saw.
inline constexpr std::string_view kBranchMovedText =
    "The task's branch has changed since it was checked, so nothing was done.";

// Ends `found` (tasks.hpp `find_task`) by `action`. `force` throws uncommitted changes away;
// without it they are committed first (refused for a discard). Fails with a message meant for the
// user; earlier steps stay done, except that a failed merge is aborted and a failed push of the
// base puts the base back where it was.
//
// `head`, when given, is the commit (as git prints it) the client saw at the branch's tip: the
// finish ends only that. A keep or merge is refused with `kBranchMovedText` when the branch has
// moved on by the time it starts (a commit of the uncommitted changes made here aside), a merge
// merges `head` and not whatever the branch holds by then, and the branch is deleted only while
// it still points there, before the worktree goes; a merge that is done by the time the branch
// turns out to have moved keeps the task and says so. Without `head`, the branch is taken as it
// is at each step.
//
// A worktree that cannot be removed keeps its task, its keys and its branch, and the answer says
// what was done before and why the worktree stays. Git forgets a worktree whose folder a file
// written during the removal kept; that folder is recorded (`kLeftoverKey`), so the task stays
// listed, and finishing it again removes what is left, committing nothing of it.
Result<FinishResult> finish_task(const Env& env, FoundTask found, FinishAction action, bool force,
                                 std::optional<std::string> head = std::nullopt);

// Opens the pull request (GitHub origin, `gh`) or merge request (else `glab`) of `branch`
// against `base` from `worktree`; nothing when the tool is not installed or prints no address.
Result<std::optional<std::string>> open_merge_request(const Env& env, const std::string& worktree,
                                                      const std::string& branch,
                                                      const std::string& base);

// The first word of `text` that is a pull or merge request address, trailing "." and ","
// removed.
std::optional<std::string> find_request_url(std::string_view text);

}  // namespace pivrad
