#include "server/adopted_stream.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include "base/fd_passing.hpp"

namespace pivrad {

namespace {

constexpr auto kTuple = asio::experimental::as_tuple(asio::use_awaitable);

std::error_code os_error(int err) {
    return {err, asio::error::get_system_category()};
}

bool would_block(int err) {
    return err == EAGAIN || err == EWOULDBLOCK;
}

// Lets the other work of the strand's lane run first. An outcome that came at once is handed over
// only after this, as asio does with its own operations: a client that keeps its input full or
// takes its output as fast as it comes would otherwise keep its lane to itself.
asio::awaitable<void> yield(const asio::any_io_executor& ex) {
    co_await asio::post(ex, asio::use_awaitable);
}

}  // namespace

Status AdoptedStream::adopt(UniqueFd fd) {
    socket_ = pivrad::is_socket(fd.get());
    if (!socket_) {
        auto own = reopen_pipe(fd.get());
        if (!own)
            return std::move(own).error();
        fd = std::move(*own);
    }
    std::error_code ec;
    descriptor_.assign(fd.get(), ec);
    if (ec)
        return Error::from_errno(ec.value());
    fd.release();
    return {};
}

void AdoptedStream::close() {
    std::error_code ignored;
    descriptor_.close(ignored);
}

asio::awaitable<AdoptedStream::Outcome> AdoptedStream::read_some(asio::mutable_buffer buffer) {
    bool waited = false;  // an outcome after a wait comes from the lane's queue already
    for (;;) {
        const int fd = descriptor_.native_handle();
        const ssize_t n = socket_ ? ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT)
                                  : ::read(fd, buffer.data(), buffer.size());
        if (n >= 0 && !waited)
            co_await yield(descriptor_.get_executor());
        if (n > 0)
            co_return Outcome{std::error_code(), static_cast<std::size_t>(n)};
        if (n == 0)
            co_return Outcome{asio::error::eof, 0};
        if (errno == EINTR)
            continue;
        if (!would_block(errno))
            co_return Outcome{os_error(errno), 0};
        auto [ec] =
            co_await descriptor_.async_wait(asio::posix::descriptor_base::wait_read, kTuple);
        waited = true;
        if (ec)
            co_return Outcome{ec, 0};
    }
}

asio::awaitable<AdoptedStream::Outcome> AdoptedStream::write_some(asio::const_buffer buffer) {
    bool waited = false;  // an outcome after a wait comes from the lane's queue already
    for (;;) {
        const int fd = descriptor_.native_handle();
        const ssize_t n =
            socket_ ? ::send(fd, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_NOSIGNAL)
                    : ::write(fd, buffer.data(), buffer.size());
        if (n >= 0 && !waited)
            co_await yield(descriptor_.get_executor());
        if (n >= 0)
            co_return Outcome{std::error_code(), static_cast<std::size_t>(n)};
        if (errno == EINTR)
            continue;
        if (!would_block(errno))
            co_return Outcome{os_error(errno), 0};
        auto [ec] =
            co_await descriptor_.async_wait(asio::posix::descriptor_base::wait_write, kTuple);
        waited = true;
        if (ec)
            co_return Outcome{ec, 0};
    }
}

}  // namespace pivrad
