// Helpers for the terminal model's tests: comparing two models cell by cell.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal.hpp"

namespace pivrad {

// Readable failure messages for the model's records.
inline void PrintTo(const CursorState& c, std::ostream* os) {
    *os << "cursor(" << c.row << "," << c.col << (c.visible ? ", visible)" : ", hidden)");
}

inline void PrintTo(const InputModes& m, std::ostream* os) {
    *os << "{keypad " << m.application_keypad << ", cursor keys " << m.application_cursor_keys
        << ", paste " << m.bracketed_paste << ", focus " << m.focus_reporting << ", mouse "
        << static_cast<int>(m.mouse_tracking) << ", encoding " << static_cast<int>(m.mouse_encoding)
        << "}";
}

}  // namespace pivrad

namespace pivrad::testing {

inline std::string describe(const TerminalColour& c) {
    switch (c.kind) {
        case TerminalColour::Kind::Default:
            return "default";
        case TerminalColour::Kind::Indexed:
            return "#" + std::to_string(c.index);
        case TerminalColour::Kind::Rgb:
            return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                   std::to_string(c.blue) + ")";
    }
    return "?";
}

inline std::string describe(const CellStyle& s) {
    std::string out;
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
    std::string out = cell.wide_tail ? "<tail>" : "'" + cell.text + "'";
    return out + " w" + std::to_string(cell.width) + describe(cell.style);
}

// A blank cell shows the same whether it is empty or holds a printed space.
inline TerminalCell normalised(TerminalCell cell) {
    if (cell.text == " ") {
        cell.text.clear();
    }
    return cell;
}

inline bool same_cell(const TerminalCell& a, const TerminalCell& b) {
    const TerminalCell x = normalised(a);
    const TerminalCell y = normalised(b);
    return x.text == y.text && x.width == y.width && x.wide_tail == y.wide_tail &&
           x.style == y.style;
}

// Expects `b` to show what `a` shows: every cell of the active screen, the row wraps, the
// cursor and the input modes (the alternate-screen flag itself is not part of a snapshot).
inline void expect_same_screen(const Terminal& a, const Terminal& b) {
    ASSERT_EQ(a.rows(), b.rows());
    ASSERT_EQ(a.cols(), b.cols());
    int failures = 0;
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
    EXPECT_TRUE(a.pen() == b.pen()) << "pen" << describe(a.pen()) << " vs" << describe(b.pen());
    EXPECT_EQ(a.screen_text(), b.screen_text());
}

// The model after `bytes`.
inline Terminal fed(uint16_t rows, uint16_t cols, std::string_view bytes) {
    Terminal t(rows, cols);
    t.feed(bytes);
    return t;
}

// Bytes that random inputs are made of: text, line ends, cursor moves, erasures, modes, strings.
// Wide characters and combining marks are left out: libvterm 0.1.4 loses a combining mark
// that comes in a later write than a base character in the last column, and an overwritten
// half of a wide character cannot be drawn again; both have their own tests.
inline const std::vector<std::string>& random_pieces() {
    static const std::vector<std::string> all = {
        "a",
        "xyz",
        "hello world ",
        " ",
        "\r\n",
        "\n",
        "\r",
        "\b",
        "\t",
        "0123456789",
        "abcdefghijklmnopqrstuvwxyz",
        "\xe2\x94\x80",
        "caf\xc3\xa9",
        "\x1b[1m",
        "\x1b[2m",
        "\x1b[22m",
        "\x1b[m",
        "\x1b[7m",
        "\x1b[8m",
        "\x1b[28m",
        "\x1b[31m",
        "\x1b[44m",
        "\x1b[38;5;200m",
        "\x1b[48;2;1;2;3m",
        "\x1b[4:3m",
        "\x1b[21m",
        "\x1b[9m",
        "\x1b[K",
        "\x1b[1K",
        "\x1b[2K",
        "\x1b[J",
        "\x1b[1J",
        "\x1b[2J",
        "\x1b[H",
        "\x1b[3;5H",
        "\x1b[5;1H",
        "\x1b[A",
        "\x1b[B",
        "\x1b[C",
        "\x1b[D",
        "\x1b[2X",
        "\x1b[2@",
        "\x1b[2P",
        "\x1b[L",
        "\x1b[M",
        "\x1b[S",
        "\x1b[T",
        "\x1b[2;4r",
        "\x1b[r",
        "\x1bM",
        "\x1b"
        "D",
        "\x1b"
        "E",
        "\x1b"
        "7",
        "\x1b"
        "8",
        "\x1b[?1049h",
        "\x1b[?1049l",
        "\x1b[?25l",
        "\x1b[?25h",
        "\x1b[?2004h",
        "\x1b[?2004l",
        "\x1b=",
        "\x1b>",
        "\x1b[?1h",
        "\x1b[?7l",
        "\x1b[?7h",
        "\x1b[4h",
        "\x1b[4l",
        "\x1b[?1006h",
        "\x1b[?1002h",
        "\x1b[?1000l",
        "\x1b"
        "c",
        "\x1b]0;title\x07",
    };
    return all;
}

}  // namespace pivrad::testing
