/*
 * Implements the blocking loops of fd_io.hpp: writes and reads that retry EINTR and short
 * transfers, a file reader built on read_all, a UTF-8 filter over it, and an O_NONBLOCK setter.
 */
#include "base/fd_io.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/unicode.hpp"
#include "base/unique_fd.hpp"

namespace pivrad {

Status write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Error::from_errno(errno);
        // A write of zero bytes with bytes still left would spin forever, so it ends the loop as a
        // failure.
        if (n == 0)
            return Error("failed to write whole buffer");
        // A short write drops only what went out: of 10 bytes, 4 written leaves 6 for the next
        // round.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

Result<std::string> read_all(int fd) {
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Error::from_errno(errno);
        if (n == 0)
            return out;
        out.append(buf, static_cast<std::size_t>(n));
    }
}

Result<std::string> read_file(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return Error::from_errno(errno);
    return read_all(fd.get());
}

std::optional<std::string> read_text_file(const std::string& path) {
    auto text = read_file(path);
    // A read failure and text that is not UTF-8 both become nullopt, so the error text is dropped.
    if (!text || !is_valid_utf8(*text))
        return std::nullopt;
    return std::move(*text);
}

Status set_non_blocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    // The existing status flags are kept and only O_NONBLOCK is added; if F_GETFL fails, F_SETFL
    // is skipped and errno still holds its error.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return Error::from_errno(errno);
    return {};
}

}  // namespace pivrad
