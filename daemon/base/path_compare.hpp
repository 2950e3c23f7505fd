// Comparing paths by their components: "/a//b/./c/" and "/a/b/c" name the same path; "/a/bc" does
// not lie inside "/a/b". A "." component counts only at the start of a relative path, empty
// components never. The component rules touch no file system; the folder rules also resolve both
// paths (symbolic links followed) when their texts differ. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pivrad {

// True when both paths have the same components (and both or neither start at the root).
bool same_path_components(std::string_view a, std::string_view b);

// The rest of `path` after `base` when `path` lies inside `base` (comparing whole components),
// without separators at its ends: "" for a path equal to `base`; nullopt otherwise.
std::optional<std::string_view> strip_path_prefix(std::string_view path, std::string_view base);

// True for a text that names a file inside one folder: not empty, not "." or "..", no "/" and no
// NUL. Session ids and agent conversation ids come from the sessions file, which a user may have
// edited, and become file names.
bool is_plain_file_name(std::string_view name);

// The one "same folder?" rule: the same components, or the same canonical path once both are
// resolved (a session keeps the path it was given while git and the agents report real paths,
// and the two differ wherever a folder on the way is a symbolic link).
bool same_folder(const std::string& a, const std::string& b);

// True when `path` is `root` or lies below it, by the same rule.
bool inside_folder(const std::string& path, const std::string& root);

// True when `path` names a folder (symbolic links followed).
bool is_folder(const std::string& path);

}  // namespace pivrad
