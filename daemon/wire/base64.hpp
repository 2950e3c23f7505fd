// Strict standard base64 (RFC 4648 alphabet, "=" padding required), with the protocol's texts for
// every fault. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

#include "base/error.hpp"

namespace pivrad::base64 {

std::string encode(std::string_view bytes);
// A failure's message is one of "Invalid symbol B, offset O.", "Invalid input length: L",
// "Invalid padding" or "Invalid last symbol ...".
Result<std::string> decode(std::string_view text);

}  // namespace pivrad::base64
