// The bytes a terminal program writes, as the screen model takes them: UTF-8 scanning (a
// character cut short at the end of a read waits for its rest) and the filters that keep
// libvterm 0.1.4 away from its faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pivrad::terminal_bytes {

// Appends `cp` as UTF-8; a value that is no character becomes U+FFFD.
void append_utf8(std::string& out, uint32_t cp);
bool is_continuation(char byte);
// The length of the UTF-8 sequence that `lead` starts; 1 for anything else.
size_t utf8_sequence_length(char lead);
// The length of the well-formed UTF-8 character at `at` (lead byte C2 or above), 0 when it is cut
// short, malformed or overlong.
size_t utf8_character_length(std::string_view bytes, size_t at);
// The character of a well-formed UTF-8 sequence of `length` bytes at `at`.
uint32_t decode_utf8(std::string_view bytes, size_t at, size_t length);
// How many bytes at the end of `bytes` start a UTF-8 character that is not complete yet.
size_t incomplete_utf8_tail(std::string_view bytes);
// `bytes` without UTF-8 encoded C1 controls, which libvterm prints one column to the left of the
// row (`storage` holds the result when anything goes).
std::string_view without_utf8_c1(std::string_view bytes, std::string& storage);
// `bytes` without the combining marks two columns wide, which libvterm cannot place.
std::string_view without_wide_marks(std::string_view bytes, std::string& storage);

}  // namespace pivrad::terminal_bytes
