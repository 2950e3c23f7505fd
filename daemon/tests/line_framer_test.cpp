// The request-line framer: bytes cut anywhere give the same lines as the whole input.
#include "wire/line_framer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pivrad {
namespace {

using Lines = std::vector<std::string>;

// Every line of `input` fed in the pieces that the cuts at `cuts` (ascending offsets) make, with
// the unterminated rest as the last line.
Lines frame(const std::string& input, const std::vector<std::size_t>& cuts) {
    LineFramer framer;
    Lines lines;
    std::size_t from = 0;
    auto take = [&] {
        while (auto line = framer.next())
            lines.emplace_back(*line);
    };
    for (std::size_t cut : cuts) {
        framer.append(std::string_view(input).substr(from, cut - from));
        take();
        from = cut;
    }
    framer.append(std::string_view(input).substr(from));
    take();
    if (auto last = framer.rest())
        lines.emplace_back(*last);
    return lines;
}

TEST(LineFramer, EveryCutGivesTheLinesOfTheWholeInput) {
    struct Case {
        const char* name;
        std::string input;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"lines", "{\"id\":1}\n{\"id\":2}\n", {"{\"id\":1}", "{\"id\":2}"}},
        {"a carriage return before the line feed ends with it", "a\r\nb\r\n", {"a", "b"}},
        {"a lone carriage return stays in the line", "a\rb\nc\r", {"a\rb", "c\r"}},
        {"empty lines are lines", "\n\nx\n", {"", "", "x"}},
        {"the rest without a line feed is the last line", "a\nbc", {"a", "bc"}},
        {"nothing", "", {}},
        {"bytes that are not text pass unchanged",
         std::string("\xff\x00z\n", 4),
         {std::string("\xff\x00z", 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frame(c.input, {}), c.lines);
        for (std::size_t at = 0; at <= c.input.size(); ++at) {
            SCOPED_TRACE("cut at " + std::to_string(at));
            EXPECT_EQ(frame(c.input, {at}), c.lines);
        }
        std::vector<std::size_t> every_byte;
        for (std::size_t at = 1; at < c.input.size(); ++at)
            every_byte.push_back(at);
        EXPECT_EQ(frame(c.input, every_byte), c.lines) << "one byte at a time";
    }
}

TEST(LineFramer, ALongLineCountsAsPartialUntilItsEnd) {
    LineFramer framer;
    framer.append("done\n" + std::string(1000, 'x'));
    EXPECT_EQ(framer.next(), "done");
    EXPECT_EQ(framer.next(), std::nullopt);
    EXPECT_EQ(framer.partial_size(), 1000u);
    framer.append(std::string(1000, 'x') + "\nnext");
    EXPECT_EQ(framer.next(), std::string(2000, 'x'));
    EXPECT_EQ(framer.partial_size(), 4u);
}

// A long line taken out of the framer keeps its bytes after the framer moves on, and the framer
// keeps only what followed it, whether taken from `next` or from `rest`.
TEST(LineFramer, ATakenLineOwnsItsBytesAndTheFramerKeepsWhatFollows) {
    const std::string long_line(3 << 20, 'x');
    LineFramer framer;
    framer.append("short\n");
    for (std::size_t at = 0; at < long_line.size(); at += 8192)
        framer.append(std::string_view(long_line).substr(at, 8192));
    EXPECT_EQ(framer.next(), "short");
    EXPECT_EQ(framer.next(), std::nullopt);
    framer.append("\r\nnext\nhalf");
    auto line = framer.next();
    ASSERT_TRUE(line);
    TakenLine taken = framer.take(*line);
    framer.append(" done\n");
    EXPECT_EQ(taken.view(), long_line);
    EXPECT_EQ(framer.next(), "next");
    EXPECT_EQ(framer.next(), "half done");
    EXPECT_EQ(framer.partial_size(), 0u);

    framer.append("last");
    auto last = framer.rest();
    ASSERT_TRUE(last);
    TakenLine rest = framer.take(*last);
    EXPECT_EQ(rest.view(), "last");
    EXPECT_EQ(framer.rest(), std::nullopt);
    framer.append("again\n");
    EXPECT_EQ(framer.next(), "again");
}

}  // namespace
}  // namespace pivrad
