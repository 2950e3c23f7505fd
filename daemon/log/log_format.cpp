/*
 * Turns one log event into one line of text. render_event writes the message and then each field
 * as name=value, and format_line puts a UTC timestamp, a five-character level and the target with
 * ": " in front of it, then adds a newline. Control bytes in the message, target, field names and
 * values become \n, \r, \t or \xHH. Values are quoted when needed. With Colour::On, the level and
 * the field names are wrapped in terminal escape sequences, and each one is closed with the reset
 * sequence.
 */
#include "log/log_format.hpp"

#include <cstdio>
#include <ctime>

namespace pivrad::log {
namespace {

constexpr std::string_view reset = "\x1b[0m";

bool is_control(unsigned char c) {
    // Only bytes below 0x20 and DEL count as control bytes. Bytes from 0x80 up pass through
    // unchanged, so UTF-8 text stays readable.
    return c < 0x20 || c == 0x7f;
}

void append_escaped(std::string& out, char c) {
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    // Any other control byte becomes \x and two hex digits, so 0x07 becomes "\x07". That takes
    // five characters plus the terminator, which fits in eight.
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
    out += buf;
}

void append_text(std::string& out, std::string_view text) {
    for (char c : text) {
        if (is_control(static_cast<unsigned char>(c))) {
            append_escaped(out, c);
        } else {
            out += c;
        }
    }
}

// An empty value is quoted so that it shows as "" rather than as nothing after '='.
bool needs_quotes(std::string_view value) {
    if (value.empty())
        return true;
    for (char c : value) {
        if (c == ' ' || c == '"' || c == '=' || c == '\\' ||
            is_control(static_cast<unsigned char>(c))) {
            return true;
        }
    }
    return false;
}

void append_value(std::string& out, std::string_view value) {
    if (!needs_quotes(value)) {
        out += value;
        return;
    }
    out += '"';
    for (char c : value) {
        // A quote or backslash gets a backslash in front of it, so a"b is written as "a\"b".
        if (c == '"' || c == '\\')
            out += '\\';
        if (is_control(static_cast<unsigned char>(c))) {
            append_escaped(out, c);
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string_view level_text(Level level) {
    switch (level) {
        case Level::Trace:
            return "TRACE";
        case Level::Debug:
            return "DEBUG";
        case Level::Info:
            // Info and Warn have a leading space so that every level is five characters wide and
            // the targets line up.
            return " INFO";
        case Level::Warn:
            return " WARN";
        case Level::Error:
            return "ERROR";
    }
    // Reached only for a value that is none of the listed levels.
    return "?????";
}

std::string_view level_colour(Level level) {
    switch (level) {
        case Level::Trace:
            return "\x1b[35m";
        case Level::Debug:
            return "\x1b[34m";
        case Level::Info:
            return "\x1b[32m";
        case Level::Warn:
            return "\x1b[33m";
        case Level::Error:
            return "\x1b[31m";
    }
    return "";
}

void append_time(std::string& out, std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // Splits the time into whole seconds and microseconds. Before the epoch, % gives a negative
    // remainder, so one second is borrowed. For example, -1500000 µs gives seconds -1 and fraction
    // -500000, which becomes -2 and 500000, printed as 1969-12-31T23:59:58.500000Z.
    auto micros = duration_cast<microseconds>(time.time_since_epoch()).count();
    auto seconds = micros / 1000000;
    auto fraction = micros % 1000000;
    if (fraction < 0) {
        fraction += 1000000;
        seconds -= 1;
    }
    std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%06ldZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<long>(fraction));
    out += buf;
}

}  // namespace

std::string render_event(std::string_view message, Fields fields, Colour colour) {
    std::string out;
    append_text(out, message);
    for (const Field& field : fields) {
        out += ' ';
        // Field names are escaped but never quoted. Only values go through append_value.
        if (colour == Colour::On)
            out += "\x1b[3m";
        append_text(out, field.name());
        if (colour == Colour::On)
            out += reset;
        out += '=';
        append_value(out, field.value());
    }
    return out;
}

std::string format_line(std::chrono::system_clock::time_point time, Level level,
                        std::string_view target, std::string_view rendered_event, Colour colour) {
    std::string out;
    // The 27-character timestamp, the level, the separators and the newline take 37 bytes, or 46
    // with colour. Reserving 48 plus the variable parts usually means the string never has to
    // grow.
    out.reserve(48 + target.size() + rendered_event.size());
    append_time(out, time);
    out += ' ';
    if (colour == Colour::On)
        out += level_colour(level);
    out += level_text(level);
    if (colour == Colour::On)
        out += reset;
    out += ' ';
    append_text(out, target);
    out += ": ";
    // The rendered event is inserted as given, so keeping it on one line depends on render_event's
    // escaping.
    out += rendered_event;
    out += '\n';
    return out;
}

}  // namespace pivrad::log
