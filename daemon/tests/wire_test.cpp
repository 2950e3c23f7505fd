/*
 * Checks the line protocol's JSON codec. decode_request reads one request line, in object or array
 * form, into id, method and params, and refuses bad input with a message giving the fault, line
 * and column. encode_response, encode_error_response and encode_event write compact replies. The
 * RpcError builders attach codes and cut long client values. encodes_larger_than gives a size
 * bound that the connection uses to decide where a reply is encoded.
 */
#include "wire/wire.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "wire/records.hpp"

namespace pivrad {
namespace {

// Returns "accepted" for a line that decodes and otherwise only the error text, so each case can
// compare the whole message as one string.
std::string refusal(std::string_view line) {
    auto r = decode_request(line);
    return r.ok() ? "accepted" : r.error().message();
}

// The object form needs id and method and may carry params; the array form is [id, method] or [id,
// method, params]. Missing or null params become JSON null, and unknown members are skipped
// whatever they hold. Params are compared as parsed trees, so member order doesn't matter.
TEST(DecodeRequest, ReadsTheObjectAndTheArrayForm) {
    struct Case {
        const char* name;
        std::string line;
        uint64_t id;
        std::string method;
        std::string params;  // the JSON text of the expected tree
    };
    const std::vector<Case> cases = {
        {"object without params", R"({"id":1,"method":"daemon.info"})", 1, "daemon.info", "null"},
        {"array of two", R"([7,"session.list"])", 7, "session.list", "null"},
        {"array of three", R"([7,"m",{"b":1,"a":2}])", 7, "m", R"({"a":2,"b":1})"},
        {"members in any order, unknown ones skipped",
         R"({"x":[[[[1]]]],"params":{},"method":"nope","id":1})", 1, "nope", "{}"},
        {"largest id", R"({"id":18446744073709551615,"method":"m"})", UINT64_MAX, "m", "null"},
        {"escaped method", R"({"id":2,"method":"a\u002eb"})", 2, "a.b", "null"},
        {"repeated params member keeps the last value",
         R"({"id":4,"method":"session.kill","params":{"id":"a","id":"b"}})", 4, "session.kill",
         R"({"id":"b"})"},
        {"explicit null params", R"({"id":0,"method":"m","params":null})", 0, "m", "null"},
        {"line feed after the value", "{\"id\":5,\"method\":\"m\"}  \n", 5, "m", "null"},
        {"skipped member holds a number beyond doubles", R"({"id":1,"method":"m","x":1e400})", 1,
         "m", "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = decode_request(c.line);
        ASSERT_TRUE(r.ok()) << r.error().message();
        EXPECT_EQ(r->id, c.id);
        EXPECT_EQ(r->method, c.method);
        EXPECT_EQ(r->params, *json::parse(c.params));
    }
}

// Each refusal gives the 1-based column of the last character read when the fault was found. For
// "id twice", {"id":1,"id" is 12 characters, so the duplicate is reported at the second name's
// closing quote, before its value is read. A blank line reports column 0.
TEST(DecodeRequest, RefusesBadLinesWithTheirTextAndPosition) {
    struct Case {
        const char* name;
        std::string line;
        std::string expected;
    };
    // An id must be a whole number from 0 to UINT64_MAX with no fraction or exponent. -0, 1.0, 1e3
    // and 2^64 are all read as floating point and named that way in the message. Members that
    // aren't read are still checked for syntax, but a number beyond doubles is refused only inside
    // params.
    const std::vector<Case> cases = {
        {"array of one", "[7]",
         "invalid length 1, expected struct Request with 3 elements at line 1 column 3"},
        {"empty array", "[]",
         "invalid length 0, expected struct Request with 3 elements at line 1 column 2"},
        {"fourth element", R"([7,"m",null,4])", "trailing characters at line 1 column 13"},
        {"comma before the end", R"([7,"m",null,])", "trailing comma at line 1 column 13"},
        {"comma and blanks before the end", R"([7,"m",null ,  ])",
         "trailing comma at line 1 column 16"},
        {"missing id is reported first", R"({"method":"x"})",
         "missing field `id` at line 1 column 14"},
        {"missing method", R"({"id":3})", "missing field `method` at line 1 column 8"},
        {"empty object", "{}", "missing field `id` at line 1 column 2"},
        {"negative id", R"({"id":-1,"method":"session.list"})",
         "invalid value: integer `-1`, expected u64 at line 1 column 8"},
        {"id with a fraction", R"({"id":1.0,"method":"m"})",
         "invalid type: floating point `1.0`, expected u64 at line 1 column 9"},
        {"minus zero id", R"({"id":-0,"method":"m"})",
         "invalid type: floating point `-0.0`, expected u64 at line 1 column 8"},
        {"id with an exponent", R"({"id":1e3,"method":"m"})",
         "invalid type: floating point `1000.0`, expected u64 at line 1 column 9"},
        {"id beyond 64 bits", R"({"id":18446744073709551616,"method":"m"})",
         "invalid type: floating point `18446744073709552000.0`, expected u64 at line 1 column 26"},
        {"id as string", R"({"id":"1","method":"m"})",
         "invalid type: string \"1\", expected u64 at line 1 column 9"},
        {"null id", R"({"id":null,"method":"m"})",
         "invalid type: null, expected u64 at line 1 column 10"},
        {"boolean id", R"({"id":true,"method":"m"})",
         "invalid type: boolean `true`, expected u64 at line 1 column 10"},
        {"array id is reported before its bracket", R"({"id":[1],"method":"m"})",
         "invalid type: sequence, expected u64 at line 1 column 6"},
        {"object id", R"({"id":{},"method":"m"})",
         "invalid type: map, expected u64 at line 1 column 6"},
        {"id twice", R"({"id":1,"id":2,"method":"m"})", "duplicate field `id` at line 1 column 12"},
        {"id twice, blanks after the name", R"({"id":1 , "id" : 2,"method":"m"})",
         "duplicate field `id` at line 1 column 15"},
        {"method twice", R"({"id":1,"method":"m","method":"n"})",
         "duplicate field `method` at line 1 column 29"},
        {"params twice", R"({"id":1,"method":"m","params":1,"params":2})",
         "duplicate field `params` at line 1 column 40"},
        {"numeric method", R"({"id":1,"method":5})",
         "invalid type: integer `5`, expected a string at line 1 column 18"},
        {"null method", R"({"id":1,"method":null})",
         "invalid type: null, expected a string at line 1 column 21"},
        {"array method", R"({"id":1,"method":["x"]})",
         "invalid type: sequence, expected a string at line 1 column 17"},
        {"text after the object", R"({"id":5,"method":"session.list"} x)",
         "trailing characters at line 1 column 34"},
        {"second closing brace", R"({"id":5,"method":"session.list"}})",
         "trailing characters at line 1 column 33"},
        {"string line", R"("x")",
         "invalid type: string \"x\", expected struct Request at line 1 column 3"},
        {"number line", "5",
         "invalid type: integer `5`, expected struct Request at line 1 column 1"},
        {"null line", "null", "invalid type: null, expected struct Request at line 1 column 4"},
        {"float line", "-1.5",
         "invalid type: floating point `-1.5`, expected struct Request at line 1 column 4"},
        {"blank line", "", "EOF while parsing a value at line 1 column 0"},
        {"skipped member checks its syntax", R"({"id":1,"method":"m","x":[1,]})",
         "expected value at line 1 column 29"},
        {"skipped object with trailing comma", R"({"id":1,"method":"m","x":{"a":1,}})",
         "key must be a string at line 1 column 33"},
        {"control character in a skipped string", "{\"id\":1,\"method\":\"m\",\"x\":\"a\x01\"}",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 27"},
        {"control character in a read string", "{\"id\":1,\"method\":\"m\",\"params\":\"a\x01\"}",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 33"},
        {"misspelt literal in a skipped member", R"({"id":1,"method":"m","x":nul})",
         "expected ident at line 1 column 29"},
        {"number without fraction digits in a skipped member", R"({"id":1,"method":"m","x":1.})",
         "invalid number at line 1 column 28"},
        {"lone minus in a skipped member", R"({"id":1,"method":"m","x":-})",
         "invalid number at line 1 column 27"},
        {"params beyond doubles", R"({"id":1,"method":"m","params":1e400})",
         "number out of range at line 1 column 35"},
        {"trailing comma in params", R"({"id":1,"method":"m","params":[1,]})",
         "trailing comma at line 1 column 34"},
        {"unclosed object", R"({"id":1,"method":"m")",
         "EOF while parsing an object at line 1 column 20"},
        {"comma at the end", R"({"id":1,"method":"m",)",
         "EOF while parsing a value at line 1 column 21"},
        {"missing comma", R"({"id":1,"method":"m" "x":1})",
         "expected `,` or `}` at line 1 column 22"},
        {"missing colon", R"({"id" 1})", "expected `:` at line 1 column 7"},
        {"number as key", "{1:1}", "key must be a string at line 1 column 2"},
        {"unclosed array", R"([1,"m",{"a":1})", "EOF while parsing a list at line 1 column 14"},
        {"negative id in the array form", R"([-1,"m"])",
         "invalid value: integer `-1`, expected u64 at line 1 column 3"},
        {"numeric method in the array form", "[1,2]",
         "invalid type: integer `2`, expected a string at line 1 column 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.line), c.expected);
    }
}

// The outer object counts as one level, so 126 arrays inside params make 127 levels and pass. With
// 127 arrays, the head's 30 characters plus 127 brackets put the refused bracket at column 157.
TEST(DecodeRequest, EnvelopeAndParamsShareTheNestingLimit) {
    const std::string head = R"({"id":1,"method":"m","params":)";
    auto nested = [&](int depth) {
        return head + std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    EXPECT_EQ(refusal(nested(126)), "accepted");
    EXPECT_EQ(refusal(nested(127)), "recursion limit exceeded at line 1 column 157");
    // A skipped member is passed over without the limit.
    const std::string skipped =
        R"({"id":1,"method":"m","x":)" + std::string(5000, '[') + std::string(5000, ']') + "}";
    EXPECT_EQ(refusal(skipped), "accepted");
}

// Spaces, tabs, CR and LF between tokens and after the value must give the same id, method and
// params as the compact line.
TEST(DecodeRequest, BlanksBetweenTokensChangeNothing) {
    const std::string compact = R"({"id":9,"method":"s","params":{"a":[1,{"b":null}],"c":-2}})";
    const std::string spaced =
        " {\t\"id\" :\r\n9 , \"method\"\n:\"s\" ,\"params\" : { \"a\" : [ 1 , { \"b\" : null } ] ,"
        " \"c\" : -2 } } \n";
    auto a = decode_request(compact);
    auto b = decode_request(spaced);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(a->id, b->id);
    EXPECT_EQ(a->method, b->method);
    EXPECT_EQ(a->params, b->params);
}

// Replies have no blanks and put id first, then result or error; events put event first, then
// params. Members of a result come out in key order, as nlohmann::json objects keep their keys
// sorted.
TEST(EncodeResponse, WritesCompactEnvelopesInProtocolOrder) {
    nlohmann::json result = {{"zeta", 1}, {"alpha", {{"b", true}, {"a", nullptr}}}};
    EXPECT_EQ(encode_response(7, result),
              R"({"id":7,"result":{"alpha":{"a":null,"b":true},"zeta":1}})");
    EXPECT_EQ(encode_response(UINT64_MAX, nlohmann::json::object()),
              R"({"id":18446744073709551615,"result":{}})");
    EXPECT_EQ(encode_error_response(3, unknown_method("nope")),
              R"({"id":3,"error":{"code":-32601,"message":"unknown method nope"}})");
    EXPECT_EQ(encode_event("session.removed", {{"id", "ab12cd34"}}),
              R"({"event":"session.removed","params":{"id":"ab12cd34"}})");
}

TEST(EncodeResponse, EscapesOnlyWhatJsonRequiresAndReplacesInvalidUtf8) {
    const std::string text = "q\"b\\ \b\t\n\f\r\x01\x1f\x7f/\xc3\xa9";
    EXPECT_EQ(encode_response(1, {{"s", text}}),
              "{\"id\":1,\"result\":{\"s\":"
              "\"q\\\"b\\\\ \\b\\t\\n\\f\\r\\u0001\\u001f\x7f/\xc3\xa9\"}}");
    EXPECT_EQ(encode_event("e", {{"s",
                                  "a\xff"
                                  "b"}}),
              "{\"event\":\"e\",\"params\":{\"s\":\"a\xef\xbf\xbd"
              "b\"}}");
    EXPECT_EQ(encode_error_response(2, internal_error(Error("bad\xfe"))),
              "{\"id\":2,\"error\":{\"code\":-32603,\"message\":\"bad\xef\xbf\xbd\"}}");
}

// The connection encodes a reply off its lane when this says it is large: it must never call a
// reply larger than it encodes (a keystroke's reply stays on the lane), and must see a reply of
// many megabytes as one, whether it holds one long text or very many small values.
TEST(EncodeResponse, ALargeReplyIsToldFromItsLowerBound) {
    nlohmann::json many_keys = nlohmann::json::object();
    // Each of the thousand names is over 5000 characters, so the size lies in the keys rather than
    // in the values.
    for (int i = 0; i < 1000; ++i)
        many_keys[std::to_string(i) + std::string(5000, 'k')] = i;
    const std::pair<const char*, nlohmann::json> rows[] = {
        {"a small reply", {{"ok", true}, {"path", "/tmp/x"}}},
        {"an empty text", ""},
        {"one long text", {{"diff", std::string(5 << 20, 'a')}}},
        {"a text that is mostly escapes", std::string(1 << 20, '\n')},
        {"many small values", nlohmann::json(std::vector<int>(3 << 20, 0))},
        {"long names", many_keys},
    };
    // Each row checks the bound from both sides: a value is never called larger than its own
    // encoded size, yet must be called larger than just under half of it. A text of 1<<20 newlines
    // encodes as two characters each, just over 2 MiB, so the bound must count at least one byte
    // per newline to pass the half-size check.
    for (const auto& [name, value] : rows) {
        SCOPED_TRACE(name);
        const std::size_t size = value.dump().size();
        EXPECT_FALSE(encodes_larger_than(value, size));
        EXPECT_TRUE(encodes_larger_than(value, size / 2 - 1));
    }
}

// Each builder sets a fixed code: -32601 unknown method, -32602 invalid params and -32603 internal
// error, with 404, 408 and 409 for no session, timeout and conflict. invalid_params prints a whole
// context chain joined by ": ", while internal_error keeps only the outermost context.
TEST(RpcErrors, CarryTheirCodesAndComposedMessages) {
    const Error chain = Error("root").context("middle").context("outer");
    struct Case {
        RpcError error;
        int32_t code;
        const char* message;
    };
    const std::vector<Case> cases = {
        {unknown_method(""), -32601, "unknown method "},
        {unknown_method("Session.List"), -32601, "unknown method Session.List"},
        {no_session("ab12cd34"), 404, "no session ab12cd34"},
        {timed_out(), 408, "timed out"},
        {invalid_params("missing field `until`"), -32602, "missing field `until`"},
        {invalid_params(chain), -32602, "outer: middle: root"},
        {internal_error(chain), -32603, "outer"},
        {conflict("The worktree has uncommitted changes."), 409,
         "The worktree has uncommitted changes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(c.error.code, c.code);
        EXPECT_EQ(c.error.message, c.message);
    }
}

// A value the client sent is repeated by its error only in part: an error of a 70 MB method name
// was as large, and took the connection's lane while it was encoded.
TEST(RpcErrors, RepeatOnlyTheFirstWholeCharactersOfALongValue) {
    // A client value is cut to 256 bytes and marked with an ellipsis when it is longer. The cut
    // never splits a UTF-8 character: 255 'a' followed by a two-byte character would pass 256, so
    // that character is dropped whole. In string_phrase the cut comes before escaping, so the
    // 256th byte, a quote, still shows as \" before the ellipsis.
    const std::string m256(256, 'm');
    const std::string a255(255, 'a');
    // Builds task-finish params whose action is the given text, so an unknown action shows how the
    // variant error cuts a long value.
    const auto variant = [](const std::string& action) {
        auto v =
            json::parse(R"({"cwd":"/r","branch":"b","action":")" + action + R"(","force":false})");
        auto p = decode_task_finish_params(std::move(*v));
        return p.ok() ? std::string("decoded") : p.error().message();
    };
    struct Case {
        const char* name;
        std::string got;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"method at the limit", unknown_method(m256).message, "unknown method " + m256},
        {"longer method", unknown_method(m256 + "x").message, "unknown method " + m256 + "\u2026"},
        {"cut inside a character", unknown_method(a255 + "\u00e9tat").message,
         "unknown method " + a255 + "\u2026"},
        {"session id", no_session(std::string(70u << 20, '1')).message,
         "no session " + std::string(256, '1') + "\u2026"},
        {"string phrase", json::string_phrase(a255 + "\"\"\""),
         "string \"" + a255 + "\\\"\u2026\""},
        {"unknown variant", variant(m256 + "m"),
         "unknown variant `" + m256 +
             "\u2026`, expected one of `merge`, `push`, `keep`, "
             "`discard`"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

}  // namespace
}  // namespace pivrad
