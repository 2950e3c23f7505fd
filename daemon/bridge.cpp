#include "bridge.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <asio/buffer.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include "blocking_pool.hpp"
#include "daemon_start.hpp"
#include "fd_io.hpp"
#include "task.hpp"
#include "unique_fd.hpp"

namespace pivrad {
namespace {

using Socket = asio::local::stream_protocol::socket;
constexpr auto kTuple = asio::experimental::as_tuple(asio::use_awaitable);

// One read of standard input; empty at its end and after a failure, which end the relay alike.
std::string read_stdin() {
    std::string chunk(relay_buffer_size, '\0');
    ssize_t n = 0;
    do {
        n = ::read(STDIN_FILENO, chunk.data(), chunk.size());
    } while (n < 0 && errno == EINTR);
    chunk.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return chunk;
}

// Writes all of `bytes`: nothing is kept in a buffer, so there is never anything left to flush.
Status write_stdout(const std::string& bytes) {
    Status st = write_all(STDOUT_FILENO, bytes);
    if (!st.ok())
        return std::move(st).error().context("failed to write to standard output");
    return st;
}

// Wraps `fd` for the runtime; the descriptor is closed on failure.
Result<Socket> adopt(const asio::any_io_executor& ex, UniqueFd fd) {
    Socket socket(ex);
    std::error_code ec;
    socket.assign(asio::local::stream_protocol(), fd.get(), ec);
    if (ec)
        return Error(ec.message()).context("failed to use the control socket");
    fd.release();
    return socket;
}

// The socket's sending direction as a socket of its own, so that each task owns one object.
Result<Socket> sending_half(const asio::any_io_executor& ex, Socket& socket) {
    UniqueFd copy(::fcntl(socket.native_handle(), F_DUPFD_CLOEXEC, 3));
    if (!copy)
        return Error::from_errno(errno).context("failed to use the control socket");
    return adopt(ex, std::move(copy));
}

// Copies the socket to standard output until the daemon closes its side.
asio::awaitable<Status> copy_to_stdout(Socket& receiving) {
    char buffer[relay_buffer_size];
    for (;;) {
        auto [ec, n] = co_await receiving.async_read_some(asio::buffer(buffer), kTuple);
        if (ec == asio::error::eof)
            co_return Status{};
        if (ec)
            co_return Error(ec.message()).context("failed to read from the control socket");
        auto write = [bytes = std::string(buffer, n)] { return write_stdout(bytes); };
        Result<Status> written = co_await run_blocking(std::move(write));
        if (!written)
            co_return std::move(written).error();
        if (!*written)
            co_return std::move(*written).error();
    }
}

}  // namespace

asio::awaitable<void> relay_stdin(Socket sending, std::stop_token stop) {
    for (;;) {
        Result<std::string> chunk = co_await run_blocking(&read_stdin);
        if (stop.stop_requested())
            co_return;
        if (!chunk || chunk->empty())
            break;
        auto [ec, n] = co_await asio::async_write(sending, asio::buffer(*chunk), kTuple);
        if (stop.stop_requested())
            co_return;
        if (ec)
            break;
    }
    // A failed half-close is tried once more by the close that releases the socket.
    std::error_code ignored;
    sending.shutdown(asio::socket_base::shutdown_send, ignored);
}

asio::awaitable<Status> run_bridge(const std::string& socket_path) {
    auto ex = co_await asio::this_coro::executor;
    auto connect = [path = socket_path] { return connect_or_start(path, &own_executable); };
    Result<Result<UniqueFd>> connected = co_await run_blocking(std::move(connect));
    if (!connected)
        co_return std::move(connected).error();
    if (!*connected)
        co_return std::move(*connected).error();

    Result<Socket> receiving = adopt(ex, std::move(**connected));
    if (!receiving)
        co_return std::move(receiving).error();
    Result<Socket> sending = sending_half(ex, *receiving);
    if (!sending)
        co_return std::move(sending).error();
    TaskHandle upload =
        spawn(ex, "stdin relay", [socket = std::move(*sending)](std::stop_token stop) mutable {
            return relay_stdin(std::move(socket), std::move(stop));
        });
    Status copied = co_await copy_to_stdout(*receiving);
    if (copied)
        upload.stop();
    co_return copied;
}

}  // namespace pivrad
