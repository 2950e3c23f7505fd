// Keeps bytes that would crash libvterm 0.1.4 away from it.
//
// libvterm 0.1.4 stores the arguments of a CSI sequence in an array of 16 and writes past it
// when a sequence has more (17 or more numbers separated by ";" or ":"), which corrupts its
// memory and crashes the daemon. Every program's output passes this guard first: it drops the
// separators beyond the 15th of a sequence together with the digits after them, so the
// sequence keeps its first 16 arguments and its final byte. Sequences are recognised as
// libvterm does, also inside strings (an ESC [ there starts a sequence for libvterm too), and a
// sequence split across feeds is followed across them.
//
// Belongs to the terminal module (terminal.hpp); not thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace pivrad {

class CsiArgumentGuard {
  public:
    // The bytes to give libvterm in place of `bytes`: a view of `bytes` itself when nothing
    // is dropped (the usual case), else of `storage`, which then holds the kept bytes.
    std::string_view filter(std::string_view bytes, std::string& storage);

  private:
    // Whether `byte` goes through; advances the state.
    bool keep(unsigned char byte);

    enum class State { Ground, Escape, Arguments };
    State state_ = State::Ground;
    int separators_ = 0;
    bool dropping_ = false;  // past the 16th argument of the current sequence
};

}  // namespace pivrad
