// The formatted snapshot of a Terminal: escape sequences that redraw its state on a reset
// terminal, written from the cells through the Terminal's public accessors.
//
// Compact: a row goes out from its first to its last cell that shows something; runs of plain
// blanks become cursor moves, runs of coloured blanks erasures; SGR is written only when the
// attributes change. A row that wraps into the next is written through its last column so that
// the receiver wraps there too and keeps the two rows one line.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal.hpp"

namespace pivrad {
namespace {

// SGR parameters: one attribute or colour each, with the number of arguments it takes.
struct SgrGroup {
    std::string text;
    int arguments;
};

void add_colour(std::vector<SgrGroup>& groups, const TerminalColour& colour, bool foreground) {
    const int base = foreground ? 30 : 40;
    switch (colour.kind) {
        case TerminalColour::Kind::Default:
            return;
        case TerminalColour::Kind::Indexed:
            if (colour.index < 8) {
                groups.push_back({std::to_string(base + colour.index), 1});
            } else if (colour.index < 16) {
                groups.push_back({std::to_string(base + 60 + colour.index - 8), 1});
            } else {
                groups.push_back(
                    {std::to_string(base + 8) + ";5;" + std::to_string(colour.index), 3});
            }
            return;
        case TerminalColour::Kind::Rgb:
            groups.push_back({std::to_string(base + 8) + ";2;" + std::to_string(colour.red) + ";" +
                                  std::to_string(colour.green) + ";" + std::to_string(colour.blue),
                              5});
            return;
    }
}

void add_flag(std::vector<SgrGroup>& groups, bool on, const char* code) {
    if (on) {
        groups.push_back({code, 1});
    }
}

// Sequences that set exactly `style`. A receiver built on libvterm 0.1.4 takes at most 16
// arguments per sequence (more crash it), so a long list is split into several.
std::string sgr(const CellStyle& style) {
    if (style == CellStyle{}) {
        return "\x1b[m";
    }
    static const char* const underlines[] = {"", "4", "21", "4:3"};
    std::vector<SgrGroup> groups = {{"0", 1}};
    add_flag(groups, style.bold, "1");
    add_flag(groups, style.faint, "2");
    add_flag(groups, style.italic, "3");
    if (style.underline != 0) {
        groups.push_back({underlines[style.underline & 3], style.underline == 3 ? 2 : 1});
    }
    add_flag(groups, style.blink, "5");
    add_flag(groups, style.reverse, "7");
    add_flag(groups, style.conceal, "8");
    add_flag(groups, style.strike, "9");
    if (style.font != 0) {
        groups.push_back({std::to_string(10 + style.font), 1});
    }
    add_colour(groups, style.fg, true);
    add_colour(groups, style.bg, false);
    std::string out;
    int arguments = 0;
    for (const SgrGroup& group : groups) {
        if (arguments + group.arguments > 16) {
            out += "m";
            arguments = 0;
        }
        out += arguments == 0 ? "\x1b[" : ";";
        out += group.text;
        arguments += group.arguments;
    }
    return out + "m";
}

// How many columns the receiver advances for `text`: libvterm makes East Asian wide and
// full-width characters two columns wide. Used only to know where the receiver's cursor is;
// a wrong guess costs a cursor move, not a misplaced cell.
int printed_width(std::string_view text) {
    UChar32 cp = 0;
    U8_GET_UNSAFE(reinterpret_cast<const uint8_t*>(text.data()), 0, cp);
    const int width = u_getIntPropertyValue(cp, UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

std::string csi(int n, char command) {
    return "\x1b[" + std::to_string(n) + command;
}

bool is_blank(const TerminalCell& cell) {
    return cell.text.empty() && !cell.wide_tail;
}
bool is_plain_blank(const TerminalCell& cell) {
    return is_blank(cell) && cell.style == CellStyle{};
}
bool shows_something(const TerminalCell& cell) {
    return !cell.wide_tail && !is_plain_blank(cell);
}

// Redraws one screen (a Terminal's active one, or a ScreenCopy) on the receiver's screen.
template <class Screen>
class ScreenWriter {
  public:
    ScreenWriter(const Screen& screen, std::string& out) : t_(screen), out_(out) {}

    // Clears the receiver's screen, draws every row, then puts the cursor and sets the pen.
    void write(const CursorState& cursor, const CellStyle& pen) {
        out_ += "\x1b[m\x1b[H\x1b[2J";
        for (int row = 0; row < t_.rows(); ++row) {
            write_row(row);
        }
        move_to(cursor.row, cursor.col);
        set_pen(pen);
    }

  private:
    void write_row(int row) {
        std::vector<TerminalCell> cells;
        cells.reserve(t_.cols());
        int end = 0;  // after the last cell that shows something
        for (int col = 0; col < t_.cols(); ++col) {
            cells.push_back(t_.cell(static_cast<uint16_t>(row), static_cast<uint16_t>(col)));
            if (shows_something(cells.back())) {
                end = col + 1;
            }
        }
        const bool continued = row > 0 && t_.row_wraps(static_cast<uint16_t>(row - 1));
        const bool wraps = t_.row_wraps(static_cast<uint16_t>(row));
        if (wraps) {
            // Through the last column, unless a wide character that did not fit left it blank:
            // that character wraps by itself.
            const TerminalCell next = t_.cell(static_cast<uint16_t>(row + 1), 0);
            end =
                is_plain_blank(cells.back()) && !next.text.empty() && printed_width(next.text) == 2
                    ? t_.cols() - 1
                    : t_.cols();
        }
        int col = 0;
        if (continued) {
            // The receiver waits at the end of the row above: only a printed character moves
            // it here as a continuation, so the first cell is printed even when blank.
            row_ = row;
            col_ = 0;
            print(cells[0], 0);
            col = cells[0].width;
        }
        while (col < end || (print_next_ && col < t_.cols())) {
            const TerminalCell& cell = cells[static_cast<size_t>(col)];
            if (cell.wide_tail) {
                ++col;
            } else if (is_blank(cell) && !wraps && !print_next_) {
                col = write_blanks(cells, row, col, end);
            } else {
                move_to(row, col);
                print(cell, col);
                col += cell.width;
            }
        }
    }

    // Writes the run of blank cells that starts at `col`: plain ones are left to the cursor
    // moves, coloured ones erased in their colour. Returns where the run ends.
    int write_blanks(const std::vector<TerminalCell>& cells, int row, int col, int end) {
        const CellStyle& style = cells[static_cast<size_t>(col)].style;
        int stop = col + 1;
        while (stop < end && is_blank(cells[static_cast<size_t>(stop)]) &&
               cells[static_cast<size_t>(stop)].style == style) {
            ++stop;
        }
        if (!(style == CellStyle{})) {
            move_to(row, col);
            set_pen(style);
            out_ += stop == t_.cols() ? std::string("\x1b[K") : csi(stop - col, 'X');
        }
        return stop;
    }

    void print(const TerminalCell& cell, int col) {
        int width = cell.text.empty() ? 1 : printed_width(cell.text);
        set_pen(cell.style);
        if (width == 2 && col + 1 >= t_.cols()) {
            out_ += ' ';  // a wide character cut off at the margin cannot be redrawn there
            width = 1;
        } else {
            out_ += cell.text.empty() ? std::string(" ") : cell.text;
        }
        // A wide character whose right half was overwritten: the receiver makes a new right
        // half, which the next cell's character must replace again.
        print_next_ = width == 2 && cell.width == 1;
        col_ += width;
        if (col_ >= t_.cols()) {
            row_ = -1;  // waiting to wrap: only a cursor move puts it anywhere known
        }
    }

    void move_to(int row, int col) {
        if (row == row_ && col == col_) {
            return;
        }
        if (row == row_ && col > col_) {
            out_ += col == col_ + 1 ? std::string("\x1b[C") : csi(col - col_, 'C');
        } else {
            out_ += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
        }
        row_ = row;
        col_ = col;
    }

    void set_pen(const CellStyle& style) {
        if (!(style == pen_)) {
            out_ += sgr(style);
            pen_ = style;
        }
    }

    const Screen& t_;
    std::string& out_;
    bool print_next_ = false;
    // What the receiver's pen and cursor are after the bytes written so far (row -1: unknown).
    CellStyle pen_;
    int row_ = 0;
    int col_ = 0;
};

void write_modes(const InputModes& modes, std::string& out) {
    out += modes.application_keypad ? "\x1b=" : "\x1b>";
    out += modes.application_cursor_keys ? "\x1b[?1h" : "\x1b[?1l";
    out += modes.bracketed_paste ? "\x1b[?2004h" : "\x1b[?2004l";
    switch (modes.mouse_tracking) {
        case MouseTracking::Off:
            break;
        case MouseTracking::Click:
            out += "\x1b[?1000h";
            break;
        case MouseTracking::Drag:
            out += "\x1b[?1002h";
            break;
        case MouseTracking::Move:
            out += "\x1b[?1003h";
            break;
    }
    switch (modes.mouse_encoding) {
        case MouseEncoding::Default:
            break;
        case MouseEncoding::Utf8:
            out += "\x1b[?1005h";
            break;
        case MouseEncoding::Sgr:
            out += "\x1b[?1006h";
            break;
        case MouseEncoding::Urxvt:
            out += "\x1b[?1015h";
            break;
    }
    if (modes.focus_reporting) {
        out += "\x1b[?1004h";
    }
}

// The screen modes that differ from a reset terminal's. The scroll region and origin mode put
// the cursor home, so it is put back, counted from the region's top under origin mode (which
// keeps it inside the region).
void write_screen_modes(const ScreenModes& modes, const CursorState& cursor, std::string& out) {
    const bool region = modes.region_end != 0;
    if (region) {
        out += "\x1b[" + std::to_string(modes.region_top + 1) + ";" +
               std::to_string(modes.region_end) + "r";
    }
    if (modes.left_right_margins) {
        out += "\x1b[?69h";
    }
    if (modes.origin) {
        out += "\x1b[?6h";
    }
    if (region || modes.origin) {
        const int top = modes.origin ? modes.region_top : 0;
        out += "\x1b[" + std::to_string(std::max(cursor.row - top, 0) + 1) + ";" +
               std::to_string(cursor.col + 1) + "H";
    }
    out += modes.autowrap ? "" : "\x1b[?7l";
    out += modes.insert ? "\x1b[4h" : "";
    out += modes.newline ? "\x1b[20h" : "";
    out += modes.reverse_video ? "\x1b[?5h" : "";
    static const char designators[] = "()*+";
    for (int set = 0; set < 4; ++set) {
        if (modes.charsets[set] != 'B') {
            out += std::string("\x1b") + designators[set] + modes.charsets[set];
        }
    }
    static const char* const shifts[] = {"", "\x0e", "\x1bn", "\x1bo"};
    out += shifts[modes.shift & 3];
}

}  // namespace

std::string Terminal::snapshot(SnapshotScreens screens) const {
    std::string out(screens == SnapshotScreens::NormalBeneath ? kRedrawOverReplay
                                                              : kScreenModesReset);
    if (screens == SnapshotScreens::NormalBeneath) {
        if (const ScreenCopy* normal = covered_normal_screen()) {
            // The receiver keeps it beneath the alternate screen, with its cursor (which the
            // switch saves with its visibility and pen), as the program's own switch did.
            ScreenWriter(*normal, out).write(normal->cursor, normal->pen);
            out += normal->cursor.visible ? "\x1b[?25h" : "\x1b[?25l";
            out += "\x1b[?1049h";
        }
    }
    const CursorState cursor = this->cursor();
    out += cursor.visible ? "\x1b[?25h" : "\x1b[?25l";
    ScreenWriter(*this, out).write(cursor, pen());
    write_screen_modes(screen_modes(), cursor, out);
    write_modes(input_modes(), out);
    // A character whose first bytes came in the last feed: its rest will reach the receiver in
    // the next chunk of output, which then completes it at the cursor.
    out += pending_bytes();
    return out;
}

}  // namespace pivrad
