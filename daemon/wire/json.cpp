#include "wire/json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include <unicode/uchar.h>

#include "base/unicode.hpp"
#include "wire/json_reader.hpp"

namespace pivrad::json {

Value Value::boolean(bool b) {
    Value v;
    v.v_ = b;
    return v;
}

Value Value::unsigned_int(uint64_t n) {
    Value v;
    v.v_ = n;
    return v;
}

Value Value::signed_int(int64_t n) {
    Value v;
    v.v_ = n;
    return v;
}

Value Value::floating(double d) {
    Value v;
    v.v_ = d;
    return v;
}

Value Value::string(std::string s) {
    Value v;
    v.v_ = std::move(s);
    return v;
}

Value Value::array(Array items) {
    Value v;
    v.v_ = std::move(items);
    return v;
}

Value Value::object(Object members) {
    Value v;
    v.v_ = std::move(members);
    return v;
}

const Value* Value::find(std::string_view name) const {
    if (kind() != Kind::Object)
        return nullptr;
    const Object& members = as_object();
    auto it = std::lower_bound(members.begin(), members.end(), name,
                               [](const Member& m, std::string_view n) { return m.name < n; });
    if (it == members.end() || it->name != name)
        return nullptr;
    return &it->value;
}

bool Value::operator==(const Value& other) const {
    return v_ == other.v_;
}

namespace {

// The shortest significant digits of `d` (no sign) and the decimal exponent of the first one.
// Of two equally short candidates at the same distance, the larger is taken (the standard library
// picks the even one), as the fault texts quote numbers.
std::pair<std::string, long> shortest_digits(double d) {
    d = std::fabs(d);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    const size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) {
        if (c != '.')
            digits += c;
    }
    const long exp10 = std::stol(std::string(sci.substr(e + 1)));
    if (d == 0.0)
        return {digits, exp10};

    // The exact value, to see whether it lies exactly halfway and was rounded down.
    char exact_buf[1100];
    auto exact_res = std::to_chars(exact_buf, exact_buf + sizeof exact_buf, d,
                                   std::chars_format::scientific, 800);
    std::string_view exact(exact_buf, static_cast<size_t>(exact_res.ptr - exact_buf));
    std::string exact_digits;
    for (char c : exact.substr(0, exact.find('e'))) {
        if (c != '.')
            exact_digits += c;
    }
    const size_t n = digits.size();
    if (exact_digits.compare(0, n, digits) != 0 || exact_digits[n] != '5' ||
        exact_digits.find_first_not_of('0', n + 1) != std::string::npos) {
        return {digits, exp10};
    }
    std::string up = digits;
    long up_exp = exp10;
    size_t i = n;
    while (i > 0 && up[i - 1] == '9')
        up[--i] = '0';
    if (i == 0) {
        up.insert(up.begin(), '1');
        up.pop_back();
        ++up_exp;
    } else {
        ++up[i - 1];
    }
    std::string text = up.substr(0, 1) + "." + up.substr(1) + "e" + std::to_string(up_exp);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    if (back == d)
        return {up, up_exp};
    return {digits, exp10};
}

// The shortest digits written without an exponent (2^64 is 18446744073709552000).
std::string shortest_fixed(double d) {
    auto [digits, exp10] = shortest_digits(d);
    std::string out = std::signbit(d) ? "-" : "";
    const long point = 1 + exp10;
    const long n = static_cast<long>(digits.size());
    if (point >= n) {
        out += digits + std::string(static_cast<size_t>(point - n), '0');
    } else if (point <= 0) {
        out += "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    } else {
        out += digits.substr(0, static_cast<size_t>(point)) + "." +
               digits.substr(static_cast<size_t>(point));
    }
    return out;
}

}  // namespace

std::string float_phrase(double d) {
    std::string digits;
    if (std::isnan(d)) {
        digits = "NaN";
    } else if (std::isinf(d)) {
        digits = d < 0 ? "-inf" : "inf";
    } else {
        digits = shortest_fixed(d);
        if (digits.find('.') == std::string::npos)
            digits += ".0";
    }
    return "floating point `" + digits + "`";
}

namespace {

// Characters that are not shown as themselves in a quoted string: controls, format and
// private-use characters, unassigned ones, separators other than the plain space, and combining
// marks (which would otherwise attach to the quote or the character before them).
bool shown_escaped(uint32_t cp) {
    if (cp < 0x80)
        return cp < 0x20 || cp == 0x7F;
    const auto c = static_cast<UChar32>(cp);
    switch (u_charType(c)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_SPACE_SEPARATOR:
            return true;
        default:
            return u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) != 0;
    }
}

// The part of `value` that `echoed` shows, without the mark.
std::string_view echoed_part(std::string_view value) {
    if (value.size() <= kEchoBytes)
        return value;
    std::size_t end = kEchoBytes;
    // Back to the start of the character the cut falls in (a UTF-8 continuation is 10xxxxxx).
    while (end > 0 && (static_cast<uint8_t>(value[end]) & 0xC0) == 0x80)
        --end;
    return value.substr(0, end);
}

}  // namespace

std::string echoed(std::string_view value) {
    std::string out(echoed_part(value));
    if (out.size() < value.size())
        out += "\u2026";
    return out;
}

std::string string_phrase(std::string_view whole) {
    const std::string_view s = echoed_part(whole);
    std::string out = "string \"";
    size_t i = 0;
    while (i < s.size()) {
        const size_t start = i;
        // Text that is not UTF-8 (the reader lets none through) is quoted byte for byte.
        const int32_t c = next_code_point(s, i);
        const uint32_t cp = c < 0 ? 0xFFFD : static_cast<uint32_t>(c);
        switch (cp) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case 0:
                out += "\\0";
                break;
            default:
                if (shown_escaped(cp)) {
                    char hex[16];
                    auto res = std::to_chars(hex, hex + sizeof hex, cp, 16);
                    out += "\\u{" + std::string(hex, res.ptr) + "}";
                } else {
                    out.append(s.substr(start, i - start));
                }
        }
    }
    if (s.size() < whole.size())
        out += "\u2026";
    out += '"';
    return out;
}

std::string unexpected_phrase(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            return "null";
        case Value::Kind::Bool:
            return v.as_bool() ? "boolean `true`" : "boolean `false`";
        case Value::Kind::Unsigned:
            return "integer `" + std::to_string(v.as_unsigned()) + "`";
        case Value::Kind::Signed:
            return "integer `" + std::to_string(v.as_signed()) + "`";
        case Value::Kind::Float:
            return float_phrase(v.as_float());
        case Value::Kind::String:
            return string_phrase(v.as_string());
        case Value::Kind::Array:
            return "sequence";
        case Value::Kind::Object:
            return "map";
    }
    return "null";
}

Result<Value> parse(std::string_view text) {
    Reader r(text);
    auto v = r.value();
    if (!v)
        return Error(v.fault().text());
    if (auto s = r.end(); !s)
        return Error(s.fault().text());
    return std::move(*v);
}

}  // namespace pivrad::json
