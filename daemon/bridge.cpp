#include "bridge.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <thread>

#include "blocking_pool.hpp"
#include "daemon_start.hpp"
#include "fd_io.hpp"

namespace pivrad {
namespace {

// One read, retried when interrupted; 0 at the end and after a failure (with errno set).
ssize_t read_some(int fd, char* buffer, std::size_t size) {
    ssize_t n = 0;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

// The relay's reads and writes block: the descriptor may have been made non-blocking by whoever
// handed it over, and a blocking thread per direction is the whole design.
Status make_blocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ((flags & O_NONBLOCK) && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0))
        return Error::from_errno(errno).context("failed to use the control socket");
    return {};
}

}  // namespace

void relay_stdin(UniqueFd sending) {
    char buffer[relay_buffer_size];
    for (;;) {
        ssize_t n = read_some(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0)
            break;
        if (!write_all(sending.get(), std::string_view(buffer, static_cast<std::size_t>(n))))
            break;
    }
    // A failed half-close is tried once more by the close that releases the descriptor.
    ::shutdown(sending.get(), SHUT_WR);
}

Status relay_to_stdout(int receiving) {
    char buffer[relay_buffer_size];
    for (;;) {
        ssize_t n = read_some(receiving, buffer, sizeof buffer);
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

asio::awaitable<Status> run_bridge(const std::string& socket_path) {
    auto connect = [path = socket_path] { return connect_or_start(path, &own_executable); };
    Result<Result<UniqueFd>> connected = co_await run_blocking(std::move(connect));
    if (!connected)
        co_return std::move(connected).error();
    if (!*connected)
        co_return std::move(*connected).error();
    UniqueFd receiving = std::move(**connected);
    if (Status st = make_blocking(receiving.get()); !st)
        co_return st;
    UniqueFd sending(::fcntl(receiving.get(), F_DUPFD_CLOEXEC, 3));
    if (!sending)
        co_return Error::from_errno(errno).context("failed to use the control socket");
    try {
        std::thread(relay_stdin, std::move(sending)).detach();
    } catch (const std::system_error& e) {
        co_return Error::from_errno(e.code().value()).context("failed to start the relay");
    }
    auto copy = [fd = receiving.get()] { return relay_to_stdout(fd); };
    Result<Status> copied = co_await run_blocking(std::move(copy));
    if (!copied)
        co_return std::move(copied).error();
    co_return std::move(*copied);
}

}  // namespace pivrad
