// Output and sizes that crash or hang libvterm 0.1.4 are made safe: a CSI sequence of more than
// 16 arguments, a repeat (REP) of nothing, narrow screens, margins and saved cursors that a resize
// leaves outside the screen, and C1 controls in UTF-8.
#include "terminal/terminal_guard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/terminal_test_support.hpp"
#include "terminal/terminal.hpp"

namespace pivrad {
namespace {

// Returns part concatenated times times; zero or fewer times gives an empty string.
std::string repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += part;
    }
    return out;
}

// One guard and one storage buffer serve every feed, so a sequence split between feeds is followed
// as the daemon would see it. The filtered outputs are joined.
std::string guarded(const std::vector<std::string>& feeds) {
    CsiGuard guard;
    std::string out;
    std::string storage;
    for (const std::string& bytes : feeds) {
        out += guard.filter(bytes, storage);
    }
    return out;
}

TEST(CsiGuard, KeepsTheFirstSixteenArgumentsAndTheFinalByte) {
    // The first input has 21 arguments: twenty "1;" and then "7". The first 15 "1;" and the 16th
    // "1" are kept, the rest are dropped and the final byte follows. Thirty colons mean 31 empty
    // sub-arguments, cut to 16. The private marker is kept and does not count as an argument.
    EXPECT_EQ(guarded({"a\x1b[" + repeat("1;", 20) + "7mb"}), "a\x1b[" + repeat("1;", 15) + "1mb");
    EXPECT_EQ(guarded({"\x1b[" + repeat(":", 30) + "m"}), "\x1b[" + repeat(":", 15) + "m");
    EXPECT_EQ(guarded({"\x1b[?" + repeat("1;", 16) + "1h"}), "\x1b[?" + repeat("1;", 15) + "1h");
}

TEST(CsiGuard, PassesEverythingElseUnchanged) {
    // Exactly sixteen arguments pass untouched. Semicolons in plain text or inside an OSC string
    // are not counted. Two short sequences in a row are not added together.
    const std::string sixteen = "\x1b[" + repeat("2;", 15) + "2m";
    const std::string text = "plain " + repeat(";", 40) + " \x1b]0;" + repeat(";", 3) + "\x07";
    for (const std::string& bytes : {sixteen, text, std::string("\x1b[1;2;3m\x1b[1;2;3m")}) {
        EXPECT_EQ(guarded({bytes}), bytes);
    }
}

TEST(CsiGuard, FollowsASequenceAcrossFeeds) {
    // The count carries over from feed to feed: 10 plus 10 separators make 21 arguments, cut to
    // 16. The ";;" after the final byte is plain text and passes through.
    EXPECT_EQ(guarded({"\x1b", "[" + repeat(";", 10), repeat(";", 10) + "m;;"}),
              "\x1b[" + repeat(";", 15) + "m;;");
}

TEST(CsiGuard, ASequenceThatEndsOrIsAbortedStartsTheCountAgain) {
    const std::string ten = repeat(";", 10);
    // Each input holds two sequences of 11 arguments, 22 in all. None is cut, because a final
    // byte, CAN, or a new ESC each reset the count.
    for (const std::string& bytes :
         {"\x1b[" + ten + "m\x1b[" + ten + "m", "\x1b[" + ten + "\x18\x1b[" + ten + "m",
          "\x1b[" + ten + "\x1b[" + ten + "m"}) {
        EXPECT_EQ(guarded({bytes}), bytes);
    }
}

// Each of these crashed the daemon through libvterm before the guard.
TEST(TerminalGuard, OutputThatCrashesLibvtermLeavesAWorkingScreen) {
    // Each input ends in X, which must still print. The cases cover too many arguments, colons, a
    // private marker, a newline inside the sequence, and sequences inside OSC and DCS strings.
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
        // Every split point, including both ends (an empty first or last feed), must give the same
        // screen as the unsplit feed.
        for (size_t cut = 0; cut <= input.size(); ++cut) {
            Terminal split(3, 10);
            split.feed(input.substr(0, cut));
            split.feed(input.substr(cut));
            testing::expect_same_screen(whole, split);
        }
    }
}

// One step of a model's life: output, or a resize when `output` is empty.
struct Step {
    std::string output;
    // rows and cols are read only when output is empty; the step is then a resize.
    uint16_t rows = 0;
    uint16_t cols = 0;
};

// Each of these crashed the daemon or hung its reader inside libvterm before its guard (found by
// the fuzz driver, daemon/tests/fuzz). Afterwards the screen takes output and the cursor is on it.
TEST(TerminalGuard, OutputAndSizesThatBreakLibvtermLeaveAWorkingScreen) {
    // One hundred newlines scroll through any screen size used below, driving the cursor past
    // margins that a resize left behind.
    const std::string lines(100, '\n');
    struct Case {
        const char* name;
        uint16_t rows, cols;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"a wide character on one column", 24, 1, {{"\xe4\xb8\xadx\xe4\xb8\xad\r\n\xe4\xb8\xad"}}},
        {"an emoji on no column", 24, 0, {{"\xf0\x9f\x98\x80\xf0\x9f\x98\x80"}}},
        {"a wide combining mark on two columns", 1, 2, {{"EE\xe3\x80\xad"}}},
        {"a wide mark on a wide character on three columns",
         5,
         3,
         {{"\xf0\x9f\x92\xbb\xe3\x82\x99"}}},
        {"wide marks on a wide character on ten columns",
         5,
         10,
         {{"\xf0\x9f\x92\xbb\xe3\x82\x99\xe3\x82\x99\xe3\x82\x99\xe3\x82\x99\xe3\x82\x99"
           "\xe3\x82\x9a"}}},
        {"a scroll region below the new bottom", 40, 80, {{"\x1b[20;40r"}, {"", 10, 80}, {lines}}},
        {"a scroll region from row 20 down", 40, 80, {{"\x1b[20r\x1b[40H"}, {"", 10, 80}, {lines}}},
        {"a scroll region set inside a string",
         24,
         80,
         {{"\x1b]\x1b[83;208r"}, {"", 35, 3}, {"\x1b[T"}}},
        {"a resize while a margin sequence is under way",
         40,
         80,
         {{"\x1b[20;40r\x1b[1"}, {"", 10, 80}, {"0H" + lines}}},
        {"a saved cursor below the new bottom",
         5,
         3,
         {{"\x1b[6B\x1b"
           "7"},
          {"", 3, 3},
          {"\x1b"
           "8K"}}},
        {"a shorter screen with text below the cursor",
         36,
         79,
         {{std::string(14, '\n') + "abc\x1b[H"}, {"", 2, 85}, {"xyz"}}},
        {"a repeat with nothing printed", 24, 80, {{"\x1b[b"}}},
        {"a repeat of a zero-width space", 24, 80, {{"\xe2\x80\x8b\x1b[2b"}}},
        {"a repeat of a mark on its own", 24, 80, {{"a\x1b[H\xcc\x81\x1b[3b"}}},
        {"a repeat behind a byte that the escape ignores", 24, 80, {{"\x1b\xf0[b"}}},
        {"a C1 control in UTF-8",
         24,
         80,
         {{"\xc2\x9b"},
          {"\xc2\x85"
           "abc"}}},
        {"a C1 control completed across an escape", 1, 2, {{"\x1b[4h\xc2\x1bn\x91`"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(c.rows, c.cols);
        for (const Step& step : c.steps) {
            if (step.output.empty())
                t.resize(step.rows, step.cols);
            else
                t.feed(step.output);
        }
        // Moves the cursor home and prints X. Both the cell and the cursor position then show the
        // screen still works and the cursor lies within it.
        t.feed("\x1b[HX");
        EXPECT_EQ(t.cell(0, 0).text, "X");
        EXPECT_LT(t.cursor().row, t.rows());
        EXPECT_LT(t.cursor().col, t.cols());
    }
}

// The guard repeats characters itself in place of libvterm, as xterm does.
TEST(TerminalGuard, RepeatRepeatsTheLastPrintedCharacter) {
    struct Case {
        const char* name;
        std::vector<std::string> feeds;
        std::string screen;
    };
    // The screen is 3 by 10. A count of 999 after one "a" is capped to a row's worth, 10, so 11
    // "a"s appear and wrap onto the second row. A private sequence is not a repeat and prints
    // nothing.
    const Case cases[] = {
        {"a letter", {"ab\x1b[3b"}, "abbbb"},
        {"once without a count", {"ab\x1b[b"}, "abb"},
        {"a wide character", {"\xe4\xb8\xad\x1b[2b"}, "\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad"},
        {"a character with its mark",
         {"e\xcc\x81\x1b[1b"},
         "e\xcc\x81"
         "e\xcc\x81"},
        {"across a colour change", {"x\x1b[31m\x1b[2b"}, "xxx"},
        {"split across feeds", {"ab\x1b[2", "b"}, "abbb"},
        {"not a private sequence", {"ab\x1b[?2b"}, "ab"},
        {"at most a row's worth, wrapping", {"a\x1b[999b"}, std::string(11, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(3, 10);
        for (const std::string& bytes : c.feeds)
            t.feed(bytes);
        EXPECT_EQ(t.screen_text(), c.screen);
    }
}

TEST(TerminalGuard, ArgumentsPastTheSixteenthHaveNoEffect) {
    const std::string fifteen_resets = repeat("0;", 15);
    // Fifteen resets put "1" in 16th place, so bold applies. With "0;1", the reset is 16th and the
    // "1" is 17th and dropped, so bold stays off.
    EXPECT_TRUE(testing::fed(2, 4, "\x1b[" + fifteen_resets + "1mX").cell(0, 0).style.bold);
    EXPECT_FALSE(testing::fed(2, 4, "\x1b[" + fifteen_resets + "0;1mX").cell(0, 0).style.bold);
}

}  // namespace
}  // namespace pivrad
