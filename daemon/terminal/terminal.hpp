// The terminal-screen model of one session: what its program has drawn, and the modes it set.
//
// A `Terminal` feeds the program's output through libvterm and answers from it: the visible
// screen as plain text (for the activity detection and `session.screen`), a formatted snapshot
// that redraws the screens for clients that attach (on a reset terminal, or after a shell's
// replayed output), the alternate-screen and bracketed-paste flags, and the replies the emulator
// generates (device attributes, cursor reports), which the caller must write back to the program.
//
// Lines pushed off the top are discarded: nothing reads scrollback, and keeping it would cost
// megabytes per session. A 24 x 80 model takes about 80 KiB, most of it libvterm's screen;
// the alternate screen, as large again, is made only when the program first asks for it, and while
// it shows, a copy of the normal screen it covers is kept for the snapshot (libvterm shows no cell
// of that screen until the program leaves).
//
// Faint, conceal, the input and screen modes and the row continuation are tracked beside libvterm
// 0.1.4, which does not expose them (terminal_modes, terminal_overlay). No output and no size may
// crash or hang libvterm 0.1.4, whose faults are guarded where they are entered: CSI sequences with
// more than 16 arguments and REP (terminal_guard), C1 controls in UTF-8, screens narrower than
// three columns, and margins, rows and saved cursors that a resize leaves outside the screen
// (terminal.cpp). The fuzz driver in daemon/tests/fuzz runs the model under the sanitizers.
//
// Known limits, all libvterm 0.1.4's: DECSTR (CSI ! p) is ignored; of CSI ? a;b h the screen
// applies only the first mode (the tracked input modes take all); a combining mark that comes
// in a later feed than its base character in the last column is lost.
//
// Not thread-safe: the session holds it behind its `terminal` lock. Movable, not copyable; a
// moved-from Terminal may only be destroyed or assigned to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pivrad {

// Sizes are clamped into these bounds: a zero size has no screen, libvterm 0.1.4 crashes on
// screens of one or two columns, and a huge one would take gigabytes (each cell costs about 72
// bytes with the alternate screen). The program itself sees the size it was given.
inline constexpr uint16_t kTerminalMinCols = 3;
inline constexpr uint16_t kTerminalMaxRows = 500;
inline constexpr uint16_t kTerminalMaxCols = 1000;

enum class MouseTracking : uint8_t { Off, Click, Drag, Move };     // ?1000, ?1002, ?1003
enum class MouseEncoding : uint8_t { Default, Utf8, Sgr, Urxvt };  // -, ?1005, ?1006, ?1015

// The modes that change what the keyboard and the mouse send to the program.
struct InputModes {
    bool application_keypad = false;       // ESC = / ESC >
    bool application_cursor_keys = false;  // ?1
    bool bracketed_paste = false;          // ?2004
    bool focus_reporting = false;          // ?1004
    MouseTracking mouse_tracking = MouseTracking::Off;
    MouseEncoding mouse_encoding = MouseEncoding::Default;

    bool operator==(const InputModes&) const = default;
};

// The modes that decide where and how the program's next output lands: a receiver of a snapshot
// needs them for the output that follows it to land as it does here.
struct ScreenModes {
    // The scroll region's rows, the top one and the one past the bottom; 0, 0 for the whole
    // screen (which the region is again after every resize).
    uint16_t region_top = 0;
    uint16_t region_end = 0;
    bool origin = false;              // ?6: cursor positions count from the region's top
    bool autowrap = true;             // ?7
    bool insert = false;              // CSI 4 h
    bool newline = false;             // CSI 20 h: a line feed also returns the carriage
    bool reverse_video = false;       // ?5
    bool left_right_margins = false;  // ?69
    // The character sets designated as G0 to G3 ("B" ASCII, "0" line drawing, "A" British) and
    // the one shifted in (SI, SO, LS2, LS3).
    char charsets[4] = {'B', 'B', 'B', 'B'};
    uint8_t shift = 0;

    bool operator==(const ScreenModes&) const = default;
};

struct TerminalColour {
    enum class Kind : uint8_t { Default, Indexed, Rgb };
    Kind kind = Kind::Default;
    uint8_t index = 0;                     // Indexed: 0-255
    uint8_t red = 0, green = 0, blue = 0;  // Rgb

    bool operator==(const TerminalColour&) const = default;
};

struct CellStyle {
    bool bold = false;
    bool faint = false;
    bool italic = false;
    uint8_t underline = 0;  // 0 none, 1 single, 2 double, 3 curly
    bool blink = false;
    bool reverse = false;
    bool conceal = false;
    bool strike = false;
    uint8_t font = 0;  // alternative font 0-9 (SGR 10-19)
    TerminalColour fg, bg;

    bool operator==(const CellStyle&) const = default;
};

struct TerminalCell {
    std::string text;        // UTF-8: the character and its combining marks; empty for a blank cell
    uint8_t width = 1;       // 2 for a wide character; the cell to its right is its tail
    bool wide_tail = false;  // the right half of the wide character to the left (its style)
    CellStyle style;
};

struct CursorState {
    uint16_t row = 0;
    uint16_t col = 0;
    bool visible = true;

    bool operator==(const CursorState&) const = default;
};

// A copy of a screen's visible cells. The Terminal keeps one of the normal screen while the
// alternate screen covers it: libvterm keeps that screen but shows no cell of it until the
// program leaves.
class ScreenCopy {
  public:
    ScreenCopy(uint16_t rows, uint16_t cols);

    uint16_t rows() const { return rows_; }
    uint16_t cols() const { return cols_; }
    // A position outside gives a blank cell.
    TerminalCell cell(uint16_t row, uint16_t col) const;
    bool row_wraps(uint16_t row) const;
    void set_cell(uint16_t row, uint16_t col, TerminalCell cell);
    void set_row_wraps(uint16_t row, bool wraps);
    // Keeps the top left, cuts or pads at the right and the bottom (as libvterm resizes a screen
    // that does not show) and keeps the cursor inside.
    void resize(uint16_t rows, uint16_t cols);

    CursorState cursor;
    CellStyle pen;  // the pen when the copy was taken

  private:
    uint16_t rows_;
    uint16_t cols_;
    std::vector<TerminalCell> cells_;  // row by row
    std::vector<bool> wraps_;          // per row
};

// What a snapshot redraws.
enum class SnapshotScreens : uint8_t {
    // The active screen (the alternate one while a program holds it), for a receiver that starts
    // from a reset terminal.
    Active,
    // The normal screen, and the alternate screen above it while a program holds it, so that the
    // receiver shows the normal screen again when the program leaves. For a receiver whose
    // terminal took other output since its reset (a replay that fills its scrollback): what that
    // output can leave behind (the alternate screen, a scroll region, origin mode, margins,
    // insert mode, a line-drawing character set, no autowrap, reverse video) is undone first;
    // the scrollback stays.
    NormalBeneath,
};

// The first bytes of every snapshot of `NormalBeneath`: they undo what a replay can leave behind
// that the redraw does not set. The redraw sets the screen modes back after it.
inline constexpr std::string_view kRedrawOverReplay =
    "\x1b[?1049l\x1b[r\x1b[?6l\x1b[?69l\x1b[4l\x1b[20l\x1b(B\x1b)B\x1b*B\x1b+B\x0f\x1b[?7h\x1b[?5l";
// The first bytes of every snapshot of `Active`: the same without leaving the alternate screen,
// so that a receiver that still holds older output of the session redraws as a reset one does.
inline constexpr std::string_view kScreenModesReset = kRedrawOverReplay.substr(8);

class Terminal {
  public:
    Terminal(uint16_t rows, uint16_t cols);
    ~Terminal();
    Terminal(Terminal&&) noexcept;
    Terminal& operator=(Terminal&&) noexcept;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Runs the program's output through the emulator. A sequence or UTF-8 character split
    // across two calls is handled as if it had come in one.
    void feed(std::string_view bytes);

    // Resizes the normal and the alternate screen (clamped as above). Content is not reflowed;
    // when the screen gets shorter, rows above the cursor leave at the top.
    void resize(uint16_t rows, uint16_t cols);

    // Replaces everything with a fresh model of the same size: content and modes are gone, and
    // so are replies not yet taken.
    void clear();

    // The active screen's visible rows as text: blank cells before a later character as spaces,
    // trailing blanks left out, "\n" after each row except one that wraps into the next,
    // trailing newlines removed.
    std::string screen_text() const;

    // Bytes that redraw this state: the screen modes reset, cursor visibility, the cleared screen
    // with every visible row of the active screen and its attributes, the cursor position and
    // the current pen, then the screen modes that differ from a reset terminal's (the cursor
    // again when they move it), the input modes, then `pending_bytes()`. With `Active` the switch
    // into the alternate screen is not part of it; with `NormalBeneath` the normal screen comes
    // first, with its cursor, and then the switch. See terminal_snapshot.cpp.
    std::string snapshot(SnapshotScreens screens = SnapshotScreens::Active) const;

    bool alternate_screen() const;
    // The normal screen as the alternate screen covers it; null while the normal screen shows.
    const ScreenCopy* covered_normal_screen() const;
    bool bracketed_paste() const;
    InputModes input_modes() const;
    ScreenModes screen_modes() const;
    CursorState cursor() const;

    // The cell at `row`, `col` of the active screen; a position outside gives a blank cell.
    TerminalCell cell(uint16_t row, uint16_t col) const;
    // Whether `row` of the active screen continues onto the next one (the program's text
    // wrapped there at the right margin).
    bool row_wraps(uint16_t row) const;
    // The attributes that the next printed character gets.
    CellStyle pen() const;

    // The start of what the last feed left unfinished: the first bytes of a UTF-8 character
    // (held back until the rest comes), or of an escape sequence (a control sequence with its
    // parameters so far, the introducer of a string). The snapshot ends with them, so that the
    // program's next output, which finishes them, means the same to its receiver.
    std::string pending_bytes() const;

    // The emulator's answers to the program's queries since the last call, in order; the
    // caller writes them to the program's input.
    std::string take_replies();

    uint16_t rows() const;
    uint16_t cols() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pivrad
