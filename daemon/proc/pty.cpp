#include "proc/pty.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace pivrad {

// ---- PtyMaster ---------------------------------------------------------------------------------

Result<size_t> PtyMaster::read(char* buf, size_t size) {
    // Waits first: a reader comes back here when it has taken all that was waiting, so a read
    // before the wait would only fail with EAGAIN (one system call more per keystroke's echo).
    while (true) {
        pollfd pfd{fd_.get(), POLLIN, 0};
        if (::poll(&pfd, 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            return Error::from_errno(errno);
        }
        ssize_t n = ::read(fd_.get(), buf, size);
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
            continue;
        if (errno == EIO)
            return size_t{0};
        return Error::from_errno(errno);
    }
}

std::optional<size_t> PtyMaster::read_waiting(char* buf, size_t size) {
    while (true) {
        ssize_t n = ::read(fd_.get(), buf, size);
        if (n > 0)
            return static_cast<size_t>(n);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return size_t{0};
        return std::nullopt;
    }
}

Result<size_t> PtyMaster::write_some(std::string_view bytes) {
    // Linux takes writes into a terminal that nobody holds any more until its queue is full: a
    // write to an ended program must fail as its reads do, whatever its size.
    pollfd pfd{fd_.get(), POLLOUT, 0};
    if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLHUP))
        return Error::from_errno(EIO);
    while (true) {
        ssize_t n = ::write(fd_.get(), bytes.data(), bytes.size());
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return size_t{0};
        return Error::from_errno(errno);
    }
}

Status wait_writable(int fd) {
    // Linux keeps accepting writes into a terminal nobody holds until its queue is full, and
    // then never wakes the writer: poll's hang-up is how that end shows.
    pollfd pfd{fd, POLLOUT, 0};
    int ready = ::poll(&pfd, 1, -1);
    if (ready < 0 && errno != EINTR)
        return Error::from_errno(errno);
    if (ready > 0 && !(pfd.revents & POLLOUT) && (pfd.revents & (POLLHUP | POLLERR)))
        return Error::from_errno(EIO);
    return {};
}

Status PtyMaster::resize(uint16_t rows, uint16_t cols) {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = cols;
    if (::ioctl(fd_.get(), TIOCSWINSZ, &size) < 0)
        return Error::from_errno(errno);
    return {};
}

Result<PtyMaster> PtyMaster::try_clone() const {
    int copy = ::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 3);
    if (copy < 0)
        return Error::from_errno(errno);
    return PtyMaster(UniqueFd(copy));
}

}  // namespace pivrad
