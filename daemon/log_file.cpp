#include "log_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fd_io.hpp"

namespace pivrad::log {
namespace {

// Like `mkdir -p`, but every folder it creates is private to the user.
Status create_private_dirs(const std::filesystem::path& dir) {
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        if (part == "/" || part.empty())
            continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return Error::from_errno(errno);
        }
    }
    return {};
}

Result<UniqueFd> open_owned_dir(const std::filesystem::path& dir) {
    UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return Error::from_errno(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return Error::from_errno(errno);
    // Anyone may have created a folder of this name in a shared /tmp before us.
    if (st.st_uid != ::geteuid()) {
        return Error("state directory " + dir.string() + " belongs to another user");
    }
    return fd;
}

constexpr const char* kLogName = "pivrad.log";
constexpr const char* kPreviousLogName = "pivrad.log.1";

// "pivrad.log" in the folder open as `dir_fd` (`dir` names it in errors).
Result<UniqueFd> open_log_at(int dir_fd, const std::filesystem::path& dir) {
    // O_NONBLOCK keeps a FIFO planted at this name from blocking the open.
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    UniqueFd fd(::openat(dir_fd, kLogName, flags, 0600));
    if (fd.get() < 0)
        return Error::from_errno(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return Error::from_errno(errno);
    if (!S_ISREG(st.st_mode)) {
        return Error((dir / kLogName).string() + " is not a regular file");
    }
    ::fcntl(fd.get(), F_SETFL, O_APPEND);
    return fd;
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        if (owns_ && fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        owns_ = std::exchange(other.owns_, false);
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (owns_ && fd_ >= 0)
        ::close(fd_);
}

Result<UniqueFd> open_log_file(const std::filesystem::path& dir) {
    if (auto created = create_private_dirs(dir); !created)
        return std::move(created).error();
    auto dir_fd = open_owned_dir(dir);
    if (!dir_fd)
        return std::move(dir_fd).error();
    return open_log_at(dir_fd->get(), dir);
}

LogDestination LogDestination::stderr_stream() {
    LogDestination d;
    d.fd_ = UniqueFd(STDERR_FILENO, UniqueFd::borrowed);
    return d;
}

Result<LogDestination> LogDestination::file(const std::filesystem::path& dir, std::size_t limit) {
    if (auto created = create_private_dirs(dir); !created)
        return std::move(created).error();
    auto dir_fd = open_owned_dir(dir);
    if (!dir_fd)
        return std::move(dir_fd).error();
    auto fd = open_log_at(dir_fd->get(), dir);
    if (!fd)
        return std::move(fd).error();
    LogDestination d;
    d.fd_ = std::move(*fd);
    d.dir_ = std::move(*dir_fd);
    d.limit_ = limit;
    d.unchecked_ = limit;  // the first append looks at the size the file already has
    return d;
}

void LogDestination::append(std::string_view line) {
    (void)pivrad::write_all(fd_.get(), line);
    if (limit_ == 0)
        return;
    unchecked_ += line.size();
    // Others append too: the size is looked at now and then, and whenever ours alone could
    // have taken the file past the limit.
    if (unchecked_ >= limit_ / 16)
        rotate_if_large();
}

void LogDestination::rotate_if_large() {
    unchecked_ = 0;
    struct stat ours {};
    if (::fstat(fd_.get(), &ours) != 0 || static_cast<std::size_t>(ours.st_size) < limit_)
        return;
    struct stat named {};
    bool still_named = ::fstatat(dir_.get(), kLogName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                       named.st_dev == ours.st_dev && named.st_ino == ours.st_ino;
    // Another process may have rotated it already; then only the new file is opened.
    if (still_named && ::renameat(dir_.get(), kLogName, dir_.get(), kPreviousLogName) != 0)
        return;
    auto fresh = open_log_at(dir_.get(), {});
    if (fresh)
        fd_ = std::move(*fresh);
}

}  // namespace pivrad::log
