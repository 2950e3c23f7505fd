// Handing open descriptors to another process over a connected Unix socket (SCM_RIGHTS), the
// kinds of descriptor that may be handed over to be served by another process's event loop, and
// making a pipe that was handed over the receiver's own.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "base/unique_fd.hpp"

namespace pivrad {

// Sends all of `bytes` (which must not be empty) in one message that carries `fds` along with its
// first byte; what the socket does not take at once is sent after it, blocking. Fails with the
// system's error.
Status send_with_descriptors(int socket_fd, std::string_view bytes, std::span<const int> fds);

// One receive of at most `size` bytes that does not wait. Descriptors that came with the bytes
// are appended to `fds`, close-on-exec. The count of bytes, 0 at the end of the stream, -1 after
// a failure (errno set; EAGAIN when nothing is there yet).
ssize_t receive_with_descriptors(int socket_fd, char* buffer, std::size_t size,
                                 std::vector<UniqueFd>& fds);

// Whether `fd` is a pipe (FIFO) or a socket: what an event loop can wait on. A terminal, a
// regular file or /dev/null is not.
bool is_pipe_or_socket(int fd);
bool is_socket(int fd);

// A non-blocking, close-on-exec open file description of its own for the pipe (FIFO) that `fd`
// refers to, with the same access, opened through /proc/self/fd. A description's flags are shared
// by every process that holds it: with one of its own, the caller's reads and writes never block
// whatever the process that handed `fd` over does to its copy (clear O_NONBLOCK, say). Fails
// with the system's error; a socket cannot be opened anew (ENXIO), nor the writing end of a pipe
// that nobody reads.
Result<UniqueFd> reopen_pipe(int fd);

}  // namespace pivrad
