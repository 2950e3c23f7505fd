// Keeps control sequences that crash or hang libvterm 0.1.4 away from it.
//
// - Too many arguments: libvterm 0.1.4 stores the arguments of a CSI sequence in an array of 16
//   and writes past it when a sequence has more (17 or more numbers separated by ";" or ":"),
//   which corrupts its memory and crashes the daemon. The guard drops the separators beyond the
//   15th of a sequence together with the digits after them, so the sequence keeps its first 16
//   arguments and its final byte.
// - REP (CSI Ps b, repeat the preceding character): libvterm 0.1.4 loops for ever when the last
//   character it printed had no width (a combining mark after a cursor move, a zero-width space,
//   or nothing printed yet), which hangs the session's reader with its lock held. The guard
//   repeats the character itself: the sequence is cancelled (CAN) and the last printed
//   character of non-zero width (with its combining marks) follows, as often as asked but at
//   most one screen row's worth; like any output (and as in xterm) it wraps at the margin.
//
// Sequences are recognised as libvterm does, also inside strings (an ESC [ there starts a
// sequence for libvterm too), and a sequence split across feeds is followed across them.
//
// Part of the Terminal model; not thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pivrad {

class CsiGuard {
  public:
    // The bytes to give libvterm in place of `bytes`: a view of `bytes` itself when nothing
    // changes (the usual case), else of `storage`, which then holds the guarded bytes.
    std::string_view filter(std::string_view bytes, std::string& storage);

    // The screen's width, which bounds a repetition.
    void set_width(uint16_t cols) { width_ = cols; }

  private:
    enum class Action { Keep, Drop, Repeat };
    // What becomes of `byte`; advances the state.
    Action step(unsigned char byte);
    void note_printed(unsigned char byte);
    void append_repetition(std::string& out) const;

    enum class State { Ground, Escape, Arguments, String };
    State state_ = State::Ground;
    int separators_ = 0;
    bool dropping_ = false;  // past the 16th argument of the current sequence
    bool plain_ = true;      // no private marker and no intermediate byte so far
    uint32_t first_ = 0;     // the first argument so far (saturating)
    bool in_first_ = true;   // still reading the first argument
    uint16_t width_ = 80;
    std::string last_;           // the last printed character of non-zero width, with its marks
    bool marks_follow_ = false;  // a mark printed now joins `last_`
    std::string partial_;        // the start of a UTF-8 character being printed
};

}  // namespace pivrad
