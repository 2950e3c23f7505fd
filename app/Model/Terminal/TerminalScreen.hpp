// The screen model of one terminal: a program's output fed through libvterm 0.1.4, our own
// scrollback ring, the modes libvterm does not expose, which rows wrapped, and which rows changed
// since the view last painted.
//
// Lines are numbered from -scrollbackSize() (the oldest line kept) through rows() - 1 (the bottom
// row of the screen); 0 is the top row of the screen. `lineId` numbers every line ever shown
// from the first, so a selection stays on its text while it scrolls into the scrollback.
//
// libvterm 0.1.4 faults are kept out here, where the library is entered: bytes that overflow its
// CSI arguments, a UTF-8 character split across feeds (`TerminalStreamFilter`), a screen
// narrower than 2 columns (a wide character there crashes it: the size is clamped), a line coming
// back from the scrollback with a wide character in its last column, DECALN, and resizes to fewer
// rows than a scroll region's top or than text below the cursor needs (see `prepareResize`).
//
// The emulator's answers to queries (device attributes, cursor reports, colour queries) go to the
// listener; whoever feeds decides whether they reach the program. GUI thread (or any one
// thread); not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Model/Terminal/TerminalCell.hpp"
#include "Model/Terminal/TerminalModes.hpp"

class TerminalScreen {
  public:
    static constexpr int kMinCols = 2;
    static constexpr int kMaxCols = 1000;
    static constexpr int kMinRows = 1;
    static constexpr int kMaxRows = 500;

    // What the screen reports while it takes output. Every call is made from inside `feed`.
    class Listener {
      public:
        virtual ~Listener() = default;
        // An answer of the emulator to a query the program made.
        virtual void reply(std::string_view bytes) { (void)bytes; }
        // A colour query: OSC 10, 11, 12 (`slot`, index -1) or OSC 4 with a palette index.
        virtual void colorQuery(int slot, int index, std::string_view terminator) {
            (void)slot, (void)index, (void)terminator;
        }
        // OSC 52: the program puts base64 text on the clipboard.
        virtual void clipboardWrite(std::string_view base64) { (void)base64; }
        virtual void bell() {}
    };

    TerminalScreen(int rows, int cols, int scrollbackLimit);
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // The listener must outlive the screen or be replaced first; none is allowed.
    void setListener(Listener* listener) { m_listener = listener; }

    void feed(std::string_view bytes);
    // Clamped into the bounds above. Content is not reflowed.
    void resize(int rows, int cols);
    void setScrollbackLimit(int lines);
    // Everything as a fresh terminal of the same size has it.
    void reset();
    // Output goes on from a fresh terminal after a stretch of it that never came here: the rows
    // of the normal screen down to the last that shows something go up into the scrollback, then
    // `note` (UTF-8 text of the app's own, in `style`) as a line of its own, so that a reader of
    // the scrollback sees where output is missing; then the screen is as `reset` leaves it. The
    // scrollback and the numbering of lines go on.
    void restartAfterGap(std::string_view note, const TerminalStyle& style);
    // Forgets the scrollback (the view's part of clearing the terminal).
    void clearScrollback();

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    int scrollbackSize() const;
    int scrollbackLimit() const;

    // Line `index` (see above) as `cols()` cells; outside the range, blank cells.
    void line(int index, TerminalRow& out) const;
    // Whether line `index` continues the line before it (its text wrapped).
    bool continues(int index) const;
    // The lasting number of line `index` (see above).
    int64_t lineId(int index) const { return m_linesPushed + index; }
    // The line index of a lasting number (may lie outside the range when the line is gone).
    int64_t indexOfId(int64_t id) const { return id - m_linesPushed; }

    TerminalCursor cursor() const;
    const TerminalModes& modes() const;
    bool alternateScreen() const { return m_alternate; }
    bool reverseVideo() const { return m_reverse; }

    // Rows of the screen (0 .. rows-1) changed since the last call, which clears them.
    std::vector<uint8_t> takeDamage();
    bool hasDamage() const { return m_damaged; }
    // Lines that went up into the scrollback since the last call, which clears the count.
    int takeScrolledLines();

    // Bytes the screen holds (libvterm's grids and the scrollback), for memory figures.
    size_t memoryEstimate() const;

  private:
    struct Impl;
    friend struct Impl;

    void markDamaged(int startRow, int endRow);
    void prepareResize(int rows);

    std::unique_ptr<Impl> m_impl;
    Listener* m_listener = nullptr;
    int m_rows;
    int m_cols;
    int64_t m_linesPushed = 0;
    int m_scrolledSinceTake = 0;
    std::vector<uint8_t> m_dirty;
    bool m_damaged = true;
    bool m_alternate = false;
    bool m_reverse = false;
    bool m_cursorVisible = true;
};
