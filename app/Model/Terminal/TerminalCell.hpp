// The values a terminal screen is made of: a colour as the program chose it, the attributes of a
// character, and one cell of the grid. Plain values; no thread affinity.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QString>

struct TerminalColor {
    enum class Kind : uint8_t { Default, Indexed, Rgb };
    Kind kind = Kind::Default;
    uint8_t index = 0;  // Indexed: 0-255
    uint8_t red = 0, green = 0, blue = 0;

    static TerminalColor indexed(uint8_t i) { return {Kind::Indexed, i, 0, 0, 0}; }
    static TerminalColor rgb(uint8_t r, uint8_t g, uint8_t b) { return {Kind::Rgb, 0, r, g, b}; }
    bool operator==(const TerminalColor&) const = default;
};

struct TerminalStyle {
    enum Flag : uint16_t {
        Bold = 1 << 0,
        Faint = 1 << 1,
        Italic = 1 << 2,
        Blink = 1 << 3,
        Reverse = 1 << 4,
        Conceal = 1 << 5,
        Strike = 1 << 6,
        // Bits 8 and 9 hold the underline: 1 single, 2 double, 3 curly.
    };
    static constexpr int kUnderlineShift = 8;

    TerminalColor fg, bg;
    uint16_t flags = 0;

    bool has(Flag flag) const { return (flags & flag) != 0; }
    int underline() const { return (flags >> kUnderlineShift) & 3; }
    void setUnderline(int kind) {
        flags = static_cast<uint16_t>((flags & ~(3 << kUnderlineShift)) |
                                      ((kind & 3) << kUnderlineShift));
    }
    bool operator==(const TerminalStyle&) const = default;
};

struct TerminalCell {
    static constexpr int kMaxChars = 6;  // a character and its combining marks
    // The character and its combining marks; chars[0] == 0 for a blank cell.
    std::array<char32_t, kMaxChars> chars{};
    // 1, or 2 for a wide character; 0 for the right half of the wide character to its left.
    uint8_t width = 1;
    TerminalStyle style;

    bool isBlank() const { return chars[0] == 0; }
    bool isWideTail() const { return width == 0; }
    // The cell's text; a blank cell gives a space, a wide tail nothing.
    QString text() const;
    bool operator==(const TerminalCell&) const = default;
};

using TerminalRow = std::vector<TerminalCell>;

// The cursor as the screen holds it.
struct TerminalCursor {
    int row = 0;
    int col = 0;
    bool visible = true;
};

// The cursor's look: the user's choice, which a program may override (DECSCUSR).
enum class TerminalCursorShape : uint8_t { Block, Underline, Bar };
