// `pivra attach`: shows one session in this terminal and types into it, until the detach chord
// (chord.hpp), the end of our input, or the session's end.
//
// Owns the terminal while it runs: raw mode on standard input when that is a terminal (restored
// on every way out), the session's snapshot and live output on standard output, its size sent
// to the session at start and on every SIGWINCH. Leaving resets the input modes the session may
// have switched on (mouse, bracketed paste, application keys), leaves its alternate screen and
// puts the screen modes back as a shell expects them (no scroll region, origin, insert or newline
// mode, auto-wrap, normal video, ASCII shifted in), with the cursor below what the session drew.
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

// Follows whether the output may have left a scroll region (DECSTBM) or origin mode (?6) on, when
// the cursor's row no longer tells where the drawing ends. A region counts from its last setting
// (a plain CSI r ends it); origin mode once it was set at all, since a cursor restore (DECRC,
// ?1049l) brings back the origin mode saved with the cursor. A reset (ESC c) ends both. A sequence
// cut between two chunks counts as a whole one.
class RegionTracker {
  public:
    void feed(std::string_view output);
    bool region_or_origin() const { return region_ || origin_; }

  private:
    void end_parameter();
    void finish(char final);

    enum class State : unsigned char { Ground, Escape, Csi };
    State state_ = State::Ground;
    // Of the control sequence being read: its private marker ('?', '>', ...), whether an
    // intermediate byte makes it another command, the parameter being read, and what the ones
    // before it hold.
    char marker_ = 0;
    bool intermediate_ = false;
    unsigned parameter_ = 0;
    bool any_nonzero_ = false;
    bool has_six_ = false;
    bool region_ = false;
    bool origin_ = false;
};

}  // namespace pivra
