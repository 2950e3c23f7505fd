// The remote folder picker: listing the sub-folders of a folder (hidden ones on request, each
// flagged when it is a git repository, sorted by lower-cased name, at most 2000) and creating one
// new sub-folder. Failures are sentences written for the user.
//
// Blocking file-system work: the dispatcher runs both on the blocking pool.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "wire/records.hpp"

namespace pivrad {

// Lists `path` ("~" expanded, blank meaning the home folder), resolved to its real path.
Result<FolderList> list_folder(const std::string& path, bool hidden);

// Creates the one folder `name` (trimmed) inside `parent` and answers its path. A name that is
// blank, "." or "..", or holds "/" or NUL is refused with "Use a folder name without slashes."
// before anything touches the disk.
Result<std::string> create_folder(const std::string& parent, const std::string& name);

constexpr std::size_t kMaxFolderEntries = 2000;

// The entries of an open listing that are folders (symbolic links followed), in listing order, each
// named as text (ill-formed UTF-8 replaced by U+FFFD) and flagged when it holds a ".git" entry.
// Hidden names (leading ".") only with `show_hidden`; entries whose metadata cannot be read are
// skipped, and a listing that fails part-way ends there.
std::vector<FolderEntry> collect_folder_entries(std::filesystem::directory_iterator listing,
                                                bool show_hidden);

// Orders folder entries by their names lower-cased with the Unicode default full mapping,
// compared as UTF-8 bytes (names equal after lower-casing keep listing order), then keeps the
// first 2000. Answers `truncated`: true only when more than 2000 were given.
bool sort_folder_entries(std::vector<FolderEntry>& entries);

// "{path} doesn't exist." and "{path} can't be opened; …", the path shortened as errors repeat
// what a client sent (`json::echoed`).
Error missing_folder_error(const std::string& path);
Error unreadable_folder_error(const std::string& path);

}  // namespace pivrad
