// The list-building steps that the session runtime, the repository tools and the dispatcher
// share: each walks a sequence, keeps some items and drops others, in a fixed order and up to a
// fixed count. Whether one item is kept is decided by the per-item operations declared here too
// (`folder_entry`, `next_grep_word`; `split_env_pair` is in env.hpp). None of the steps fails or
// logs: an item that fails is left out and the walk goes on.
//
// Lines: the pieces of a text between line feeds; a carriage return right before a line feed
// belongs to the ending, anywhere else to the line; a final line feed does not start another
// line; the empty text has no lines. A blank line is empty once White_Space is trimmed.
//
// The line and word steps answer views into their input: the caller keeps the input alive while
// it uses them. Pure functions except where noted (files, folders); any thread; no locks.
//
// The relaunch-entry step of "session.restart" belongs with the session table and is not here.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wire/records.hpp"

namespace pivrad {

using EnvPair = std::pair<std::string, std::string>;

// Every NUL-separated piece of `env -0` output (the piece after the last NUL included) that
// `split_env_pair` (env.hpp) makes a pair of, in order, duplicates kept.
std::vector<EnvPair> parse_env_output(std::string_view bytes);

// The last `count` non-blank lines of `text`, last line first.
std::vector<std::string_view> last_nonblank_lines(std::string_view text, std::size_t count);

// Every non-blank line of `text`, in text order.
std::vector<std::string_view> nonblank_lines(std::string_view text);

// The entry as shown by "folder.list": its name as text (ill-formed UTF-8 replaced by U+FFFD)
// and whether it holds a ".git" entry. Nullopt for a hidden name (leading ".") unless
// `show_hidden`, when its metadata (links followed) cannot be read, or when it is no folder.
// Reads the file system.
std::optional<FolderEntry> folder_entry(bool show_hidden,
                                        const std::filesystem::directory_entry& entry);

// The `folder_entry` results of an open listing, in listing order (unsorted). Entries that cannot
// be read are skipped; a listing that fails part-way ends there. Reads the file system.
std::vector<FolderEntry> collect_folder_entries(std::filesystem::directory_iterator listing,
                                                bool show_hidden);

// The texts of the files at `paths`, in order, leaving out files that are missing, unreadable or
// not valid UTF-8. Reads the file system.
std::vector<std::string> read_existing_files(const std::vector<std::string>& paths);

// For each path inside `base` (whole components; `base` itself included), the rest after `base`
// as text ("" for `base` itself; ill-formed UTF-8 replaced by U+FFFD); paths outside are left out.
std::vector<std::string> collect_relative_paths(const std::vector<std::string>& paths,
                                                std::string_view base);

// Takes words off the front of `words` until one is usable: not empty once White_Space is trimmed
// at both ends and holding no line feed. Answers it trimmed, or nullopt when the list runs out.
std::optional<std::string_view> next_grep_word(std::span<const std::string>& words);

// The first `limit` usable words, in request order; later words are not looked at.
std::vector<std::string_view> collect_grep_words(const std::vector<std::string>& words,
                                                 std::size_t limit);

// The first file whose path equals `path` byte for byte (the former path is not consulted).
std::optional<DiffFile> take_file_by_path(std::vector<DiffFile> files, std::string_view path);

// The first task whose branch equals `branch` byte for byte.
std::optional<TaskInfo> take_worktree_entry(std::vector<TaskInfo> tasks, std::string_view branch);

}  // namespace pivrad
