// TEMPORARY stand-in for json.cpp so that the record coders build and test on their own branch.
// It reads valid JSON only and words faults loosely; the real reader replaces this file.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "json.hpp"

namespace pivrad::json {

// Each factory starts from a default Value, which the reader also uses as null, and stores its
// argument in v_.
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

// A linear scan by name. A value that is not an object gives nullptr; with repeated names the
// first member wins, and the reader below keeps names unique.
const Value* Value::find(std::string_view name) const {
    if (kind() != Kind::Object) return nullptr;
    for (const Member& m : as_object()) {
        if (m.name == name) return &m.value;
    }
    return nullptr;
}

bool Value::operator==(const Value& other) const { return v_ == other.v_; }

// to_chars gives the shortest text that reads back as d; ".0" is added when that text has no
// point, exponent or 'n' (as in inf and nan), so 3 prints as "3.0".
std::string float_phrase(double d) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    std::string s(buf, end);
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return "floating point `" + s + "`";
}

std::string string_phrase(std::string_view s) {
    std::string out = "string \"";
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[16];
                    std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// Describes a value for error messages by its kind, quoting the value for scalars; arrays and
// objects are named only as sequence and map.
std::string unexpected_phrase(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null: return "null";
        case Value::Kind::Bool: return v.as_bool() ? "boolean `true`" : "boolean `false`";
        case Value::Kind::Unsigned: return "integer `" + std::to_string(v.as_unsigned()) + "`";
        case Value::Kind::Signed: return "integer `" + std::to_string(v.as_signed()) + "`";
        case Value::Kind::Float: return float_phrase(v.as_float());
        case Value::Kind::String: return string_phrase(v.as_string());
        case Value::Kind::Array: return "sequence";
        case Value::Kind::Object: return "map";
    }
    return "";
}

namespace {

// A recursive-descent reader over the borrowed text. Any fault sets failed_ and moves pos_ to the
// end, which makes every enclosing loop stop, so document() then reports the error.
class StubReader {
public:
    explicit StubReader(std::string_view text) : text_(text) {}

    Result<Value> document() {
        Value v = value();
        skip_ws();
        // Non-space text left after the first value is an error, as is any fault found earlier.
        if (failed_ || pos_ != text_.size()) return Error("stub reader: bad JSON");
        return v;
    }

private:
    void skip_ws() {
        // Skips only space, tab, carriage return and line feed.
        while (pos_ < text_.size() && std::string_view(" \t\r\n").find(text_[pos_]) !=
                                          std::string_view::npos) {
            ++pos_;
        }
    }
    // Skips whitespace before checking, so callers need not skip it themselves.
    bool eat(char c) {
        skip_ws();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Matches the literal at pos_ with no whitespace skip; whatever follows it is checked by the
    // caller, e.g. "nullx" reads null and then fails in the enclosing container or at the top
    // level.
    bool word(std::string_view w) {
        if (text_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }
    Value fail() {
        failed_ = true;
        // Jumping to the end makes every later eat() and value() call find nothing, so the parse
        // unwinds without further checks.
        pos_ = text_.size();
        return Value();
    }

    Value value() {
        skip_ws();
        if (pos_ >= text_.size()) return fail();
        char c = text_[pos_];
        if (c == '{') return object();
        if (c == '[') return array();
        if (c == '"') return Value::string(string());
        if (word("null")) return Value();
        if (word("true")) return Value::boolean(true);
        if (word("false")) return Value::boolean(false);
        return number();
    }

    Value object() {
        ++pos_;
        Object members;
        // An empty object is taken only as {} at once; a trailing comma as in {"a":1,} fails,
        // because the next member must start with a quote.
        if (eat('}')) return Value::object(std::move(members));
        do {
            skip_ws();
            if (pos_ >= text_.size() || text_[pos_] != '"') return fail();
            std::string name = string();
            if (!eat(':')) return fail();
            Value v = value();
            // Members stay sorted by name, and a repeated name replaces the earlier value in
            // place; e.g. {"b":1,"a":2,"b":3} becomes a then b, with b holding 3.
            auto it = std::lower_bound(members.begin(), members.end(), name,
                                       [](const Member& m, const std::string& n) { return m.name < n; });
            if (it != members.end() && it->name == name) {
                it->value = std::move(v);
            } else {
                members.insert(it, Member{std::move(name), std::move(v)});
            }
        } while (eat(','));
        if (!eat('}')) return fail();
        return Value::object(std::move(members));
    }

    Value array() {
        ++pos_;
        Array items;
        // A trailing comma such as [1,] makes value() meet ']', and it fails through number(),
        // whose run of number characters is empty.
        if (eat(']')) return Value::array(std::move(items));
        do {
            items.push_back(value());
        } while (eat(','));
        if (!eat(']')) return fail();
        return Value::array(std::move(items));
    }

    // Encodes a code point in one to four UTF-8 bytes; e.g. 0xE9 is below 0x800 and gives 0xC0|3 =
    // 0xC3 and 0x80|0x29 = 0xA9.
    static void append_utf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // With fewer than four characters left it returns 0 and does not advance. Otherwise it always
    // advances four, keeping whatever leading hex digits from_chars read, and cp stays 0 when none
    // are read.
    uint32_t hex4() {
        if (pos_ + 4 > text_.size()) return 0;
        uint32_t cp = 0;
        std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, cp, 16);
        pos_ += 4;
        return cp;
    }

    // Called with pos_ on the opening quote; it returns the decoded text with pos_ after the
    // closing quote, or calls fail() when the text ends first.
    std::string string() {
        ++pos_;
        std::string out;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            char c = text_[pos_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) break;
            char e = text_[pos_++];
            switch (e) {
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t cp = hex4();
                    if (cp >= 0xD800 && cp < 0xDC00 && word("\\u")) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (hex4() - 0xDC00);
                    }
                    append_utf8(out, cp);
                    break;
                }
                default: out += e;
            }
        }
        if (pos_ >= text_.size()) {
            fail();
            return out;
        }
        ++pos_;
        return out;
    }

    // Takes the run of number characters and reads it as unsigned when it has no point, exponent
    // or leading '-', as signed when it has a leading '-', and as a double otherwise. "-0" is read
    // as a double so that its sign survives. An integer too large for its type also falls through
    // to strtod; e.g. 18446744073709551616 becomes a double.
    Value number() {
        size_t start = pos_;
        while (pos_ < text_.size() &&
               std::string_view("+-0123456789.eE").find(text_[pos_]) != std::string_view::npos) {
            ++pos_;
        }
        std::string_view t = text_.substr(start, pos_ - start);
        if (t.empty()) return fail();
        bool is_float = t.find_first_of(".eE") != std::string_view::npos || t == "-0";
        if (!is_float && t[0] != '-') {
            uint64_t n = 0;
            auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
            if (ec == std::errc()) return Value::unsigned_int(n);
        } else if (!is_float) {
            int64_t n = 0;
            auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
            if (ec == std::errc()) return Value::signed_int(n);
        }
        return Value::floating(std::strtod(std::string(t).c_str(), nullptr));
    }

    std::string_view text_;
    size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace

// The reader borrows `text` only for the length of this call.
Result<Value> parse(std::string_view text) { return StubReader(text).document(); }

}  // namespace pivrad::json
