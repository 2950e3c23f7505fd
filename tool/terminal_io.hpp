// The terminal around `pivra attach`: raw mode on standard input, the signals that matter to an
// attached terminal turned into bytes on a pipe the attach loop polls, and complete writes.
//
// Used by the attach loop on `pivra`'s only thread; one SignalPipe may exist at a time, since a
// signal handler can only reach a global descriptor.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <string>
#include <string_view>

#include "base/error.hpp"

namespace pivra {

// Writes all of `bytes` to standard output.
pivrad::Status write_terminal(std::string_view bytes);

// Raw mode on standard input for as long as the object lives, when it is a terminal.
class RawTerminal {
  public:
    RawTerminal();
    ~RawTerminal();
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

  private:
    termios saved_{};
    bool active_ = false;
};

// Turns SIGWINCH, SIGHUP, SIGTERM and SIGINT into bytes on a pipe (their numbers) while the object
// lives; the former handlers come back when it goes.
class SignalPipe {
  public:
    SignalPipe();
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    int fd() const { return fds_[0]; }

    // The signals noted since the last call.
    std::string take();

  private:
    std::array<int, 2> fds_{-1, -1};
    static constexpr std::array<int, 4> signals_{SIGWINCH, SIGHUP, SIGTERM, SIGINT};
    std::array<struct sigaction, 4> saved_{};
};

}  // namespace pivra
