// The columns libvterm 0.1.4 gives a character, answered for the ranges that most output is made
// of without its general search: a run of whole lines can then be measured before it is fed (see
// Terminal::Impl::scan_line). Each range holds characters of one width and no combining mark;
// the tests compare every character of every range with what libvterm prints.
//
// Belongs to the terminal module (terminal.hpp).
#pragma once

#include <cstdint>

namespace pivrad {

// 1 or 2 for a character of the printable ASCII, Latin, Greek, Cyrillic, punctuation, arrows,
// box drawing, symbols, CJK, kana, Hangul and full-width ranges; 0 for any other character
// (controls, combining marks, and whatever these ranges leave out).
int common_width(uint32_t codepoint);

// The ranges `common_width` answers, for the tests.
struct WidthRange {
    uint32_t first, last;
    uint8_t width;
};
const WidthRange* common_width_ranges(int& count);

}  // namespace pivrad
