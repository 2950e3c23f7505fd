#include "bridge.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "blocking_pool.hpp"
#include "daemon_start.hpp"
#include "fd_io.hpp"

namespace pivrad {
namespace {

// One read, retried when interrupted; 0 at the end, -1 after a failure (with errno set).
ssize_t read_some(int fd, char* buffer, std::size_t size) {
    ssize_t n = 0;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

// The relay's writes block: the descriptor may have been made non-blocking by whoever handed it
// over.
Status make_blocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ((flags & O_NONBLOCK) && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0))
        return Error::from_errno(errno).context("failed to use the control socket");
    return {};
}

}  // namespace

Status relay(int socket_fd) {
    char buffer[relay_buffer_size];
    bool input_open = true;
    for (;;) {
        pollfd ready[2] = {{socket_fd, POLLIN, 0}, {input_open ? STDIN_FILENO : -1, POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return Error::from_errno(errno).context("failed to wait for the control socket");
        }
        if (ready[1].revents != 0) {
            // The end of input, a failed read and a failed write end this direction alike: the
            // daemon sees the end of input and still answers what it has.
            ssize_t n = read_some(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0 ||
                !write_all(socket_fd, std::string_view(buffer, static_cast<std::size_t>(n)))) {
                input_open = false;
                ::shutdown(socket_fd, SHUT_WR);
            }
        }
        if (ready[0].revents != 0) {
            ssize_t n = read_some(socket_fd, buffer, sizeof buffer);
            if (n == 0)
                return {};
            if (n < 0)
                return Error::from_errno(errno).context("failed to read from the control socket");
            Status written =
                write_all(STDOUT_FILENO, std::string_view(buffer, static_cast<std::size_t>(n)));
            if (!written)
                return std::move(written).error().context("failed to write to standard output");
        }
    }
}

asio::awaitable<Status> run_bridge(const std::string& socket_path) {
    auto connect = [path = socket_path] { return connect_or_start(path, &own_executable); };
    Result<Result<UniqueFd>> connected = co_await run_blocking(std::move(connect));
    if (!connected)
        co_return std::move(connected).error();
    if (!*connected)
        co_return std::move(*connected).error();
    // The descriptor moves into the job: a relay still blocked in a write when the process ends
    // keeps a valid descriptor to the end.
    auto copy = [socket = std::move(**connected)]() -> Status {
        if (Status st = make_blocking(socket.get()); !st)
            return st;
        return relay(socket.get());
    };
    Result<Status> copied = co_await run_blocking(std::move(copy));
    if (!copied)
        co_return std::move(copied).error();
    co_return std::move(*copied);
}

}  // namespace pivrad
