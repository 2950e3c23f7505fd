// The remote folder picker: listing the sub-folders of a folder (hidden ones on request, each
// flagged when it is a git repository, sorted by lower-cased name, at most 2000) and creating one
// new sub-folder. Failures are sentences written for the user.
//
// Blocking file-system work: the dispatcher runs both on the blocking pool.
#pragma once

#include <string>

#include "base/error.hpp"
#include "wire/records.hpp"

namespace pivrad {

// Lists `path` ("~" expanded, blank meaning the home folder), resolved to its real path.
Result<FolderList> list_folder(const std::string& path, bool hidden);

// Creates the one folder `name` (trimmed) inside `parent` and answers its path. A name that is
// blank, "." or "..", or holds "/" or NUL is refused with "Use a folder name without slashes."
// before anything touches the disk.
Result<std::string> create_folder(const std::string& parent, const std::string& name);

Error missing_folder_error(const std::string& path);
Error unreadable_folder_error(const std::string& path);

}  // namespace pivrad
