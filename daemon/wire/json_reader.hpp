// The cursor that every strict JSON decoder of the daemon shares.
//
// The protocol fixes the text and the position of every fault of the wire and of the sessions
// file, and this cursor keeps those rules step for step: which byte a fault is reported at, which
// fault wins when several apply, and that a container is closed "eagerly" even after its contents
// failed (which moves the reported position of record-level faults past the closing bracket).
// Decoders are written as the same control flow: `Map` and `Seq` hand out members and elements,
// `read_container` frames a record or list, and faults that a decoder raises without a position
// are placed by the innermost enclosing frame. Pure; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "wire/json.hpp"

namespace pivrad::json {

// A decode fault: its description and, once known, where it happened (line 0: not yet placed).
struct Fault {
    std::string description;
    size_t line = 0;
    size_t column = 0;

    bool placed() const { return line != 0; }
    // "description at line L column C" (the description alone while unplaced).
    std::string text() const;
};

template <class T>
class [[nodiscard]] Parsed {
  public:
    Parsed(T value) : v_(std::move(value)) {}      // NOLINT: implicit by design
    Parsed(Fault fault) : v_(std::move(fault)) {}  // NOLINT: implicit by design

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& operator*() & { return std::get<0>(v_); }
    T&& operator*() && { return std::get<0>(std::move(v_)); }
    T* operator->() { return &std::get<0>(v_); }
    Fault&& fault() && { return std::get<1>(std::move(v_)); }
    const Fault& fault() const& { return std::get<1>(v_); }

  private:
    std::variant<T, Fault> v_;
};

template <>
class [[nodiscard]] Parsed<void> {
  public:
    Parsed() = default;
    Parsed(Fault fault) : fault_(std::move(fault)) {}  // NOLINT: implicit by design

    bool ok() const { return !fault_.has_value(); }
    explicit operator bool() const { return ok(); }
    Fault&& fault() && { return std::move(*fault_); }
    const Fault& fault() const& { return *fault_; }

  private:
    std::optional<Fault> fault_;
};

using Step = Parsed<void>;

// Unplaced faults with the reader's templates.
Fault invalid_type(std::string_view unexpected, std::string_view expected);
Fault invalid_value(std::string_view unexpected, std::string_view expected);
Fault invalid_length(size_t length, std::string_view expected);
Fault missing_field(std::string_view name);
Fault duplicate_field(std::string_view name);

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    // ---- Cursor -------------------------------------------------------------------------------
    std::optional<uint8_t> peek() const;
    void eat() { ++index_; }
    // Skips JSON whitespace and answers the next byte without consuming it.
    std::optional<uint8_t> skip_whitespace();

    // ---- Faults -------------------------------------------------------------------------------
    // At the bytes consumed so far.
    Fault error(std::string description) const;
    // Counting the byte that was looked at as well.
    Fault peek_error(std::string description) const;
    // Gives an unplaced fault the position of the bytes consumed so far.
    Fault place(Fault fault) const;

    // ---- Tokens -------------------------------------------------------------------------------
    // A number whose sign (if any) was consumed; the first digit is next.
    Parsed<Value> number(bool positive);
    // A string whose opening quote was consumed; escapes resolved, UTF-8 checked.
    Parsed<std::string> string_body();
    // The rest of a literal whose first byte was consumed ("ull" of null).
    Step ident(std::string_view rest);

    // ---- Containers ---------------------------------------------------------------------------
    // At an opening bracket: counts one nesting level and consumes the bracket.
    Step descend();
    void ascend() { ++depth_left_; }
    Step end_seq();
    Step end_map();
    // Only whitespace may follow the document.
    Step end();

    // ---- Whole values -------------------------------------------------------------------------
    // Passes over one value of any shape, checking its syntax but not its depth.
    Step skip_value();
    // Reads one value of any shape into a tree (objects sorted, last member wins).
    Parsed<Value> value();
    // The fault for a value of the wrong type that starts at the next byte: consumes a scalar to
    // name it ("invalid type: string \"x\", expected u64") and places the fault after it.
    Fault invalid_type_here(std::string_view expected);

  private:
    struct Position {
        size_t line;
        size_t column;
    };
    Position position_of(size_t index) const;
    Step escape(std::string& out);
    Step unicode_escape(std::string& out);
    Parsed<uint16_t> hex_escape();
    Step skip_string_body();
    Step skip_escape();
    Step skip_number();
    Step skip_fraction();
    Step skip_exponent();
    Parsed<double> fraction(bool positive, uint64_t significand, int32_t exponent);
    Parsed<double> exponent(bool positive, uint64_t significand, int32_t exponent);
    Parsed<double> long_integer(bool positive, uint64_t significand);
    Parsed<double> float_from_parts(bool positive, uint64_t significand, int32_t exponent);
    Parsed<Value> array_value();
    Parsed<Value> object_value();

    std::string_view text_;
    size_t index_ = 0;
    int depth_left_ = kRecursionLimit + 1;
};

// The elements of an array being read; the opening bracket is consumed.
class Seq {
  public:
    explicit Seq(Reader& r) : r_(r) {}
    // Whether another element follows (consuming the comma before it), or a syntax fault.
    Parsed<bool> has_next();

  private:
    Reader& r_;
    bool first_ = true;
};

// The members of an object being read; the opening brace is consumed.
class Map {
  public:
    explicit Map(Reader& r) : r_(r) {}
    // The next member's name, nullopt at the closing brace (not consumed), or a syntax fault.
    Parsed<std::optional<std::string>> next_key();
    // The colon between a name and its value.
    Step colon();

  private:
    Reader& r_;
    bool first_ = true;
};

using SeqVisit = std::function<Step(Seq&)>;
using MapVisit = std::function<Step(Map&)>;

// Frames a record or list that may be an array (`on_seq`) or an object (`on_map`; null when only
// arrays are accepted). Any other value fails with "invalid type: V, expected <expected>". The
// container is closed even after its visitor failed, and an unplaced fault gets the position
// reached then.
Step read_container(Reader& r, std::string_view expected, const SeqVisit& on_seq,
                    const MapVisit* on_map);

// ---- Typed values (each places its own faults) ------------------------------------------------

// An unsigned integer up to `max`; `type` names it in faults ("u16", "u32", "u64").
Parsed<uint64_t> read_unsigned(Reader& r, uint64_t max, std::string_view type);
Parsed<uint16_t> read_u16(Reader& r);
Parsed<uint32_t> read_u32(Reader& r);
Parsed<uint64_t> read_u64(Reader& r);
// A string; faults expect "a string".
Parsed<std::string> read_string(Reader& r);
// null reads as none, anything else as the inner value.
template <class T, class ReadInner>
Parsed<std::optional<T>> read_optional(Reader& r, ReadInner read_inner) {
    if (r.skip_whitespace() == uint8_t{'n'}) {
        r.eat();
        if (auto s = r.ident("ull"); !s)
            return std::move(s).fault();
        return std::optional<T>{};
    }
    auto inner = read_inner(r);
    if (!inner)
        return std::move(inner).fault();
    return std::optional<T>(std::move(*inner));
}
Parsed<std::optional<std::string>> read_optional_string(Reader& r);
// An array of values read by `read_element`; faults expect "a sequence".
template <class T, class ReadElement>
Parsed<std::vector<T>> read_vector(Reader& r, ReadElement read_element) {
    std::vector<T> out;
    SeqVisit visit = [&](Seq& seq) -> Step {
        for (;;) {
            auto more = seq.has_next();
            if (!more)
                return std::move(more).fault();
            if (!*more)
                return {};
            auto item = read_element(r);
            if (!item)
                return std::move(item).fault();
            out.push_back(std::move(*item));
        }
    };
    if (auto s = read_container(r, "a sequence", visit, nullptr); !s)
        return std::move(s).fault();
    return out;
}

// ---- Records -----------------------------------------------------------------------------

// One field of a record: its name, whether it must be given, and how its value is read into the
// record (a field that is not given keeps the value the record was initialised with).
template <class T>
struct Field {
    std::string_view name;
    bool required;
    Step (*read)(Reader&, T&);
};

// A field reader that stores what `read` (a function of the reader) answers in `o.*member`:
// `{"cwd", true, read_into<&CreateSessionParams::cwd, read_string>}`.
template <auto member, auto read, class T>
Step read_into(Reader& r, T& o) {
    auto got = read(r);
    if (!got)
        return std::move(got).fault();
    o.*member = std::move(*got);
    return {};
}

// Reads the record `name` from an object (members in any order, unknown ones skipped, a repeated
// known one refused, missing required ones reported in field order) or from an array of its
// fields in order.
template <class T, size_t N>
Parsed<T> read_record(Reader& r, std::string_view name, const std::array<Field<T>, N>& fields,
                      T out = T{}) {
    const std::string plural = N == 1 ? " element" : " elements";
    const std::string length_text =
        "struct " + std::string(name) + " with " + std::to_string(N) + plural;
    SeqVisit on_seq = [&](Seq& seq) -> Step {
        for (size_t i = 0; i < N; ++i) {
            auto more = seq.has_next();
            if (!more)
                return std::move(more).fault();
            if (!*more) {
                if (fields[i].required)
                    return invalid_length(i, length_text);
                continue;
            }
            if (auto s = fields[i].read(r, out); !s)
                return s;
        }
        return {};
    };
    MapVisit on_map = [&](Map& map) -> Step {
        std::array<bool, N> seen{};
        for (;;) {
            auto key = map.next_key();
            if (!key)
                return std::move(key).fault();
            if (!*key)
                break;
            size_t i = 0;
            while (i < N && fields[i].name != **key)
                ++i;
            if (i < N && seen[i])
                return duplicate_field(fields[i].name);
            if (auto s = map.colon(); !s)
                return s;
            if (i == N) {
                if (auto s = r.skip_value(); !s)
                    return s;
                continue;
            }
            if (auto s = fields[i].read(r, out); !s)
                return s;
            seen[i] = true;
        }
        for (size_t i = 0; i < N; ++i) {
            if (fields[i].required && !seen[i])
                return missing_field(fields[i].name);
        }
        return {};
    };
    if (auto s = read_container(r, "struct " + std::string(name), on_seq, &on_map); !s) {
        return std::move(s).fault();
    }
    return out;
}

}  // namespace pivrad::json
