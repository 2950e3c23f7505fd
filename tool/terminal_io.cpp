/*
 * Terminal plumbing for attach: writes to standard output, a raw-mode guard that restores the
 * saved termios in its destructor, and a self-pipe that turns caught signals into bytes the poll
 * loop can wait on.
 */
#include "terminal_io.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/fd_io.hpp"

namespace pivra {
namespace {

// Global because a signal handler can reach no object; set while a SignalPipe lives, -1 otherwise.
int signal_pipe_write = -1;

void note_signal(int sig) {
    // Saves errno, which the write may change under the interrupted code; a failed write just
    // loses that signal.
    int saved = errno;
    char byte = static_cast<char>(sig);
    (void)!::write(signal_pipe_write, &byte, 1);
    errno = saved;
}

}  // namespace

pivrad::Status write_terminal(std::string_view bytes) {
    pivrad::Status written = pivrad::write_all(STDOUT_FILENO, bytes);
    if (!written)
        return std::move(written).error().context("cannot write to the terminal");
    return written;
}

RawTerminal::RawTerminal() {
    // When standard input is not a terminal, tcgetattr fails and active_ stays false, so nothing
    // is restored later.
    if (::tcgetattr(STDIN_FILENO, &saved_) != 0)
        return;
    termios raw = saved_;
    ::cfmakeraw(&raw);
    active_ = ::tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) == 0;
}

RawTerminal::~RawTerminal() {
    if (active_)
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
}

SignalPipe::SignalPipe() {
    if (::pipe2(fds_.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    signal_pipe_write = fds_[1];
    // No SA_RESTART: a signal wakes the loop's poll.
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < signals_.size(); ++i)
        ::sigaction(signals_[i], &action, &saved_[i]);
}

SignalPipe::~SignalPipe() {
    for (size_t i = 0; i < signals_.size(); ++i)
        ::sigaction(signals_[i], &saved_[i], nullptr);
    signal_pipe_write = -1;
    for (int fd : fds_) {
        if (fd >= 0)
            ::close(fd);
    }
}

std::string SignalPipe::take() {
    std::string noted;
    char buf[64];
    ssize_t n = 0;
    // The read end is non-blocking, so this drains every pending byte and stops once the pipe is
    // empty.
    while ((n = ::read(fds_[0], buf, sizeof buf)) > 0)
        noted.append(buf, static_cast<size_t>(n));
    return noted;
}

}  // namespace pivra
