// `pivra attach`: shows one session in this terminal and types into it, until the detach chord
// (chord.hpp), the end of our input, or the session's end.
//
// Owns the terminal while it runs: raw mode on standard input when that is a terminal (restored
// on every way out), the session's snapshot and live output on standard output, its size sent
// to the session at start and on every SIGWINCH. Leaving resets the input modes the session may
// have switched on (mouse, bracketed paste, application keys) and leaves its alternate screen.
// The session itself keeps running. Blocks the calling thread, the only one of `pivra`.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "daemon_client.hpp"

namespace pivra {

// Ends with 0 after a detach or the session's end, 1 after a failure (told on `err`).
int run_attach(DaemonClient& client, const std::string& id, std::ostream& err);

// Follows whether the output switched the terminal to its alternate screen (modes 1049, 1047
// and 47), also when a switch is cut between two chunks.
class AlternateScreenTracker {
  public:
    void feed(std::string_view output);
    bool active() const { return active_; }

  private:
    std::string tail_;
    bool active_ = false;
};

}  // namespace pivra
