// The width table answers what libvterm does: each character of its ranges moves libvterm's
// cursor by the width the table gives, and characters outside them are left to libvterm.
#include <gtest/gtest.h>

#include <string>

#include <vterm.h>

#include "shared/terminal_width.hpp"

namespace {

namespace width = pivra::terminal_width;

std::string utf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
    return out;
}

TEST(TerminalWidthTest, MeasuredWidthsAreTheEmulatorsOwn) {
    VTerm* vt = vterm_new(1, 8);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    VTermState* state = vterm_obtain_state(vt);
    for (const width::Range& range : width::ranges()) {
        ASSERT_LE(range.last, 0xffffu) << "the table holds the Basic Multilingual Plane only";
        for (char32_t cp = range.first; cp <= range.last; ++cp) {
            const std::string bytes = "\r" + utf8(cp);
            vterm_input_write(vt, bytes.data(), bytes.size());
            VTermPos cursor;
            vterm_state_get_cursorpos(state, &cursor);
            ASSERT_EQ(cursor.col, range.width) << std::hex << "U+" << static_cast<uint32_t>(cp);
            ASSERT_EQ(width::common(cp), range.width)
                << std::hex << "U+" << static_cast<uint32_t>(cp);
        }
    }
    vterm_free(vt);
    // Controls, combining marks, zero-width characters, emoji among the narrow symbols, a
    // surrogate, characters beyond the plane: none is answered.
    for (char32_t cp : {0x0u, 0x1bu, 0x7fu, 0x85u, 0x301u, 0x200bu, 0x231au, 0x26a1u, 0x3099u,
                        0xd800u, 0xff71u, 0x1f600u, 0x110000u})
        EXPECT_EQ(width::common(cp), 0) << std::hex << "U+" << static_cast<uint32_t>(cp);
}

}  // namespace
