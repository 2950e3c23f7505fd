// The terminal screen model over libvterm: output split anywhere draws the same cells, the
// scrollback keeps what scrolled off with its attributes and its wrapping, the modes libvterm
// hides are read, and bytes that crash libvterm 0.1.4 never reach it.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Model/Terminal/TerminalScreen.hpp"
#include "TerminalTestSupport.hpp"

using namespace terminaltest;

namespace {

// Output that exercises every path of the filter and the screen.
struct Fixture {
    const char* name;
    std::string bytes;
};

// Lines that the screen takes in batches: plain, coloured, empty, exactly as wide as the screen,
// one that ends with a coloured background (a batch stops before it), one too wide for a row.
std::string manyLines() {
    std::string out = "\x1b[5;1H";  // not at the bottom yet
    for (int i = 0; i < 40; ++i) {
        std::string line = "line " + std::to_string(i);
        if (i % 7 == 3)
            line = "\x1b[1;31m" + line + "\x1b[m tail";
        if (i % 9 == 4)
            line = "\x1b[44mblue\x1b[49m after \x1b[7mreverse\x1b[27m";
        if (i == 20)
            line = "\x1b[42mgreen to the end";  // the next line feed brings in a green row
        if (i == 21)
            line = "\x1b[m";
        if (i % 11 == 5)
            line.clear();
        if (i == 13)
            line = std::string(40, '=');
        if (i == 17)
            line = std::string(45, '+');
        out += line + "\r\n";
    }
    return out;
}

// Lines of other scripts the screen takes in batches too, and lines it must not: one exactly as
// wide as the screen in wide characters, one whose last wide character no longer fits (it wraps),
// combining marks at a line's start and within it, a wide mark, half-width kana and an emoji that
// the width ranges leave to libvterm.
std::string manyNonLatinLines() {
    const std::string words[] = {"\u7ec8\u7aef",
                                 "\u0442\u0435\u0440\u043c\u0438\u043d\u0430\u043b",
                                 "\u03c4\u03b1\u03c7\u03cd\u03c4\u03b7\u03c4\u03b1",
                                 "\u250c\u2500\u2500\u2510",
                                 "\u2713",
                                 "\u26a0",
                                 "\u2192",
                                 "\ud55c\uad6d\uc5b4",
                                 "\u30c6\u30b9\u30c8",
                                 "\uff21"};
    std::string out = "\x1b[5;1H";
    for (int i = 0; i < 40; ++i) {
        std::string line;
        for (int w = 0; w < 1 + i % 5; ++w)
            line += words[(i + w * 3) % std::size(words)] + " ";
        if (i % 6 == 2)
            line = "\x1b[32m" + line + "\x1b[0m \u2713";
        if (i == 9)
            line = "\u0301after a mark";
        if (i == 11)
            line = "e\u0301 \u304b\u3099 \uff71 \u26a1";
        if (i == 15) {
            line.clear();
            for (int c = 0; c < 20; ++c)
                line += "\u8a9e";
        }
        if (i == 16) {
            line = std::string(39, '.') + "\u8a9e";
        }
        out += line + "\r\n";
    }
    return out;
}

const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> all = {
        {"many lines", manyLines()},
        {"many non-Latin lines", manyNonLatinLines()},
        {"lines in another character set", "\x1b(0" + manyLines() + "\x1b(B"},
        {"colours", "\x1b[31mred\x1b[0m \x1b[1;38;5;200mpink\x1b[48;2;10;20;30m rgb\x1b[m end\r\n"},
        {"utf8 and wide",
         "caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80 e\xcc\x81 done\r\n"},
        {"faint and conceal",
         "\x1b[2mdim\x1b[22m \x1b[8msecret\x1b[28m \x1b[2;8mboth\x1b[0m \x1b[2;31mred\x1b[m\r\n"},
        {"wrapping",
         "0123456789012345678901234567890123456789ABCDEFGHIJ0123456789012345678901234567890"
         "123456789ABCDEFGHIJ\r\nshort\r\n"},
        {"scrolling", "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven\r\neight\r\n"},
        {"too many arguments",
         "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;31mafter\x1b[m\r\n"},
        {"strings", "\x1b]0;title\x07\x1b]2;other\x1b\\\x1b_apc\x1b\\\x1bPdcs\x1b\\text\r\n"},
        {"cursor moves", "\x1b[2;5Hxy\x1b[Kz\x1b[1;1H\x1b[2Kabc\x1b[3;3H\x1b[1J\r\n"},
        {"alternate screen", "base\x1b[?1049h\x1b[2J\x1b[Halt\x1b[?1049lback\r\n"},
        {"saved pen",
         "\x1b[2m\x1b"
         "7\x1b[mplain\x1b"
         "8dim again\x1b[m\r\n"},
    };
    return all;
}

}  // namespace

TEST(TerminalScreenTest, OutputSplitAtEveryOffsetDrawsTheSameCells) {
    for (const auto& fixture : fixtures()) {
        SCOPED_TRACE(fixture.name);
        TerminalScreen whole(6, 40, 100);
        whole.feed(fixture.bytes);
        for (size_t cut = 1; cut < fixture.bytes.size(); ++cut) {
            SCOPED_TRACE(cut);
            TerminalScreen split(6, 40, 100);
            split.feed(std::string_view(fixture.bytes).substr(0, cut));
            split.feed(std::string_view(fixture.bytes).substr(cut));
            ASSERT_TRUE(sameContent(whole, split)) << difference(whole, split);
        }
    }
}

TEST(TerminalScreenTest, OutputFedOneByteAtATimeDrawsTheSameCells) {
    // One byte at a time, no line is ever taken in a batch: the same cells are the proof that
    // batches change nothing.
    std::string all;
    for (const auto& fixture : fixtures())
        all += fixture.bytes;
    for (const int rows : {6, 30}) {
        SCOPED_TRACE(rows);
        TerminalScreen whole(rows, 40, 100);
        whole.feed(all);
        TerminalScreen bytewise(rows, 40, 100);
        for (char byte : all)
            bytewise.feed(std::string_view(&byte, 1));
        EXPECT_TRUE(sameContent(whole, bytewise)) << difference(whole, bytewise);
    }
}

TEST(TerminalScreenTest, KeepsWhatScrollsOffWithItsAttributesUpToTheLimit) {
    TerminalScreen screen(3, 20, 3);
    screen.feed("\x1b[1;31mred\x1b[m\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven");
    EXPECT_EQ(screen.scrollbackSize(), 3);  // "red" went over the limit
    EXPECT_EQ(lineText(screen, -3), "two");
    EXPECT_EQ(lineText(screen, -1), "four");
    EXPECT_EQ(lineText(screen, 0), "five");
    EXPECT_EQ(lineText(screen, 2), "seven");

    TerminalScreen styled(2, 20, 10);
    styled.feed("\x1b[1;38;2;1;2;3;48;5;17mbold\x1b[2m faint\x1b[m\r\n\r\n");
    TerminalRow row;
    styled.line(-1, row);
    EXPECT_TRUE(row[0].style.has(TerminalStyle::Bold));
    EXPECT_EQ(row[0].style.fg, TerminalColor::rgb(1, 2, 3));
    EXPECT_EQ(row[0].style.bg, TerminalColor::indexed(17));
    EXPECT_FALSE(row[0].style.has(TerminalStyle::Faint));
    EXPECT_TRUE(row[5].style.has(TerminalStyle::Faint));
    EXPECT_EQ(row[15].style, TerminalStyle{});
}

TEST(TerminalScreenTest, WideCharactersAndCombiningMarksSurviveTheScrollback) {
    TerminalScreen screen(2, 10, 10);
    screen.feed(
        "\xe4\xb8\xad"
        "a"
        "e\xcc\x81\xcc\xa3"
        "\xf0\x9f\x98\x80|\r\n\r\n");
    TerminalRow row;
    screen.line(-1, row);
    EXPECT_EQ(row[0].width, 2);
    EXPECT_TRUE(row[1].isWideTail());
    EXPECT_EQ(row[2].chars[0], U'a');
    EXPECT_EQ(row[3].chars[0], U'e');
    EXPECT_EQ(row[3].chars[1], U'\u0301');
    EXPECT_EQ(row[3].chars[2], U'\u0323');
    EXPECT_EQ(row[4].width, 2);
    EXPECT_EQ(row[6].chars[0], U'|');
}

// libvterm leaves half of a wide character behind when its other half is overwritten, deleted or
// pushed aside; the row keeps its columns when it comes back from the scrollback.
TEST(TerminalScreenTest, HalfAWideCharacterKeepsTheColumnsAfterItInTheScrollback) {
    struct Case {
        const char* name;
        const char* bytes;
    };
    // "中" is U+4E2D, two columns wide.
    const Case cases[] = {
        {"its right half overwritten",
         "a\xe4\xb8\xad"
         "bc\x1b[1;3HX"},
        {"its left half overwritten",
         "a\xe4\xb8\xad"
         "bc\x1b[1;2HX"},
        {"two right halves after a delete",
         "a\xe4\xb8\xad\xe4\xb8\xad"
         "cd\x1b[1;4H\x1b[P"},
        {"a blank inserted before its right half",
         "a\xe4\xb8\xad"
         "bc\x1b[1;3H\x1b[@"},
        {"a right half at the line's start",
         "\xe4\xb8\xad"
         "bc\x1b[1;1H\x1b[P"},
        {"its right half erased",
         "a\xe4\xb8\xad"
         "bc\x1b[1;3H\x1b[X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalScreen screen(3, 10, 10);
        screen.feed(c.bytes);
        TerminalRow before;
        screen.line(0, before);
        screen.feed("\x1b[3;1H\r\n");
        ASSERT_EQ(screen.scrollbackSize(), 1) << dump(screen);
        TerminalRow after;
        screen.line(-1, after);
        ASSERT_EQ(after.size(), before.size());
        for (size_t col = 0; col < before.size(); ++col) {
            SCOPED_TRACE("column " + std::to_string(col));
            // A right half shows as nothing on the screen; back from the scrollback it is either
            // still one or a blank.
            if (before[col].isWideTail())
                EXPECT_TRUE(after[col].isWideTail() || after[col].chars[0] == 0);
            else
                EXPECT_EQ(after[col].chars, before[col].chars) << dump(screen);
        }
    }
}

TEST(TerminalScreenTest, RemembersWhichLinesWrappedOnScreenAndInTheScrollback) {
    TerminalScreen screen(3, 10, 10);
    screen.feed("0123456789abcdefghijKL\r\nnext\r\nthe 10 end\r\nlast");
    // "0123456789" "abcdefghij" "KL" are one line; "the 10 end" fills its row but ends there.
    EXPECT_EQ(screen.scrollbackSize(), 3);
    EXPECT_FALSE(screen.continues(-3));
    EXPECT_TRUE(screen.continues(-2));
    EXPECT_TRUE(screen.continues(-1));
    EXPECT_FALSE(screen.continues(0));  // "next"
    EXPECT_FALSE(screen.continues(1));  // "the 10 end"
    EXPECT_FALSE(screen.continues(2));  // "last"

    TerminalScreen erased(3, 10, 10);
    erased.feed("0123456789abc\x1b[1;1H\x1b[K");  // erasing to the end of the row ends the wrap
    EXPECT_FALSE(erased.continues(1));
}

TEST(TerminalScreenTest, EraseScrollbackAndResetForgetTheScrollback) {
    TerminalScreen screen(2, 10, 10);
    screen.feed("a\r\nb\r\nc\r\n");
    ASSERT_EQ(screen.scrollbackSize(), 2);
    screen.feed("\x1b[3J");
    EXPECT_EQ(screen.scrollbackSize(), 0);
    screen.feed("d\r\ne\r\n");
    screen.reset();
    EXPECT_EQ(screen.scrollbackSize(), 0);
    EXPECT_EQ(lineText(screen, 0), "");
}

TEST(TerminalScreenTest, TheAlternateScreenLeavesTheScrollbackAlone) {
    TerminalScreen screen(2, 10, 10);
    screen.feed("keep\r\n\x1b[?1049h");
    EXPECT_TRUE(screen.alternateScreen());
    screen.feed("1\r\n2\r\n3\r\n4\r\n");
    EXPECT_EQ(screen.scrollbackSize(), 0);
    screen.feed("\x1b[?1049l");
    EXPECT_FALSE(screen.alternateScreen());
    EXPECT_EQ(lineText(screen, 0), "keep");
}

// Output that goes on after a stretch that never came: what the normal screen showed stays in the
// scrollback above the note, the screen starts fresh, and line numbers go on.
TEST(TerminalScreenTest, StartingAgainAfterAGapKeepsWhatWasShownAboveTheNote) {
    TerminalStyle faint;
    faint.flags = TerminalStyle::Faint;
    struct Case {
        const char* name;
        const char* bytes;
        std::vector<std::string> kept;  // what the restart adds to the scrollback, the note last
        int continued;                  // the index in `kept` of a line that continues another
    };
    const Case cases[] = {
        {"rows down to the last shown (a coloured blank), a wrapped one, modes and margins",
         "old\r\n0123456789ab\r\n\x1b[41m \x1b[m\x1b[2;5r\x1b[?2004h\x1b[1;1H",
         {"old", "0123456789", "ab", "", "-- gap --"},
         2},
        {"a line cut short", "one\r\ntwo\r\nthr", {"one", "two", "thr", "-- gap --"}, -1},
        {"a blank screen", "\x1b[5;1H", {"-- gap --"}, -1},
        {"the alternate screen", "kept\r\n\x1b[?1049h\x1b[Hfull screen", {"-- gap --"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalScreen screen(6, 10, 100);
        screen.feed(c.bytes);
        const int before = screen.scrollbackSize();
        const int added = static_cast<int>(c.kept.size());
        const int64_t firstNew = screen.lineId(0) + added;
        (void)screen.takeScrolledLines();
        screen.restartAfterGap("-- gap --", faint);

        ASSERT_EQ(screen.scrollbackSize(), before + added);
        std::vector<std::string> kept;
        for (int i = -added; i < 0; ++i)
            kept.push_back(lineText(screen, i));
        EXPECT_EQ(kept, c.kept);
        for (int i = 0; i < added; ++i)
            EXPECT_EQ(screen.continues(i - added), i == c.continued) << i;
        TerminalRow note;
        screen.line(-1, note);
        EXPECT_TRUE(note[0].style.has(TerminalStyle::Faint));
        EXPECT_EQ(screen.takeScrolledLines(), added);
        EXPECT_EQ(screen.lineId(0), firstNew);
        // A fresh terminal below: blank, the cursor home, no modes, no margins (a line feed at the
        // bottom sends the top row into the scrollback).
        EXPECT_FALSE(screen.alternateScreen());
        EXPECT_EQ(lineText(screen, 0), "");
        EXPECT_EQ(screen.cursor().row, 0);
        EXPECT_FALSE(screen.modes().bracketedPaste);
        screen.feed("\x1b[6;1Hx\r\n");
        EXPECT_EQ(screen.scrollbackSize(), before + added + 1);
        EXPECT_EQ(lineText(screen, -2), "-- gap --");
    }
}

TEST(TerminalScreenTest, ShrinkingPushesLinesUpAndGrowingBringsThemBack) {
    TerminalScreen screen(4, 10, 10);
    screen.feed("one\r\ntwo\r\nthree\r\nfour");
    screen.resize(2, 10);
    EXPECT_EQ(screen.scrollbackSize(), 2);
    EXPECT_EQ(lineText(screen, 0), "three");
    EXPECT_EQ(lineText(screen, 1), "four");
    screen.resize(4, 10);
    EXPECT_EQ(screen.scrollbackSize(), 0);
    EXPECT_EQ(lineText(screen, 0), "one");
    EXPECT_EQ(lineText(screen, 3), "four");
}

TEST(TerminalScreenTest, ReadsTheModesLibvtermKeepsToItself) {
    struct Case {
        const char* name;
        const char* bytes;
        TerminalModes expected;
    };
    TerminalModes paste;
    paste.bracketedPaste = true;
    TerminalModes cursorKeys;
    cursorKeys.applicationCursorKeys = true;
    cursorKeys.applicationKeypad = true;
    TerminalModes mouse;
    mouse.mouseTracking = MouseTracking::Drag;
    mouse.mouseEncoding = MouseEncoding::Sgr;
    mouse.focusReporting = true;
    TerminalModes bar;
    bar.cursorShape = TerminalCursorShape::Bar;
    bar.cursorBlink = false;
    const Case cases[] = {
        {"bracketed paste", "\x1b[?2004h", paste},
        {"every mode of one sequence counts", "\x1b[?1;2004l\x1b[?25;1h\x1b=", cursorKeys},
        {"mouse", "\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?1004h", mouse},
        {"cursor style", "\x1b[6 q", bar},
        {"default cursor style", "\x1b[6 q\x1b[0 q", TerminalModes{}},
        {"hard reset",
         "\x1b[?2004h\x1b[?1h\x1b[?1000h\x1b[5 q\x1b"
         "c",
         TerminalModes{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalScreen screen(4, 10, 10);
        screen.feed(c.bytes);
        EXPECT_EQ(screen.modes(), c.expected);
    }
}

TEST(TerminalScreenTest, FaintAndConcealFollowThePenThroughSavesAndResets) {
    TerminalScreen screen(3, 20, 10);
    screen.feed("\x1b[2ma\x1b[38;5;2mb\x1b[22mc\x1b[8md\x1b[0me");
    TerminalRow row;
    screen.line(0, row);
    EXPECT_TRUE(row[0].style.has(TerminalStyle::Faint));
    EXPECT_TRUE(row[1].style.has(TerminalStyle::Faint));  // 38;5;2 is a colour, not faint
    EXPECT_EQ(row[1].style.fg, TerminalColor::indexed(2));
    EXPECT_FALSE(row[2].style.has(TerminalStyle::Faint));
    EXPECT_TRUE(row[3].style.has(TerminalStyle::Conceal));
    EXPECT_EQ(row[4].style, TerminalStyle{});

    screen.feed("\r\n\x1b[2m\x1b[?1049h\x1b[mx\x1b[?1049ly\x1b[12mz");
    screen.line(1, row);
    EXPECT_TRUE(row[0].style.has(TerminalStyle::Faint));  // restored with the cursor
    // A font the program picks does not pass for faint or conceal.
    EXPECT_TRUE(row[1].style.has(TerminalStyle::Faint));
}

TEST(TerminalScreenTest, HandsRepliesColourQueriesClipboardAndBellToTheListener) {
    RecordingListener listener;
    TerminalScreen screen(4, 10, 10);
    screen.setListener(&listener);
    screen.feed("\x1b[c\x1b[6n\x1b]11;?\x07\x1b]4;1;?;3;?\x1b\\\x1b]52;c;aGk=\x07\a");
    EXPECT_NE(listener.replies.find("\x1b[?"), std::string::npos);  // device attributes
    EXPECT_NE(listener.replies.find("\x1b[1;1R"), std::string::npos);
    ASSERT_EQ(listener.queries.size(), 3u);
    EXPECT_EQ(listener.queries[0], "11 -1 \a");
    EXPECT_EQ(listener.queries[1], "4 1 \x1b\\");
    EXPECT_EQ(listener.queries[2], "4 3 \x1b\\");
    EXPECT_EQ(listener.clipboard, "aGk=");
    EXPECT_EQ(listener.bells, 1);
}

TEST(TerminalScreenTest, ReportsChangedRowsAndScrolledLines) {
    TerminalScreen screen(4, 10, 10);
    (void)screen.takeDamage();
    screen.feed("\x1b[3;1Hx");
    const auto damage = screen.takeDamage();
    EXPECT_EQ(damage, (std::vector<uint8_t>{1, 0, 1, 0}));  // the cursor left row 0
    EXPECT_FALSE(screen.hasDamage());
    screen.feed("\r\n\r\n\r\n");
    EXPECT_EQ(screen.takeScrolledLines(), 2);
    EXPECT_EQ(screen.takeScrolledLines(), 0);
}

TEST(TerminalScreenTest, KeepsTheFaultsOfLibvtermAwayFromIt) {
    struct Step {
        const char* bytes;  // fed, then the resize when rows > 0
        int rows;
        int cols;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* topRow;  // what row 0 shows at the end
    };
    const Case cases[] = {
        {"more than 16 arguments",
         {{"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;31mok", 0, 0}},
         "ok"},
        {"a wide character on a narrow screen",
         {{"\xe4\xb8\xad\xf0\x9f\x98\x80x", 3, 1}, {"\xe4\xb8\xad", 0, 0}},
         "中"},
        {"a scroll region below the new bottom",
         {{"\x1b[4;5rtop\r\n\r\n\r\n", 2, 6}, {"x\r\n", 0, 0}},
         "x"},
        {"text below the cursor", {{"a\x1b[2;1Hb\x1b[H", 1, 3}, {"\x1b[J", 0, 0}}, ""},
        {"DECALN", {{"\x1b#8\x1b[H", 1, 8}, {"\x1b[K", 0, 0}}, ""},
        {"a saved cursor outside the screen",
         {{"\x1b[3;4H\x1b"
           "7",
           1, 2},
          {"\x1b"
           "8xy",
           0, 0}},
         "y"},
        {"REP of a wide character", {{"x\xe4\xb8\xad\x1b[9b", 0, 0}}, "x中中"},
        {"a line back with a wide character at its end",
         {{"X\xf0\x9f\x98\x80K", 1, 3}, {"", 2, 2}},
         "X\xf0\x9f\x98\x80"},
        {"combining marks two columns wide",
         {{"\xf0\x9f\x92\xbb\xe3\x82\x99\xe3\x82\x99\xe3\x82\x99\xe3\x82\x99\xe3\x82\x9a"
           "\xe3\x82\x9a",
           0, 0}},
         "\xf0\x9f\x92\xbb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalScreen screen(4, 6, 10);
        for (const Step& step : c.steps) {
            screen.feed(step.bytes);
            if (step.rows > 0)
                screen.resize(step.rows, step.cols);
        }
        EXPECT_EQ(lineText(screen, 0), c.topRow) << dump(screen);
    }
}

TEST(TerminalScreenTest, SurvivesRandomOutputAndResizesDownToTinySizes) {
    static const char* const pieces[] = {
        "\x1b[",
        "\x1b]",
        "\x1bP",
        "\x1b_",
        "\x1b\\",
        "\a",
        ";",
        ":",
        "?",
        "1",
        "2",
        "9",
        "0",
        "m",
        "r",
        "H",
        "J",
        "K",
        "h",
        "l",
        "S",
        "T",
        "L",
        "M",
        "@",
        "P",
        "X",
        "q",
        " q",
        "\x1b"
        "7",
        "\x1b"
        "8",
        "\x1b"
        "c",
        "\x1b[?1049h",
        "\x1b[?1049l",
        "\x1b[?69h",
        "\x1b[2;5s",
        "\x1b[5;9r",
        "\x1b[3J",
        "\r\n",
        "\t",
        "\b",
        "\xe4\xb8\xad",
        "\xf0\x9f\x98\x80",
        "\xcc\x81",
        "\xc3",
        "\x9b",
        "abc",
        "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23m",
        "\x1b[?1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20h",
        "\x1b#8",
        "\x1b[99;99H",
        "\x1b[4:3m",
        "\x1b[38:2:1:2:3m",
        "\x1b]52;c;aGk=\a",
        "\x1b]4;1;?\a",
        "\x1b[2;1H",
        "\x1b[H",
        "\x1b[1;2r",
    };
    std::mt19937 random(20240613);
    for (int round = 0; round < 150; ++round) {
        // Mostly tiny screens, where libvterm 0.1.4 breaks; every third a usual one.
        const bool tiny = round % 3 != 0;
        TerminalScreen screen(1 + static_cast<int>(random() % (tiny ? 6 : 30)),
                              static_cast<int>(random() % (tiny ? 8 : 90)), 50);
        RecordingListener listener;
        screen.setListener(&listener);
        for (int step = 0; step < 400; ++step) {
            const unsigned choice = random() % 100;
            if (choice < 5) {
                screen.resize(static_cast<int>(random() % 7), static_cast<int>(random() % 9));
            } else if (choice < 10) {
                std::string junk(1 + random() % 16, '\0');
                for (char& c : junk)
                    c = static_cast<char>(random() % 256);
                screen.feed(junk);
            } else {
                screen.feed(pieces[random() % std::size(pieces)]);
            }
        }
        TerminalRow row;
        for (int i = -screen.scrollbackSize(); i < screen.rows(); ++i)
            screen.line(i, row);
        EXPECT_GE(screen.cols(), TerminalScreen::kMinCols);
    }
}
