// Output that crashes libvterm 0.1.4 (a CSI sequence of more than 16 arguments) is made safe.
#include "terminal/terminal_guard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/terminal_test_support.hpp"
#include "terminal/terminal.hpp"

namespace pivrad {
namespace {

std::string repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += part;
    }
    return out;
}

std::string guarded(const std::vector<std::string>& feeds) {
    CsiArgumentGuard guard;
    std::string out;
    std::string storage;
    for (const std::string& bytes : feeds) {
        out += guard.filter(bytes, storage);
    }
    return out;
}

TEST(CsiArgumentGuard, KeepsTheFirstSixteenArgumentsAndTheFinalByte) {
    EXPECT_EQ(guarded({"a\x1b[" + repeat("1;", 20) + "7mb"}), "a\x1b[" + repeat("1;", 15) + "1mb");
    EXPECT_EQ(guarded({"\x1b[" + repeat(":", 30) + "m"}), "\x1b[" + repeat(":", 15) + "m");
    EXPECT_EQ(guarded({"\x1b[?" + repeat("1;", 16) + "1h"}), "\x1b[?" + repeat("1;", 15) + "1h");
}

TEST(CsiArgumentGuard, PassesEverythingElseUnchanged) {
    const std::string sixteen = "\x1b[" + repeat("2;", 15) + "2m";
    const std::string text = "plain " + repeat(";", 40) + " \x1b]0;" + repeat(";", 3) + "\x07";
    for (const std::string& bytes : {sixteen, text, std::string("\x1b[1;2;3m\x1b[1;2;3m")}) {
        EXPECT_EQ(guarded({bytes}), bytes);
    }
}

TEST(CsiArgumentGuard, FollowsASequenceAcrossFeeds) {
    EXPECT_EQ(guarded({"\x1b", "[" + repeat(";", 10), repeat(";", 10) + "m;;"}),
              "\x1b[" + repeat(";", 15) + "m;;");
}

TEST(CsiArgumentGuard, ASequenceThatEndsOrIsAbortedStartsTheCountAgain) {
    const std::string ten = repeat(";", 10);
    for (const std::string& bytes :
         {"\x1b[" + ten + "m\x1b[" + ten + "m", "\x1b[" + ten + "\x18\x1b[" + ten + "m",
          "\x1b[" + ten + "\x1b[" + ten + "m"}) {
        EXPECT_EQ(guarded({bytes}), bytes);
    }
}

// Each of these crashed the daemon through libvterm before the guard.
TEST(TerminalGuard, OutputThatCrashesLibvtermLeavesAWorkingScreen) {
    const std::vector<std::string> inputs = {
        "\x1b[" + repeat("1;", 40) + "mX",
        "\x1b[" + repeat(";", 16) + "mX",
        "\x1b[" + repeat(":", 40) + "mX",
        "\x1b[?" + repeat("1;", 40) + "hX",
        "\x1b[" + repeat(";", 15) + "\n;mX",
        "\x1b]0;\x1b[" + repeat(";", 20) + "m\x07X",
        "\x1bP\x1b[" + repeat(";", 20) + "m\x1b\\X",
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        const Terminal whole = testing::fed(3, 10, input);
        EXPECT_NE(whole.screen_text().find('X'), std::string::npos);
        for (size_t cut = 0; cut <= input.size(); ++cut) {
            Terminal split(3, 10);
            split.feed(input.substr(0, cut));
            split.feed(input.substr(cut));
            testing::expect_same_screen(whole, split);
        }
    }
}

TEST(TerminalGuard, ArgumentsPastTheSixteenthHaveNoEffect) {
    const std::string fifteen_resets = repeat("0;", 15);
    EXPECT_TRUE(testing::fed(2, 4, "\x1b[" + fifteen_resets + "1mX").cell(0, 0).style.bold);
    EXPECT_FALSE(testing::fed(2, 4, "\x1b[" + fifteen_resets + "0;1mX").cell(0, 0).style.bold);
}

}  // namespace
}  // namespace pivrad
