// The task list and repository info: which repository a folder belongs to, the worktrees git
// lists for it, and the task branches among them (a worktree whose branch carries the config key
// "branch.<name>.pivrabase") with how far each is ahead of and behind its base.
//
// Everything here runs git through `run_git` (git.hpp) with the login environment and blocks:
// call it from the blocking pool. No state is kept between calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "host/env.hpp"
#include "wire/records.hpp"

namespace pivrad {

// One worktree of `git worktree list --porcelain`; the branch without "refs/heads/", and the
// commit its HEAD was at.
struct WorktreeEntry {
    std::string path;
    std::optional<std::string> branch;
    std::optional<std::string> head;
};

// The main working tree of the repository that holds `folder`, also from inside a linked
// worktree. Fails with git's message, "repository without a parent", or "{folder} has no working
// directory." for a bare repository.
Result<std::string> repo_root(const Env& env, const std::string& folder);

// The worktrees of the repository at `root`, in git's order.
Result<std::vector<WorktreeEntry>> list_worktrees(const Env& env, const std::string& root);

// The worktree entries of `git worktree list --porcelain` output.
std::vector<WorktreeEntry> parse_worktree_list(std::string_view text);

// The trimmed value of "branch.<branch>.<key>" in `folder`; nothing when unset, empty or when git
// fails.
std::optional<std::string> branch_config(const Env& env, const std::string& folder,
                                         const std::string& branch, const std::string& key);

// True for a base that git could take for an option; such a base (from a request or read back
// from the configuration) is never handed to git.
bool is_unsafe_revision(std::string_view revision);

// The tasks of the repository that holds `folder`, in worktree order, then those whose worktree a
// finish removed only in part (listed at the folder left behind, with nothing uncommitted).
// Problems with one worktree leave it out; only a folder outside a repository or a failing
// worktree listing fail.
Result<std::vector<TaskInfo>> list_tasks(const Env& env, const std::string& folder);

// The configuration key ("branch.<name>." + this) that holds the folder of a task whose worktree
// a finish removed only in part: git no longer lists it, and finishing the task again removes
// what is left.
inline constexpr std::string_view kLeftoverKey = "pivraleftover";

// One task with the main working tree of its repository.
struct FoundTask {
    std::string root;
    TaskInfo task;
    // Its worktree was removed in part: `task.path` is the folder left behind, no longer a
    // worktree of git's, so no git runs there.
    bool left_over = false;
};

// Task `branch` (the first worktree with that branch, byte for byte) of the repository that holds
// `folder`. Fails as `list_tasks` does, or with "<branch> isn't one of Pivra's tasks in this
// project." when there is no such task.
Result<FoundTask> find_task(const Env& env, const std::string& folder, const std::string& branch);

}  // namespace pivrad
