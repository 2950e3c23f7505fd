#include "terminal/terminal_bytes.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "shared/terminal_width.hpp"

namespace pivrad::terminal_bytes {

namespace {

// A combining mark that takes two columns (the kana voicing marks U+3099 and U+309A, ...).
bool is_wide_mark(UChar32 cp) {
    const int8_t type = u_charType(cp);
    if (type != U_NON_SPACING_MARK && type != U_ENCLOSING_MARK)
        return false;
    const int width = u_getIntPropertyValue(cp, UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH;
}

}  // namespace

// The cell's characters go out through the same library as every other UTF-8 text of the daemon.
void append_utf8(std::string& out, uint32_t cp) {
    if (cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
        cp = 0xfffd;
    }
    uint8_t bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, cp);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

bool is_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

// The length of the UTF-8 sequence that `lead` starts; 1 for anything else.
size_t utf8_sequence_length(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    if (byte >= 0xf0 && byte <= 0xf7) {
        return 4;
    }
    if (byte >= 0xe0 && byte <= 0xef) {
        return 3;
    }
    return byte >= 0xc0 && byte <= 0xdf ? 2 : 1;
}

// The length of the well-formed UTF-8 character at `at` (lead byte C2 or above), 0 when it is cut
// short, malformed or overlong.
size_t utf8_character_length(std::string_view bytes, size_t at) {
    const size_t length = utf8_sequence_length(bytes[at]);
    if (length == 1 || at + length > bytes.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if (!is_continuation(bytes[at + i]))
            return 0;
    }
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    if ((lead == 0xe0 && second < 0xa0) || (lead == 0xf0 && second < 0x90))
        return 0;
    return length;
}

// The character of a well-formed UTF-8 sequence of `length` bytes at `at`.
uint32_t decode_utf8(std::string_view bytes, size_t at, size_t length) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    uint32_t cp = length == 2 ? lead & 0x1fu : length == 3 ? lead & 0x0fu : lead & 0x07u;
    for (size_t i = 1; i < length; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3fu);
    return cp;
}

// How many bytes at the end of `bytes` start a UTF-8 character that is not complete yet.
size_t incomplete_utf8_tail(std::string_view bytes) {
    for (size_t back = 1; back <= std::min<size_t>(3, bytes.size()); ++back) {
        const char byte = bytes[bytes.size() - back];
        if (!is_continuation(byte)) {
            return back < utf8_sequence_length(byte) ? back : 0;
        }
    }
    return 0;
}

// libvterm 0.1.4 prints a C1 control that comes UTF-8 encoded (U+0080 to U+009F) as a character
// one column wide to the left: the cursor leaves the screen and what follows is written before
// the row's start. Its decoder also completes a character across controls and escape sequences
// that come between the bytes (C2, ESC n, 91 is U+0091). So every C2 byte goes, unless a
// character of U+00A0 to U+00BF follows it at once; a continuation byte right after a dropped C2
// goes with it.
std::string_view without_utf8_c1(std::string_view bytes, std::string& storage) {
    auto next_of = [&](size_t i) {
        return i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    };
    auto kept = [&](size_t i) { return next_of(i) >= 0xa0 && next_of(i) <= 0xbf; };
    size_t lead = bytes.find('\xc2');
    while (lead != std::string_view::npos && kept(lead))
        lead = bytes.find('\xc2', lead + 1);
    if (lead == std::string_view::npos)
        return bytes;
    storage.assign(bytes.substr(0, lead));
    for (size_t i = lead; i < bytes.size(); ++i) {
        if (bytes[i] != '\xc2' || kept(i)) {
            storage += bytes[i];
        } else if (next_of(i) >= 0x80 && next_of(i) <= 0x9f) {
            ++i;
        }
    }
    return storage;
}

// libvterm 0.1.4 widens a character by each wide mark that joins it and then writes through a
// null pointer once the character no longer fits its row; such marks are dropped (the characters
// they join still show). Every such mark is at least three bytes long, so most text is only
// scanned for lead bytes, and a character of the common ranges (CJK above all) is no mark.
std::string_view without_wide_marks(std::string_view bytes, std::string& storage) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    bool copying = false;
    int32_t i = 0;
    while (i < length) {
        const int32_t start = i;
        if (data[i] < 0xe0) {
            ++i;
            if (copying)
                storage += static_cast<char>(data[start]);
            continue;
        }
        UChar32 cp = 0;
        U8_NEXT(data, i, length, cp);
        if (cp >= 0 && pivra::terminal_width::common(static_cast<char32_t>(cp)) == 0 &&
            is_wide_mark(cp)) {
            if (!copying) {
                storage.assign(bytes.substr(0, static_cast<size_t>(start)));
                copying = true;
            }
            continue;
        }
        if (copying)
            storage.append(
                bytes.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
    }
    return copying ? std::string_view(storage) : bytes;
}

}  // namespace pivrad::terminal_bytes
