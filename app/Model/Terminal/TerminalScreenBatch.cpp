// TerminalScreen: lines of text that arrive at the bottom row, taken in as one batch.
//
// libvterm 0.1.4 moves its whole grid for every line feed at the bottom row (a 120 x 36 screen
// moves 150 KB per line) and reads every cell of each line that leaves the screen. k lines of
// printable characters whose width is known without libvterm (`terminal_width::common`: ASCII,
// Latin, Greek, Cyrillic, box drawing, CJK, kana, Hangul, ...) and SGR sequences, each fitting the
// row and ended by CR LF with the default pen, that start at the left of a blank bottom row with
// the default pen leave the same screen and scrollback as: one scroll of min(k, rows - 1) rows; the
// lines that would leave the screen at once encoded straight into the scrollback (their SGR
// sequences still go to libvterm, in order, so its pen is the same afterwards and gives each piece
// of text its style); the others written into the rows the scroll freed.
#include <string>

#include "Model/Terminal/TerminalLineCodec.hpp"
#include "Model/Terminal/TerminalScreenImpl.hpp"
#include "shared/terminal_width.hpp"

namespace {

// The length of the printable character at `at` whose width `terminal_width::common` knows, with
// that width in `columns`; 0 for anything else (a control, a character of another range, UTF-8
// that is cut short, malformed or overlong).
size_t measuredCharacter(std::string_view bytes, size_t at, int& columns) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead >= 0x20 && lead < 0x7f) {
        columns = 1;
        return 1;
    }
    const size_t length = lead >= 0xc2 && lead < 0xe0 ? 2 : lead >= 0xe0 && lead < 0xf0 ? 3 : 0;
    if (length == 0 || at + length > bytes.size())
        return 0;
    char32_t cp = length == 2 ? lead & 0x1fu : lead & 0x0fu;
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xc0) != 0x80)
            return 0;
        cp = (cp << 6) | (next & 0x3fu);
    }
    columns = cp >= 0x80 ? pivra::terminal_width::common(cp) : 0;
    return columns == 0 ? 0 : length;
}

TerminalColor colorOf(const VTermColor& color, bool isDefault) {
    if (isDefault)
        return {};
    if (VTERM_COLOR_IS_INDEXED(&color))
        return TerminalColor::indexed(color.indexed.idx);
    return TerminalColor::rgb(color.rgb.red, color.rgb.green, color.rgb.blue);
}

std::string moveTo(int row, int col) {
    return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(col + 1) + 'H';
}

// The end of the SGR sequence at `at` (ESC [ digits ; : m), or 0 when there is none.
size_t sgrEnd(std::string_view bytes, size_t at) {
    if (at + 2 >= bytes.size() || bytes[at + 1] != '[')
        return 0;
    for (size_t i = at + 2; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == 'm')
            return i + 1;
        if (!(c >= '0' && c <= '9') && c != ';' && c != ':')
            return 0;
    }
    return 0;
}

// Whether the pen is the default one: a line feed then brings in a blank row (libvterm erases
// with the whole pen), and the batch's scroll brings in the same. Follows SGR as libvterm's pen
// does.
class DefaultPen {
  public:
    bool isDefault() const { return m_set == 0; }

    void apply(std::string_view sgr) {
        std::vector<int> args;
        std::vector<bool> more;
        int value = -1;
        for (size_t i = 2; i + 1 < sgr.size(); ++i) {
            const char c = sgr[i];
            if (c >= '0' && c <= '9') {
                value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 99999);
                continue;
            }
            args.push_back(value < 0 ? 0 : value);
            more.push_back(c == ':');
            value = -1;
        }
        args.push_back(value < 0 ? 0 : value);
        more.push_back(false);
        for (size_t i = 0; i < args.size();) {
            i += applyOne(args, more, i);
            while (i < args.size() && more[i - 1])
                ++i;
        }
    }

  private:
    enum : uint16_t {
        Bold = 1,
        Italic = 2,
        Underline = 4,
        Blink = 8,
        Reverse = 16,
        Strike = 32,
        Font = 64,
        Foreground = 128,
        Background = 256,
    };

    // Applies the attribute at `i`; returns how many arguments it used.
    size_t applyOne(const std::vector<int>& args, const std::vector<bool>& more, size_t i) {
        const int arg = args[i];
        const auto set = [&](uint16_t bit, bool on) { m_set = on ? m_set | bit : m_set & ~bit; };
        if (arg == 0)
            m_set = 0;
        else if (arg == 1)
            set(Bold, true);
        else if (arg == 3)
            set(Italic, true);
        else if (arg == 4)
            set(Underline, !(more[i] && i + 1 < args.size() && args[i + 1] == 0));
        else if (arg == 5)
            set(Blink, true);
        else if (arg == 7)
            set(Reverse, true);
        else if (arg == 9)
            set(Strike, true);
        else if (arg >= 10 && arg <= 19)
            set(Font, arg != 10);
        else if (arg == 21)
            set(Underline, true);
        else if (arg == 22)
            set(Bold, false);
        else if (arg == 23)
            set(Italic, false);
        else if (arg == 24)
            set(Underline, false);
        else if (arg == 25)
            set(Blink, false);
        else if (arg == 27)
            set(Reverse, false);
        else if (arg == 29)
            set(Strike, false);
        else if ((arg >= 30 && arg <= 37) || (arg >= 90 && arg <= 97))
            set(Foreground, true);
        else if (arg == 39)
            set(Foreground, false);
        else if ((arg >= 40 && arg <= 47) || (arg >= 100 && arg <= 107))
            set(Background, true);
        else if (arg == 49)
            set(Background, false);
        else if (arg == 38 || arg == 48)
            return 1 + colourArguments(args, i + 1, arg == 38 ? Foreground : Background);
        return 1;
    }

    // 5;n or 2;r;g;b (or as many of them as there are), else only the kind, as libvterm counts.
    size_t colourArguments(const std::vector<int>& args, size_t from, uint16_t bit) {
        m_set |= bit;
        const size_t left = args.size() - from;
        if (left == 0)
            return 0;
        if (args[from] == 5)
            return left >= 2 ? 2 : 1;
        if (args[from] == 2)
            return left >= 4 ? 4 : left;
        return 1;
    }

    uint16_t m_set = 0;
};

}  // namespace

void TerminalScreen::Impl::writeText(std::string_view bytes) {
    if (!canBatch()) {
        write(bytes);
        return;
    }
    size_t fed = 0;
    size_t start = 0;  // where a run of lines may begin: the start, or just after a CR LF
    while (start < bytes.size()) {
        // The pen and the cursor are read once the bytes before the run are in.
        write(bytes.substr(fed, start - fed));
        fed = start;
        VTermPos cursor;
        vterm_state_get_cursorpos(state, &cursor);
        if (cursor.col == 0 && cursor.row < owner.m_rows && penIsDefault()) {
            const std::vector<Line> lines = plainLines(bytes, start);
            // Lines until the cursor reaches the bottom row go in as they are.
            const size_t ahead = static_cast<size_t>(owner.m_rows - 1 - cursor.row);
            if (lines.size() >= ahead + 2) {
                const size_t first = lines[ahead].start;
                write(bytes.substr(fed, first - fed));
                fed = first;
                if (isBottomRowBlank()) {
                    writeBatch(bytes, std::vector<Line>(lines.begin() + static_cast<long>(ahead),
                                                        lines.end()));
                    fed = start = lines.back().start + lines.back().length + 2;
                    continue;
                }
            }
        }
        const size_t crlf = bytes.find("\r\n", start);
        if (crlf == std::string_view::npos)
            break;
        start = crlf + 2;
    }
    write(bytes.substr(fed));
}

std::vector<TerminalScreen::Impl::Line> TerminalScreen::Impl::plainLines(std::string_view bytes,
                                                                         size_t start) const {
    std::vector<Line> lines;
    DefaultPen pen;  // a batch begins with the default pen (`penIsDefault`)
    const int cols = owner.m_cols;
    size_t p = start;
    for (;;) {
        size_t q = p;
        int visible = 0;
        DefaultPen after = pen;
        while (q < bytes.size()) {
            int columns = 0;
            if (const size_t length = measuredCharacter(bytes, q, columns)) {
                visible += columns;
                q += length;
            } else if (const size_t end = bytes[q] == '\x1b' ? sgrEnd(bytes, q) : 0) {
                after.apply(bytes.substr(q, end - q));
                q = end;
            } else {
                break;
            }
        }
        if (q + 1 >= bytes.size() || bytes[q] != '\r' || bytes[q + 1] != '\n' || visible > cols ||
            !after.isDefault())
            return lines;
        lines.push_back({p, q - p});
        pen = after;
        p = q + 2;
    }
}

bool TerminalScreen::Impl::canBatch() const {
    return !owner.m_alternate && owner.m_rows >= 3 && !filter.scrollRegionSet() &&
           !filter.marginsSet() && !filter.charsetsChanged();
}

bool TerminalScreen::Impl::penIsDefault() const {
    return penStyle() == TerminalStyle{};
}

bool TerminalScreen::Impl::isBottomRowBlank() const {
    VTermScreenCell cell;
    for (int col = 0; col < owner.m_cols; ++col) {
        if (!getCell(owner.m_rows - 1, col, cell) || cell.chars[0] != 0 ||
            !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) || cell.attrs.reverse)
            return false;
    }
    return true;
}

void TerminalScreen::Impl::writeBatch(std::string_view bytes, const std::vector<Line>& lines) {
    const int rows = owner.m_rows;
    const int count = static_cast<int>(lines.size());
    const int scroll = std::min(count, rows - 1);
    pushedRow = 0;
    write("\x1b[" + std::to_string(scroll) + 'S');
    // Lines that would leave the screen at once go straight to the scrollback.
    const int gone = count - scroll;
    for (int i = 0; i < gone; ++i) {
        const Line& line = lines[static_cast<size_t>(i)];
        encodeGone(bytes.substr(line.start, line.length));
        scrollback.push(std::string(encoded));
        ++owner.m_linesPushed;
        ++owner.m_scrolledSinceTake;
    }
    std::string out;
    int row = rows - 1 - scroll;
    for (int i = gone; i < count; ++i, ++row) {
        const Line& line = lines[static_cast<size_t>(i)];
        out += moveTo(row, 0);
        out.append(bytes.substr(line.start, line.length));
    }
    out += moveTo(rows - 1, 0);
    batchPrinting = true;
    write(out);
    batchPrinting = false;
}

void TerminalScreen::Impl::encodeGone(std::string_view line) {
    TerminalLineCodec::LineWriter writer(encoded);
    TerminalStyle style = penStyle();
    size_t p = 0;
    while (p < line.size()) {
        if (line[p] == '\x1b') {
            const size_t end = sgrEnd(line, p);
            write(line.substr(p, end - p));
            style = penStyle();
            p = end;
            continue;
        }
        size_t q = p;
        while (q < line.size() && line[q] != '\x1b')
            ++q;
        writer.text(line.substr(p, q - p), style);
        p = q;
    }
    writer.finish();
}

TerminalStyle TerminalScreen::Impl::penStyle() const {
    auto get = [this](VTermAttr attr) {
        VTermValue value{};
        vterm_state_get_penattr(state, attr, &value);
        return value;
    };
    TerminalStyle style;
    const VTermColor fg = get(VTERM_ATTR_FOREGROUND).color;
    const VTermColor bg = get(VTERM_ATTR_BACKGROUND).color;
    style.fg = colorOf(fg, VTERM_COLOR_IS_DEFAULT_FG(&fg));
    style.bg = colorOf(bg, VTERM_COLOR_IS_DEFAULT_BG(&bg));
    const int font = get(VTERM_ATTR_FONT).number;
    uint16_t flags = 0;
    flags |= get(VTERM_ATTR_BOLD).boolean ? TerminalStyle::Bold : 0;
    flags |= get(VTERM_ATTR_ITALIC).boolean ? TerminalStyle::Italic : 0;
    flags |= get(VTERM_ATTR_BLINK).boolean ? TerminalStyle::Blink : 0;
    flags |= get(VTERM_ATTR_REVERSE).boolean ? TerminalStyle::Reverse : 0;
    flags |= get(VTERM_ATTR_STRIKE).boolean ? TerminalStyle::Strike : 0;
    flags |= (font & 1) ? TerminalStyle::Faint : 0;
    flags |= (font & 2) ? TerminalStyle::Conceal : 0;
    style.flags = flags;
    style.setUnderline(get(VTERM_ATTR_UNDERLINE).number);
    return style;
}
