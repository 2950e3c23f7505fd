// The daemon's JSON value tree and its strict reader.
//
// Request lines, their "params" and the sessions file are read by our own reader, because the
// protocol fixes the exact error texts and positions (" at line L column C") of every fault, and
// keeps unsigned, signed and floating-point numbers apart. Writing goes through nlohmann-json
// (see wire.hpp and records.hpp). Everything here is a pure function of its input and may be used
// from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.hpp"

namespace pivrad::json {

class Value;
struct Member;
using Array = std::vector<Value>;
// Members in ascending byte order of their names, each name once (the last one written wins).
using Object = std::vector<Member>;

class Value {
  public:
    // The kinds are named like the containers they hold; scoped enumerators cannot clash with
    // the aliases above, but g++'s -Wshadow reports them anyway.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
    enum class Kind { Null, Bool, Unsigned, Signed, Float, String, Array, Object };
#pragma GCC diagnostic pop

    Value() = default;  // null
    static Value boolean(bool b);
    static Value unsigned_int(uint64_t n);
    static Value signed_int(int64_t n);  // only for negative integers: the reader keeps them apart
    static Value floating(double d);
    static Value string(std::string s);
    static Value array(Array items);
    static Value object(Object members);  // members must already be sorted and unique

    Kind kind() const {
        return static_cast<Kind>(v_.index());
    }
    bool is_null() const {
        return kind() == Kind::Null;
    }

    bool as_bool() const {
        return std::get<1>(v_);
    }
    uint64_t as_unsigned() const {
        return std::get<2>(v_);
    }
    int64_t as_signed() const {
        return std::get<3>(v_);
    }
    double as_float() const {
        return std::get<4>(v_);
    }
    const std::string& as_string() const {
        return std::get<5>(v_);
    }
    const Array& as_array() const {
        return std::get<6>(v_);
    }
    const Object& as_object() const {
        return std::get<7>(v_);
    }
    // For a decoder that moves texts out of the tree rather than copy them.
    std::string& as_string() {
        return std::get<5>(v_);
    }
    Array& as_array() {
        return std::get<6>(v_);
    }
    Object& as_object() {
        return std::get<7>(v_);
    }

    // The member `name` of an object, or nullptr (also when this is no object).
    const Value* find(std::string_view name) const;

    bool operator==(const Value& other) const;

  private:
    std::variant<std::monostate, bool, uint64_t, int64_t, double, std::string, Array, Object> v_;
};

struct Member {
    std::string name;
    Value value;
    bool operator==(const Member& other) const = default;
};

// The words that name an offending value in decode errors: null, boolean `true`, integer `-1`,
// floating point `1.5`, string "abc" (with escapes), sequence, map.
std::string unexpected_phrase(const Value& v);
// The floating-point phrase alone, for numbers the text reader meets: floating point `80.0`.
std::string float_phrase(double d);
// A string phrase: string "a\"b"; a long string shortened as `echoed` does.
std::string string_phrase(std::string_view s);

// How much of a value the client sent an error repeats.
inline constexpr std::size_t kEchoBytes = 256;
// A value the client sent, as an error repeats it: whole up to `kEchoBytes` bytes, else the whole
// characters within them followed by "…", so that an error does not grow with what it refuses.
std::string echoed(std::string_view value);

// The deepest nesting of arrays and objects a document may hold.
constexpr int kRecursionLimit = 127;

// Reads one whole JSON document (whitespace allowed around it). A failure's message is the
// fault's description followed by " at line L column C".
Result<Value> parse(std::string_view text);

}  // namespace pivrad::json
