#include "log/log_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
    // O_NONBLOCK keeps a FIFO planted at this name from blocking the open.
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    UniqueFd fd(::openat(dir_fd->get(), "pivrad.log", flags, 0600));
    if (fd.get() < 0)
        return Error::from_errno(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return Error::from_errno(errno);
    if (!S_ISREG(st.st_mode)) {
        return Error((dir / "pivrad.log").string() + " is not a regular file");
    }
    ::fcntl(fd.get(), F_SETFL, O_APPEND);
    return fd;
}

}  // namespace pivrad::log
