// Helpers for the terminal model's tests: comparing two models cell by cell.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_random_pieces.hpp"
#include "terminal/terminal.hpp"

namespace pivrad {

// Readable failure messages for the model's records.
inline void PrintTo(const CursorState& c, std::ostream* os) {
    *os << "cursor(" << c.row << "," << c.col << (c.visible ? ", visible)" : ", hidden)");
}

// The enums are cast to int so they print as numbers.
inline void PrintTo(const InputModes& m, std::ostream* os) {
    *os << "{keypad " << m.application_keypad << ", cursor keys " << m.application_cursor_keys
        << ", paste " << m.bracketed_paste << ", focus " << m.focus_reporting << ", mouse "
        << static_cast<int>(m.mouse_tracking) << ", encoding " << static_cast<int>(m.mouse_encoding)
        << "}";
}

// charsets prints as exactly four characters taken from the array, and shift as a number.
inline void PrintTo(const ScreenModes& m, std::ostream* os) {
    *os << "{region " << m.region_top << "-" << m.region_end << ", origin " << m.origin
        << ", autowrap " << m.autowrap << ", insert " << m.insert << ", newline " << m.newline
        << ", reverse " << m.reverse_video << ", margins " << m.left_right_margins << ", sets "
        << std::string(m.charsets, 4) << ", shift " << int(m.shift) << "}";
}

}  // namespace pivrad

namespace pivrad::testing {

inline std::string describe(const TerminalColour& c) {
    // Each kind shows only its own fields; e.g. index 196 prints "#196", and an RGB colour prints
    // its three components.
    switch (c.kind) {
        case TerminalColour::Kind::Default:
            return "default";
        case TerminalColour::Kind::Indexed:
            return "#" + std::to_string(c.index);
        case TerminalColour::Kind::Rgb:
            return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                   std::to_string(c.blue) + ")";
    }
    // Reached only for a kind value outside the three cases.
    return "?";
}

inline std::string describe(const CellStyle& s) {
    std::string out;
    // Only flags that are set appear, each after a space; underline and font also print their
    // number, e.g. underline 2 gives " underline2".
    out += s.bold ? " bold" : "";
    out += s.faint ? " faint" : "";
    out += s.italic ? " italic" : "";
    out += s.underline ? " underline" + std::to_string(s.underline) : "";
    out += s.blink ? " blink" : "";
    out += s.reverse ? " reverse" : "";
    out += s.conceal ? " conceal" : "";
    out += s.strike ? " strike" : "";
    out += s.font ? " font" + std::to_string(s.font) : "";
    return out + " fg=" + describe(s.fg) + " bg=" + describe(s.bg);
}

inline std::string describe(const TerminalCell& cell) {
    // The right half of a wide character shows as <tail> instead of its text.
    std::string out = cell.wide_tail ? "<tail>" : "'" + cell.text + "'";
    return out + " w" + std::to_string(cell.width) + describe(cell.style);
}

// A blank cell shows the same whether it is empty or holds a printed space.
inline TerminalCell normalised(TerminalCell cell) {
    // Only a single space folds into empty; any other blank-looking text still compares as
    // different.
    if (cell.text == " ") {
        cell.text.clear();
    }
    return cell;
}

inline bool same_cell(const TerminalCell& a, const TerminalCell& b) {
    const TerminalCell x = normalised(a);
    const TerminalCell y = normalised(b);
    // The style must match too, so a space on a coloured background differs from an empty default
    // cell.
    return x.text == y.text && x.width == y.width && x.wide_tail == y.wide_tail &&
           x.style == y.style;
}

// Expects `b` to show what `a` shows: every cell of the active screen, the row wraps, the
// cursor, the input and the screen modes (the alternate-screen flag itself is not part of a
// snapshot).
inline void expect_same_screen(const Terminal& a, const Terminal& b) {
    // ASSERT leaves this helper at a size mismatch, since the cell loops would otherwise read past
    // the smaller model.
    ASSERT_EQ(a.rows(), b.rows());
    ASSERT_EQ(a.cols(), b.cols());
    int failures = 0;
    // After ten differing cells both loops stop, keeping a badly broken screen to a readable
    // report; row wraps are compared only for the rows visited.
    for (uint16_t row = 0; row < a.rows() && failures < 10; ++row) {
        for (uint16_t col = 0; col < a.cols() && failures < 10; ++col) {
            const TerminalCell x = a.cell(row, col);
            const TerminalCell y = b.cell(row, col);
            if (!same_cell(x, y)) {
                ++failures;
                ADD_FAILURE() << "cell " << row << "," << col << ": " << describe(x) << " vs "
                              << describe(y);
            }
        }
        EXPECT_EQ(a.row_wraps(row), b.row_wraps(row)) << "row " << row;
    }
    EXPECT_EQ(a.cursor(), b.cursor());
    EXPECT_EQ(a.input_modes(), b.input_modes());
    EXPECT_EQ(a.screen_modes(), b.screen_modes());
    // The pens are compared with == inside EXPECT_TRUE, and describe supplies the failure message.
    EXPECT_TRUE(a.pen() == b.pen()) << "pen" << describe(a.pen()) << " vs" << describe(b.pen());
    // screen_text is compared in full, even when the cell loop stopped early.
    EXPECT_EQ(a.screen_text(), b.screen_text());
}

// The model after `bytes`.
inline Terminal fed(uint16_t rows, uint16_t cols, std::string_view bytes) {
    Terminal t(rows, cols);
    t.feed(bytes);
    return t;
}

}  // namespace pivrad::testing
