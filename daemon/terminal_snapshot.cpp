// The formatted snapshot of a Terminal: escape sequences that redraw its state on a reset
// terminal, written from the cells through the Terminal's public accessors.
//
// Compact: a row goes out from its first to its last cell that shows something; runs of plain
// blanks become cursor moves, runs of coloured blanks erasures; SGR is written only when the
// attributes change. A row that wraps into the next is written through its last column so that
// the receiver wraps there too and keeps the two rows one line.
#include <string>
#include <vector>

#include "terminal.hpp"

namespace pivrad {
namespace {

void append_colour(std::string& params, const TerminalColour& colour, bool foreground) {
    const int base = foreground ? 30 : 40;
    switch (colour.kind) {
        case TerminalColour::Kind::Default:
            return;
        case TerminalColour::Kind::Indexed:
            if (colour.index < 8) {
                params += ";" + std::to_string(base + colour.index);
            } else if (colour.index < 16) {
                params += ";" + std::to_string(base + 60 + colour.index - 8);
            } else {
                params += ";" + std::to_string(base + 8) + ";5;" + std::to_string(colour.index);
            }
            return;
        case TerminalColour::Kind::Rgb:
            params += ";" + std::to_string(base + 8) + ";2;" + std::to_string(colour.red) + ";" +
                      std::to_string(colour.green) + ";" + std::to_string(colour.blue);
            return;
    }
}

std::string sgr(const CellStyle& style) {
    if (style == CellStyle{}) {
        return "\x1b[m";
    }
    std::string params = "0";
    static const char* const underlines[] = {"", ";4", ";21", ";4:3"};
    params += style.bold ? ";1" : "";
    params += style.faint ? ";2" : "";
    params += style.italic ? ";3" : "";
    params += underlines[style.underline & 3];
    params += style.blink ? ";5" : "";
    params += style.reverse ? ";7" : "";
    params += style.conceal ? ";8" : "";
    params += style.strike ? ";9" : "";
    if (style.font != 0) {
        params += ";" + std::to_string(10 + style.font);
    }
    append_colour(params, style.fg, true);
    append_colour(params, style.bg, false);
    return "\x1b[" + params + "m";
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

class SnapshotWriter {
  public:
    explicit SnapshotWriter(const Terminal& terminal) : t_(terminal) {}

    std::string write() {
        out_ += t_.cursor().visible ? "\x1b[?25h" : "\x1b[?25l";
        out_ += "\x1b[m\x1b[H\x1b[2J";
        for (int row = 0; row < t_.rows(); ++row) {
            write_row(row);
        }
        const CursorState cursor = t_.cursor();
        out_ +=
            "\x1b[" + std::to_string(cursor.row + 1) + ";" + std::to_string(cursor.col + 1) + "H";
        set_pen(t_.pen());
        write_modes(t_.input_modes());
        // A character whose first bytes came in the last feed: its rest will reach the
        // receiver in the next chunk of output, which then completes it at the cursor.
        out_ += t_.pending_bytes();
        return std::move(out_);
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
            end = is_plain_blank(cells.back()) && next.width == 2 ? t_.cols() - 1 : t_.cols();
        }
        int col = 0;
        if (!continued) {
            while (col < end && !shows_something(cells[static_cast<size_t>(col)])) {
                ++col;
            }
            if (col == end) {
                return;
            }
            out_ += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
        } else {
            // The receiver waits at the end of the row above: only a printed character moves
            // it here as a continuation, so the first cell is printed even when blank.
            print(cells[0]);
            col = cells[0].width;
        }
        while (col < end) {
            col = write_run(cells, col, end, wraps);
        }
    }

    // Writes the run of cells that starts at `col`; returns where the next run starts.
    int write_run(const std::vector<TerminalCell>& cells, int col, int end, bool wraps) {
        const TerminalCell& first = cells[static_cast<size_t>(col)];
        if (!is_blank(first) || wraps) {
            if (!first.wide_tail) {
                print(first);
            }
            return col + (first.wide_tail ? 1 : first.width);
        }
        int stop = col + 1;
        while (stop < end && is_blank(cells[static_cast<size_t>(stop)]) &&
               cells[static_cast<size_t>(stop)].style == first.style) {
            ++stop;
        }
        const int count = stop - col;
        if (first.style == CellStyle{}) {
            out_ += csi(count, 'C');
            return stop;
        }
        set_pen(first.style);
        if (stop == t_.cols()) {
            out_ += "\x1b[K";
        } else {
            out_ += csi(count, 'X') + csi(count, 'C');
        }
        return stop;
    }

    void print(const TerminalCell& cell) {
        set_pen(cell.style);
        out_ += cell.text.empty() ? std::string(" ") : cell.text;
    }

    void set_pen(const CellStyle& style) {
        if (!(style == pen_)) {
            out_ += sgr(style);
            pen_ = style;
        }
    }

    void write_modes(const InputModes& modes) {
        out_ += modes.application_keypad ? "\x1b=" : "\x1b>";
        out_ += modes.application_cursor_keys ? "\x1b[?1h" : "\x1b[?1l";
        out_ += modes.bracketed_paste ? "\x1b[?2004h" : "\x1b[?2004l";
        switch (modes.mouse_tracking) {
            case MouseTracking::Off:
                break;
            case MouseTracking::Click:
                out_ += "\x1b[?1000h";
                break;
            case MouseTracking::Drag:
                out_ += "\x1b[?1002h";
                break;
            case MouseTracking::Move:
                out_ += "\x1b[?1003h";
                break;
        }
        switch (modes.mouse_encoding) {
            case MouseEncoding::Default:
                break;
            case MouseEncoding::Utf8:
                out_ += "\x1b[?1005h";
                break;
            case MouseEncoding::Sgr:
                out_ += "\x1b[?1006h";
                break;
            case MouseEncoding::Urxvt:
                out_ += "\x1b[?1015h";
                break;
        }
        if (modes.focus_reporting) {
            out_ += "\x1b[?1004h";
        }
    }

    const Terminal& t_;
    std::string out_;
    CellStyle pen_;  // what the receiver's pen is after the bytes written so far
};

}  // namespace

std::string Terminal::snapshot() const {
    return SnapshotWriter(*this).write();
}

}  // namespace pivrad
