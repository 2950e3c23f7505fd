// The working-tree diff: what changed in a session's repository since the base its task started
// from (the merge base with the recorded base branch, else HEAD, else the empty tree), tracked
// and untracked, as per-file unified patches within fixed budgets; and one file's whole diff.
//
// Blocking (git runs through git.hpp): the dispatcher runs these on the blocking pool with the
// login environment and the session's starting folder. Nothing is cached between calls.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "host/env.hpp"
#include "wire/records.hpp"

namespace pivrad {

constexpr std::size_t kMaxUntrackedEntries = 200;
constexpr std::size_t kMaxFolderFiles = 2000;
constexpr std::size_t kUntrackedSampleSize = 200;
constexpr std::size_t kMaxUntrackedFileSize = 1'048'576;
constexpr std::size_t kMaxPatchBytes = 262'144;
constexpr std::size_t kMaxTotalPatchBytes = 1'048'576;
constexpr std::size_t kMaxFileDiffBytes = 8'388'608;
// The tree of a repository without commits.
constexpr std::string_view kEmptyTree = "4b825dc642cb6eb9a060e54bf8d69288fbee4904";

struct DiffBase {
    std::string root;      // the repository's top folder
    std::string revision;  // what the working tree is compared with
    std::string label;     // the base branch, "HEAD" or "empty repository"
};

// Fails with "Not a git repository." outside a repository.
Result<DiffBase> merge_base(const Env& env, const std::string& dir);

// Every change of the repository that holds `dir`, tracked ones first, within the budgets.
Result<DiffResult> git_diff(const Env& env, const std::string& dir);

// One file with its whole content as context. A file whose whole diff would pass
// `kMaxFileDiffBytes` (the file itself or its former content) comes as its changes with git's
// usual context instead, marked `changes_only`; a patch still past the limit is cut at it. `path`
// and `old_path` are refused ("{value} isn't a path in the repository.") when empty, absolute or
// climbing out with "..", before git runs.
Result<DiffFile> file_diff(const Env& env, const std::string& dir, const std::string& path,
                           const std::optional<std::string>& old_path);

// The patch git's `diff --no-index -- /dev/null <path>` prints for an untracked file that holds
// `content` with the git file mode `mode` ("100644", "100755" or "120000"), with core.quotePath
// off: binary (a NUL byte within the first 8000) as git says it, the blob id abbreviated to seven
// digits.
std::string untracked_patch(std::string_view path, std::string_view content, std::string_view mode);

// The per-file records of git's unified diff output; never fails. A file whose type changed, which
// git prints as a deletion and a creation of the same path, is one record ("modified") holding
// both parts.
std::vector<DiffFile> parse_diff(std::string_view text);

// `patch` cut after the last line feed before the largest character boundary at or below
// `limit` (at that boundary when there is none); unchanged when it is not longer than `limit`.
void cut_patch(std::string& patch, std::size_t limit);

// Applies the per-file and total patch budgets to `files` in order; true when anything was cut.
bool apply_patch_budget(std::vector<DiffFile>& files);

// The files under `folder` (symbolic links not followed, ".git" folders skipped), at most 2000.
FolderContents count_folder(const std::string& folder);

// For each path inside `base` (whole components; `base` itself included), the rest after `base`
// as text ("" for `base` itself; ill-formed UTF-8 replaced by U+FFFD); paths outside are left out.
std::vector<std::string> relative_paths(const std::vector<std::string>& paths,
                                        std::string_view base);

// The first 200 of `paths` in byte order.
std::vector<std::string> untracked_sample(std::vector<std::string> paths);

}  // namespace pivrad
