// Task worktrees: a branch of the user's repository in its own linked worktree under
// "~/.pivra/worktrees/<repo>-<hash>/<branch>" (a branch whose name leaves no folder name gets
// "branch-" and the six-digit hash of its name), its base recorded in the repository's
// configuration as "branch.<name>.pivrabase", and the removal of a session's worktree.
//
// Blocking (git runs through git.hpp): the dispatcher runs these on the blocking pool with its
// own copies of the paths and of the login environment. No state is kept between calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "host/env.hpp"
#include "wire/records.hpp"
#include "wire/wire.hpp"

namespace pivrad {

// What `create_worktree` made: where the session starts, and what to take away again when the
// session cannot start after all.
struct MadeWorktree {
    std::string
        folder;  // the session's folder: the worktree, or its subfolder matching the request's
    std::string root;  // the worktree itself
    std::string repo;  // the main checkout
    std::string branch;
    bool new_branch = false;     // the branch was made for this worktree
    bool recorded_base = false;  // an existing branch got its base key here
};

// Creates the worktree of `branch` for the repository that holds `repo` (a new branch from
// `base`, else from the branch checked out in `repo`, else HEAD, when it does not exist yet). An
// existing branch without a recorded base (one set aside) gets `base`, else the repository's
// default branch, as its base, so it is a task again; one with a recorded base keeps it. A base
// that begins with "-" or is no commit is refused before anything is made; a failure after that
// takes away what was made. Fails with a message meant for the user.
Result<MadeWorktree> create_worktree(const std::string& repo, const std::string& branch,
                                     const std::optional<std::string>& base, const Env& login_env);

// Takes away the worktree `made` and, when it was made for it, its branch (with its recorded
// base) or else the base key recorded for it, so that the same request can be made again.
Status undo_worktree(const MadeWorktree& made, const Env& login_env);

// Removes the worktree of `info` for "worktree.remove": unless `force`, refuses (409 "The
// worktree has uncommitted changes.") when git reports changes. Nothing on success, else the
// error ready for the reply.
std::optional<RpcError> remove_worktree(const WorktreeInfo& info, const Env& login_env, bool force);

// `git worktree remove [--force] <root>` in the main checkout, then the worktree's parent folder
// when it is left empty.
Status remove_git_worktree(const Env& login_env, const WorktreeInfo& info, bool force);

// A folder name made of `text`: every character but ASCII letters, digits, "-", "." and "_"
// becomes "-", then "-" and "." are stripped from both ends. May be empty.
std::string folder_slug(std::string_view text);

// The six hexadecimal digits that tell apart repositories of the same name: the low 24 bits of
// the 64-bit FNV-1a hash of `canonical_path`.
std::string repo_hash(std::string_view canonical_path);

// The folder that holds every task worktree: `HOME` of the login environment, else the daemon's
// home folder, else "/tmp", joined with ".pivra/worktrees".
std::string worktrees_folder(const Env& login_env);

}  // namespace pivrad
