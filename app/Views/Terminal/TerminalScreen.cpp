/*
 * Wraps a libvterm screen and keeps its scrollback, line continuations and dirty rows beside it.
 * Bytes from `feed` pass through the stream filter, which hands what libvterm should see to
 * `Impl::write` and handles some requests itself through the other sink methods. libvterm then
 * calls the static hooks with the `Impl` as user pointer: damage, moves and cursor moves mark rows
 * in `m_dirty` and keep the wrap tracker in step, and lines scrolled off the top are encoded into
 * the scrollback and may be popped back during a resize. Readers use `line` and `continues`, where
 * negative indices address the scrollback, and drain changes with `takeDamage` and
 * `takeScrolledLines`; `reset` replaces the whole `Impl`.
 */
#include "Views/Terminal/TerminalScreen.hpp"

#include <vterm.h>

#include <algorithm>
#include <string>

#include "Views/Terminal/TerminalLineCodec.hpp"
#include "Views/Terminal/TerminalScrollback.hpp"
#include "Views/Terminal/TerminalStreamFilter.hpp"
#include "Views/Terminal/TerminalWrapTracker.hpp"

namespace {

// The value compared with `chars[0]` to tell the right-hand cell of a wide character from a cell
// that holds a printed character.
constexpr uint32_t kWideTail = 0xffffffff;

// The constructor and `resize` both clamp, so `m_rows` and `m_cols` always lie within the screen's
// limits.
int clampRows(int rows) {
    return std::clamp(rows, TerminalScreen::kMinRows, TerminalScreen::kMaxRows);
}

int clampCols(int cols) {
    return std::clamp(cols, TerminalScreen::kMinCols, TerminalScreen::kMaxCols);
}

}  // namespace

// Owns libvterm and everything kept beside it; on the heap so that the library's callbacks keep
// a stable pointer.
struct TerminalScreen::Impl final : TerminalStreamFilter::Sink {
    // Member initialisers run in declaration order: `screen` and `state` are obtained from `vt`,
    // so `vt` must stay declared before them.
    Impl(TerminalScreen& owner, int rows, int cols, int scrollbackLimit);
    ~Impl() override { vterm_free(vt); }

    // The stream filter's output: bytes it lets through reach libvterm's parser here.
    void write(std::string_view bytes) override {
        vterm_input_write(vt, bytes.data(), bytes.size());
    }
    void eraseScrollback() override { owner.clearScrollback(); }
    // Dropped when no listener is set; the same holds for the clipboard, bell and reply hooks.
    void colorQuery(int slot, int index, std::string_view terminator) override {
        if (owner.m_listener)
            owner.m_listener->colorQuery(slot, index, terminator);
    }
    void clipboardWrite(std::string_view base64) override {
        if (owner.m_listener)
            owner.m_listener->clipboardWrite(base64);
    }

    void install();
    // False when libvterm rejects the position; callers then treat the cell as blank.
    bool getCell(int row, int col, VTermScreenCell& cell) const {
        return vterm_screen_get_cell(screen, VTermPos{row, col}, &cell) != 0;
    }
    void trackDamage(VTermRect rect);

    static int onDamage(VTermRect rect, void* user);
    static int onMoveRect(VTermRect dest, VTermRect src, void* user);
    static int onMoveCursor(VTermPos pos, VTermPos oldpos, int visible, void* user);
    static int onSetTermProp(VTermProp prop, VTermValue* value, void* user);
    static int onBell(void* user);
    static int onPushLine(int cols, const VTermScreenCell* cells, void* user);
    static int onPopLine(int cols, VTermScreenCell* cells, void* user);
    static void onOutput(const char* bytes, size_t len, void* user);

    TerminalScreen& owner;
    VTerm* vt;
    VTermScreen* screen;
    VTermState* state;
    TerminalStreamFilter filter;
    TerminalScrollback scrollback;
    TerminalWrapTracker wraps;
    std::string encoded;         // scratch of the line codec
    TerminalRow decoded;         // scratch of the line codec
    // Counts up as each line of one scroll is pushed; `onMoveRect` and `resize` set it back to 0,
    // so the first line a later scroll pushes is row 0 again.
    int pushedRow = 0;           // the row the next pushed line comes from, within one scroll
    std::vector<bool> restored;  // flags of lines that came back during a resize, in pop order
};

TerminalScreen::Impl::Impl(TerminalScreen& screenOwner, int rows, int cols, int scrollbackLimit)
    : owner(screenOwner),
      vt(vterm_new(rows, cols)),
      screen(vterm_obtain_screen(vt)),
      state(vterm_obtain_state(vt)),
      scrollback(scrollbackLimit),
      wraps(rows, cols) {
    // Runs last, once every member exists, because the reset at the end of `install` may already
    // invoke the hooks, which use `wraps`, `scrollback` and the owner.
    install();
}

void TerminalScreen::Impl::install() {
    // One callback table serves every instance; each instance's state reaches the hooks through
    // the `this` passed as user pointer.
    static const VTermScreenCallbacks callbacks = {
        .damage = &Impl::onDamage,
        .moverect = &Impl::onMoveRect,
        .movecursor = &Impl::onMoveCursor,
        .settermprop = &Impl::onSetTermProp,
        .bell = &Impl::onBell,
        .resize = nullptr,
        .sb_pushline = &Impl::onPushLine,
        .sb_popline = &Impl::onPopLine,
    };
    vterm_set_utf8(vt, 1);
    // Whatever libvterm itself answers to the program (device reports and the like) goes to the
    // listener as `reply`.
    vterm_output_set_callback(vt, &Impl::onOutput, this);
    // Per-cell damage is what lets the wrap tracker see each printed character.
    vterm_screen_set_damage_merge(screen, VTERM_DAMAGE_CELL);
    vterm_screen_set_callbacks(screen, &callbacks, this);
    // With the alternate screen on, a switch is reported through `VTERM_PROP_ALTSCREEN` and
    // handled in `onSetTermProp`.
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
}

// Sorts one damaged rectangle into what the wrap tracker needs. A single row of at most two
// columns whose first cell now holds a character exactly as wide as the rectangle counts as a
// print: a narrow character at column 5 gives [5, 6) with width 1, a wide one gives [5, 7) with
// width 2, and the tracker hears `printed(row, 5, end)`. Everything else is an erase or a full
// repaint.
void TerminalScreen::Impl::trackDamage(VTermRect rect) {
    const int rows = owner.m_rows;
    const int cols = owner.m_cols;
    const int width = rect.end_col - rect.start_col;
    const bool small = rect.end_row - rect.start_row == 1 && width <= 2;
    VTermScreenCell cell;
    if (small && getCell(rect.start_row, rect.start_col, cell) && cell.chars[0] != 0 &&
        cell.chars[0] != kWideTail && width == cell.width) {
        wraps.printed(rect.start_row, rect.start_col, rect.end_col);
        return;
    }
    // Anything else is an erase, or a repaint of the whole screen (screen switch, reverse
    // video), which changes no row's continuation.
    const bool whole =
        rect.start_row == 0 && rect.end_row >= rows && rect.start_col == 0 && rect.end_col >= cols;
    // A full-screen repaint leaves every row's continuation as it was, so the tracker is not told.
    if (whole)
        return;
    // Rows past the owner's row count are skipped. A full-width erase clears the row's record; any
    // damage that reaches the last column also marks that column blank, e.g. erasing from column
    // 10 of an 80-column row gives [10, 80) and only `blanked(row, 79)`.
    for (int row = rect.start_row; row < std::min(rect.end_row, rows); ++row) {
        if (!small && rect.start_col == 0 && rect.end_col >= cols)
            wraps.rowErased(row);
        if (rect.end_col >= cols)
            wraps.blanked(row, cols - 1);
    }
}

// Returning 1 tells libvterm the damage was handled.
int TerminalScreen::Impl::onDamage(VTermRect rect, void* user) {
    auto* self = static_cast<Impl*>(user);
    self->owner.markDamaged(rect.start_row, rect.end_row);
    self->trackDamage(rect);
    return 1;
}

// Returning 1 tells libvterm the move is handled here, so the moved rows are marked dirty by hand
// and the tracker moves its record of them, since no per-cell damage reports the new content.
int TerminalScreen::Impl::onMoveRect(VTermRect dest, VTermRect src, void* user) {
    auto* self = static_cast<Impl*>(user);
    self->pushedRow = 0;
    self->wraps.moved(dest.start_row, src.start_row, dest.end_row - dest.start_row, dest.start_col,
                      src.start_col, dest.end_col - dest.start_col);
    self->owner.markDamaged(dest.start_row, dest.end_row);
    return 1;
}

int TerminalScreen::Impl::onMoveCursor(VTermPos pos, VTermPos oldpos, int /*visible*/, void* user) {
    auto* self = static_cast<Impl*>(user);
    self->wraps.cursorMoved(pos.row, pos.col);
    // Both rows are redrawn so that the cursor leaves the old one.
    self->owner.markDamaged(oldpos.row, oldpos.row + 1);
    self->owner.markDamaged(pos.row, pos.row + 1);
    return 1;
}

int TerminalScreen::Impl::onSetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<Impl*>(user);
    TerminalScreen& owner = self->owner;
    // Each of these properties changes how every row looks, so all rows are marked; other
    // properties are accepted and ignored.
    switch (prop) {
        case VTERM_PROP_CURSORVISIBLE:
            owner.m_cursorVisible = value->boolean != 0;
            owner.markDamaged(0, owner.m_rows);
            break;
        case VTERM_PROP_ALTSCREEN:
            owner.m_alternate = value->boolean != 0;
            self->wraps.switchScreen(owner.m_alternate);
            owner.markDamaged(0, owner.m_rows);
            break;
        case VTERM_PROP_REVERSE:
            owner.m_reverse = value->boolean != 0;
            owner.markDamaged(0, owner.m_rows);
            break;
        default:
            break;
    }
    return 1;
}

int TerminalScreen::Impl::onBell(void* user) {
    auto* self = static_cast<Impl*>(user);
    if (self->owner.m_listener)
        self->owner.m_listener->bell();
    return 1;
}

int TerminalScreen::Impl::onPushLine(int cols, const VTermScreenCell* cells, void* user) {
    auto* self = static_cast<Impl*>(user);
    // The line keeps the continuation flag of the row it leaves. `encoded` is reused scratch, so
    // the scrollback is given a copy of it.
    TerminalLineCodec::encode(cells, cols, self->wraps.continues(self->pushedRow++), self->encoded);
    self->scrollback.push(std::string(self->encoded));
    // `m_linesPushed` counts lines net of those popped back; `resize` takes its change as the
    // shift of the rows.
    ++self->owner.m_linesPushed;
    ++self->owner.m_scrolledSinceTake;
    return 1;
}

int TerminalScreen::Impl::onPopLine(int cols, VTermScreenCell* cells, void* user) {
    auto* self = static_cast<Impl*>(user);
    std::string line;
    // Returning 0 with an empty scrollback tells libvterm there is no line to bring back.
    if (!self->scrollback.popNewest(line))
        return 0;
    TerminalLineCodec::decode(line, cols, self->decoded);
    // libvterm 0.1.4 crashes on a line that comes back with a wide character in its last
    // column (the line was wider when it left): that half character goes.
    TerminalCell& last = self->decoded[static_cast<size_t>(cols - 1)];
    // The cell becomes a blank one column wide that keeps the style of the dropped character.
    if (last.width == 2)
        last = TerminalCell{.chars = {}, .width = 1, .style = last.style};
    for (int col = 0; col < cols; ++col)
        TerminalLineCodec::toVTerm(self->decoded[static_cast<size_t>(col)], cells[col]);
    // Pops come newest first; `resize` reverses this list before handing it to the tracker.
    self->restored.push_back(TerminalLineCodec::continues(line));
    --self->owner.m_linesPushed;
    --self->owner.m_scrolledSinceTake;
    return 1;
}

void TerminalScreen::Impl::onOutput(const char* bytes, size_t len, void* user) {
    auto* self = static_cast<Impl*>(user);
    if (self->owner.m_listener)
        self->owner.m_listener->reply(std::string_view(bytes, len));
}

// `m_dirty` is sized before `Impl` is made, since hooks invoked while `Impl` is built call
// `markDamaged`.
TerminalScreen::TerminalScreen(int rows, int cols, int scrollbackLimit)
    : m_rows(clampRows(rows)), m_cols(clampCols(cols)) {
    // All rows start dirty, so the first frame paints the whole grid.
    m_dirty.assign(static_cast<size_t>(m_rows), 1);
    m_impl = std::make_unique<Impl>(*this, m_rows, m_cols, scrollbackLimit);
}

TerminalScreen::~TerminalScreen() = default;

void TerminalScreen::feed(std::string_view bytes) {
    m_impl->filter.feed(bytes, *m_impl);
}

// Shrinking from 24 to 20 rows with the cursor on the last row pushes 4 lines, giving a shift of
// 4; growing may pop lines back and give a negative shift. `m_rows` is changed only after
// `vterm_set_size`, so hooks running during the resize clamp against the old size.
void TerminalScreen::resize(int rows, int cols) {
    rows = clampRows(rows);
    cols = clampCols(cols);
    if (rows == m_rows && cols == m_cols)
        return;
    Impl& impl = *m_impl;
    prepareResize(rows);
    impl.pushedRow = 0;
    impl.restored.clear();
    const int64_t before = m_linesPushed;
    vterm_set_size(impl.vt, rows, cols);
    // Lines pushed minus lines popped back during this resize.
    const int shift = static_cast<int>(m_linesPushed - before);
    std::vector<bool> restored(impl.restored.rbegin(), impl.restored.rend());
    impl.wraps.resize(rows, cols, shift, restored);
    m_rows = rows;
    m_cols = cols;
    m_dirty.assign(static_cast<size_t>(rows), 1);
    m_damaged = true;
}

// libvterm 0.1.4 corrupts its memory on a resize to fewer rows than a scroll region's top, and
// on one to fewer rows when the normal screen has text below the cursor that it cannot push up
// (a later erase writes out of bounds). Before such a resize the margins are reset (xterm does
// the same on a resize), and rows below both the cursor and the new bottom, which the resize
// drops anyway, are erased; the cursor goes back where it was.
void TerminalScreen::prepareResize(int rows) {
    Impl& impl = *m_impl;
    const bool margins = impl.filter.scrollRegionSet() || impl.filter.marginsSet();
    VTermPos pos;
    vterm_state_get_cursorpos(impl.state, &pos);
    // The first row lost at the cursor's row or the new bottom, whichever is lower. From 24 rows
    // to 20 with the cursor on row 10 that is row 20, so rows 20 to 23 are erased; with the cursor
    // on row 23 it is row 24 and nothing is erased.
    const int firstDropped = std::max(pos.row + 1, rows);
    const bool drops = !m_alternate && rows < m_rows && firstDropped < m_rows;
    if (!margins && !drops)
        return;
    std::string fix;
    // CSI r with no parameters resets the top and bottom margins to the whole screen.
    if (impl.filter.scrollRegionSet())
        fix += "\x1b[r";
    // CSI s without parameters resets the left and right margins only while that margin mode is
    // on; otherwise it saves the cursor, so the mode is switched on around it.
    if (impl.filter.marginsSet())
        fix += impl.filter.leftRightMarginMode() ? "\x1b[s" : "\x1b[?69h\x1b[s\x1b[?69l";
    if (drops)
        fix += "\x1b[" + std::to_string(firstDropped + 1) + ";1H\x1b[J";
    // Positions in escape sequences are 1-based, hence the +1 on row and column.
    fix += "\x1b[" + std::to_string(pos.row + 1) + ';' + std::to_string(pos.col + 1) + 'H';
    // Goes through the same filter and sink as program output, before `vterm_set_size` sees the
    // new size.
    impl.filter.feedOwn(fix, impl);
}

void TerminalScreen::setScrollbackLimit(int lines) {
    m_impl->scrollback.setLimit(lines);
}

// A new `Impl` brings a new libvterm, an empty scrollback with the same limit and a new wrap
// tracker; the flags kept on the screen itself are reset to match.
void TerminalScreen::reset() {
    const int limit = m_impl->scrollback.limit();
    m_impl = std::make_unique<Impl>(*this, m_rows, m_cols, limit);
    m_alternate = false;
    m_reverse = false;
    m_cursorVisible = true;
    m_linesPushed = 0;
    m_scrolledSinceTake = 0;
    markDamaged(0, m_rows);
}

void TerminalScreen::clearScrollback() {
    m_impl->scrollback.clear();
    // Marks no row: the visible grid is unchanged, only the view needs redrawing.
    m_damaged = true;
}

int TerminalScreen::scrollbackSize() const {
    return m_impl->scrollback.size();
}

int TerminalScreen::scrollbackLimit() const {
    return m_impl->scrollback.limit();
}

// Indices 0 to rows-1 read the live grid; -1 is the newest scrollback line and -size the oldest.
// With 100 lines kept, index -1 reads entry 99, -100 reads entry 0, and -101 yields a blank row.
// Scrollback lines are decoded to the current width.
void TerminalScreen::line(int index, TerminalRow& out) const {
    const Impl& impl = *m_impl;
    if (index >= 0 && index < m_rows) {
        out.resize(static_cast<size_t>(m_cols));
        VTermScreenCell cell;
        for (int col = 0; col < m_cols; ++col) {
            if (impl.getCell(index, col, cell))
                TerminalLineCodec::fromVTerm(cell, out[static_cast<size_t>(col)]);
            else
                out[static_cast<size_t>(col)] = TerminalCell{};
        }
        return;
    }
    const int back = impl.scrollback.size() + index;
    if (index < 0 && back >= 0) {
        TerminalLineCodec::decode(impl.scrollback.line(back), m_cols, out);
        return;
    }
    out.assign(static_cast<size_t>(m_cols), TerminalCell{});
}

bool TerminalScreen::continues(int index) const {
    // On screen the wrap tracker knows; a scrollback line carries its flag in its encoding.
    if (index >= 0)
        return m_impl->wraps.continues(index);
    const int back = m_impl->scrollback.size() + index;
    return back >= 0 && TerminalLineCodec::continues(m_impl->scrollback.line(back));
}

TerminalCursor TerminalScreen::cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(m_impl->state, &pos);
    return {pos.row, pos.col, m_cursorVisible};
}

const TerminalModes& TerminalScreen::modes() const {
    return m_impl->filter.modes();
}

// Hands over the dirty flags and leaves a cleared vector of the current row count in their place.
std::vector<uint8_t> TerminalScreen::takeDamage() {
    std::vector<uint8_t> taken(static_cast<size_t>(m_rows), 0);
    taken.swap(m_dirty);
    m_damaged = false;
    return taken;
}

int TerminalScreen::takeScrolledLines() {
    return std::exchange(m_scrolledSinceTake, 0);
}

// Rows outside the grid are ignored; `m_damaged` is set only when at least one row was in range.
void TerminalScreen::markDamaged(int startRow, int endRow) {
    startRow = std::max(startRow, 0);
    endRow = std::min(endRow, m_rows);
    for (int row = startRow; row < endRow; ++row)
        m_dirty[static_cast<size_t>(row)] = 1;
    m_damaged = m_damaged || startRow < endRow;
}

size_t TerminalScreen::memoryEstimate() const {
    // libvterm keeps about 40 bytes per cell for each of its two grids.
    const size_t grid = static_cast<size_t>(m_rows) * static_cast<size_t>(m_cols) * 40;
    // The second grid is counted only while the alternate screen is shown.
    return grid * (m_alternate ? 2 : 1) + m_impl->scrollback.encodedBytes();
}
