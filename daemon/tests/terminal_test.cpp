/*
 * Tests the terminal model through its public calls on small screens. A table of inputs is
 * rendered as screen text on 4 rows of 10 columns, and the same table is fed whole, cut in two at
 * every offset, and byte by byte. Other tests cover replies to queries, resizing and size limits,
 * clear, moved models, and cells read outside the screen.
 */
#include "terminal/terminal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/terminal_test_support.hpp"

namespace pivrad {
namespace {

using testing::fed;

struct TextCase {
    const char* name;
    std::string input;
    std::string expected;
};

// 4 rows of 10 columns.
const std::vector<TextCase>& text_cases() {
    // Screen text joins rows with "\n", drops trailing blanks and trailing empty rows, and joins a
    // wrapped row to the next without a break. For example, "0123456789AB" fills row 0 and puts AB
    // on row 1, but reads back as one line.
    static const std::vector<TextCase> cases = {
        {"CR LF starts a new row", "ab\r\ncd", "ab\ncd"},
        {"LF alone keeps the column", "ab\ncd", "ab\n  cd"},
        {"trailing blanks are left out", "ab   \r\ncd  ", "ab\ncd"},
        {"blanks before a later character are spaces", "\x1b[1;5Hx", "    x"},
        {"blank rows between text stay", "a\r\n\r\nb", "a\n\nb"},
        {"trailing newlines are removed", "a\r\n\r\n", "a"},
        {"an empty screen is empty text", "", ""},
        {"a row that wraps joins the next", "0123456789AB", "0123456789AB"},
        {"a full row ended by CR LF does not wrap", "0123456789\r\nx", "0123456789\nx"},
        {"a full row then a cursor move does not wrap", "0123456789\x1b[2;1Hx", "0123456789\nx"},
        {"a wrap across two rows joins three", std::string(25, 'w'), std::string(25, 'w')},
        {"a space printed at the wrap stays between the words", "012345678 AB", "012345678 AB"},
        {"spaces ending a wrapped row all stay", "0123456   AB", "0123456   AB"},
        {"a space that ends the last row of a wrap is a trailing blank", "0123456789AB  ",
         "0123456789AB"},
        {"a wide character that does not fit wraps and leaves a blank", "012345678\xe6\xbc\xa2",
         "012345678\xe6\xbc\xa2"},
        {"a wide character in the last two columns wraps before the next", "01234567\xe6\xbc\xa2x",
         "01234567\xe6\xbc\xa2x"},
        {"wide characters take two cells", "\xe6\xbc\xa2x", "\xe6\xbc\xa2x"},
        {"combining marks stay with their character", "e\xcc\x81!", "e\xcc\x81!"},
        {"erasing the end of a wrapped row ends the wrap", "0123456789AB\x1b[1;5H\x1b[K",
         "0123\nAB"},
        {"erasing the screen empties it", "abc\r\ndef\x1b[2J", ""},
        {"rows pushed off the top are gone", "1\r\n2\r\n3\r\n4\r\n5", "2\n3\n4\n5"},
        {"a wrapped line keeps its wrap when it scrolls", "1\r\n2\r\n3\r\n0123456789AB",
         "2\n3\n0123456789AB"},
        {"a wrap at the bottom row scrolls and joins", "1\r\n2\r\n3\r\n4567890123XY",
         "2\n3\n4567890123XY"},
        {"the alternate screen shows only its own rows", "main\x1b[?1049h\x1b[Halt", "alt"},
        {"leaving the alternate screen shows the normal rows again",
         "main\x1b[?1049h\x1b[Halt\x1b[?1049l", "main"},
        {"the alternate screen starts blank each time", "\x1b[?1049hone\x1b[?1049l\x1b[?1049h", ""},
        {"tabs move to the next stop", "a\tb", "a       b"},
        {"backspace and overwrite", "abc\bX", "abX"},
        {"printed spaces at the end of a row are blanks", "ab  \x1b[2;1Hc", "ab\nc"},
        {"inserted lines push rows down", "a\r\nb\x1b[1;1H\x1b[L", "\na\nb"},
        {"a scroll region scrolls only its rows", "top\x1b[2;3r\x1b[2;1Hx\r\ny\r\nz\x1b[r",
         "top\ny\nz"},
        {"colours do not show in text", "\x1b[31;1mred\x1b[m", "red"},
        {"a character missing its last bytes shows a replacement character", "a\xe6\xbcl",
         "a\xef\xbf\xbdl"},
        {"invalid UTF-8 shows the replacement character",
         "a\xff"
         "b",
         "a\xef\xbf\xbd"
         "b"},
    };
    return cases;
}

TEST(TerminalScreenText, RendersRowsAsText) {
    for (const TextCase& c : text_cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fed(4, 10, c.input).screen_text(), c.expected);
    }
}

// The whole input, and the input cut in two at every offset, and the input fed one byte at a
// time all give the same model.
TEST(TerminalScreenText, SplitFeedsGiveTheSameScreen) {
    for (const TextCase& c : text_cases()) {
        SCOPED_TRACE(c.name);
        const Terminal whole = fed(4, 10, c.input);
        // Cuts run from 0 to the full size inclusive, so an empty first or last feed is tried as
        // well: an input of n bytes gets n + 1 splits.
        for (size_t cut = 0; cut <= c.input.size(); ++cut) {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            Terminal split(4, 10);
            split.feed(c.input.substr(0, cut));
            split.feed(c.input.substr(cut));
            testing::expect_same_screen(whole, split);
            EXPECT_EQ(split.alternate_screen(), whole.alternate_screen());
        }
        Terminal bytewise(4, 10);
        for (char byte : c.input) {
            bytewise.feed(std::string_view(&byte, 1));
        }
        testing::expect_same_screen(whole, bytewise);
    }
}

TEST(TerminalScreenText, RowWrapsMarksOnlyTheWrappedRow) {
    // Row 0 wraps into row 1. CR LF then ends row 1 without a wrap, and rows 2 and 3 hold nothing.
    const Terminal t = fed(4, 10, "0123456789AB\r\nnext");
    EXPECT_TRUE(t.row_wraps(0));
    EXPECT_FALSE(t.row_wraps(1));
    EXPECT_FALSE(t.row_wraps(2));
    EXPECT_FALSE(t.row_wraps(3));
}

TEST(TerminalReplies, DeviceAttributesAndCursorReportsAreAnswered) {
    Terminal t(24, 80);
    t.feed("\x1b[c");
    // The reply is queued until take_replies drains it, which is why the second call returns
    // nothing.
    EXPECT_EQ(t.take_replies(), "\x1b[?1;2c");
    EXPECT_EQ(t.take_replies(), "");
    t.feed("\x1b[3;5H\x1b[6n");
    EXPECT_EQ(t.take_replies(), "\x1b[3;5R");
}

TEST(TerminalReplies, AQuerySplitAcrossFeedsIsAnsweredOnce) {
    Terminal t(24, 80);
    t.feed("\x1b[");
    EXPECT_EQ(t.take_replies(), "");
    t.feed("6nab\x1b[6n");
    // The cut query is answered only once it is complete, at 1;1. "ab" then moves the cursor to
    // column 3, so the second report reads 1;3.
    EXPECT_EQ(t.take_replies(), "\x1b[1;1R\x1b[1;3R");
}

TEST(TerminalSize, ResizeChangesBothScreensAndKeepsTheText) {
    Terminal t(4, 10);
    t.feed("one\r\ntwo\x1b[?1049h\x1b[Halt");
    t.resize(6, 20);
    EXPECT_EQ(t.rows(), 6);
    EXPECT_EQ(t.cols(), 20);
    t.feed("\x1b[6;15Hend");
    // After the resize, row 6 exists. Fourteen spaces put "end" at column 15.
    EXPECT_EQ(t.screen_text(), "alt\n\n\n\n\n              end");
    t.feed("\x1b[?1049l\x1b[6;15Hend");
    EXPECT_EQ(t.screen_text(), "one\ntwo\n\n\n\n              end");
}

TEST(TerminalSize, ShrinkingMovesTheRowsAboveTheCursorOut) {
    Terminal t(4, 10);
    // The cursor sits on the fourth row. Shrinking to 2 rows drops the two rows above it so the
    // cursor row stays on screen, and the cursor becomes {1, 1}.
    t.feed("1\r\n2\r\n3\r\n4");
    t.resize(2, 10);
    EXPECT_EQ(t.screen_text(), "3\n4");
    EXPECT_EQ(t.cursor(), (CursorState{1, 1, true}));
}

TEST(TerminalSize, SizesAreClampedToTheSupportedRange) {
    // Zero rows become 1 and zero columns become kTerminalMinCols. The later resize to 3 columns
    // keeps 3, and on 1x3 "abcdef" wraps "abc" off the top, leaving "def".
    const Terminal tiny(0, 0);
    EXPECT_EQ(tiny.rows(), 1);
    EXPECT_EQ(tiny.cols(), kTerminalMinCols);
    Terminal huge(60000, 60000);
    EXPECT_EQ(huge.rows(), kTerminalMaxRows);
    EXPECT_EQ(huge.cols(), kTerminalMaxCols);
    huge.resize(0, 3);
    EXPECT_EQ(huge.rows(), 1);
    EXPECT_EQ(huge.cols(), 3);
    huge.feed("abcdef");
    EXPECT_EQ(huge.screen_text(), "def");
}

TEST(TerminalClear, ClearLeavesAFreshModelOfTheSameSize) {
    Terminal t(5, 12);
    // Sets bracketed paste, cursor-key and keypad modes, the alternate screen and a faint pen, and
    // queues a cursor report. clear must drop all of them.
    t.feed("text\x1b[?2004h\x1b[?1h\x1b=\x1b[?1049h\x1b[2mdim\x1b[6n");
    t.clear();
    EXPECT_EQ(t.screen_text(), "");
    EXPECT_EQ(t.rows(), 5);
    EXPECT_EQ(t.cols(), 12);
    EXPECT_FALSE(t.alternate_screen());
    EXPECT_FALSE(t.bracketed_paste());
    EXPECT_EQ(t.input_modes(), InputModes{});
    EXPECT_EQ(t.pen(), CellStyle{});
    EXPECT_EQ(t.take_replies(), "");
    EXPECT_EQ(t.cursor(), (CursorState{0, 0, true}));
}

TEST(TerminalMove, AMovedModelKeepsWorking) {
    Terminal first(3, 10);
    first.feed("a");
    // Only `second` is used after the move, and it must keep the text, the faint pen and the reply
    // queue.
    Terminal second(std::move(first));
    second.feed("\x1b[2mb\x1b[6n");
    EXPECT_EQ(second.screen_text(), "ab");
    EXPECT_TRUE(second.cell(0, 1).style.faint);
    EXPECT_EQ(second.take_replies(), "\x1b[1;3R");
    Terminal third(1, 1);
    third = std::move(second);
    third.feed("c");
    EXPECT_EQ(third.screen_text(), "abc");
}

TEST(TerminalCells, CellsOutsideTheScreenAreBlank) {
    // On 2x3, "abcdef" fills both rows. Reads past the last row or the last column give an empty
    // cell instead of failing.
    const Terminal t = fed(2, 3, "abcdef");
    EXPECT_EQ(t.cell(1, 2).text, "f");
    EXPECT_EQ(t.cell(2, 0).text, "");
    EXPECT_EQ(t.cell(0, 3).text, "");
}

}  // namespace
}  // namespace pivrad
