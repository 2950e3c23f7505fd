// Opening a folder of the daemon's own in a place other users may reach: the state directory
// (whose last fallback is /tmp/pivra), the output-log folder beside the socket, the upload store
// and the socket's folder. Anyone may have made a folder of that name before us, or put a link
// there, so the folder must be a real folder that belongs to this user, and it is kept private.
// Blocking file-system work; any thread.
#pragma once

#include <string>
#include <string_view>

#include "base/error.hpp"
#include "base/unique_fd.hpp"

namespace pivrad {

enum class MissingFolder { Create, Fail };

// Opens `path` as a descriptor of a real folder (no symbolic link at its last step) that belongs
// to this user and sets its mode to 0700. With `MissingFolder::Create` the folder and its missing
// parents are made first, each new one with mode 0700. Fails with the system's error, or with
// "<what> <path> belongs to another user".
Result<UniqueFd> open_private_folder(const std::string& path, std::string_view what,
                                     MissingFolder missing = MissingFolder::Create);

}  // namespace pivrad
