// Unicode helpers over UTF-8 text, backed by ICU: conversion of untrusted bytes to text,
// White_Space trimming and the default full lower-case mapping used to order names.
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>

#include <string>
#include <string_view>

namespace pivrad {

bool is_valid_utf8(std::string_view bytes);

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

// The Unicode default full lower-case mapping (toLowercase of the Standard: unconditional full
// mappings plus Final_Sigma, no language-specific rule).
std::string to_lower_full(std::string_view text);

// An unsigned 32-bit decimal written as an optional "+" and one or more digits 0-9 (as git and
// the agents' footers write counts); nothing for anything else, a value too large included.
std::optional<uint32_t> parse_u32(std::string_view text);

}  // namespace pivrad
