/*
 * Carries the screen's calls into its Impl, which holds libvterm, the stream filter, the
 * scrollback ring and the wrap flags. Screen rows are read from libvterm cell by cell, lines above
 * the screen are decoded from the scrollback, and m_linesPushed offsets both so that lineId stays
 * fixed to a line's text. Resize and restartAfterGap count the lines that go up into the
 * scrollback, which keeps the wrap flags and the lasting numbers in step. Changed rows are kept in
 * m_dirty until takeDamage hands them over.
 */
#include "Model/Terminal/TerminalScreen.hpp"

#include <algorithm>
#include <string>

#include "Model/Terminal/TerminalLineCodec.hpp"
#include "Model/Terminal/TerminalScreenImpl.hpp"

namespace {

int clampRows(int rows) {
    return std::clamp(rows, TerminalScreen::kMinRows, TerminalScreen::kMaxRows);
}

int clampCols(int cols) {
    return std::clamp(cols, TerminalScreen::kMinCols, TerminalScreen::kMaxCols);
}

}  // namespace

TerminalScreen::TerminalScreen(int rows, int cols, int scrollbackLimit)
    : m_rows(clampRows(rows)), m_cols(clampCols(cols)) {
    // Rows and columns are clamped before Impl is built, so libvterm only ever gets a size within
    // the bounds; every row starts dirty so the first paint draws all of them.
    m_dirty.assign(static_cast<size_t>(m_rows), 1);
    m_impl = std::make_unique<Impl>(*this, m_rows, m_cols, scrollbackLimit);
}

TerminalScreen::~TerminalScreen() = default;

void TerminalScreen::feed(std::string_view bytes) {
    m_impl->filter.feed(bytes, *m_impl);
}

void TerminalScreen::resize(int rows, int cols) {
    rows = clampRows(rows);
    cols = clampCols(cols);
    if (rows == m_rows && cols == m_cols)
        return;
    Impl& impl = *m_impl;
    prepareResize(rows);
    // Cleared before vterm_set_size so that what Impl gathers while libvterm resizes belongs to
    // this resize alone.
    impl.pushedRow = 0;
    impl.restored.clear();
    const int64_t before = m_linesPushed;
    vterm_set_size(impl.vt, rows, cols);
    // shift is how far m_linesPushed grew while libvterm ran, that is, the lines the resize sent
    // up into the scrollback.
    const int shift = static_cast<int>(m_linesPushed - before);
    // wraps.resize takes these flags in the opposite order to the one impl.restored holds them in.
    std::vector<bool> restored(impl.restored.rbegin(), impl.restored.rend());
    impl.wraps.resize(rows, cols, shift, restored);
    m_rows = rows;
    m_cols = cols;
    m_dirty.assign(static_cast<size_t>(rows), 1);
    m_damaged = true;
}

// A cursor position outside the current size is pulled to the last row or column by feeding
// libvterm a cursor move; for example, row 30 on a 24-row screen goes to row 23, written 1-based
// as 24.
void TerminalScreen::Impl::cursorRestored() {
    VTermPos pos;
    vterm_state_get_cursorpos(state, &pos);
    if (pos.row < owner.m_rows && pos.col < owner.m_cols)
        return;
    const int row = std::min(pos.row, owner.m_rows - 1);
    const int col = std::min(pos.col, owner.m_cols - 1);
    const std::string move =
        "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(col + 1) + 'H';
    vterm_input_write(vt, move.data(), move.size());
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
    // The first row below both the cursor and the new bottom: with the cursor on row 5, going from
    // 24 to 20 rows gives 20, so rows 20-23 are erased; with the cursor on row 22 it gives 23.
    const int firstDropped = std::max(pos.row + 1, rows);
    const bool drops = !m_alternate && rows < m_rows && firstDropped < m_rows;
    if (!margins && !drops)
        return;
    std::string fix;
    if (impl.filter.scrollRegionSet())
        fix += "\x1b[r";
    if (impl.filter.marginsSet())
        fix += impl.filter.leftRightMarginMode() ? "\x1b[s" : "\x1b[?69h\x1b[s\x1b[?69l";
    if (drops)
        fix += "\x1b[" + std::to_string(firstDropped + 1) + ";1H\x1b[J";
    // The erase above moved the cursor, so the sequence ends by putting it back.
    fix += "\x1b[" + std::to_string(pos.row + 1) + ';' + std::to_string(pos.col + 1) + 'H';
    impl.filter.feedOwn(fix, impl);
}

void TerminalScreen::setScrollbackLimit(int lines) {
    m_impl->scrollback.setLimit(lines);
}

void TerminalScreen::reset() {
    const int limit = m_impl->scrollback.limit();
    // A new Impl replaces all of libvterm's state and the scrollback; only the scrollback limit
    // carries over.
    m_impl = std::make_unique<Impl>(*this, m_rows, m_cols, limit);
    m_alternate = false;
    m_reverse = false;
    m_cursorVisible = true;
    m_linesPushed = 0;
    m_scrolledSinceTake = 0;
    markDamaged(0, m_rows);
}

void TerminalScreen::restartAfterGap(std::string_view note, const TerminalStyle& style) {
    Impl& impl = *m_impl;
    // The alternate screen is a program's display, not output to keep.
    int shown = 0;
    std::vector<VTermScreenCell> cells(static_cast<size_t>(m_cols));
    TerminalRow row;
    // Scans up from the bottom row for the lowest row with a visible character or a non-default
    // style; shown is that row's number plus one, and 0 when every row is blank or on the
    // alternate screen, where r starts at -1.
    for (int r = m_alternate ? -1 : m_rows - 1; r >= 0 && shown == 0; --r) {
        line(r, row);
        const bool blank = std::all_of(row.begin(), row.end(), [](const TerminalCell& cell) {
            return cell.isBlank() && cell.style == TerminalStyle{};
        });
        if (!blank)
            shown = r + 1;
    }
    for (int r = 0; r < shown; ++r) {
        for (int col = 0; col < m_cols; ++col)
            impl.getCell(r, col, cells[static_cast<size_t>(col)]);
        impl.scrollback.push(std::string(TerminalLineCodec::encode(
            cells.data(), m_cols, impl.wraps.continues(r), impl.encoded)));
    }
    TerminalLineCodec::LineWriter writer(impl.encoded);
    writer.text(note, style);
    writer.finish();
    impl.scrollback.push(impl.encoded);

    // reset builds a new Impl with an empty scrollback, so the ring is moved out first and put
    // back after; the counts add the shown rows and the note line, so 5 shown rows raise
    // m_linesPushed by 6.
    TerminalScrollback kept = std::move(impl.scrollback);
    const int64_t pushed = m_linesPushed + shown + 1;
    const int scrolled = m_scrolledSinceTake + shown + 1;
    reset();
    m_impl->scrollback = std::move(kept);
    m_linesPushed = pushed;
    m_scrolledSinceTake = scrolled;
}

void TerminalScreen::clearScrollback() {
    m_impl->scrollback.clear();
    m_damaged = true;
}

int TerminalScreen::scrollbackSize() const {
    return m_impl->scrollback.size();
}

int TerminalScreen::scrollbackLimit() const {
    return m_impl->scrollback.limit();
}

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
    // A negative index counts back from the newest scrollback line: with 100 lines kept, -1 reads
    // entry 99 and -100 entry 0, and -101 gives blank cells.
    const int back = impl.scrollback.size() + index;
    if (index < 0 && back >= 0) {
        TerminalLineCodec::decode(impl.scrollback.line(back), m_cols, out);
        return;
    }
    out.assign(static_cast<size_t>(m_cols), TerminalCell{});
}

bool TerminalScreen::continues(int index) const {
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

std::vector<uint8_t> TerminalScreen::takeDamage() {
    // Swapping in a zeroed vector of the current row count returns the flags and clears them in
    // one step.
    std::vector<uint8_t> taken(static_cast<size_t>(m_rows), 0);
    taken.swap(m_dirty);
    m_damaged = false;
    return taken;
}

int TerminalScreen::takeScrolledLines() {
    return std::exchange(m_scrolledSinceTake, 0);
}

void TerminalScreen::markDamaged(int startRow, int endRow) {
    // The range is clipped to the screen; an empty range leaves m_damaged as it was.
    startRow = std::max(startRow, 0);
    endRow = std::min(endRow, m_rows);
    for (int row = startRow; row < endRow; ++row)
        m_dirty[static_cast<size_t>(row)] = 1;
    m_damaged = m_damaged || startRow < endRow;
}

size_t TerminalScreen::memoryEstimate() const {
    // libvterm keeps about 40 bytes per cell for each of its two grids.
    const size_t grid = static_cast<size_t>(m_rows) * static_cast<size_t>(m_cols) * 40;
    // The second grid is counted only while the alternate screen is in use.
    return grid * (m_alternate ? 2 : 1) + m_impl->scrollback.encodedBytes();
}
