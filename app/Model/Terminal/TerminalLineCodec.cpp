/*
 * Converts terminal lines between libvterm screen cells, the app's TerminalCell values and a
 * compact byte form. The byte form is one flag byte, with bit 0 set when the line continues on the
 * next, followed by runs. Each run is a 12-byte header with the run's style and body length, then
 * a body with one entry per column. encode writes that form from libvterm cells into a reused
 * scratch buffer, LineWriter writes it from styled UTF-8 text, and decode reads it back into a row
 * of a given width. fromVTerm and toVTerm convert single cells, with styleOf and setColor mapping
 * colours and attributes both ways.
 */
#include "Model/Terminal/TerminalLineCodec.hpp"

#include <cstddef>
#include <cstring>

#include "shared/terminal_width.hpp"

namespace TerminalLineCodec {
namespace {

// The first char of a libvterm cell that holds the right half of a wide character, as this code
// reads and writes it.
constexpr uint32_t kWideTail = 0xffffffff;
// Body markers, below any printable byte: 0x01 a blank column, 0x02 before a character that takes
// two columns, 0x03 before a combining mark of the previous cell.
constexpr char kBlank = '\x01';
constexpr char kWide = '\x02';
constexpr char kCombining = '\x03';
// A run header: foreground and background four bytes each, then two flag bytes, then a two-byte
// little-endian body length.
constexpr size_t kStyleBytes = 10;
constexpr size_t kRunHeader = kStyleBytes + 2;

TerminalColor colorOf(const VTermColor& color, bool isDefault) {
    // Default colours carry no index, so a default foreground reads back as Default rather than as
    // its placeholder index.
    if (isDefault)
        return {};
    if (VTERM_COLOR_IS_INDEXED(&color))
        return TerminalColor::indexed(color.indexed.idx);
    return TerminalColor::rgb(color.rgb.red, color.rgb.green, color.rgb.blue);
}

void setColor(VTermColor& out, const TerminalColor& color, bool foreground) {
    switch (color.kind) {
        case TerminalColor::Kind::Default:
            // A default colour is stored as index 7 (foreground) or 0 (background) plus libvterm's
            // default flag, which colorOf and sameColor test.
            vterm_color_indexed(&out, foreground ? 7 : 0);
            out.type |= foreground ? VTERM_COLOR_DEFAULT_FG : VTERM_COLOR_DEFAULT_BG;
            return;
        case TerminalColor::Kind::Indexed:
            vterm_color_indexed(&out, color.index);
            return;
        case TerminalColor::Kind::Rgb:
            vterm_color_rgb(&out, color.red, color.green, color.blue);
            return;
    }
}

TerminalStyle styleOf(const VTermScreenCell& cell) {
    TerminalStyle style;
    style.fg = colorOf(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
    style.bg = colorOf(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    uint16_t flags = 0;
    flags |= cell.attrs.bold ? TerminalStyle::Bold : 0;
    flags |= cell.attrs.italic ? TerminalStyle::Italic : 0;
    flags |= cell.attrs.blink ? TerminalStyle::Blink : 0;
    flags |= cell.attrs.reverse ? TerminalStyle::Reverse : 0;
    flags |= cell.attrs.strike ? TerminalStyle::Strike : 0;
    // libvterm's font number carries faint in bit 0 and conceal in bit 1 here; toVTerm packs them
    // back the same way.
    flags |= (cell.attrs.font & 1) ? TerminalStyle::Faint : 0;
    flags |= (cell.attrs.font & 2) ? TerminalStyle::Conceal : 0;
    style.flags = flags;
    style.setUnderline(static_cast<int>(cell.attrs.underline));
    return style;
}

// Decodes the character at `pos` (written by putUtf8, so well formed) and moves past it.
char32_t readUtf8(std::string_view text, size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    // Extra bytes come from the lead: E4 B8 AD has 2 extra, and (4 << 12) | (0x38 << 6) | 0x2D =
    // U+4E2D.
    int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
    char32_t cp = extra == 3   ? lead & 0x07
                  : extra == 2 ? lead & 0x0f
                  : extra == 1 ? lead & 0x1f
                               : lead;
    // Stops at the end of the text, so a cut-off sequence yields a partial value instead of
    // reading past it.
    for (; extra > 0 && pos < text.size(); --extra)
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3f);
    return cp;
}

void putColor(std::string& out, const TerminalColor& color) {
    out += static_cast<char>(color.kind);
    // The second byte is the index for an indexed colour and red otherwise; readColor reads only
    // what the kind needs.
    out += static_cast<char>(color.kind == TerminalColor::Kind::Indexed ? color.index : color.red);
    out += static_cast<char>(color.green);
    out += static_cast<char>(color.blue);
}

TerminalColor readColor(const unsigned char* p) {
    const auto kind = static_cast<TerminalColor::Kind>(p[0]);
    if (kind == TerminalColor::Kind::Indexed)
        return TerminalColor::indexed(p[1]);
    if (kind == TerminalColor::Kind::Rgb)
        return TerminalColor::rgb(p[1], p[2], p[3]);
    return {};
}

void closeRun(std::string& out, size_t header) {
    // The length counts the body after the 12-byte header; 300 bytes are stored as 2C 01.
    const size_t length = out.size() - header - kRunHeader;
    out[header + kStyleBytes] = static_cast<char>(length & 0xff);
    out[header + kStyleBytes + 1] = static_cast<char>((length >> 8) & 0xff);
}

}  // namespace

void fromVTerm(const VTermScreenCell& in, TerminalCell& out) {
    out.chars = {};
    // A right half keeps no characters, only its style; width 2 is taken only when libvterm
    // reports exactly 2.
    if (in.chars[0] == kWideTail) {
        out.width = 0;
    } else {
        out.width = static_cast<uint8_t>(in.width == 2 ? 2 : 1);
        for (int i = 0; i < TerminalCell::kMaxChars && in.chars[i] != 0; ++i)
            out.chars[static_cast<size_t>(i)] = in.chars[i];
    }
    out.style = styleOf(in);
}

void toVTerm(const TerminalCell& in, VTermScreenCell& out) {
    out = VTermScreenCell{};
    if (in.isWideTail()) {
        out.chars[0] = kWideTail;
        out.width = 1;
    } else {
        for (int i = 0; i < TerminalCell::kMaxChars; ++i)
            out.chars[i] = in.chars[static_cast<size_t>(i)];
        out.width = static_cast<char>(in.width);
    }
    const TerminalStyle& style = in.style;
    out.attrs.bold = style.has(TerminalStyle::Bold);
    out.attrs.italic = style.has(TerminalStyle::Italic);
    out.attrs.blink = style.has(TerminalStyle::Blink);
    out.attrs.reverse = style.has(TerminalStyle::Reverse);
    out.attrs.strike = style.has(TerminalStyle::Strike);
    out.attrs.underline = static_cast<unsigned>(style.underline());
    out.attrs.font =
        (style.has(TerminalStyle::Faint) ? 1u : 0u) | (style.has(TerminalStyle::Conceal) ? 2u : 0u);
    setColor(out.fg, style.fg, true);
    setColor(out.bg, style.bg, false);
}

namespace {

bool sameColor(const VTermColor& a, const VTermColor& b) {
    // The type holds the default flags too, so a default colour never matches an explicit one of
    // the same index.
    if (a.type != b.type)
        return false;
    if (VTERM_COLOR_IS_INDEXED(&a))
        return a.indexed.idx == b.indexed.idx;
    return a.rgb.red == b.rgb.red && a.rgb.green == b.rgb.green && a.rgb.blue == b.rgb.blue;
}

// The attributes and both colours lie together at the end of libvterm's cell.
constexpr size_t kStyleOffset = offsetof(VTermScreenCell, attrs);
constexpr size_t kStyleSize = sizeof(VTermScreenCell) - kStyleOffset;
static_assert(offsetof(VTermScreenCell, fg) >= kStyleOffset + sizeof(VTermScreenCellAttrs) &&
              offsetof(VTermScreenCell, bg) + sizeof(VTermColor) <= sizeof(VTermScreenCell));

// Whether two cells have the same style, without building it (the encoder's hot path). Cells
// whose attributes and colours are the same bytes (nearly all neighbours) are answered by one
// comparison; others field by field, as bytes the style does not read may differ (the RGB bytes
// an indexed colour leaves as they were, attributes the view does not show).
bool sameStyle(const VTermScreenCell& a, const VTermScreenCell& b) {
    const auto* x = reinterpret_cast<const unsigned char*>(&a) + kStyleOffset;
    const auto* y = reinterpret_cast<const unsigned char*>(&b) + kStyleOffset;
    if (std::memcmp(x, y, kStyleSize) == 0)
        return true;
    const VTermScreenCellAttrs& p = a.attrs;
    const VTermScreenCellAttrs& q = b.attrs;
    return p.bold == q.bold && p.underline == q.underline && p.italic == q.italic &&
           p.blink == q.blink && p.reverse == q.reverse && p.strike == q.strike &&
           p.font == q.font && sameColor(a.fg, b.fg) && sameColor(a.bg, b.bg);
}

// Only cells that decode restores exactly as a default TerminalCell count, so a blank with a
// coloured background is kept.
bool isDefaultBlank(const VTermScreenCell& cell) {
    const VTermScreenCellAttrs& a = cell.attrs;
    return cell.chars[0] == 0 && VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) &&
           VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) && !a.bold && !a.underline && !a.italic &&
           !a.blink && !a.reverse && !a.strike && !a.font;
}

void openRun(std::string& out, const TerminalStyle& style) {
    putColor(out, style.fg);
    putColor(out, style.bg);
    out += static_cast<char>(style.flags & 0xff);
    out += static_cast<char>(style.flags >> 8);
    out.append(2, '\0');
}

// The encoder writes through a pointer into room made beforehand: at most this much per cell (a
// run's header, a marker and the character, and each combining mark after its marker).
constexpr size_t kMostPerCell = kRunHeader + 1 + 4 + (VTERM_MAX_CHARS_PER_CELL - 1) * (1 + 4);

char* putUtf8(char* p, char32_t cp) {
    // Code points outside Unicode and surrogates become U+FFFD; U+00E9 is written as C3 A9.
    if (cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        cp = 0xfffd;
    if (cp < 0x80) {
        *p++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *p++ = static_cast<char>(0xc0 | (cp >> 6));
        *p++ = static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        *p++ = static_cast<char>(0xe0 | (cp >> 12));
        *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        *p++ = static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        *p++ = static_cast<char>(0xf0 | (cp >> 18));
        *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        *p++ = static_cast<char>(0x80 | (cp & 0x3f));
    }
    return p;
}

char* putColor(char* p, const TerminalColor& color) {
    *p++ = static_cast<char>(color.kind);
    *p++ = static_cast<char>(color.kind == TerminalColor::Kind::Indexed ? color.index : color.red);
    *p++ = static_cast<char>(color.green);
    *p++ = static_cast<char>(color.blue);
    return p;
}

// A run's header with its length left open.
char* openRun(char* p, const TerminalStyle& style) {
    p = putColor(p, style.fg);
    p = putColor(p, style.bg);
    *p++ = static_cast<char>(style.flags & 0xff);
    *p++ = static_cast<char>(style.flags >> 8);
    *p++ = '\0';
    *p++ = '\0';
    return p;
}

void closeRun(char* header, const char* end) {
    const auto length = static_cast<size_t>(end - header) - kRunHeader;
    header[kStyleBytes] = static_cast<char>(length & 0xff);
    header[kStyleBytes + 1] = static_cast<char>((length >> 8) & 0xff);
}

}  // namespace

std::string_view encode(const VTermScreenCell* cells, int count, bool continues,
                        std::string& scratch) {
    int end = count;
    // Trailing default blanks are dropped; a line of only such cells encodes to the flag byte
    // alone.
    while (end > 0 && isDefaultBlank(cells[end - 1]))
        --end;
    // Room for the worst case, a new run at every kept cell, so the pointer writes below need no
    // bounds checks.
    const size_t room = 1 + static_cast<size_t>(end) * kMostPerCell;
    if (scratch.size() < room)
        scratch.resize(room);
    char* const begin = scratch.data();
    char* p = begin;
    *p++ = static_cast<char>(continues ? 1 : 0);
    char* header = nullptr;
    const VTermScreenCell* runCell = nullptr;
    // The last cell was written as a wide character, whose right half comes next.
    bool wideOpen = false;
    for (int i = 0; i < end; ++i) {
        const VTermScreenCell& cell = cells[i];
        const bool tail = cell.chars[0] == kWideTail;
        if (tail && wideOpen) {
            wideOpen = false;
            continue;
        }
        wideOpen = false;
        // A run goes on while cells keep its first cell's style: 'a' then 中 in the default style
        // give 00, a header ending 05 00, then 61, 02, E4 B8 AD.
        if (!runCell || !sameStyle(cell, *runCell)) {
            if (header)
                closeRun(header, p);
            header = p;
            p = openRun(p, styleOf(cell));
            runCell = &cell;
        }
        const uint32_t c = cell.chars[0];
        // libvterm leaves half a wide character behind when something overwrites, deletes or
        // inserts over its other half: a right half without its left one is written as a blank
        // (as the screen shows it), so every later cell keeps its column.
        if (c == 0 || tail) {
            *p++ = kBlank;
            continue;
        }
        // Plain ASCII with no marks in one column is written as its own byte, with no marker.
        if (c < 0x80 && cell.chars[1] == 0 && cell.width == 1) {
            *p++ = static_cast<char>(c);
            continue;
        }
        // The line form gives a wide character two columns: only one whose right half follows.
        if (cell.width == 2 && i + 1 < count && cells[i + 1].chars[0] == kWideTail) {
            *p++ = kWide;
            wideOpen = true;
        }
        p = putUtf8(p, c);
        // Marks go in their own entries after 0x03; decode attaches them to the cell before.
        for (int k = 1; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k] != 0; ++k) {
            *p++ = kCombining;
            p = putUtf8(p, cell.chars[k]);
        }
    }
    if (header)
        closeRun(header, p);
    return {begin, static_cast<size_t>(p - begin)};
}

LineWriter::LineWriter(std::string& out) : m_out(out) {
    // The flag byte is written as 0, so lines built here never continue.
    m_out.clear();
    m_out += '\0';
}

void LineWriter::text(std::string_view text, const TerminalStyle& style) {
    if (text.empty())
        return;
    // A new run starts only when the style changes; text in the same style joins the open run.
    if (m_header == std::string::npos || !(style == m_style)) {
        if (m_header != std::string::npos)
            closeRun(m_out, m_header);
        m_header = m_out.size();
        openRun(m_out, style);
        m_style = style;
    }
    // The text's bytes as they are, with the marker before each wide character: every wide
    // character of the common ranges takes three bytes, with a lead byte of E1 or above.
    size_t copied = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Only a lead byte with two more bytes after it is examined; ASCII, two-byte characters
        // and continuation bytes pass through.
        if (lead < 0xe1 || i + 2 >= text.size())
            continue;
        const char32_t cp = ((lead & 0x0fu) << 12) |
                            ((static_cast<unsigned char>(text[i + 1]) & 0x3fu) << 6) |
                            (static_cast<unsigned char>(text[i + 2]) & 0x3fu);
        // The text up to the wide character is flushed and 0x02 put in front; the character's own
        // bytes go out with the next slice.
        if (pivra::terminal_width::common(cp) == 2) {
            m_out.append(text.substr(copied, i - copied));
            m_out += kWide;
            copied = i;
        }
        i += 2;
    }
    m_out.append(text.substr(copied));
}

void LineWriter::finish() {
    // Until finish runs, the last run's length stays 0 and decode would read its body as further
    // headers.
    if (m_header != std::string::npos)
        closeRun(m_out, m_header);
    m_header = std::string::npos;
}

void decode(std::string_view line, int cols, TerminalRow& out) {
    // Every column starts as a default blank, so columns the line leaves out stay blank.
    out.assign(static_cast<size_t>(cols > 0 ? cols : 0), TerminalCell{});
    size_t pos = 1;
    int col = 0;
    int last = -1;  // the cell that combining marks join
    // Stops when no full header remains or the row is full; the flag byte at 0 is skipped.
    while (pos + kRunHeader <= line.size() && col < cols) {
        const auto* header = reinterpret_cast<const unsigned char*>(line.data() + pos);
        TerminalStyle style;
        style.fg = readColor(header);
        style.bg = readColor(header + 4);
        style.flags = static_cast<uint16_t>(header[8] | (header[9] << 8));
        const size_t length = header[10] | (static_cast<size_t>(header[11]) << 8);
        // A run cut short by the line's end is read only as far as the line goes.
        const size_t end = std::min(line.size(), pos + kRunHeader + length);
        size_t p = pos + kRunHeader;
        // Combining marks join the cell before them, also the line's last one.
        while (p < end && (col < cols || line[p] == kCombining)) {
            const char marker = line[p];
            if (marker == kCombining) {
                const char32_t mark = readUtf8(line, ++p);
                // A mark before any cell is dropped, and so is one that finds all six slots of its
                // cell taken.
                if (last >= 0) {
                    auto& chars = out[static_cast<size_t>(last)].chars;
                    for (auto& slot : chars) {
                        if (slot == 0) {
                            slot = mark;
                            break;
                        }
                    }
                }
                continue;
            }
            TerminalCell& cell = out[static_cast<size_t>(col)];
            // A blank entry still takes the run's style, so a coloured blank decodes with its
            // background.
            cell.style = style;
            last = col++;
            if (marker == kBlank) {
                ++p;
                continue;
            }
            const bool wide = marker == kWide;
            p += wide ? 1 : 0;
            cell.chars[0] = readUtf8(line, p);
            if (wide) {
                cell.width = 2;
                // The right half gets width 0 and the style only when a column is left; at the
                // last column the wide cell keeps width 2 with no tail.
                if (col < cols) {
                    TerminalCell& tail = out[static_cast<size_t>(col++)];
                    tail.width = 0;
                    tail.style = style;
                }
            }
        }
        // Advances by the stored length, not by what was read, so the unread rest of a run is
        // skipped.
        pos = pos + kRunHeader + length;
    }
}

bool continues(std::string_view line) {
    // Bit 0 of the flag byte; an empty line does not continue.
    return !line.empty() && (line[0] & 1) != 0;
}

}  // namespace TerminalLineCodec
