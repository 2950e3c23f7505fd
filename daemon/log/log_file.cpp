/*
 * Opens "pivrad.log" through the descriptor of the private state folder and refuses a symbolic
 * link or anything that is not a regular file.
 */
#include "log/log_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/private_folder.hpp"

namespace pivrad::log {

Result<UniqueFd> open_log_file(const std::filesystem::path& dir) {
    auto dir_fd = open_private_folder(dir.string(), "state directory");
    if (!dir_fd)
        return std::move(dir_fd).error();
    // O_NONBLOCK keeps a FIFO planted at this name from blocking the open.
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    UniqueFd fd(::openat(dir_fd->get(), "pivrad.log", flags, 0600));
    if (!fd)
        return Error::from_errno(errno);
    // fstat checks the descriptor that was actually opened, not the name, which could change after
    // the open.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return Error::from_errno(errno);
    if (!S_ISREG(st.st_mode))
        return Error((dir / "pivrad.log").string() + " is not a regular file");
    ::fcntl(fd.get(), F_SETFL, O_APPEND);
    return fd;
}

}  // namespace pivrad::log
