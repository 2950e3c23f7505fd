// Opening the log file "pivrad.log" in the state directory, safely.
//
// The state directory may lie in a shared temporary folder (its last fallback is /tmp/pivra), so
// it is opened as a private folder of ours (base/private_folder.hpp), and the file is created
// private (0600), opened for appending without following a symbolic link and must be a regular
// file. Runs once, on the main thread, before any subcommand body.
#pragma once

#include <filesystem>

#include "base/error.hpp"
#include "base/unique_fd.hpp"

namespace pivrad::log {

// Creates `dir` and its missing ancestors (mode 0700) and opens "pivrad.log" in it for appending
// (created with mode 0600). Fails with the system's error, or when `dir` belongs to another user
// or "pivrad.log" is not a regular file.
Result<UniqueFd> open_log_file(const std::filesystem::path& dir);

}  // namespace pivrad::log
