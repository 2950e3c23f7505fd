/*
 * Wraps ICU's UTF-8 macros and case mapping behind unicode.hpp. code_point_at and
 * previous_code_point step forward and backward with U8_NEXT and U8_PREV, which yield a negative
 * code point for an ill-formed sequence. Validation, lossy conversion and trimming are loops over
 * these two. Lower-casing uses one root-locale case map per thread, made on first use.
 */
#include "base/unicode.hpp"

#include <charconv>

#include <cstdint>
#include <memory>

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace pivrad {

namespace {

// The code point at `i` (advancing `i`), or a negative value for an ill-formed sequence.
UChar32 code_point_at(std::string_view s, int32_t& i) {
    UChar32 c = 0;
    // On an ill-formed sequence U8_NEXT still moves `i` past its maximal subpart, so the loops
    // built on it always advance.
    U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), i, static_cast<int32_t>(s.size()), c);
    return c;
}

UChar32 previous_code_point(std::string_view s, int32_t& i) {
    UChar32 c = 0;
    U8_PREV(reinterpret_cast<const uint8_t*>(s.data()), 0, i, c);
    return c;
}

struct CaseMapCloser {
    void operator()(UCaseMap* m) const { ucasemap_close(m); }
};

// The root locale (""): no language-specific rules.
UCaseMap* root_case_map() {
    // Each thread gets its own map, so concurrent calls share no UCaseMap. If the open fails the
    // map stays null, and to_lower_full then returns the text unchanged.
    thread_local std::unique_ptr<UCaseMap, CaseMapCloser> map = [] {
        UErrorCode err = U_ZERO_ERROR;
        return std::unique_ptr<UCaseMap, CaseMapCloser>(ucasemap_open("", 0, &err));
    }();
    return map.get();
}

}  // namespace

int32_t next_code_point(std::string_view text, std::size_t& i) {
    auto at = static_cast<int32_t>(i);
    const UChar32 c = code_point_at(text, at);
    i = static_cast<std::size_t>(at);
    return c;
}

void append_utf8(std::string& out, char32_t c) {
    // For example 0xD800 or 0x110000 becomes U+FFFD, so U8_APPEND_UNSAFE, which checks nothing,
    // only sees valid scalar values.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    uint8_t bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, c);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

bool is_valid_utf8(std::string_view bytes) {
    for (int32_t i = 0; i < static_cast<int32_t>(bytes.size());) {
        if (code_point_at(bytes, i) < 0) {
            return false;
        }
    }
    return true;
}

std::string utf8_lossy(std::string_view bytes) {
    if (is_valid_utf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() + 8);
    for (int32_t i = 0; i < static_cast<int32_t>(bytes.size());) {
        const int32_t start = i;
        // For example "a\xE2\x82" gives "a" followed by one U+FFFD, because the truncated prefix
        // of a three-byte sequence is a single maximal subpart.
        if (code_point_at(bytes, i) < 0) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(bytes.substr(start, i - start));
        }
    }
    return out;
}

bool is_white_space(char32_t c) {
    return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0;
}

std::string_view trim_white_space(std::string_view text) {
    int32_t begin = 0;
    while (begin < static_cast<int32_t>(text.size())) {
        int32_t next = begin;
        const UChar32 c = code_point_at(text, next);
        if (c < 0 || !is_white_space(static_cast<char32_t>(c))) {
            break;
        }
        begin = next;
    }
    int32_t end = static_cast<int32_t>(text.size());
    // The backward scan stops at `begin`, so an all-space text gives an empty view.
    while (end > begin) {
        int32_t prev = end;
        const UChar32 c = previous_code_point(text, prev);
        if (c < 0 || !is_white_space(static_cast<char32_t>(c))) {
            break;
        }
        end = prev;
    }
    return text.substr(begin, end - begin);
}

bool is_blank(std::string_view text) {
    return trim_white_space(text).empty();
}

std::vector<std::string_view> nonblank_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // Only a CR right before a LF is dropped. For example "a\r\nb\r" gives "a" and "b\r".
        if (nl != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        if (!is_blank(line))
            lines.push_back(line);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    }
    return lines;
}

std::string to_lower_full(std::string_view text) {
    UCaseMap* map = root_case_map();
    if (map == nullptr) {
        return std::string(text);
    }
    // The first attempt uses a buffer the size of the input. On overflow ICU reports the length it
    // needs, and the second attempt fits. For example "İ" (2 bytes) lowers to "i" plus U+0307 (3
    // bytes).
    std::string out(text.size(), '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode err = U_ZERO_ERROR;
        const int32_t n =
            ucasemap_utf8ToLower(map, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                 static_cast<int32_t>(text.size()), &err);
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(static_cast<std::size_t>(n));
            continue;
        }
        if (U_FAILURE(err)) {
            return std::string(text);
        }
        out.resize(static_cast<std::size_t>(n));
        return out;
    }
    return std::string(text);
}

std::optional<uint32_t> parse_u32(std::string_view text) {
    // Only one "+" is stripped, so "++5" fails. from_chars rejects "-" and any value above
    // 4294967295.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace pivrad
