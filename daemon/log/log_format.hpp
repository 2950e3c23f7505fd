// How one log event becomes one line of text: UTC time (RFC 3339, microseconds, "Z"), the level,
// the target and ": ", the message, then the fields as name=value pairs, and a newline.
//
// Pure functions, safe on any thread. Control characters in messages and values are escaped so
// that every event stays one line, whatever text reached it from outside.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "log/log.hpp"

namespace pivrad::log {

enum class Colour { Off, On };

// The message followed by its fields; values that are empty or hold blanks, quotes, "=" or
// control characters are quoted with backslash escapes.
std::string render_event(std::string_view message, Fields fields, Colour colour);

std::string format_line(std::chrono::system_clock::time_point time, Level level,
                        std::string_view target, std::string_view rendered_event, Colour colour);

}  // namespace pivrad::log
