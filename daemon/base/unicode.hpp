// Unicode helpers over UTF-8 text, backed by ICU: the daemon's one UTF-8 validator, decoder and
// encoder, conversion of untrusted bytes to text, White_Space trimming, lines, and the default
// full lower-case mapping used to order names. Pure functions; any thread.
//
// Well-formed UTF-8 is that of the Unicode Standard: no overlong forms, no surrogates, nothing
// above U+10FFFF. The screen model decodes through the same library (it sits on the lowest level
// beside this module and may not include it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pivrad {

bool is_valid_utf8(std::string_view bytes);

// The code point at `i`, advancing `i` past it; -1 for an ill-formed sequence, `i` then past its
// maximal subpart.
int32_t next_code_point(std::string_view text, std::size_t& i);

// Appends `c` as UTF-8; a surrogate or a value above U+10FFFF is written as U+FFFD.
void append_utf8(std::string& out, char32_t c);

// `bytes` as UTF-8 text, every ill-formed sequence replaced by U+FFFD (one per maximal subpart,
// as the Unicode Standard recommends).
std::string utf8_lossy(std::string_view bytes);

// True for a code point with the Unicode White_Space property.
bool is_white_space(char32_t c);

// `text` without White_Space characters at both ends (a view into `text`). Bytes that are not
// well-formed UTF-8 count as non-space.
std::string_view trim_white_space(std::string_view text);

// True when `text` is empty once trimmed.
bool is_blank(std::string_view text);

// The lines of `text` that are not blank, in order, as views into it. Lines end at a line feed,
// a carriage return right before it belongs to the ending, and a final line feed starts no line.
std::vector<std::string_view> nonblank_lines(std::string_view text);

// The Unicode default full lower-case mapping (toLowercase of the Standard: unconditional full
// mappings plus Final_Sigma, no language-specific rule).
std::string to_lower_full(std::string_view text);

// An unsigned 32-bit decimal written as an optional "+" and one or more digits 0-9 (as git and
// the agents' footers write counts); nothing for anything else, a value too large included.
std::optional<uint32_t> parse_u32(std::string_view text);

}  // namespace pivrad
