// Git's object id of a blob: SHA-1 over "blob <size>\0" and the content, as git's own repositories
// (not the SHA-256 ones) name file contents. The working-tree diff names the new content of an
// untracked file by it, as `git diff` does for every file it shows. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace pivrad {

// The 40 lower-case hex digits of the blob id of `content`.
std::string git_blob_id(std::string_view content);

}  // namespace pivrad
