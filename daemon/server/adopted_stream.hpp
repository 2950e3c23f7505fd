// One end of a client's connection that a bridge handed over (its standard input or output),
// read or written by the daemon without ever blocking, whatever the client does to its own copy.
//
// A descriptor that came from another process shares its open file description, and with it the
// O_NONBLOCK flag, with that process and with whoever else holds the same pipe: a client that
// clears the flag on its copy (or a second bridge on that pipe that puts its flags back when it
// ends) would make the daemon's next read or write wait, holding up every connection of its lane.
// So a pipe is served through a description of the daemon's own (reopen_pipe), and a socket,
// which cannot be opened anew, is received from and sent to with MSG_DONTWAIT, which does not
// look at the flag. Used on the connection's strand.
#pragma once

#include <cstddef>
#include <system_error>
#include <tuple>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/buffer.hpp>
#include <asio/posix/stream_descriptor.hpp>

#include "base/error.hpp"
#include "base/unique_fd.hpp"

namespace pivrad {

class AdoptedStream {
  public:
    explicit AdoptedStream(const asio::any_io_executor& strand) : descriptor_(strand) {}

    // Serves `fd` (a pipe or a socket): a pipe is opened anew and `fd` closed, a socket is kept.
    // Fails with the system's error; nothing is served then.
    Status adopt(UniqueFd fd);

    using Outcome = std::tuple<std::error_code, std::size_t>;
    // As asio's stream operations (the end of input is asio::error::eof); the completion token
    // is ignored: the outcome is always a tuple.
    template <class Token>
    asio::awaitable<Outcome> async_read_some(asio::mutable_buffer buffer, Token&&) {
        return read_some(buffer);
    }
    template <class Token>
    asio::awaitable<Outcome> async_write_some(asio::const_buffer buffer, Token&&) {
        return write_some(buffer);
    }

    int native_handle() { return descriptor_.native_handle(); }
    bool is_socket() const { return socket_; }
    // Closes the descriptor; a read or write waiting on it ends with operation_aborted.
    void close();

  private:
    asio::awaitable<Outcome> read_some(asio::mutable_buffer buffer);
    asio::awaitable<Outcome> write_some(asio::const_buffer buffer);

    asio::posix::stream_descriptor descriptor_;
    bool socket_ = false;
};

}  // namespace pivrad
