/*
 * Implements the strict reader. A Reader walks the text one byte at a time. Seq and Map step
 * through arrays and objects item by item, and the typed readers check one value against an
 * expected type. A fault starts as a bare description and gets its line and column either where it
 * is raised (error at the cursor, peek_error one byte further) or later through place, which
 * leaves a fault that already has a position as it is. Each container read is bracketed by descend
 * and ascend to bound nesting, and is closed by end_seq or end_map after its items.
 */
#include "wire/json_reader.hpp"

#include <algorithm>

namespace pivrad::json {
namespace {

bool is_digit(uint8_t c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string Fault::text() const {
    if (!placed())
        return description;
    return description + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

Fault invalid_type(std::string_view unexpected, std::string_view expected) {
    return Fault{"invalid type: " + std::string(unexpected) + ", expected " +
                 std::string(expected)};
}

Fault invalid_value(std::string_view unexpected, std::string_view expected) {
    return Fault{"invalid value: " + std::string(unexpected) + ", expected " +
                 std::string(expected)};
}

Fault invalid_length(size_t length, std::string_view expected) {
    return Fault{"invalid length " + std::to_string(length) + ", expected " +
                 std::string(expected)};
}

Fault missing_field(std::string_view name) {
    return Fault{"missing field `" + std::string(name) + "`"};
}

Fault duplicate_field(std::string_view name) {
    return Fault{"duplicate field `" + std::string(name) + "`"};
}

// ---- Cursor and faults ------------------------------------------------------------------------

std::optional<uint8_t> Reader::peek() const {
    // Answers nullopt at the end of the text; callers treat that as EOF.
    if (index_ >= text_.size())
        return std::nullopt;
    return static_cast<uint8_t>(text_[index_]);
}

std::optional<uint8_t> Reader::skip_whitespace() {
    for (;;) {
        auto c = peek();
        // Only the four JSON whitespace bytes are skipped. It answers the first other byte without
        // eating it, or nullopt at the end.
        if (!c || (*c != ' ' && *c != '\n' && *c != '\t' && *c != '\r'))
            return c;
        eat();
    }
}

Reader::Position Reader::position_of(size_t index) const {
    std::string_view head = text_.substr(0, index);
    size_t last = head.rfind('\n');
    size_t line_start = last == std::string_view::npos ? 0 : last + 1;
    size_t lines = static_cast<size_t>(std::count(head.begin(), head.end(), '\n'));
    return Position{1 + lines, index - line_start};
}

Fault Reader::error(std::string description) const {
    Position p = position_of(index_);
    return Fault{std::move(description), p.line, p.column};
}

// Reports the position one byte past the cursor, so the byte just peeked gets a 1-based column. It
// is clamped to the text's size at EOF.
Fault Reader::peek_error(std::string description) const {
    Position p = position_of(std::min(text_.size(), index_ + 1));
    return Fault{std::move(description), p.line, p.column};
}

// A bare fault from a nested read is placed at the cursor, after whatever was consumed; a placed
// one keeps its position.
Fault Reader::place(Fault fault) const {
    if (fault.placed())
        return fault;
    return error(std::move(fault.description));
}

// Matches the rest of null, true or false after the first letter was eaten. Each byte is consumed
// before it is compared, so "nulx" reports "expected ident" after the x, and "nu" reports EOF.
Step Reader::ident(std::string_view rest) {
    for (char expected : rest) {
        auto c = peek();
        if (!c)
            return error("EOF while parsing a value");
        eat();
        if (*c != static_cast<uint8_t>(expected))
            return error("expected ident");
    }
    return {};
}

// ---- Containers -------------------------------------------------------------------------------

Step Reader::descend() {
    // Counts down once per open container and fails when the count reaches zero, before the
    // bracket is eaten.
    if (--depth_left_ == 0)
        return peek_error("recursion limit exceeded");
    eat();
    return {};
}

// Called after the items. A comma followed by "]" is a trailing comma; any other byte is trailing
// characters.
Step Reader::end_seq() {
    auto c = skip_whitespace();
    if (!c)
        return peek_error("EOF while parsing a list");
    if (*c == ']') {
        eat();
        return {};
    }
    if (*c == ',') {
        eat();
        if (skip_whitespace() == uint8_t{']'})
            return peek_error("trailing comma");
    }
    return peek_error("trailing characters");
}

Step Reader::end_map() {
    auto c = skip_whitespace();
    if (!c)
        return peek_error("EOF while parsing an object");
    if (*c == '}') {
        eat();
        return {};
    }
    if (*c == ',')
        return peek_error("trailing comma");
    return peek_error("trailing characters");
}

// Only whitespace may follow the document.
Step Reader::end() {
    if (skip_whitespace())
        return peek_error("trailing characters");
    return {};
}

// The first call accepts any byte but "]" without looking for a comma. Later calls require a
// comma, eat it and refuse a "]" after it. The cursor is left on the item's first byte, and a
// closing "]" is not eaten.
Parsed<bool> Seq::has_next() {
    auto c = r_.skip_whitespace();
    if (!c)
        return r_.peek_error("EOF while parsing a list");
    if (*c == ']')
        return false;
    if (first_) {
        first_ = false;
        return true;
    }
    if (*c != ',')
        return r_.peek_error("expected `,` or `]`");
    r_.eat();
    auto next = r_.skip_whitespace();
    if (!next)
        return r_.peek_error("EOF while parsing a value");
    if (*next == ']')
        return r_.peek_error("trailing comma");
    return true;
}

// Answers an empty optional at "}" (not eaten), or else the key's text with the cursor after its
// closing quote; the caller reads the colon next.
Parsed<std::optional<std::string>> Map::next_key() {
    auto c = r_.skip_whitespace();
    if (!c)
        return r_.peek_error("EOF while parsing an object");
    if (*c == '}')
        return std::optional<std::string>{};
    if (first_) {
        first_ = false;
        if (*c != '"')
            return r_.peek_error("key must be a string");
    } else if (*c == ',') {
        r_.eat();
        auto next = r_.skip_whitespace();
        if (!next)
            return r_.peek_error("EOF while parsing a value");
        if (*next == '}')
            return r_.peek_error("trailing comma");
        if (*next != '"')
            return r_.peek_error("key must be a string");
    } else {
        return r_.peek_error("expected `,` or `}`");
    }
    // Eats the opening quote, because string_body starts after it.
    r_.eat();
    auto key = r_.string_body();
    if (!key)
        return std::move(key).fault();
    return std::optional<std::string>(std::move(*key));
}

Step Map::colon() {
    auto c = r_.skip_whitespace();
    if (!c)
        return r_.peek_error("EOF while parsing an object");
    if (*c != ':')
        return r_.peek_error("expected `:`");
    r_.eat();
    return {};
}

// Dispatches a typed decoder: "[" goes to on_seq, "{" to on_map when one is given, and anything
// else to invalid_type_here. So an object where only a sequence is allowed is reported as an
// invalid type "map".
Step read_container(Reader& r, std::string_view expected, const SeqVisit& on_seq,
                    const MapVisit* on_map) {
    auto c = r.skip_whitespace();
    if (!c)
        return r.peek_error("EOF while parsing a value");
    Step ret;
    if (*c == '[') {
        if (auto d = r.descend(); !d)
            return d;
        Seq seq(r);
        ret = on_seq(seq);
        r.ascend();
        // Closed even when the contents failed: that moves where an unplaced fault is reported.
        Step closed = r.end_seq();
        // A fault from the contents wins over a fault from the close.
        if (ret.ok())
            ret = std::move(closed);
    } else if (*c == '{' && on_map != nullptr) {
        if (auto d = r.descend(); !d)
            return d;
        Map map(r);
        ret = (*on_map)(map);
        r.ascend();
        Step closed = r.end_map();
        if (ret.ok())
            ret = std::move(closed);
    } else {
        return r.invalid_type_here(expected);
    }
    // A bare fault from a visitor is placed at the cursor as it stands after the close.
    if (!ret)
        return r.place(std::move(ret).fault());
    return {};
}

// ---- Whole values -----------------------------------------------------------------------------

Fault Reader::invalid_type_here(std::string_view expected) {
    // Reads an offending scalar in full, so that the message quotes it and the position falls
    // after it; containers are named without being read. c still holds the byte peeked before any
    // eat.
    auto c = peek();
    Fault fault;
    if (c == uint8_t{'n'} || c == uint8_t{'t'} || c == uint8_t{'f'}) {
        eat();
        std::string_view rest = *c == 'n' ? "ull" : *c == 't' ? "rue" : "alse";
        if (auto s = ident(rest); !s)
            return std::move(s).fault();
        fault = invalid_type(*c == 'n'   ? "null"
                             : *c == 't' ? "boolean `true`"
                                         : "boolean `false`",
                             expected);
    } else if (c == uint8_t{'-'} || (c && is_digit(*c))) {
        if (*c == '-')
            eat();
        // The argument tells number whether a minus sign was absent; the sign itself is already
        // eaten.
        auto n = number(*c != '-');
        if (!n)
            return std::move(n).fault();
        fault = invalid_type(unexpected_phrase(*n), expected);
    } else if (c == uint8_t{'"'}) {
        eat();
        auto s = string_body();
        if (!s)
            return std::move(s).fault();
        fault = invalid_type(string_phrase(*s), expected);
    } else if (c == uint8_t{'['}) {
        fault = invalid_type("sequence", expected);
    } else if (c == uint8_t{'{'}) {
        fault = invalid_type("map", expected);
    } else {
        return peek_error("expected value");
    }
    return place(std::move(fault));
}

Parsed<Value> Reader::value() {
    auto c = skip_whitespace();
    if (!c)
        return peek_error("EOF while parsing a value");
    switch (*c) {
        case 'n':
        case 't':
        case 'f': {
            eat();
            std::string_view rest = *c == 'n' ? "ull" : *c == 't' ? "rue" : "alse";
            if (auto s = ident(rest); !s)
                return std::move(s).fault();
            return *c == 'n' ? Value() : Value::boolean(*c == 't');
        }
        case '-':
            eat();
            // The minus is eaten first; number(false) reads the digits after it.
            return number(false);
        case '"': {
            eat();
            auto s = string_body();
            if (!s)
                return std::move(s).fault();
            return Value::string(std::move(*s));
        }
        case '[':
            return array_value();
        case '{':
            return object_value();
        default:
            if (is_digit(*c))
                return number(true);
            return peek_error("expected value");
    }
}

Parsed<Value> Reader::array_value() {
    if (auto d = descend(); !d)
        return std::move(d).fault();
    Array items;
    Seq seq(*this);
    for (;;) {
        auto more = seq.has_next();
        if (!more)
            return std::move(more).fault();
        if (!*more)
            break;
        // Each item is read as a whole value, so nested containers recurse through descend.
        auto item = value();
        if (!item)
            return std::move(item).fault();
        items.push_back(std::move(*item));
    }
    ascend();
    if (auto s = end_seq(); !s)
        return std::move(s).fault();
    return Value::array(std::move(items));
}

Parsed<Value> Reader::object_value() {
    if (auto d = descend(); !d)
        return std::move(d).fault();
    Object members;
    Map map(*this);
    for (;;) {
        auto key = map.next_key();
        if (!key)
            return std::move(key).fault();
        if (!*key)
            break;
        if (auto s = map.colon(); !s)
            return std::move(s).fault();
        auto item = value();
        if (!item)
            return std::move(item).fault();
        members.push_back(Member{std::move(**key), std::move(*item)});
    }
    ascend();
    if (auto s = end_map(); !s)
        return std::move(s).fault();
    // One value per name, the last one written, in byte order of the names.
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& a, const Member& b) { return a.name < b.name; });
    // After the stable sort, equal names are adjacent in their written order, so keeping only the
    // last of each run keeps the last one written. E.g. {"b":1,"a":2,"b":3} gives a:2 and b:3.
    Object unique;
    for (size_t i = 0; i < members.size(); ++i) {
        if (i + 1 < members.size() && members[i + 1].name == members[i].name)
            continue;
        unique.push_back(std::move(members[i]));
    }
    return Value::object(std::move(unique));
}

// The outer loop reads one value, scalars in full and only the bracket of a container. The inner
// loop then eats closers and at most one comma, and the object branch reads the next key and
// colon. E.g. "[]": "[" is pushed, the inner loop meets "]", pops it and returns.
Step Reader::skip_value() {
    // The open containers, innermost last; no depth limit applies to values that are skipped.
    std::string frames;
    for (;;) {
        auto c = skip_whitespace();
        if (!c)
            return peek_error("EOF while parsing a value");
        bool opened = false;
        if (*c == 'n' || *c == 't' || *c == 'f') {
            eat();
            if (auto s = ident(*c == 'n' ? "ull" : *c == 't' ? "rue" : "alse"); !s)
                return s;
        } else if (*c == '-') {
            eat();
            if (auto s = skip_number(); !s)
                return s;
        } else if (is_digit(*c)) {
            if (auto s = skip_number(); !s)
                return s;
        } else if (*c == '"') {
            eat();
            if (auto s = skip_string_body(); !s)
                return s;
        } else if (*c == '[' || *c == '{') {
            eat();
            frames.push_back(static_cast<char>(*c));
            opened = true;
        } else {
            return peek_error("expected value");
        }
        if (frames.empty())
            return {};
        // Right after an opener no comma is allowed: either the container closes at once or its
        // first value follows. E.g. "[," breaks out, and the outer loop then fails on the comma
        // with "expected value".
        bool accept_comma = !opened;
        for (;;) {
            const char frame = frames.back();
            auto next = skip_whitespace();
            if (!next) {
                return peek_error(frame == '[' ? "EOF while parsing a list"
                                               : "EOF while parsing an object");
            }
            if (*next == ',' && accept_comma) {
                eat();
                break;
            }
            const bool closes = (*next == ']' && frame == '[') || (*next == '}' && frame == '{');
            if (!closes) {
                if (accept_comma) {
                    return peek_error(frame == '[' ? "expected `,` or `]`" : "expected `,` or `}`");
                }
                // A just-opened container that is not closed at once goes back to read its first
                // value (after a key, for an object).
                break;
            }
            eat();
            frames.pop_back();
            if (frames.empty())
                return {};
            accept_comma = true;
        }
        // In an object, each value is preceded by a key string and a colon, both skipped here.
        if (frames.back() == '{') {
            auto quote = skip_whitespace();
            if (!quote)
                return peek_error("EOF while parsing an object");
            if (*quote != '"')
                return peek_error("key must be a string");
            eat();
            if (auto s = skip_string_body(); !s)
                return s;
            auto colon = skip_whitespace();
            if (!colon)
                return peek_error("EOF while parsing an object");
            if (*colon != ':')
                return peek_error("expected `:`");
            eat();
        }
    }
}

// ---- Typed values -----------------------------------------------------------------------------

Parsed<uint64_t> read_unsigned(Reader& r, uint64_t max, std::string_view type) {
    // Number faults are placed after the number was consumed. E.g. 70000 with u16 gives "invalid
    // value: integer `70000`, expected u16", -1 gives an invalid value, and 1.5 gives "invalid
    // type: floating point `1.5`, expected u64". Non-numbers give an invalid type that quotes
    // them.
    auto c = r.skip_whitespace();
    if (!c)
        return r.peek_error("EOF while parsing a value");
    const bool negative = *c == '-';
    if (!negative && !is_digit(*c))
        return r.invalid_type_here(type);
    if (negative)
        r.eat();
    auto n = r.number(!negative);
    if (!n)
        return std::move(n).fault();
    switch (n->kind()) {
        case Value::Kind::Unsigned:
            if (n->as_unsigned() <= max)
                return n->as_unsigned();
            return r.place(invalid_value(unexpected_phrase(*n), type));
        case Value::Kind::Signed:
            return r.place(invalid_value(unexpected_phrase(*n), type));
        default:
            return r.place(invalid_type(unexpected_phrase(*n), type));
    }
}

Parsed<uint16_t> read_u16(Reader& r) {
    auto n = read_unsigned(r, UINT16_MAX, "u16");
    if (!n)
        return std::move(n).fault();
    // The cast cannot truncate, because read_unsigned refused anything above UINT16_MAX.
    return static_cast<uint16_t>(*n);
}

Parsed<uint32_t> read_u32(Reader& r) {
    auto n = read_unsigned(r, UINT32_MAX, "u32");
    if (!n)
        return std::move(n).fault();
    return static_cast<uint32_t>(*n);
}

Parsed<uint64_t> read_u64(Reader& r) {
    return read_unsigned(r, UINT64_MAX, "u64");
}

Parsed<std::string> read_string(Reader& r) {
    auto c = r.skip_whitespace();
    if (!c)
        return r.peek_error("EOF while parsing a value");
    // A non-string is quoted in an invalid-type fault that expects "a string".
    if (*c != '"')
        return r.invalid_type_here("a string");
    r.eat();
    return r.string_body();
}

Parsed<std::optional<std::string>> read_optional_string(Reader& r) {
    return read_optional<std::string>(r, read_string);
}

}  // namespace pivrad::json
