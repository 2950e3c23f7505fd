/*
 * Watches the byte stream bound for libvterm with a small escape-sequence parser, keeping the
 * terminal modes it sets and rewriting the few sequences it should not receive as sent. `feed`
 * finds each ESC with `memchr` and hands every byte from there to `step` until the parser returns
 * to Ground. Pending bytes go out as spans: through `writeText` when a span held only text and
 * SGR, else through `write`. A span is cut wherever a byte is dropped or replaced, or a sink
 * callback follows, so the sink always gets the earlier bytes first. Parser state and a partial
 * UTF-8 character carry over to the next feed.
 */
#include "Model/Terminal/TerminalStreamFilter.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstring>

#include "shared/terminal_width.hpp"

namespace {

constexpr unsigned char kEsc = 0x1b;
// Bits of `m_extras`: the faint and conceal attributes, tracked beside libvterm's font number.
constexpr uint8_t kFaint = 1;
constexpr uint8_t kConceal = 2;

bool isContinuation(unsigned char byte) {
    return (byte & 0xc0) == 0x80;
}

// The length of the UTF-8 sequence that `lead` starts; 1 for anything else.
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xf0 && lead <= 0xf7)
        return 4;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    return lead >= 0xc0 && lead <= 0xdf ? 2 : 1;
}

// How many bytes at the end of `bytes` start a UTF-8 character that is not complete yet.
size_t incompleteTail(std::string_view bytes) {
    // Looks back at most three bytes for the last lead byte. After "ab" followed by e2 82, the
    // lead e2 is 2 bytes back and needs 3, so 2 bytes are incomplete. For a complete e2 82 ac, the
    // lead is 3 back and 0 is returned.
    for (size_t back = 1; back <= std::min<size_t>(3, bytes.size()); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if (!isContinuation(byte))
            return back < sequenceLength(byte) ? back : 0;
    }
    return 0;
}

// The number at the start of `text` and the rest after a ';'; -1 when there is none.
int leadingNumber(std::string_view& text) {
    int value = 0;
    size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i < 6)
        value = value * 10 + (text[i++] - '0');
    if (i == 0 || (i < text.size() && text[i] != ';'))
        return -1;
    text.remove_prefix(i < text.size() ? i + 1 : i);
    return value;
}

std::string_view nextPart(std::string_view& text) {
    const size_t semicolon = text.find(';');
    const std::string_view part = text.substr(0, semicolon);
    // The last part, with no ';' after it, takes the rest of the text.
    text.remove_prefix(semicolon == std::string_view::npos ? text.size() : semicolon + 1);
    return part;
}

}  // namespace

// Clears the tracked modes and attributes but leaves the parser state and the held bytes alone,
// because it runs in the middle of parsing (ESC c).
void TerminalStreamFilter::reset() {
    m_lastCharacter.clear();
    m_modes = TerminalModes{};
    m_extras = 0;
    m_savedExtras = 0;
    m_topBottomSet = false;
    m_leftRightSet = false;
    m_leftRightMode = false;
    m_charsets = 0;
}

// If an earlier feed left a sequence open, CAN goes to the sink first and the parser returns to
// Ground, so these bytes start fresh. A partial character held from earlier feeds is set aside for
// this call and then put back, to be finished by the next ordinary feed.
void TerminalStreamFilter::feedOwn(std::string_view bytes, Sink& sink) {
    if (m_state != State::Ground) {
        sink.write("\x18");
        m_state = State::Ground;
    }
    std::string held;
    held.swap(m_held);
    feed(bytes, sink);
    m_held.swap(held);
}

void TerminalStreamFilter::feed(std::string_view bytes, Sink& sink) {
    feedHeldCharacter(bytes, sink);
    m_spanStart = 0;
    // A span that begins in Ground starts as plain text. One that begins inside a sequence does
    // not.
    m_spanText = m_state == State::Ground;
    m_textStart = 0;
    m_sequenceHere = false;
    size_t pos = 0;
    while (pos < bytes.size()) {
        if (m_state == State::Ground) {
            // In Ground only ESC matters here, so plain text is skipped without per-byte work, and
            // a feed with no ESC left ends the loop.
            const void* found = std::memchr(bytes.data() + pos, kEsc, bytes.size() - pos);
            if (!found)
                break;
            pos = static_cast<size_t>(static_cast<const char*>(found) - bytes.data());
        }
        step(bytes, pos, sink);
        // Once a sequence ends, the text that can be remembered for REP begins after its final
        // byte.
        if (m_state == State::Ground)
            m_textStart = pos + 1;
        if (m_restored) {
            m_restored = false;
            // The bytes through the restoring sequence reach the sink before `cursorRestored`, so
            // the sink acts after libvterm has restored the cursor.
            flushBefore(bytes, pos + 1, sink);
            sink.cursorRestored();
        }
        ++pos;
    }
    if (m_state == State::Ground && m_textStart < bytes.size())
        rememberLastCharacter(bytes.substr(m_textStart));
    size_t end = bytes.size();
    // Only a feed that ends in Ground text can end mid-character. For example, a feed ending in e2
    // 82 holds those 2 bytes back and sends the rest.
    if (m_state == State::Ground && m_spanStart < end) {
        const size_t cut = incompleteTail(bytes.substr(m_spanStart));
        end -= cut;
        m_held.assign(bytes.substr(end));
    }
    flushBefore(bytes, end, sink);
}

void TerminalStreamFilter::feedHeldCharacter(std::string_view& bytes, Sink& sink) {
    if (m_held.empty())
        return;
    // `needed` is how many continuation bytes the held character still lacks, and only
    // continuation bytes are taken. Held e2 followed by a feed of 82 ac 41 writes e2 82 ac and
    // leaves "A" to parse.
    const size_t needed = sequenceLength(static_cast<unsigned char>(m_held[0])) - m_held.size();
    size_t take = 0;
    while (take < bytes.size() && take < needed &&
           isContinuation(static_cast<unsigned char>(bytes[take])))
        ++take;
    m_held.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (take < needed && bytes.empty())
        return;  // still incomplete: keep waiting
    // Complete, or cut short by another byte: libvterm decodes it as it would in one write.
    sink.write(m_held);
    m_held.clear();
}

void TerminalStreamFilter::flushBefore(std::string_view bytes, size_t pos, Sink& sink) {
    // Sends [m_spanStart, pos) and starts the next span at `pos`. It counts as text only if the
    // parser is now in Ground.
    if (pos > m_spanStart) {
        const std::string_view span = bytes.substr(m_spanStart, pos - m_spanStart);
        if (m_spanText)
            sink.writeText(span);
        else
            sink.write(span);
    }
    m_spanStart = pos;
    m_spanText = m_state == State::Ground;
}

void TerminalStreamFilter::dropByte(std::string_view bytes, size_t pos, Sink& sink) {
    flushBefore(bytes, pos, sink);
    // The byte at `pos` never reaches the sink.
    m_spanStart = pos + 1;
}

void TerminalStreamFilter::startEscape() {
    m_state = State::Escape;
    m_intermediates = 0;
    m_intermediate = 0;
}

void TerminalStreamFilter::step(std::string_view bytes, size_t pos, Sink& sink) {
    const auto byte = static_cast<unsigned char>(bytes[pos]);
    if (byte == 0x18 || byte == 0x1a) {  // CAN, SUB: abort any sequence
        // An aborted sequence leaves the span marked as not plain text, unless the parser was
        // already in Ground.
        m_spanText = m_spanText && m_state == State::Ground;
        m_state = State::Ground;
        return;
    }
    if (byte == kEsc) {
        // Text before this ESC is kept for REP, and where the sequence starts is noted so `repeat`
        // can cut it out when it ends in this same feed.
        if (m_state == State::Ground) {
            rememberLastCharacter(
                bytes.substr(std::min(m_textStart, pos), pos - std::min(m_textStart, pos)));
            m_sequenceStart = pos;
            m_sequenceHere = true;
        }
        // Inside a string, an ESC may begin its terminator. Anywhere else it starts a new
        // sequence, dropping any unfinished one.
        if (m_state == State::String)
            m_state = State::StringEscape;
        else if (m_state == State::Ignored)
            m_state = State::IgnoredEscape;
        else
            startEscape();
        return;
    }
    switch (m_state) {
        case State::Ground:
            return;
        case State::Escape:
            return escape(byte, bytes, pos, sink);
        case State::CsiLeader:
        case State::CsiArgs:
        case State::CsiIntermediate:
            return csiByte(byte, bytes, pos, sink);
        case State::String:
            // BEL ends an OSC or DCS string. Only OSC text is kept, up to `kMaxOscBytes`; past
            // that the string is flagged, and `dispatchString` ignores it.
            if (byte == 0x07) {
                m_state = State::Ground;
                dispatchString("\a", bytes, pos, sink);
            } else if (m_isOsc && byte >= 0x20) {
                if (m_osc.size() < kMaxOscBytes)
                    m_osc += static_cast<char>(byte);
                else
                    m_oscOverflow = true;
            }
            return;
        case State::StringEscape:
            if (byte == '\\') {
                m_state = State::Ground;
                dispatchString("\x1b\\", bytes, pos, sink);
                return;
            }
            startEscape();  // the string is abandoned; this ESC starts a new sequence
            return escape(byte, bytes, pos, sink);
        case State::Ignored:
            // The bytes of an ignored string are removed from the stream here.
            return dropByte(bytes, pos, sink);
        case State::IgnoredEscape:
            if (byte == '\\') {
                m_state = State::Ground;
                return;
            }
            startEscape();
            return escape(byte, bytes, pos, sink);
    }
}

void TerminalStreamFilter::escape(unsigned char byte, std::string_view bytes, size_t pos,
                                  Sink& sink) {
    if (byte < 0x20 || byte >= 0x7f)
        return;  // controls are executed inside the sequence; other bytes are skipped
    // Every intermediate byte is counted, but only the first is kept.
    if (byte <= 0x2f) {
        if (m_intermediates++ == 0)
            m_intermediate = static_cast<char>(byte);
        return;
    }
    m_state = State::Ground;
    // Any ESC sequence except a CSI introducer makes the span more than plain text.
    if (byte != '[')
        m_spanText = false;
    if (m_intermediates == 1 && m_intermediate == '#' && byte == '8') {
        // DECALN leaves libvterm 0.1.4 in a state where the next erase after a resize writes
        // through a null pointer; it becomes ESC # 0, which does nothing.
        flushBefore(bytes, pos, sink);
        // The ESC and '#' have already gone to the sink; '0' takes the place of the '8', which is
        // skipped.
        sink.write("0");
        m_spanStart = pos + 1;
        return;
    }
    if (m_intermediates == 1) {
        // ESC ( ) * + pick a character set for G0 to G3. A final 'B' (ASCII) clears that set's
        // bit, and any other final sets it. For example, ESC ( 0 sets bit 0 and ESC ) B clears bit
        // 1.
        static const char kSets[] = "()*+";
        if (const char* set = std::strchr(kSets, m_intermediate); set && *set) {
            const auto bit = static_cast<uint8_t>(1 << (set - kSets));
            m_charsets = byte == 'B' ? m_charsets & ~bit : m_charsets | bit;
        }
    }
    // Other escapes with intermediates change nothing tracked here.
    if (m_intermediates != 0)
        return;
    switch (byte) {
        case '[':
            m_state = State::CsiLeader;
            m_leader = 0;
            m_intermediate = 0;
            m_argCount = 0;
            m_args = {};
            m_separators = 0;
            m_droppingArgs = false;
            return;
        // ESC ] opens an OSC and ESC P opens a DCS. Only OSC text is collected.
        case ']':
        case 'P':
            m_state = State::String;
            m_isOsc = byte == ']';
            m_osc.clear();
            m_oscOverflow = false;
            return;
        case 'X':
        case '^':
        case '_':
            m_state = State::Ignored;
            return;
        case '=':
            m_modes.applicationKeypad = true;
            return;
        case '>':
            m_modes.applicationKeypad = false;
            return;
        case 'c':
            reset();
            return;
        case '7':
            // ESC 7 and ESC 8 save and restore the extras beside libvterm's own cursor save. A
            // restore also sets the flag that `feed` acts on.
            m_savedExtras = m_extras;
            return;
        case '8':
            m_extras = m_savedExtras;
            m_restored = true;
            return;
        default:
            return;
    }
}

void TerminalStreamFilter::csiByte(unsigned char byte, std::string_view bytes, size_t pos,
                                   Sink& sink) {
    if (byte < 0x20 || byte == 0x7f)
        return;  // controls run inside the sequence
    if (m_state == State::CsiLeader) {
        // The leader bytes are '<', '=', '>' and '?', and only the first is kept.
        if (byte >= 0x3c && byte <= 0x3f) {
            if (m_leader == 0)
                m_leader = static_cast<char>(byte);
            return;
        }
        m_state = State::CsiArgs;
    }
    if (m_state == State::CsiArgs) {
        if (byte >= '0' && byte <= '9') {
            if (m_droppingArgs)
                return dropByte(bytes, pos, sink);
            Arg& arg = m_args[static_cast<size_t>(m_separators)];
            // A fresh argument starts at its first digit, and later digits build it up to a cap of
            // 99999. "12" is read as 1, then 12.
            arg.value = arg.missing ? byte - '0' : std::min(arg.value * 10 + (byte - '0'), 99999);
            arg.missing = false;
            return;
        }
        if (byte == ';' || byte == ':') {
            // Once `kMaxArgs` arguments are open, this separator and every later argument byte are
            // removed from the stream. libvterm then receives the same arguments the filter
            // counted.
            if (m_droppingArgs || m_separators == kMaxArgs - 1) {
                m_droppingArgs = true;
                return dropByte(bytes, pos, sink);
            }
            // A ':' marks the next argument as a sub-parameter of this one.
            m_args[static_cast<size_t>(m_separators)].more = byte == ':';
            ++m_separators;
            return;
        }
        m_state = State::CsiIntermediate;
    }
    if (byte >= 0x20 && byte <= 0x2f) {
        if (m_intermediate == 0)
            m_intermediate = static_cast<char>(byte);
        return;
    }
    m_state = State::Ground;
    // Only a final byte in 0x40 to 0x7e is dispatched. Any other byte, such as a leader after
    // digits, ends the sequence unread.
    if (byte >= 0x40 && byte <= 0x7e) {
        // "CSI m" therefore counts one argument, marked missing.
        m_argCount = m_separators + 1;
        dispatchCsi(byte, bytes, pos, sink);
    }
}

void TerminalStreamFilter::dispatchCsi(unsigned char final, std::string_view bytes, size_t pos,
                                       Sink& sink) {
    const Arg& first = m_args[0];
    // Only SGR leaves a span plain text (with colours) for the screen's line batches.
    if (final != 'm' || m_leader != 0 || m_intermediate != 0)
        m_spanText = false;
    // Each argument of a DEC private set or reset is applied in turn, and missing ones are
    // skipped. Only the first is marked `first`.
    if (m_leader == '?' && m_intermediate == 0 && (final == 'h' || final == 'l')) {
        for (int i = 0; i < m_argCount; ++i) {
            const Arg& arg = m_args[static_cast<size_t>(i)];
            if (!arg.missing)
                setPrivateMode(arg.value, final == 'h', i == 0);
        }
        return;
    }
    if (m_leader != 0)
        return;
    // DECSCUSR takes a single space as its intermediate.
    if (m_intermediate == ' ' && final == 'q')
        return setCursorStyle(first.missing ? 0 : first.value);
    if (m_intermediate != 0)
        return;
    switch (final) {
        case 'm':
            return applySgr(bytes, pos, sink);
        case 'b':
            return repeat(bytes, pos, sink, first.missing || first.value == 0 ? 1 : first.value);
        case 'J':
            // The whole ED 3 sequence reaches the sink before the scrollback is erased.
            if (!first.missing && first.value == 3) {
                flushBefore(bytes, pos + 1, sink);
                sink.eraseScrollback();
            }
            return;
        case 'r': {
            bool any = false;
            for (int i = 0; i < m_argCount; ++i) {
                const Arg& arg = m_args[static_cast<size_t>(i)];
                // Margins count as set when the top is above 1 or any later argument is above 0.
                // "CSI r" and "CSI 1 r" reset them, while "CSI 5;20 r" sets them.
                any = any || (!arg.missing && arg.value > (i == 0 ? 1 : 0));
            }
            m_topBottomSet = any;
            return;
        }
        case 's':
            // libvterm 0.1.4 takes CSI s as DECSLRM whether or not ?69 is on.
            m_leftRightSet = !first.missing || m_argCount > 1;
            // "CSI s" alone clears the flag, while "CSI 5 s" or "CSI ;10 s" sets it.
            return;
        default:
            return;
    }
}

// REP makes libvterm 0.1.4 write past its grid when the character is wide and the repeats reach
// the end of the line. The repeats are written out as characters instead (capped), which draws
// the same and wraps as text does; without a known character nothing is repeated.
void TerminalStreamFilter::repeat(std::string_view bytes, size_t pos, Sink& sink, int count) {
    if (m_sequenceHere) {
        // When the whole REP sequence is in this feed, the bytes before it are sent and the
        // sequence itself is left out.
        flushBefore(bytes, m_sequenceStart, sink);
        m_spanStart = pos + 1;
    } else {
        // The sequence began in an earlier feed, so libvterm has its start: it ends unknown.
        flushBefore(bytes, pos, sink);
        m_spanStart = pos + 1;
        sink.write(" z");
    }
    // With no known character, the REP is still removed but nothing takes its place.
    if (m_lastCharacter.empty())
        return;
    std::string text;
    // The repeats stop at `kMaxRepeatBytes` worth of bytes. 'a' with a count of 5 writes "aaaaa",
    // while a three-byte character can repeat at most a third as many times.
    const size_t times =
        std::min<size_t>(static_cast<size_t>(count), kMaxRepeatBytes / m_lastCharacter.size());
    text.reserve(times * m_lastCharacter.size());
    for (size_t i = 0; i < times; ++i)
        text += m_lastCharacter;
    sink.write(text);
}

void TerminalStreamFilter::rememberLastCharacter(std::string_view text) {
    // The last printable character of the text, if it has one; controls leave it as it was.
    for (size_t end = text.size(); end > 0;) {
        // Steps back one whole character at a time. C0 controls and DEL are passed over, so for
        // "ab\r\n" the remembered character is 'b'.
        size_t start = end - 1;
        while (start > 0 && isContinuation(static_cast<unsigned char>(text[start])))
            --start;
        const auto lead = static_cast<unsigned char>(text[start]);
        const size_t length = end - start;
        if (lead >= 0x20 && lead != 0x7f && (lead < 0x80 || length == sequenceLength(lead))) {
            m_lastCharacter.assign(text.substr(start, length));
            return;
        }
        if (lead >= 0x20 && lead != 0x7f)
            return;  // a cut or broken character: what libvterm repeats is unclear
        end = start;
    }
}

void TerminalStreamFilter::setPrivateMode(int mode, bool on, bool first) {
    switch (mode) {
        case 1:
            m_modes.applicationCursorKeys = on;
            break;
        case 66:
            m_modes.applicationKeypad = on;
            break;
        case 69:
            m_leftRightMode = on;
            // Turning mode 69 off also drops the left and right margins.
            if (!on)
                m_leftRightSet = false;
            break;
        case 1000:
            // Each of these modes sets its own kind of mouse tracking. Turning any one of them off
            // sets tracking to Off, whichever kind was on.
            m_modes.mouseTracking = on ? MouseTracking::Click : MouseTracking::Off;
            break;
        case 1002:
            m_modes.mouseTracking = on ? MouseTracking::Drag : MouseTracking::Off;
            break;
        case 1003:
            m_modes.mouseTracking = on ? MouseTracking::Move : MouseTracking::Off;
            break;
        case 1004:
            m_modes.focusReporting = on;
            break;
        case 1005:
            m_modes.mouseEncoding = on ? MouseEncoding::Utf8 : MouseEncoding::Default;
            break;
        case 1006:
            m_modes.mouseEncoding = on ? MouseEncoding::Sgr : MouseEncoding::Default;
            break;
        case 1015:
            m_modes.mouseEncoding = on ? MouseEncoding::Urxvt : MouseEncoding::Default;
            break;
        case 2004:
            m_modes.bracketedPaste = on;
            break;
        case 1048:
        case 1049:
            // libvterm saves the pen with the cursor for the first mode of a sequence only.
            if (first) {
                if (on) {
                    m_savedExtras = m_extras;
                } else {
                    m_extras = m_savedExtras;
                    m_restored = true;
                }
            }
            break;
        default:
            break;
    }
}

// 0 returns shape and blink to their defaults, and anything above 6 is ignored. Otherwise 1–2 pick
// block, 3–4 underline and 5–6 bar, with odd values blinking: 4 gives a steady underline.
void TerminalStreamFilter::setCursorStyle(int style) {
    if (style == 0) {
        m_modes.cursorShape.reset();
        m_modes.cursorBlink.reset();
        return;
    }
    if (style > 6)
        return;
    static constexpr TerminalCursorShape shapes[] = {
        TerminalCursorShape::Block, TerminalCursorShape::Underline, TerminalCursorShape::Bar};
    m_modes.cursorShape = shapes[(style - 1) / 2];
    m_modes.cursorBlink = style % 2 == 1;
}

namespace {

// How many arguments after a 38 or 48 describe the colour, as libvterm counts them: 5;n or
// 2;r;g;b (or as many of them as there are), else only the kind.
template <class Args>
int colourArgumentCount(const Args& args, int from, int count) {
    // With 38;5;2, `from` points at the 5 and 2 is returned, so the whole colour counts as one
    // step. With 38;2;10;20;30 it is 4, and with a cut-short 38;2;10 it is 2.
    if (from >= count)
        return 0;
    const auto& kind = args[static_cast<size_t>(from)];
    if (kind.missing)
        return 1;
    if (kind.value == 5)
        return count - from >= 2 ? 2 : 1;
    if (kind.value == 2)
        return count - from >= 4 ? 4 : count - from;
    return 1;
}

}  // namespace

// Walks the arguments the way libvterm's pen does, so that the 2 of 38;5;2 is a colour and not
// faint, and sub-parameters (4:3) stay with their attribute.
void TerminalStreamFilter::applySgr(std::string_view bytes, size_t pos, Sink& sink) {
    // For example, CSI 2 m with no extras before sets faint in `extras` but leaves `font` at 0.
    // They differ, so after the original sequence ESC [ 1 1 m follows, putting 1 into libvterm's
    // font. SGR 0 resets both, and SGR 10 to 19 pick a font directly.
    uint8_t extras = m_extras;
    uint8_t font = m_extras;  // libvterm's font attribute, which holds the extras
    int i = 0;
    while (i < m_argCount) {
        const Arg& arg = m_args[static_cast<size_t>(i)];
        const int value = arg.missing ? 0 : arg.value;
        int used = 1;
        if (value == 0) {
            extras = 0;
            font = 0;
        } else if (value == 2) {
            extras |= kFaint;
        } else if (value == 22) {
            extras &= ~kFaint;
        } else if (value == 8) {
            extras |= kConceal;
        } else if (value == 28) {
            extras &= ~kConceal;
        } else if (value >= 10 && value <= 19) {
            font = static_cast<uint8_t>(value - 10);
        } else if (value == 38 || value == 48) {
            used += colourArgumentCount(m_args, i + 1, m_argCount);
        }
        i += used;
        // Sub-parameters belong to the attribute before them, so the 3 of 4:3 is skipped.
        while (i < m_argCount && m_args[static_cast<size_t>(i - 1)].more)
            ++i;
    }
    m_extras = extras;
    if (font != extras) {
        m_spanText = false;
        flushBefore(bytes, pos + 1, sink);
        const char set[] = {'\x1b', '[', '1', static_cast<char>('0' + extras), 'm'};
        sink.write(std::string_view(set, sizeof set));
    }
}

void TerminalStreamFilter::dispatchString(std::string_view terminator, std::string_view bytes,
                                          size_t pos, Sink& sink) {
    // DCS strings and OSC strings that overflowed are ignored.
    if (!m_isOsc || m_oscOverflow)
        return;
    std::string_view text = m_osc;
    const int command = leadingNumber(text);
    if (command == 10 || command == 11 || command == 12) {
        // Each '?' in a chain queries the next slot in turn. "10;?;?" queries slots 10 and 11, and
        // each query first flushes the output before it.
        for (int slot = command; !text.empty() && slot <= 19; ++slot) {
            if (nextPart(text) == "?") {
                flushBefore(bytes, pos + 1, sink);
                sink.colorQuery(slot, -1, terminator);
            }
        }
    } else if (command == 4) {
        // Index and spec come in pairs. "4;1;?;2;?" queries palette entries 1 and 2, and an index
        // out of 0..255 stops the walk.
        while (!text.empty()) {
            const int index = leadingNumber(text);
            if (index < 0 || index > 255)
                break;
            if (nextPart(text) == "?") {
                flushBefore(bytes, pos + 1, sink);
                sink.colorQuery(4, index, terminator);
            }
        }
    } else if (command == 52) {
        // For "52;c;DATA", the targets are skipped and DATA is written. A "?" read request is not
        // passed on.
        nextPart(text);  // the selection targets
        if (!text.empty() && text != "?") {
            flushBefore(bytes, pos + 1, sink);
            sink.clipboardWrite(text);
        }
    }
}

// Removes combining and enclosing marks that are East Asian wide or fullwidth. Bytes are copied
// into `storage` only from the first such mark on; until one is found, the input view is returned
// and nothing is copied. The caller must keep `storage` alive while it uses the result.
std::string_view TerminalStreamFilter::withoutWideMarks(std::string_view bytes,
                                                        std::string& storage) {
    const auto isWideMark = [](UChar32 cp) {
        const int8_t type = u_charType(cp);
        if (type != U_NON_SPACING_MARK && type != U_ENCLOSING_MARK)
            return false;
        const int width = u_getIntPropertyValue(cp, UCHAR_EAST_ASIAN_WIDTH);
        return width == U_EA_WIDE || width == U_EA_FULLWIDTH;
    };
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    bool copying = false;
    int32_t i = 0;
    while (i < length) {
        const int32_t start = i;
        // Every such mark is at least three bytes long: most text is only scanned for lead bytes.
        if (data[i] < 0xe0) {
            ++i;
            if (copying)
                storage += static_cast<char>(data[start]);
            continue;
        }
        UChar32 cp = 0;
        U8_NEXT(data, i, length, cp);
        // A character of the common ranges (CJK above all) is no mark: ICU is not asked.
        if (cp >= 0 && pivra::terminal_width::common(static_cast<char32_t>(cp)) == 0 &&
            isWideMark(cp)) {
            if (!copying) {
                storage.assign(bytes.substr(0, static_cast<size_t>(start)));
                copying = true;
            }
            continue;
        }
        // Characters kept, including malformed ones where `U8_NEXT` gave a negative code point,
        // are copied byte for byte once copying has begun.
        if (copying)
            storage.append(
                bytes.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
    }
    return copying ? std::string_view(storage) : bytes;
}
