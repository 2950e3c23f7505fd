// The columns libvterm 0.1.4 gives a character, answered for the ranges that most output is made
// of without its general search, so that a line can be measured before it is fed (the line
// batches of the daemon's and the app's screen models both build on it). Each range holds
// characters of one width and no combining mark; the tests of both compare every character of
// every range with what libvterm prints. Plain functions over a constant table; any thread.
#pragma once

#include <cstdint>
#include <span>

namespace pivra::terminal_width {

// 1 or 2 for a character of the printable ASCII, Latin, Greek, Cyrillic, punctuation, arrows,
// box drawing, symbols, CJK, kana, Hangul and full-width ranges; 0 for any other character
// (controls, combining marks, and whatever these ranges leave out).
int common(char32_t codepoint);

struct Range {
    char32_t first, last;
    uint8_t width;
};
// The ranges `common` answers, in order.
std::span<const Range> ranges();

}  // namespace pivra::terminal_width
