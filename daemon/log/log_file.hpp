// Opening the log file "pivrad.log" in the state directory, safely.
//
// The state directory may lie in a shared temporary folder (its last fallback is /tmp/pivra), so
// the folder is created private (0700) and must belong to this user, and the file is created
// private (0600), opened for appending without following a symbolic link and must be a regular
// file. Runs once, on the main thread, before any subcommand body.
#pragma once

#include <filesystem>
#include <utility>

#include "base/error.hpp"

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

}  // namespace pivrad::log
