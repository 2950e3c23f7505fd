// Opening the log file "pivrad.log" in the state directory, safely, and rotating it at a size.
//
// The state directory may lie in a shared temporary folder (its last fallback is /tmp/pivra), so
// the folder is created private (0700) and must belong to this user, and the file is created
// private (0600), opened for appending without following a symbolic link and must be a regular
// file. Runs once, on the main thread, before any subcommand body.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <utility>

#include "error.hpp"

namespace pivrad::log {

// Owns one descriptor (or borrows one, such as standard error, which it then leaves open).
class UniqueFd {
  public:
    enum Ownership { owned, borrowed };
    UniqueFd() = default;
    explicit UniqueFd(int fd, Ownership ownership = owned) : fd_(fd), owns_(ownership == owned) {}
    UniqueFd(UniqueFd&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)), owns_(std::exchange(other.owns_, false)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return fd_; }

  private:
    int fd_ = -1;
    bool owns_ = false;
};

// Creates `dir` and its missing ancestors (mode 0700) and opens "pivrad.log" in it for appending
// (created with mode 0600). Fails with the system's error, or when `dir` belongs to another user
// or "pivrad.log" is not a regular file.
Result<UniqueFd> open_log_file(const std::filesystem::path& dir);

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
    // Standard error (borrowed), never rotated.
    static LogDestination stderr_stream();
    // "pivrad.log" in `dir`, opened as open_log_file does.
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
