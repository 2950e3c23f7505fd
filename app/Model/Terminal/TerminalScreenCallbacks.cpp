// TerminalScreen: what libvterm reports while it takes output (damage, moved rows, the cursor,
// properties, the bell, lines that leave or come back from the scrollback, and its answers).
#include <algorithm>

#include "Model/Terminal/TerminalLineCodec.hpp"
#include "Model/Terminal/TerminalScreenImpl.hpp"

namespace {

constexpr uint32_t kWideTail = 0xffffffff;

}  // namespace

// The member initializers run in declaration order, and `vt` is declared before `screen` and
// `state`, so both can be obtained from it here. The scrollback and the wrap tracker start at the
// same limit and size as the emulator, and `install()` comes last because it needs all three
// handles.
TerminalScreen::Impl::Impl(TerminalScreen& screenOwner, int rows, int cols, int scrollbackLimit)
    : owner(screenOwner),
      vt(vterm_new(rows, cols)),
      screen(vterm_obtain_screen(vt)),
      state(vterm_obtain_state(vt)),
      scrollback(scrollbackLimit),
      wraps(rows, cols) {
    install();
}

void TerminalScreen::Impl::install() {
    // One static table serves every instance. Each screen is told apart only by the `this` passed
    // as the user pointer, which every callback casts back to its `Impl`. No resize callback is
    // set.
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
    // The bytes libvterm sends back, such as answers to queries, reach `onOutput` with this
    // instance as the user pointer.
    vterm_output_set_callback(vt, &Impl::onOutput, this);
    // Per-cell damage is what lets the wrap tracker see each printed character.
    vterm_screen_set_damage_merge(screen, VTERM_DAMAGE_CELL);
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_screen_enable_altscreen(screen, 1);
    // The hard reset runs after the callbacks are installed and the alternate screen is enabled,
    // and it starts the emulator from a known state.
    vterm_screen_reset(screen, 1);
}

// Sorts a damaged rectangle into a printed character or an erase for the wrap tracker. For
// example, printing a narrow character at row 3, column 5 damages rows [3,4) and columns [5,6).
// The cell there then holds a character of width 1, which equals the rectangle's width, so the
// tracker hears `printed(3, 5, 6)`.
void TerminalScreen::Impl::trackDamage(VTermRect rect) {
    const int rows = owner.m_rows;
    const int cols = owner.m_cols;
    const int width = rect.end_col - rect.start_col;
    // One row and at most two columns is the shape that a single narrow or wide character leaves.
    const bool small = rect.end_row - rect.start_row == 1 && width <= 2;
    if (batchPrinting) {
        // No cell needs reading back to tell a printed character from an erase.
        wraps.printed(rect.start_row, rect.start_col, rect.end_col);
        return;
    }
    VTermScreenCell cell;
    // Reading the cell back tells a printed character from a one-cell erase. An erased cell has no
    // first character, so it falls through to the erase handling below.
    if (small && getCell(rect.start_row, rect.start_col, cell) && cell.chars[0] != 0 &&
        cell.chars[0] != kWideTail && width == cell.width) {
        wraps.printed(rect.start_row, rect.start_col, rect.end_col);
        return;
    }
    // Anything else is an erase, or a repaint of the whole screen (screen switch, reverse
    // video), which changes no row's continuation.
    const bool whole =
        rect.start_row == 0 && rect.end_row >= rows && rect.start_col == 0 && rect.end_col >= cols;
    if (whole)
        return;
    // Rows past the screen are left out, so a rectangle reaching beyond `rows` is cut to the
    // screen.
    for (int row = rect.start_row; row < std::min(rect.end_row, rows); ++row) {
        // A whole-width rectangle that is not a single character clears the row's own wrap state.
        // On an 80-column screen, an erase of the whole line gives columns [0,80).
        if (!small && rect.start_col == 0 && rect.end_col >= cols)
            wraps.rowErased(row);
        // Any erase that reaches the right edge blanks the last column. For example, erasing from
        // column 40 to the end on an 80-column screen calls `blanked(row, 79)`.
        if (rect.end_col >= cols)
            wraps.blanked(row, cols - 1);
    }
}

// Rows are marked for repaint before the wrap tracking, and returning 1 tells libvterm the damage
// was handled.
int TerminalScreen::Impl::onDamage(VTermRect rect, void* user) {
    auto* self = static_cast<Impl*>(user);
    self->owner.markDamaged(rect.start_row, rect.end_row);
    self->trackDamage(rect);
    return 1;
}

int TerminalScreen::Impl::onMoveRect(VTermRect dest, VTermRect src, void* user) {
    auto* self = static_cast<Impl*>(user);
    // Restarts the count that `onPushLine` advances once per line, so the lines pushed by the next
    // scroll are numbered from row 0 again.
    self->pushedRow = 0;
    self->wraps.moved(dest.start_row, src.start_row, dest.end_row - dest.start_row, dest.start_col,
                      src.start_col, dest.end_col - dest.start_col);
    // Only the destination rows change on screen, so only they are marked.
    self->owner.markDamaged(dest.start_row, dest.end_row);
    return 1;
}

int TerminalScreen::Impl::onMoveCursor(VTermPos pos, VTermPos oldpos, int /*visible*/, void* user) {
    auto* self = static_cast<Impl*>(user);
    self->wraps.cursorMoved(pos.row, pos.col);
    // Both the row the cursor left and the row it reached are marked, so it is drawn off one and
    // onto the other.
    self->owner.markDamaged(oldpos.row, oldpos.row + 1);
    self->owner.markDamaged(pos.row, pos.row + 1);
    return 1;
}

int TerminalScreen::Impl::onSetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<Impl*>(user);
    TerminalScreen& owner = self->owner;
    // The three handled properties change how every row is drawn, so each marks the whole screen.
    // Any other property is accepted and ignored.
    switch (prop) {
        case VTERM_PROP_CURSORVISIBLE:
            owner.m_cursorVisible = value->boolean != 0;
            owner.markDamaged(0, owner.m_rows);
            break;
        case VTERM_PROP_ALTSCREEN:
            owner.m_alternate = value->boolean != 0;
            // The wrap tracker is told which screen is now active.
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
    // Without a listener the bell is dropped.
    if (self->owner.m_listener)
        self->owner.m_listener->bell();
    return 1;
}

int TerminalScreen::Impl::onPushLine(int cols, const VTermScreenCell* cells, void* user) {
    auto* self = static_cast<Impl*>(user);
    // The line is encoded with the continuation flag of the row it leaves from. In a three-line
    // scroll, the pushes read rows 0, 1 and 2 in turn. The encoding goes into the shared scratch
    // buffer and is copied into the scrollback.
    const std::string_view line = TerminalLineCodec::encode(
        cells, cols, self->wraps.continues(self->pushedRow++), self->encoded);
    self->scrollback.push(std::string(line));
    ++self->owner.m_linesPushed;
    ++self->owner.m_scrolledSinceTake;
    return 1;
}

int TerminalScreen::Impl::onPopLine(int cols, VTermScreenCell* cells, void* user) {
    auto* self = static_cast<Impl*>(user);
    std::string line;
    // Returning 0 tells libvterm there is no line to bring back.
    if (!self->scrollback.popNewest(line))
        return 0;
    TerminalLineCodec::decode(line, cols, self->decoded);
    // libvterm 0.1.4 crashes on a line that comes back with a wide character in its last
    // column (the line was wider when it left): that half character goes.
    TerminalCell& last = self->decoded[static_cast<size_t>(cols - 1)];
    if (last.width == 2)
        last = TerminalCell{.chars = {}, .width = 1, .style = last.style};
    // Every column is filled from the decoded row.
    for (int col = 0; col < cols; ++col)
        TerminalLineCodec::toVTerm(self->decoded[static_cast<size_t>(col)], cells[col]);
    // Flags are queued in pop order, and the line counters are undone one for one with
    // `onPushLine`.
    self->restored.push_back(TerminalLineCodec::continues(line));
    --self->owner.m_linesPushed;
    --self->owner.m_scrolledSinceTake;
    return 1;
}

void TerminalScreen::Impl::onOutput(const char* bytes, size_t len, void* user) {
    auto* self = static_cast<Impl*>(user);
    // Without a listener, libvterm's replies are dropped.
    if (self->owner.m_listener)
        self->owner.m_listener->reply(std::string_view(bytes, len));
}
