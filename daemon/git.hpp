// Git lookups of the daemon that read files only (no git process): the branch checked out in a
// folder and the linked worktree that holds it. They run wherever they are called; each call
// reads a few small files.
#pragma once

#include <optional>
#include <string>

#include "records.hpp"

namespace pivrad {

// The branch checked out at `path` (searching parent folders for ".git"), a detached head as the
// first 7 characters of its hash, or nothing outside a repository.
std::optional<std::string> current_branch(const std::string& path);

// The linked worktree that holds `path`: its root and the main checkout; nothing in a main
// checkout, a submodule or outside a repository.
std::optional<WorktreeInfo> worktree_info(const std::string& path);

}  // namespace pivrad
