/*
 * These tests cover the JSON parser and unexpected_phrase. Each syntax fault gives a fixed message
 * ending in its line and column. Numbers keep unsigned, signed and floating kinds apart. Objects
 * keep one member per name, ordered by bytes. Escapes are resolved, nesting is capped at 127
 * levels, and blanks between tokens change nothing. unexpected_phrase names any value in a fixed
 * wording. fault_of turns a parse result into "accepted" or its error message, so every fault case
 * compares as a plain string.
 */
#include "wire/json.hpp"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pivrad::json {
namespace {

struct FaultCase {
    const char* name;
    std::string input;
    std::string expected;
};

std::string fault_of(std::string_view text) {
    auto v = parse(text);
    return v.ok() ? "accepted" : v.error().message();
}

TEST(JsonParse, EverySyntaxFaultHasItsTextAndPosition) {
    const std::vector<FaultCase> cases = {
        {"empty input", "", "EOF while parsing a value at line 1 column 0"},
        {"only blanks", "   ", "EOF while parsing a value at line 1 column 3"},
        {"literal cut short", "nul", "EOF while parsing a value at line 1 column 3"},
        {"literal misspelt", "nulx", "expected ident at line 1 column 4"},
        {"trailing comma in array", "[1,]", "trailing comma at line 1 column 4"},
        {"missing comma in array", "[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"missing colon", R"({"a" 1})", "expected `:` at line 1 column 6"},
        {"missing comma in object", R"({"a":1 "b":2})", "expected `,` or `}` at line 1 column 8"},
        {"trailing comma in object", R"({"a":1,})", "trailing comma at line 1 column 8"},
        {"number as first key", "{1:2}", "key must be a string at line 1 column 2"},
        {"number as later key", R"({"a":1,2:3})", "key must be a string at line 1 column 8"},
        {"unclosed array", "[1", "EOF while parsing a list at line 1 column 2"},
        {"unclosed object", R"({"a":1)", "EOF while parsing an object at line 1 column 6"},
        {"object ends after key", R"({"a")", "EOF while parsing an object at line 1 column 4"},
        {"unclosed string", R"("abc)", "EOF while parsing a string at line 1 column 4"},
        {"unknown escape", R"("\x")", "invalid escape at line 1 column 3"},
        {"hex escape cut short", R"("\u12")", "EOF while parsing a string at line 1 column 6"},
        {"hex escape with a non-hex digit", R"("\u12x4")", "invalid escape at line 1 column 7"},
        {"leading surrogate alone", R"("\ud800")",
         "unexpected end of hex escape at line 1 column 8"},
        {"leading surrogate before a plain character", R"("\ud800x")",
         "unexpected end of hex escape at line 1 column 8"},
        {"leading surrogate before a non-surrogate", R"("\ud800\u0041")",
         "lone leading surrogate in hex escape at line 1 column 13"},
        {"trailing surrogate alone", R"("\udc00")",
         "lone leading surrogate in hex escape at line 1 column 7"},
        {"control character in string", "\"a\x01b\"",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"invalid UTF-8 in string", "\"\xff\"", "invalid unicode code point at line 1 column 3"},
        {"leading zero", "01", "invalid number at line 1 column 2"},
        {"no digit after point at the end", "1.", "EOF while parsing a value at line 1 column 2"},
        {"no digit after point", "1.x", "invalid number at line 1 column 3"},
        {"no digit after exponent at the end", "1e",
         "EOF while parsing a value at line 1 column 2"},
        {"no digit after exponent", "1ex", "invalid number at line 1 column 3"},
        {"lone minus", "-", "EOF while parsing a value at line 1 column 1"},
        {"minus before a letter", "-x", "invalid number at line 1 column 2"},
        {"number too large for a double", "1e400", "number out of range at line 1 column 5"},
        {"second value", "[1] 2", "trailing characters at line 1 column 5"},
        {"text on a later line", "[1]\n\n  x", "trailing characters at line 3 column 3"},
        {"position counts lines", "{\"a\":\n  [1,\n   2,,3]}", "expected value at line 3 column 6"},
        {"not a value", "x", "expected value at line 1 column 1"},
        {"closing bracket first", "]", "expected value at line 1 column 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fault_of(c.input), c.expected);
    }
}

TEST(JsonParse, NumbersKeepUnsignedSignedAndFloatingApart) {
    struct Case {
        const char* input;
        Value expected;
    };
    // Non-negative integers up to UINT64_MAX are unsigned, and negative ones down to INT64_MIN are
    // signed; one step past either limit becomes floating. Any point or exponent makes a float
    // even for a whole value, as "1.0" and "1E2" show. A huge exponent on zero gives 0.0, not a
    // range fault.
    const std::vector<Case> cases = {
        {"0", Value::unsigned_int(0)},
        {"18446744073709551615", Value::unsigned_int(UINT64_MAX)},
        {"-1", Value::signed_int(-1)},
        {"-9223372036854775808", Value::signed_int(INT64_MIN)},
        {"-9223372036854775809", Value::floating(-9223372036854775808.0)},
        {"18446744073709551616", Value::floating(18446744073709551616.0)},
        {"1.5", Value::floating(1.5)},
        {"1E2", Value::floating(100.0)},
        {"25e-1", Value::floating(2.5)},
        {"1.0", Value::floating(1.0)},
        {"0e999999999999", Value::floating(0.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        auto v = parse(c.input);
        ASSERT_TRUE(v.ok()) << v.error().message();
        // The kind is checked on its own, so a mismatch of kind is reported separately from a
        // mismatch of value.
        EXPECT_EQ(v->kind(), c.expected.kind());
        EXPECT_EQ(*v, c.expected);
    }
}

TEST(JsonParse, MinusZeroIsTheFloatingPointNegativeZero) {
    // "-0" has no point yet parses as floating, which keeps its sign; signbit confirms it, and the
    // phrase writes it as "-0.0".
    auto v = parse("-0");
    ASSERT_TRUE(v.ok());
    ASSERT_EQ(v->kind(), Value::Kind::Float);
    EXPECT_TRUE(std::signbit(v->as_float()));
    EXPECT_EQ(unexpected_phrase(*v), "floating point `-0.0`");
}

TEST(JsonParse, ObjectsKeepTheLastValueOfANameInByteOrder) {
    // The repeated "b" keeps its last value, 3, which leaves four members. Members are ordered by
    // their UTF-8 bytes: "B" (0x42) comes before "a" and "b", and é (0xC3 0xA9) comes last. find
    // returns null both for a missing name and on a value that is not an object.
    auto v = parse(R"({"b":1,"a":2,"b":3,"\u00e9":4,"B":5})");
    ASSERT_TRUE(v.ok());
    const Object& members = v->as_object();
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].name, "B");
    EXPECT_EQ(members[1].name, "a");
    EXPECT_EQ(members[2].name, "b");
    EXPECT_EQ(members[3].name, "\xc3\xa9");
    ASSERT_NE(v->find("b"), nullptr);
    EXPECT_EQ(*v->find("b"), Value::unsigned_int(3));
    EXPECT_EQ(v->find("c"), nullptr);
    EXPECT_EQ(Value::unsigned_int(1).find("b"), nullptr);
}

TEST(JsonParse, StringEscapesAreResolved) {
    auto v = parse(R"("q\"b\\s\/\b\f\n\r\t\u0041\u00e9\ud83d\ude00")");
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(v->as_string(), "q\"b\\s/\b\f\n\r\tA\xc3\xa9\xf0\x9f\x98\x80");
}

TEST(JsonParse, NestingStopsAt127Levels) {
    // 127 opening brackets parse, and the 128th is refused at its own column, 128. For objects
    // each level takes 5 characters ({"a":), so the 128th "{" stands at column 127 * 5 + 1 = 636.
    const std::string ok = std::string(127, '[') + std::string(127, ']');
    EXPECT_TRUE(parse(ok).ok());
    const std::string deep = std::string(128, '[') + std::string(128, ']');
    EXPECT_EQ(fault_of(deep), "recursion limit exceeded at line 1 column 128");
    std::string objects;
    for (int i = 0; i < 128; ++i)
        objects += "{\"a\":";
    objects += "1" + std::string(128, '}');
    EXPECT_EQ(fault_of(objects), "recursion limit exceeded at line 1 column 636");
}

// Inserts the four blank characters between every two tokens of a compact document.
std::string spread(std::string_view compact) {
    // The output starts with blanks, and every token is followed by "\r\n ", so space, tab,
    // carriage return and line feed all appear. Inside a string, a backslash copies the next
    // character too, so an escaped quote does not end the string.
    std::string out = " \t";
    bool in_string = false;
    for (size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        out += c;
        if (in_string) {
            if (c == '\\') {
                out += compact[++i];
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
            continue;
        }
        // Number characters hold "3.5e-1" and "-2" together, and lowercase letters hold true,
        // false and null together. 'e' counts only as a number character, so as the last letter of
        // true or false it is where the blanks go.
        const bool in_number = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e';
        const bool in_word = c >= 'a' && c <= 'z' && c != 'e';
        const char next = i + 1 < compact.size() ? compact[i + 1] : ' ';
        const bool next_continues = (in_number && ((next >= '0' && next <= '9') || next == '.' ||
                                                   next == 'e' || next == '-')) ||
                                    (in_word && next >= 'a' && next <= 'z');
        if (!next_continues)
            out += "\r\n ";
    }
    return out;
}

TEST(JsonParse, BlanksBetweenTokensChangeNothing) {
    // The document holds every kind of token once, including an escaped quote inside a string and
    // an empty object and array.
    const std::string doc =
        R"({"a":[1,-2,3.5e-1,true,false,null,"x\"y"],"b":{"c":{}},"d":[],"e":"\u00e9"})";
    auto compact = parse(doc);
    auto spaced = parse(spread(doc));
    ASSERT_TRUE(compact.ok()) << compact.error().message();
    ASSERT_TRUE(spaced.ok()) << spaced.error().message() << " in " << spread(doc);
    EXPECT_EQ(*compact, *spaced);
}

TEST(JsonPhrases, NameTheOffendingValue) {
    struct Case {
        Value value;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {Value(), "null"},
        {Value::boolean(true), "boolean `true`"},
        {Value::boolean(false), "boolean `false`"},
        {Value::unsigned_int(5), "integer `5`"},
        {Value::signed_int(-1), "integer `-1`"},
        {Value::floating(1.5), "floating point `1.5`"},
        {Value::floating(80.0), "floating point `80.0`"},
        {Value::floating(18446744073709551616.0), "floating point `18446744073709552000.0`"},
        {Value::floating(1e-7), "floating point `0.0000001`"},
        {Value::floating(0.1 + 0.2), "floating point `0.30000000000000004`"},
        // Two shortest candidates at the same distance: the larger one is written.
        {Value::floating(828073927125420.25), "floating point `828073927125420.3`"},
        {Value::string("abc"), "string \"abc\""},
        {Value::string("a\"b\\c\n\t\r"), "string \"a\\\"b\\\\c\\n\\t\\r\""},
        {Value::string(std::string("\0\x01\x7f", 3)), "string \"\\0\\u{1}\\u{7f}\""},
        {Value::string("/\xc3\xa9'"), "string \"/\xc3\xa9'\""},
        {Value::string("a\xcc\x81\xc2\xa0"), "string \"a\\u{301}\\u{a0}\""},
        {Value::array({}), "sequence"},
        {Value::object({}), "map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(unexpected_phrase(c.value), c.expected);
    }
}

}  // namespace
}  // namespace pivrad::json
