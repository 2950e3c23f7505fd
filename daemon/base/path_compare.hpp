// Comparing paths by their components, without touching the file system: "/a//b/./c/" and
// "/a/b/c" name the same path; "/a/bc" does not lie inside "/a/b". A "." component counts only
// at the start of a relative path, empty components never. Pure functions; any thread.
#pragma once

#include <optional>
#include <string_view>

namespace pivrad {

// True when both paths have the same components (and both or neither start at the root).
bool same_path_components(std::string_view a, std::string_view b);

// The rest of `path` after `base` when `path` lies inside `base` (comparing whole components),
// without separators at its ends: "" for a path equal to `base`; nullopt otherwise.
std::optional<std::string_view> strip_path_prefix(std::string_view path, std::string_view base);

}  // namespace pivrad
