#include "terminal/terminal.hpp"

#include <vterm.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/terminal_width.hpp"
#include "terminal/terminal_alloc.hpp"
#include "terminal/terminal_bytes.hpp"
#include "terminal/terminal_guard.hpp"
#include "terminal/terminal_modes.hpp"
#include "terminal/terminal_overlay.hpp"

namespace pivrad {

using terminal_bytes::append_utf8;
using terminal_bytes::decode_utf8;
using terminal_bytes::incomplete_utf8_tail;
using terminal_bytes::is_continuation;
using terminal_bytes::utf8_character_length;
using terminal_bytes::utf8_sequence_length;
using terminal_bytes::without_utf8_c1;
using terminal_bytes::without_wide_marks;

namespace {

// libvterm marks the right half of a wide character with this value.
constexpr uint32_t kWideTail = 0xffffffff;

uint16_t clamp_rows(uint16_t rows) {
    return std::clamp<uint16_t>(rows, 1, kTerminalMaxRows);
}

// libvterm 0.1.4 writes through a null pointer when a wide character meets a screen of one
// column, and when a wide combining mark meets one of two: the model is never narrower than
// three (the program still sees the size it asked for).
uint16_t clamp_cols(uint16_t cols) {
    return std::clamp<uint16_t>(cols, kTerminalMinCols, kTerminalMaxCols);
}

TerminalColour colour_of(const VTermColor& colour, bool is_default) {
    if (is_default) {
        return {};
    }
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        return {.kind = TerminalColour::Kind::Indexed, .index = colour.indexed.idx};
    }
    return {.kind = TerminalColour::Kind::Rgb,
            .red = colour.rgb.red,
            .green = colour.rgb.green,
            .blue = colour.rgb.blue};
}

}  // namespace

// Owns both libvterm instances; lives on the heap so that the callbacks' pointer to it stays
// valid when the Terminal is moved.
struct Terminal::Impl {
    Impl(uint16_t initial_rows, uint16_t initial_cols);
    ~Impl() { vterm_free(vt); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void feed(std::string_view bytes);
    void feed_all(std::string_view bytes);
    void write(std::string_view bytes);
    struct LineSpan {
        size_t start, length;
    };
    struct LineScan {
        size_t end = 0;  // past the line's CR LF; 0 when the bytes at the start are no such line
        bool styled = false;
    };
    LineScan scan_line(std::string_view bytes, size_t start) const;
    bool at_line_start_of_bottom_row() const;
    CellStyle pen() const;
    void feed_lines(std::string_view bytes, const std::vector<LineSpan>& lines);
    void track(std::string_view bytes);
    void resize(uint16_t new_rows, uint16_t new_cols);
    void inject(std::string_view bytes);
    void keep_cursor_inside();
    // The guard's copy is needed only for the rare output it changes: no memory kept for it.
    void release_guard_storage() {
        if (guarded.capacity() != 0) {
            std::string().swap(guarded);
        }
    }
    bool get_cell(int row, int col, VTermScreenCell& cell) const {
        return vterm_screen_get_cell(screen, VTermPos{row, col}, &cell) != 0;
    }
    TerminalCell cell_at(uint16_t row, uint16_t col) const;
    CursorState cursor() const;
    void cover_normal_screen();

    static int on_damage(VTermRect rect, void* user);
    static int on_moverect(VTermRect dest, VTermRect src, void* user);
    static int on_movecursor(VTermPos pos, VTermPos oldpos, int visible, void* user);
    static int on_settermprop(VTermProp prop, VTermValue* value, void* user);
    static int on_resize(int new_rows, int new_cols, void* user);
    static void on_output(const char* bytes, size_t len, void* user);

    VTerm* vt;
    VTermScreen* screen;
    VTermState* state;
    uint16_t rows;
    uint16_t cols;
    CsiGuard guard;
    std::string guarded;  // the guard's output when it had to drop bytes
    ModeTracker modes;
    ScreenOverlay overlay;
    std::string replies;
    std::string partial_utf8;  // the start of a character whose rest has not come yet
    bool cursor_visible = true;
    bool alternate = false;
    bool alternate_enabled = false;     // libvterm's alternate screen exists
    std::optional<ScreenCopy> covered;  // the normal screen while the alternate one shows
    // Parser states the fast-forward must not start in.
    bool pending_escape = false;  // the last feed ended inside an escape (ESC, intermediates)
    bool escape_intermediate = false;
    std::string escape_intermediates;  // those bytes of the pending escape
    bool in_string = false;            // inside OSC, DCS, APC, PM or SOS
    bool in_csi = false;
    bool region_set = false;  // a scroll region other than the whole screen
    // Margins were set (CSI r, or CSI s with left and right margins): a resize resets them first.
    bool margins_touched = false;
    char string_kind = 0;  // the introducer of the string we are in
    // While a batch of lines goes in, the kind of every cell damage is known without reading
    // the cells back: the batch's scroll only erases, its lines (text, SGR and cursor moves)
    // only print.
    enum class Batch { None, Scrolling, Printing } batch = Batch::None;
    std::string csi_params;
};

Terminal::Impl::Impl(uint16_t initial_rows, uint16_t initial_cols)
    : vt(new_vterm(initial_rows, initial_cols)),
      screen(vterm_obtain_screen(vt)),
      state(vterm_obtain_state(vt)),
      rows(initial_rows),
      cols(initial_cols),
      overlay(initial_rows, initial_cols) {
    static const VTermScreenCallbacks callbacks = {
        .damage = &Impl::on_damage,
        .moverect = &Impl::on_moverect,
        .movecursor = &Impl::on_movecursor,
        .settermprop = &Impl::on_settermprop,
        .bell = nullptr,
        .resize = &Impl::on_resize,
        .sb_pushline = nullptr,  // scrollback is discarded
        .sb_popline = nullptr,
    };
    guard.set_width(initial_cols);
    modes.resized(initial_rows);
    vterm_set_utf8(vt, 1);
    vterm_output_set_callback(vt, &Impl::on_output, this);
    // Per-cell damage is what lets the overlay see each printed character.
    vterm_screen_set_damage_merge(screen, VTERM_DAMAGE_CELL);
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_screen_reset(screen, 1);
}

bool Terminal::Impl::at_line_start_of_bottom_row() const {
    if (!partial_utf8.empty() || pending_escape || in_string || in_csi || region_set)
        return false;
    VTermPos pos;
    vterm_state_get_cursorpos(state, &pos);
    return pos.row == rows - 1 && pos.col == 0;
}

Terminal::Impl::LineScan Terminal::Impl::scan_line(std::string_view bytes, size_t start) const {
    // A line the batch can take: printable characters of the common ranges (the shared width table)
    // and SGR sequences (ESC [ digits ; : m), at most a row wide, ended by CR LF. A line with SGR
    // sequences must end them with a plain reset (ESC [ m or ESC [ 0 m, as coloured output usually
    // does), so that its line feed, and every line after it, meets the default pen. A character
    // outside those ranges (a combining mark above all, which joins what is before it) keeps the
    // line out of the batch.
    LineScan scan;
    size_t width = 0;
    bool reset = true;
    size_t q = start;
    while (q < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[q]);
        if (b >= 0x20 && b < 0x7f) {
            ++width;
            ++q;
            continue;
        }
        if (b >= 0xc2) {
            const size_t length = utf8_character_length(bytes, q);
            const int columns =
                length == 0 ? 0 : pivra::terminal_width::common(decode_utf8(bytes, q, length));
            if (columns == 0)
                break;
            width += static_cast<size_t>(columns);
            q += length;
            continue;
        }
        if (b != 0x1b || q + 1 >= bytes.size() || bytes[q + 1] != '[')
            break;
        size_t m = q + 2;
        while (m < bytes.size() &&
               ((bytes[m] >= '0' && bytes[m] <= '9') || bytes[m] == ';' || bytes[m] == ':'))
            ++m;
        if (m >= bytes.size() || bytes[m] != 'm')
            return {};
        const std::string_view params = bytes.substr(q + 2, m - q - 2);
        reset = params.empty() || params == "0";
        scan.styled = true;
        q = m + 1;
    }
    if (q + 1 >= bytes.size() || bytes[q] != '\r' || bytes[q + 1] != '\n' || width > cols || !reset)
        return {};
    scan.end = q + 2;
    return scan;
}

CellStyle Terminal::Impl::pen() const {
    auto get = [this](VTermAttr attr) {
        VTermValue value{};
        vterm_state_get_penattr(state, attr, &value);
        return value;
    };
    const VTermColor fg = get(VTERM_ATTR_FOREGROUND).color;
    const VTermColor bg = get(VTERM_ATTR_BACKGROUND).color;
    const ExtraPen extra = modes.pen();
    return CellStyle{
        .bold = get(VTERM_ATTR_BOLD).boolean != 0,
        .faint = extra.faint,
        .italic = get(VTERM_ATTR_ITALIC).boolean != 0,
        .underline = static_cast<uint8_t>(get(VTERM_ATTR_UNDERLINE).number),
        .blink = get(VTERM_ATTR_BLINK).boolean != 0,
        .reverse = get(VTERM_ATTR_REVERSE).boolean != 0,
        .conceal = extra.conceal,
        .strike = get(VTERM_ATTR_STRIKE).boolean != 0,
        .font = static_cast<uint8_t>(get(VTERM_ATTR_FONT).number),
        .fg = colour_of(fg, VTERM_COLOR_IS_DEFAULT_FG(&fg)),
        .bg = colour_of(bg, VTERM_COLOR_IS_DEFAULT_BG(&bg)),
    };
}

void Terminal::Impl::feed_lines(std::string_view bytes, const std::vector<LineSpan>& lines) {
    // k lines fed at the bottom row scroll k times, one row each time. One scroll of k rows, and
    // the lines written into the rows it freed, leave the same screen at the cost of one move of
    // the screen's cells; lines that would scroll off at once are not written at all.
    const size_t k = lines.size();
    const size_t shown = std::min<size_t>(k, rows - 1u);
    batch = Batch::Scrolling;
    feed_all("\x1b[" + std::to_string(std::min<size_t>(k, rows)) + "S");
    // Each line goes to its row by a cursor move, as its CR LF would have put it there.
    std::string out;
    size_t row = k >= rows ? 1 : rows - k;
    for (size_t i = k - shown; i < k; ++i, ++row) {
        out += "\x1b[" + std::to_string(row) + ";1H";
        out.append(bytes.substr(lines[i].start, lines[i].length));
    }
    out += "\x1b[" + std::to_string(rows) + ";1H";
    batch = Batch::Printing;
    feed_all(out);
    batch = Batch::None;
}

void Terminal::Impl::track(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const auto b = static_cast<unsigned char>(c);
        // Inside an escape libvterm carries out controls and ignores bytes from DEL up without
        // ending it; an ESC starts it again.
        if (pending_escape && ((b < 0x20 && b != 0x1b && b != 0x18 && b != 0x1a) || b >= 0x7f))
            continue;
        if (pending_escape && c >= 0x20 && c < 0x30) {
            escape_intermediate = true;           // ESC ( 0 and the like: the next byte ends it
            if (escape_intermediates.size() < 4)  // no escape has more
                escape_intermediates.push_back(c);
            continue;
        }
        if (pending_escape && c != '\x1b') {
            pending_escape = false;
            if (std::exchange(escape_intermediate, false))
                continue;
            if (c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X') {
                in_string = true;
                string_kind = c;
            } else if (c == '[') {
                in_csi = true;
                csi_params.clear();
            } else if (c == 'c')
                region_set = margins_touched = false;
            continue;
        }
        // An ESC ends a string for libvterm, whatever follows it (ST, ESC backslash, is one case).
        if (c == '\x1b') {
            pending_escape = true;
            escape_intermediate = false;
            escape_intermediates.clear();
            in_csi = false;
            in_string = false;
            continue;
        }
        if (in_string) {
            if (c == '\a' || c == '\x18' || c == '\x1a')
                in_string = false;
            continue;
        }
        if (in_csi) {
            if (b == 0x18 || b == 0x1a) {
                in_csi = false;  // cancelled
            } else if (b >= 0x40 && b <= 0x7e) {
                in_csi = false;
                if (c == 'r')
                    region_set = !csi_params.empty() && csi_params != "1;" + std::to_string(rows);
                if (c == 'r' || c == 's')
                    margins_touched = true;
            } else if (b >= 0x20 && b < 0x7f) {
                csi_params.push_back(c);
            }
        }
    }
}

void Terminal::Impl::feed(std::string_view bytes) {
    // Runs of whole lines (see scan_line) that start on the bottom row's first column go in as
    // one batch (see feed_lines).
    size_t fed = 0;
    size_t search = 0;
    std::vector<LineSpan> lines;
    for (;;) {
        const size_t crlf = bytes.find("\r\n", search);
        if (crlf == std::string_view::npos)
            break;
        const size_t start = crlf + 2;
        lines.clear();
        bool styled = false;
        size_t p = start;
        for (;;) {
            const LineScan line = scan_line(bytes, p);
            if (line.end == 0)
                break;
            styled = styled || line.styled;
            lines.push_back({p, line.end - 2 - p});
            p = line.end;
        }
        if (lines.size() < 2) {
            search = start;
            continue;
        }
        feed_all(bytes.substr(fed, start - fed));
        // Every styled line ends with the default pen: when the run starts with it too, each of
        // its line feeds erases with the pen that the batch's one scroll erases with.
        if (at_line_start_of_bottom_row() && (!styled || pen() == CellStyle{}))
            feed_lines(bytes, lines);
        else
            feed_all(bytes.substr(start, p - start));
        fed = search = p;
    }
    feed_all(bytes.substr(fed));
}

void Terminal::Impl::feed_all(std::string_view bytes) {
    if (bytes.empty())
        return;
    track(bytes);
    bytes = guard.filter(bytes, guarded);
    // libvterm 0.1.4 decodes each write on its own: a character cut at the end of one comes
    // out as replacement characters. The cut bytes wait, and go in with the bytes that
    // complete them (or, when the rest never comes, with the next byte, as in one write).
    if (!partial_utf8.empty()) {
        const size_t expected = utf8_sequence_length(partial_utf8[0]);
        size_t take = 0;
        while (take < bytes.size() && partial_utf8.size() + take < expected &&
               is_continuation(bytes[take])) {
            ++take;
        }
        if (partial_utf8.size() + take < expected && take < bytes.size()) {
            ++take;
        }
        partial_utf8.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (partial_utf8.size() < expected && bytes.empty() &&
            incomplete_utf8_tail(partial_utf8) != 0) {
            release_guard_storage();
            return;
        }
        write(partial_utf8);
        partial_utf8.clear();
    }
    const size_t cut = incomplete_utf8_tail(bytes);
    partial_utf8.assign(bytes.substr(bytes.size() - cut));
    write(bytes.substr(0, bytes.size() - cut));
    release_guard_storage();
}

void Terminal::Impl::write(std::string_view bytes) {
    std::string storage;
    bytes = without_utf8_c1(bytes, storage);
    std::string unmarked;
    bytes = without_wide_marks(bytes, unmarked);
    // The tracker reads ahead and stops where the faint/conceal pen changes or the alternate
    // screen is first asked for; the screen is brought up to there before the tracker goes on,
    // so each character gets the right pen and the alternate screen exists when switched to.
    size_t start = 0;
    modes.feed(
        bytes,
        [&](size_t offset) {
            // The alternate screen costs as much memory as the normal one and most programs never
            // use it: it is made when first asked for.
            if (!alternate_enabled && modes.alternate_screen_requested()) {
                vterm_screen_enable_altscreen(screen, 1);
                alternate_enabled = true;
            }
            vterm_input_write(vt, bytes.data() + start, offset - start);
            start = offset;
            overlay.set_pen(modes.pen());
            keep_cursor_inside();
        },
        [&](size_t final_byte) {
            // Up to the switch's last byte, which is what carries it out.
            vterm_input_write(vt, bytes.data() + start, final_byte - start);
            start = final_byte;
            if (!alternate)
                cover_normal_screen();
        });
    vterm_input_write(vt, bytes.data() + start, bytes.size() - start);
}

int Terminal::Impl::on_damage(VTermRect rect, void* user) {
    auto* self = static_cast<Impl*>(user);
    const int width = rect.end_col - rect.start_col;
    const bool small = rect.end_row - rect.start_row == 1 && width <= 2;
    VTermScreenCell cell;
    if (self->batch == Batch::Printing) {
        self->overlay.printed(rect.start_row, rect.start_col, rect.end_col);
        return 1;
    }
    if (self->batch == Batch::Scrolling) {
        for (int row = rect.start_row; row < std::min<int>(rect.end_row, self->rows); ++row) {
            if (rect.start_col == 0 && rect.end_col >= self->cols)
                self->overlay.row_erased(row);
            for (int col = rect.start_col; col < std::min<int>(rect.end_col, self->cols); ++col)
                self->overlay.blanked(row, col);
        }
        return 1;
    }
    if (small && self->get_cell(rect.start_row, rect.start_col, cell) && cell.chars[0] != 0 &&
        cell.chars[0] != kWideTail && width == cell.width) {
        self->overlay.printed(rect.start_row, rect.start_col, rect.end_col);
        return 1;
    }
    // Anything else is an erase, whose cells lose their attributes, or a repaint of the whole
    // screen (screen switch, reverse video), where only the empty cells did. A part of the
    // screen is always an erase: its cells are not looked at one by one (scrolling erases a row
    // for every line of output).
    const bool whole = rect.start_row == 0 && rect.end_row >= self->rows && rect.start_col == 0 &&
                       rect.end_col >= self->cols;
    for (int row = rect.start_row; row < std::min<int>(rect.end_row, self->rows); ++row) {
        if (!small && !whole && rect.start_col == 0 && rect.end_col >= self->cols) {
            self->overlay.row_erased(row);
        }
        for (int col = rect.start_col; col < std::min<int>(rect.end_col, self->cols); ++col) {
            if (!(small || whole) || (self->get_cell(row, col, cell) && cell.chars[0] == 0)) {
                self->overlay.blanked(row, col);
            }
        }
    }
    return 1;
}

int Terminal::Impl::on_moverect(VTermRect dest, VTermRect src, void* user) {
    static_cast<Impl*>(user)->overlay.moved(
        {dest.start_row, dest.end_row, dest.start_col, dest.end_col},
        {src.start_row, src.end_row, src.start_col, src.end_col});
    return 1;
}

int Terminal::Impl::on_movecursor(VTermPos pos, VTermPos /*oldpos*/, int /*visible*/, void* user) {
    static_cast<Impl*>(user)->overlay.cursor_moved(pos.row, pos.col);
    return 1;
}

int Terminal::Impl::on_settermprop(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<Impl*>(user);
    switch (prop) {
        case VTERM_PROP_CURSORVISIBLE:
            self->cursor_visible = value->boolean != 0;
            break;
        case VTERM_PROP_ALTSCREEN:
            self->alternate = value->boolean != 0;
            self->overlay.switch_screen(self->alternate);
            if (!self->alternate)
                self->covered.reset();
            break;
        default:
            break;
    }
    return 1;
}

int Terminal::Impl::on_resize(int new_rows, int new_cols, void* user) {
    auto* self = static_cast<Impl*>(user);
    self->rows = static_cast<uint16_t>(new_rows);
    self->cols = static_cast<uint16_t>(new_cols);
    self->guard.set_width(self->cols);
    self->modes.resized(self->rows);
    self->overlay.resize(new_rows, new_cols);
    if (self->covered)
        self->covered->resize(self->rows, self->cols);
    return 1;
}

void Terminal::Impl::on_output(const char* bytes, size_t len, void* user) {
    static_cast<Impl*>(user)->replies.append(bytes, len);
}

// libvterm 0.1.4 mishandles two things a resize meets, and both corrupt its memory or put the
// cursor off the screen; the screen is made ready for the new size first:
// - It keeps the margins, and a scroll region below the new bottom (or margins right of the
//   new edge) breaks the next scroll. They are reset, as xterm resets them on a resize.
// - When the screen gets shorter it drops rows at the top down to the last written row, also
//   when that row lies below the cursor, whose row then goes negative. The rows that go anyway
//   (below the cursor and below the new bottom) are erased first, so that it drops only rows
//   above the cursor, as xterm does.
// The cursor stays where it was.
void Terminal::Impl::resize(uint16_t new_rows, uint16_t new_cols) {
    if (new_rows == rows && new_cols == cols)
        return;
    VTermPos pos;
    vterm_state_get_cursorpos(state, &pos);
    std::string bytes;
    if (margins_touched) {
        bytes += "\x1b[r\x1b[?69h\x1b[s";
        if (!modes.left_right_margins())
            bytes += "\x1b[?69l";
        margins_touched = false;
    }
    const int last_kept = std::max<int>(pos.row, new_rows - 1);
    if (last_kept + 1 < rows)
        bytes += "\x1b[" + std::to_string(last_kept + 2) + "H\x1b[J";
    if (!bytes.empty()) {
        bytes += "\x1b[" + std::to_string(pos.row + 1) + ";" + std::to_string(pos.col + 1) + "H";
        inject(bytes);
    }
    vterm_set_size(vt, new_rows, new_cols);
}

// libvterm 0.1.4 restores a saved cursor as it was saved, also when the screen has become smaller
// since, and the next character is then written outside the screen's memory. Called right after
// every restore, where no sequence is under way (so the tracked parser state, which is that of the
// whole feed's end, does not apply).
void Terminal::Impl::keep_cursor_inside() {
    VTermPos pos;
    vterm_state_get_cursorpos(state, &pos);
    if (pos.row >= 0 && pos.row < rows && pos.col >= 0 && pos.col < cols)
        return;
    const int row = std::clamp(pos.row, 0, rows - 1);
    const int col = std::clamp(pos.col, 0, cols - 1);
    const std::string move =
        "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
    vterm_input_write(vt, move.data(), move.size());
}

// Gives libvterm `bytes` of our own between two of the program's. A sequence or string that is
// under way is cancelled for that and taken up again, so the program's bytes that complete it
// still do.
void Terminal::Impl::inject(std::string_view bytes) {
    std::string all;
    if (in_string)
        all += "\x1b\\";
    else if (pending_escape || in_csi)
        all += "\x18";
    all += bytes;
    if (in_string) {
        all += std::string("\x1b") + string_kind;
    } else if (in_csi) {
        CsiGuard fresh;
        std::string storage;
        const std::string again = "\x1b[" + csi_params;
        all += fresh.filter(again, storage);
    } else if (pending_escape) {
        all += "\x1b";
    }
    vterm_input_write(vt, all.data(), all.size());
}

Terminal::Terminal(uint16_t rows, uint16_t cols)
    : impl_(std::make_unique<Impl>(clamp_rows(rows), clamp_cols(cols))) {}

Terminal::~Terminal() = default;
Terminal::Terminal(Terminal&&) noexcept = default;
Terminal& Terminal::operator=(Terminal&&) noexcept = default;

void Terminal::feed(std::string_view bytes) {
    // libvterm decodes the text of one write on the stack, four bytes per byte written: a
    // shell's saved output of megabytes, replayed in one write, overflows any thread's stack.
    // The model takes its input in pieces as it takes the program's reads, so the pieces (no
    // larger than one read of the terminal) change nothing on the screen.
    constexpr size_t kPiece = 16'384;
    while (bytes.size() > kPiece) {
        impl_->feed(bytes.substr(0, kPiece));
        bytes.remove_prefix(kPiece);
    }
    impl_->feed(bytes);
}

void Terminal::resize(uint16_t rows, uint16_t cols) {
    impl_->resize(clamp_rows(rows), clamp_cols(cols));
}

void Terminal::clear() {
    impl_ = std::make_unique<Impl>(impl_->rows, impl_->cols);
}

std::string Terminal::screen_text() const {
    std::string text;
    VTermScreenCell cell;
    for (int row = 0; row < impl_->rows; ++row) {
        size_t kept = text.size();  // the row's text up to its last non-blank character
        // A row that wraps into the next keeps the blanks at its end: they sit between the words
        // of one line. Only the blank last cell a wide character leaves when it does not fit
        // there and wraps is left out.
        const bool wraps = impl_->overlay.continues(row + 1);
        for (int col = 0; col < impl_->cols; ++col) {
            if (!impl_->get_cell(row, col, cell) || cell.chars[0] == kWideTail) {
                continue;
            }
            if (cell.chars[0] == 0) {
                text += ' ';
                continue;
            }
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
                append_utf8(text, cell.chars[i]);
            }
            if (cell.chars[0] != ' ' || cell.chars[1] != 0) {
                kept = text.size();
            }
        }
        if (wraps) {
            kept = text.size();
            VTermScreenCell next;
            const bool last_blank =
                impl_->get_cell(row, impl_->cols - 1, cell) &&
                (cell.chars[0] == 0 || (cell.chars[0] == ' ' && cell.chars[1] == 0));
            if (last_blank && impl_->get_cell(row + 1, 0, next) && next.width == 2 && kept > 0) {
                --kept;
            }
        }
        text.resize(kept);
        if (!wraps) {
            text += '\n';
        }
    }
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

bool Terminal::alternate_screen() const {
    return impl_->alternate;
}

bool Terminal::bracketed_paste() const {
    return impl_->modes.modes().bracketed_paste;
}

InputModes Terminal::input_modes() const {
    return impl_->modes.modes();
}

ScreenModes Terminal::screen_modes() const {
    return impl_->modes.screen_modes();
}

const ScreenCopy* Terminal::covered_normal_screen() const {
    return impl_->alternate && impl_->covered ? &*impl_->covered : nullptr;
}

CursorState Terminal::cursor() const {
    return impl_->cursor();
}

CursorState Terminal::Impl::cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(state, &pos);
    return {static_cast<uint16_t>(pos.row), static_cast<uint16_t>(pos.col), cursor_visible};
}

// Called right before the switch to the alternate screen is carried out.
void Terminal::Impl::cover_normal_screen() {
    covered.emplace(rows, cols);
    for (uint16_t row = 0; row < rows; ++row) {
        for (uint16_t col = 0; col < cols; ++col)
            covered->set_cell(row, col, cell_at(row, col));
        covered->set_row_wraps(row, overlay.continues(row + 1));
    }
    covered->cursor = cursor();
    covered->pen = pen();
}

TerminalCell Terminal::cell(uint16_t row, uint16_t col) const {
    return impl_->cell_at(row, col);
}

TerminalCell Terminal::Impl::cell_at(uint16_t row, uint16_t col) const {
    TerminalCell out;
    VTermScreenCell cell;
    if (row >= rows || col >= cols || !get_cell(row, col, cell)) {
        return out;
    }
    if (cell.chars[0] == kWideTail) {
        // libvterm leaves stale attributes in the right half; it shows the left half's.
        TerminalCell tail = col > 0 ? cell_at(row, static_cast<uint16_t>(col - 1)) : out;
        tail.text.clear();
        tail.width = 1;
        tail.wide_tail = true;
        return tail;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
        append_utf8(out.text, cell.chars[i]);
    }
    out.width = static_cast<uint8_t>(std::max<int>(cell.width, 1));
    const ExtraPen extra = overlay.cell(row, col);
    out.style = CellStyle{
        .bold = cell.attrs.bold != 0,
        .faint = extra.faint,
        .italic = cell.attrs.italic != 0,
        .underline = static_cast<uint8_t>(cell.attrs.underline),
        .blink = cell.attrs.blink != 0,
        // libvterm shows the screen's reverse video (?5) in every cell's reverse attribute; the
        // cell's own is the one a snapshot draws, before it sets the mode.
        .reverse = (cell.attrs.reverse != 0) != modes.screen_modes().reverse_video,
        .conceal = extra.conceal,
        .strike = cell.attrs.strike != 0,
        .font = static_cast<uint8_t>(cell.attrs.font),
        .fg = colour_of(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)),
        .bg = colour_of(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)),
    };
    return out;
}

bool Terminal::row_wraps(uint16_t row) const {
    return impl_->overlay.continues(row + 1);
}

CellStyle Terminal::pen() const {
    return impl_->pen();
}

std::string Terminal::pending_bytes() const {
    const Impl& t = *impl_;
    if (t.in_csi) {
        // As `inject` takes it up again: what the guard lets through of it.
        CsiGuard fresh;
        std::string storage;
        return std::string(fresh.filter("\x1b[" + t.csi_params, storage));
    }
    if (t.in_string)
        return std::string("\x1b") + t.string_kind;  // its text so far is not needed
    if (t.pending_escape)
        return "\x1b" + t.escape_intermediates;
    return t.partial_utf8;
}

std::string Terminal::take_replies() {
    return std::exchange(impl_->replies, {});
}

uint16_t Terminal::rows() const {
    return impl_->rows;
}
uint16_t Terminal::cols() const {
    return impl_->cols;
}

}  // namespace pivrad
