// Opening the log file "pivrad.log" in the state directory, safely, and rotating it at a size.
//
// The state directory may lie in a shared temporary folder (its last fallback is /tmp/pivra), so
// it is opened as a private folder of ours (base/private_folder.hpp), and the file is created
// private (0600), opened for appending without following a symbolic link and must be a regular
// file. Runs once, on the main thread, before any subcommand body.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "base/error.hpp"
#include "base/unique_fd.hpp"

namespace pivrad::log {

// How large "pivrad.log" may grow before it is rotated.
inline constexpr std::size_t kLogFileLimit = 8u << 20;

// Where the log's lines go: standard error as it is, or "pivrad.log", rotated at a size. Once the
// file has grown past the limit it becomes "pivrad.log.1" (replacing the one before) and a new
// one is begun, so the log never takes more than about twice the limit. The daemon and its
// bridges append to one file: whichever sees it past the limit first rotates it, and the others
// follow to the new file. Writes and rotations fail silently (a lost line must not disturb the
// daemon). One thread at a time.
class LogDestination {
  public:
    // A copy of standard error, never rotated; fails with the system's error.
    static Result<LogDestination> stderr_stream();
    // Creates `dir` and its missing ancestors (mode 0700) and opens "pivrad.log" in it for
    // appending (created with mode 0600). Fails with the system's error, or when `dir` belongs to
    // another user or "pivrad.log" is not a regular file.
    static Result<LogDestination> file(const std::filesystem::path& dir,
                                       std::size_t limit = kLogFileLimit);

    void append(std::string_view line);

  private:
    LogDestination() = default;
    void rotate_if_large();

    UniqueFd fd_;
    UniqueFd dir_;               // the state directory's descriptor; none for standard error
    std::size_t limit_ = 0;      // 0: never rotated
    std::size_t unchecked_ = 0;  // bytes appended since the size was last looked at
};

}  // namespace pivrad::log
