/*
 * Checks that decode_opencode_sessions turns a JSON listing into OpenCodeSession records. It
 * accepts both objects with named members and four-value arrays, keeps them in listing order, and
 * rejects the whole listing when any one element is bad.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "wire/records.hpp"

namespace pivrad {
namespace {

TEST(DecodeOpenCodeSessions, ReadsObjectsAndFourValueArraysInOrder) {
    // The fourth element gives its members out of order, escapes a quote and a non-ASCII letter,
    // and sets updated to the largest 64-bit value. Title, time and version are extra members that
    // the decoder has to skip.
    const std::string listing = R"([
  {"id": "ses_1", "title": "x", "created": 1700000000000, "updated": 1700000001000,
   "directory": "/home/u/p", "time": {"a": [1, {"b": null}]}, "version": 2.5},
  ["ses_2", 5, 6, "/tmp"],
  ["ses_2", 5, 6, "/tmp"],
  {"directory": "/\u00e9", "updated": 18446744073709551615, "created": 0, "id": "a\"b"}
]
)";
    auto sessions = decode_opencode_sessions(listing);
    ASSERT_TRUE(sessions.ok()) << sessions.error().message();
    const std::vector<OpenCodeSession> expected = {
        {"ses_1", 1700000000000, 1700000001000, "/home/u/p"},
        {"ses_2", 5, 6, "/tmp"},
        {"ses_2", 5, 6, "/tmp"},
        {"a\"b", 0, UINT64_MAX, "/\xc3\xa9"},
    };
    EXPECT_EQ(*sessions, expected);
}

TEST(DecodeOpenCodeSessions, EmptyArrayWithLineFeedIsAnEmptyList) {
    auto sessions = decode_opencode_sessions("[]\n");
    ASSERT_TRUE(sessions.ok());
    EXPECT_TRUE(sessions->empty());
}

// Numbers must be unquoted non-negative integers that fit in 64 bits, and every element needs all
// four values, each given once. The single array may end in a line feed but may not be followed by
// other text or a second document.
TEST(DecodeOpenCodeSessions, AnyFaultFailsTheWholeListing) {
    const std::string good = R"({"id":"a","created":1,"updated":2,"directory":"/x"})";
    struct Case {
        const char* name;
        std::string listing;
    };
    const std::vector<Case> cases = {
        {"element without directory", "[" + good + R"(,{"id":"b","created":1,"updated":2}])"},
        {"member twice", R"([{"id":"a","id":"b","created":1,"updated":2,"directory":"/"}])"},
        {"created with exponent", R"([{"id":"a","created":1e3,"updated":2,"directory":"/"}])"},
        {"created with fraction", R"([{"id":"a","created":1.5,"updated":2,"directory":"/"}])"},
        {"created quoted", R"([{"id":"a","created":"1","updated":2,"directory":"/"}])"},
        {"created negative", R"([{"id":"a","created":-1,"updated":2,"directory":"/"}])"},
        {"created beyond 64 bits",
         R"([{"id":"a","created":18446744073709551616,"updated":2,"directory":"/"}])"},
        {"updated null", R"([{"id":"a","created":1,"updated":null,"directory":"/"}])"},
        {"numeric id", R"([{"id":1,"created":1,"updated":2,"directory":"/"}])"},
        {"array of three", R"([["a",1,2]])"},
        {"array of five", R"([["a",1,2,"/","x"]])"},
        {"two arrays", "[" + good + "][]"},
        {"text after the array", "[" + good + "]\nok"},
        {"not an array", good},
        {"empty output", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decode_opencode_sessions(c.listing).ok());
    }
}

}  // namespace
}  // namespace pivrad
