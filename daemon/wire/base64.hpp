// Strict standard base64 (RFC 4648 alphabet, "=" padding required), with the protocol's texts for
// every fault. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

#include "base/error.hpp"

namespace pivrad::base64 {

std::string encode(std::string_view bytes);
// The same, appended to `out` (one allocation for a line built around the text).
void encode_to(std::string& out, std::string_view bytes);
// A failure's message is one of "Invalid symbol B, offset O.", "Invalid input length: L",
// "Invalid padding" or "Invalid last symbol ...".
Result<std::string> decode(std::string_view text);
// Replaces `text` by the bytes it encodes, in its own memory (a payload of megabytes is not held
// twice). After a failure `text` holds no meaning: some of it may be decoded already.
Status decode_in_place(std::string& text);

}  // namespace pivrad::base64
