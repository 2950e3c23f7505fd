// Numbers and strings of the strict reader (see json_reader.hpp).
//
// Numbers follow the protocol's arithmetic: integers stay exact while they fit in 64 bits,
// anything else becomes a double computed as significand times a power of ten (not the correctly
// rounded conversion), because the doubles end up quoted in fault texts.
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "base/unicode.hpp"
#include "wire/json_reader.hpp"

namespace pivrad::json {
namespace {

bool is_digit(uint8_t c) {
    return c >= '0' && c <= '9';
}

template <class T>
bool overflows(T a, T b, T max) {
    // Answers whether a*10+b would exceed max without computing it. For uint64_t, max/10 is
    // 1844674407370955161 and max%10 is 5, so a=1844674407370955161 overflows with b=6 but fits
    // with b=5; any larger a overflows for every b.
    return a >= max / 10 && (a > max / 10 || b > max % 10);
}

// Decimal exponents saturate rather than wrap: only absurdly long numbers get there.
int32_t saturated(int64_t n) {
    // The wider int64_t sum is clamped, so a long run of exponent steps sticks at INT32_MIN or
    // INT32_MAX instead of wrapping.
    return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// 1e0 .. 1e308, each the double nearest to the exact power.
const std::array<double, 309>& powers_of_ten() {
    // Built once, on first use, by parsing the text "1eN" with from_chars, which yields the
    // nearest double. A function-local static is initialised only once even when several threads
    // get here first.
    static const std::array<double, 309> table = [] {
        std::array<double, 309> t{};
        for (size_t i = 0; i < t.size(); ++i) {
            std::string text = "1e" + std::to_string(i);
            std::from_chars(text.data(), text.data() + text.size(), t[i]);
        }
        return t;
    }();
    return table;
}

int hex_value(uint8_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // -1 marks a non-hex byte; hex_escape keeps reading the other digits before it reports.
    return -1;
}

// Bytes that end a plain run inside a string: the quote, the backslash and control characters.
bool ends_run(uint8_t c) {
    // Bytes 0x80 and above do not end a run; string_body checks UTF-8 only once the whole string
    // is read.
    return c == '"' || c == '\\' || c < 0x20;
}

}  // namespace

// ---- Numbers ----------------------------------------------------------------------------------

Parsed<Value> Reader::number(bool positive) {
    auto first = peek();
    if (!first)
        return error("EOF while parsing a value");
    // The first byte is consumed before it is checked, so "invalid number" for a bad first byte is
    // placed after that byte.
    eat();
    uint64_t significand = 0;
    if (*first == '0') {
        auto next = peek();
        // A leading zero followed by a digit ("01") fails at the second digit, which is looked at
        // but not consumed.
        if (next && is_digit(*next))
            return peek_error("invalid number");
    } else if (is_digit(*first)) {
        significand = *first - '0';
        for (auto c = peek(); c && is_digit(*c); c = peek()) {
            const uint64_t digit = *c - '0';
            // The digit that would overflow is not consumed here; long_integer reads it again as
            // the first dropped digit.
            if (overflows<uint64_t>(significand, digit, UINT64_MAX)) {
                auto f = long_integer(positive, significand);
                if (!f)
                    return std::move(f).fault();
                return Value::floating(*f);
            }
            eat();
            significand = significand * 10 + digit;
        }
    } else {
        return error("invalid number");
    }
    auto next = peek();
    if (next == uint8_t{'.'} || next == uint8_t{'e'} || next == uint8_t{'E'}) {
        auto f =
            *next == '.' ? fraction(positive, significand, 0) : exponent(positive, significand, 0);
        if (!f)
            return std::move(f).fault();
        return Value::floating(*f);
    }
    if (positive)
        return Value::unsigned_int(significand);
    // "-0" and negatives beyond the signed range are floating-point numbers.
    if (significand == 0 || significand > (uint64_t{1} << 63)) {
        return Value::floating(-static_cast<double>(significand));
    }
    return Value::signed_int(static_cast<int64_t>(0 - significand));
}

// Digits past 64 bits are dropped, and each one raises the exponent by one instead. For example
// "18446744073709551616" keeps significand 1844674407370955161 with exponent 1, about
// 1.8446744073709552e19.
Parsed<double> Reader::long_integer(bool positive, uint64_t significand) {
    int32_t exp = 0;
    for (;;) {
        auto c = peek();
        if (c && is_digit(*c)) {
            eat();
            exp = saturated(int64_t{exp} + 1);
        } else if (c == uint8_t{'.'}) {
            return fraction(positive, significand, exp);
        } else if (c == uint8_t{'e'} || c == uint8_t{'E'}) {
            return exponent(positive, significand, exp);
        } else {
            return float_from_parts(positive, significand, exp);
        }
    }
}

Parsed<double> Reader::fraction(bool positive, uint64_t significand, int32_t exp_before) {
    eat();  // '.'
    int32_t exp_after = 0;
    bool any_digit = false;
    // Each kept fraction digit lowers the exponent by one, so "1.25" arrives at float_from_parts
    // as 125 with exponent -2.
    for (auto c = peek(); c && is_digit(*c); c = peek()) {
        any_digit = true;
        const uint64_t digit = *c - '0';
        if (overflows<uint64_t>(significand, digit, UINT64_MAX)) {
            // Further digits cannot change the double enough to matter to the reader.
            while (peek() && is_digit(*peek()))
                eat();
            break;
        }
        eat();
        significand = significand * 10 + digit;
        exp_after = saturated(int64_t{exp_after} - 1);
    }
    // A dot with no digit after it fails at the next byte, or with the EOF text if the text ends
    // there.
    if (!any_digit) {
        if (peek())
            return peek_error("invalid number");
        return peek_error("EOF while parsing a value");
    }
    const int32_t exp = saturated(int64_t{exp_before} + exp_after);
    auto e = peek();
    if (e == uint8_t{'e'} || e == uint8_t{'E'})
        return exponent(positive, significand, exp);
    return float_from_parts(positive, significand, exp);
}

Parsed<double> Reader::exponent(bool positive, uint64_t significand, int32_t starting) {
    eat();  // 'e' or 'E'
    bool positive_exp = true;
    auto sign = peek();
    if (sign == uint8_t{'+'} || sign == uint8_t{'-'}) {
        positive_exp = *sign == '+';
        eat();
    }
    auto first = peek();
    if (!first)
        return error("EOF while parsing a value");
    // The first exponent byte is consumed before it is checked, so a non-digit fault is placed
    // after it.
    eat();
    if (!is_digit(*first))
        return error("invalid number");
    int32_t exp = *first - '0';
    for (auto c = peek(); c && is_digit(*c); c = peek()) {
        eat();
        const int32_t digit = *c - '0';
        // An exponent beyond INT32_MAX is out of range only for a nonzero significand and a
        // positive exponent. A huge negative exponent, or a zero significand, reads the rest of
        // the digits and yields a signed zero.
        if (overflows<int32_t>(exp, digit, INT32_MAX)) {
            if (significand != 0 && positive_exp)
                return error("number out of range");
            while (peek() && is_digit(*peek()))
                eat();
            return positive ? 0.0 : -0.0;
        }
        exp = exp * 10 + digit;
    }
    // The sum is taken in 64 bits and then saturated, so an exponent near INT32_MAX plus digits
    // already counted cannot wrap.
    const int64_t total = positive_exp ? int64_t{starting} + exp : int64_t{starting} - exp;
    return float_from_parts(positive, significand, saturated(total));
}

// Scales by at most one table power when the exponent is within 308, which is not correctly
// rounded. Smaller exponents are brought into the table's range by dividing by 1e308 repeatedly.
// For example 5e-320 becomes 5/1e308 with exponent -12, then 5e-320.
Parsed<double> Reader::float_from_parts(bool positive, uint64_t significand, int32_t exp) {
    const auto& pow10 = powers_of_ten();
    double f = static_cast<double>(significand);
    for (;;) {
        const size_t index =
            exp == INT32_MIN ? SIZE_MAX : static_cast<size_t>(exp < 0 ? -exp : exp);
        if (index < pow10.size()) {
            if (exp >= 0) {
                f *= pow10[index];
                if (std::isinf(f))
                    return error("number out of range");
            } else {
                f /= pow10[index];
            }
            break;
        }
        // A zero significand ends the loop before the range check, so "0e400" reads as zero
        // instead of out of range.
        if (f == 0.0)
            break;
        if (exp >= 0)
            return error("number out of range");
        f /= 1e308;
        exp += 308;
    }
    return positive ? f : -f;
}

// Applies the same syntax checks and fault positions as number but computes no value, so digit
// runs of any length pass.
Step Reader::skip_number() {
    auto first = peek();
    if (first)
        eat();
    if (first == uint8_t{'0'}) {
        auto next = peek();
        if (next && is_digit(*next))
            return peek_error("invalid number");
    } else if (first && is_digit(*first)) {
        while (peek() && is_digit(*peek()))
            eat();
    } else {
        return error("invalid number");
    }
    auto next = peek();
    if (next == uint8_t{'.'})
        return skip_fraction();
    if (next == uint8_t{'e'} || next == uint8_t{'E'})
        return skip_exponent();
    return {};
}

Step Reader::skip_fraction() {
    eat();  // '.'
    bool any = false;
    while (peek() && is_digit(*peek())) {
        eat();
        any = true;
    }
    // Unlike fraction, a dot at the very end of the text reports "invalid number" rather than an
    // EOF fault.
    if (!any)
        return peek_error("invalid number");
    auto next = peek();
    if (next == uint8_t{'e'} || next == uint8_t{'E'})
        return skip_exponent();
    return {};
}

Step Reader::skip_exponent() {
    eat();  // 'e' or 'E'
    auto sign = peek();
    if (sign == uint8_t{'+'} || sign == uint8_t{'-'})
        eat();
    auto first = peek();
    if (first)
        eat();
    // Here too a missing exponent digit at the end of the text reports "invalid number", after any
    // sign.
    if (!first || !is_digit(*first))
        return error("invalid number");
    while (peek() && is_digit(*peek()))
        eat();
    return {};
}

// ---- Strings ----------------------------------------------------------------------------------

Parsed<std::string> Reader::string_body() {
    std::string out;
    // start marks the beginning of the run that is not yet copied; plain runs are appended in one
    // piece at each quote or escape.
    size_t start = index_;
    for (;;) {
        while (index_ < text_.size() && !ends_run(static_cast<uint8_t>(text_[index_])))
            ++index_;
        if (index_ == text_.size())
            return error("EOF while parsing a string");
        const char c = text_[index_];
        if (c == '"') {
            out.append(text_.substr(start, index_ - start));
            ++index_;
            // UTF-8 is checked over the decoded whole, so this fault is placed after the closing
            // quote, not at the bad byte.
            if (!is_valid_utf8(out))
                return error("invalid unicode code point");
            return out;
        }
        if (c == '\\') {
            out.append(text_.substr(start, index_ - start));
            ++index_;
            if (auto s = escape(out); !s)
                return std::move(s).fault();
            start = index_;
            continue;
        }
        // The control character is consumed, so the fault position counts it.
        ++index_;
        return error("control character (\\u0000-\\u001F) found while parsing a string");
    }
}

Step Reader::escape(std::string& out) {
    auto c = peek();
    if (!c)
        return error("EOF while parsing a string");
    // The escape letter is consumed first, so "invalid escape" is placed after it.
    eat();
    switch (*c) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case '/':
            out += '/';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u':
            return unicode_escape(out);
        default:
            return error("invalid escape");
    }
    return {};
}

Parsed<uint16_t> Reader::hex_escape() {
    // With fewer than four bytes left, the cursor jumps to the end of the text and reports EOF
    // there.
    if (text_.size() - index_ < 4) {
        index_ = text_.size();
        return error("EOF while parsing a string");
    }
    int n = 0;
    bool valid = true;
    for (size_t k = 0; k < 4; ++k) {
        const int v = hex_value(static_cast<uint8_t>(text_[index_ + k]));
        valid = valid && v >= 0;
        n = n * 16 + (v < 0 ? 0 : v);
    }
    index_ += 4;
    if (!valid)
        return error("invalid escape");
    return static_cast<uint16_t>(n);
}

Step Reader::unicode_escape(std::string& out) {
    auto first = hex_escape();
    if (!first)
        return std::move(first).fault();
    const uint16_t n = *first;
    // A low-surrogate unit standing alone fails with this text; units outside the surrogate range
    // are appended directly.
    if (n >= 0xDC00 && n <= 0xDFFF)
        return error("lone leading surrogate in hex escape");
    if (n < 0xD800 || n > 0xDBFF) {
        append_utf8(out, n);
        return {};
    }
    for (char expected : {'\\', 'u'}) {
        auto c = peek();
        if (!c)
            return error("EOF while parsing a string");
        eat();
        if (*c != static_cast<uint8_t>(expected))
            return error("unexpected end of hex escape");
    }
    auto second = hex_escape();
    if (!second)
        return std::move(second).fault();
    const uint16_t n2 = *second;
    if (n2 < 0xDC00 || n2 > 0xDFFF)
        return error("lone leading surrogate in hex escape");
    append_utf8(out, ((uint32_t{n} - 0xD800) << 10 | (uint32_t{n2} - 0xDC00)) + 0x10000);
    return {};
}

// Keeps no output and does no UTF-8 check, so a skipped string passes with bytes that string_body
// would refuse.
Step Reader::skip_string_body() {
    for (;;) {
        while (index_ < text_.size() && !ends_run(static_cast<uint8_t>(text_[index_])))
            ++index_;
        if (index_ == text_.size())
            return error("EOF while parsing a string");
        const char c = text_[index_];
        if (c == '"') {
            ++index_;
            return {};
        }
        if (c != '\\') {
            // Unlike a string that is read, a skipped one reports before the control character.
            return error("control character (\\u0000-\\u001F) found while parsing a string");
        }
        ++index_;
        if (auto s = skip_escape(); !s)
            return s;
    }
}

Step Reader::skip_escape() {
    auto c = peek();
    if (!c)
        return error("EOF while parsing a string");
    eat();
    switch (*c) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            return {};
        case 'u': {
            auto h = hex_escape();
            if (!h)
                return std::move(h).fault();
            return {};
        }
        default:
            return error("invalid escape");
    }
}

}  // namespace pivrad::json
