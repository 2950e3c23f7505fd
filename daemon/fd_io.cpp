/*
 * Writes a whole buffer to a file descriptor, looping over partial writes and retrying calls that
 * a signal interrupted.
 */
#include "fd_io.hpp"

#include <unistd.h>

#include <cerrno>

namespace pivrad {

Status write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Error::from_errno(errno);
        // A zero return on a non-empty buffer would otherwise loop forever.
        if (n == 0)
            return Error("failed to write whole buffer");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

}  // namespace pivrad
