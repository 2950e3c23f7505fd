// The formatted snapshot: fed to a fresh model of the same size, it reproduces the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/terminal_test_support.hpp"
#include "terminal/terminal.hpp"

namespace pivrad {
namespace {

using testing::expect_same_screen;
using testing::fed;

// For a 3x10 screen the snapshot resets the modes, sets cursor visibility, then resets the pen,
// homes the cursor and clears. It writes a style only where it changes ("\x1b[0;1m" before cd). It
// jumps with one cursor move to row 2, column 5 and leaves the cursor where printing x puts it.
// Default input modes are written as explicit resets, and mouse modes appear only when set.
TEST(TerminalSnapshot, WritesVisibilityScreenCursorAndModesCompactly) {
    const Terminal t = fed(3, 10, "ab\x1b[1mcd\x1b[m\r\n\x1b[2;5Hx");
    EXPECT_EQ(t.snapshot(), std::string(kScreenModesReset) +
                                "\x1b[?25h"
                                "\x1b[m\x1b[H\x1b[2J"
                                "ab\x1b[0;1mcd"
                                "\x1b[2;5H\x1b[mx"
                                "\x1b>\x1b[?1l\x1b[?2004l");
}

// A hidden cursor is written before the clear, and each set input mode is written after the text
// in place of its reset.
TEST(TerminalSnapshot, WritesTheSetModesAndAHiddenCursor) {
    const Terminal t = fed(2, 4, "\x1b[?25l\x1b=\x1b[?1h\x1b[?2004h\x1b[?1002h\x1b[?1006h");
    EXPECT_EQ(t.snapshot(), std::string(kScreenModesReset) +
                                "\x1b[?25l\x1b[m\x1b[H\x1b[2J"
                                "\x1b=\x1b[?1h\x1b[?2004h\x1b[?1002h\x1b[?1006h");
}

// Only the alternate screen's rows are drawn, onto the receiver's current screen, so the text
// "main" and the switch sequence are absent.
TEST(TerminalSnapshot, LeavesOutTheSwitchToTheAlternateScreen) {
    const Terminal t = fed(2, 6, "main\x1b[?1049h\x1b[Halt");
    EXPECT_EQ(t.snapshot(), std::string(kScreenModesReset) +
                                "\x1b[?25h\x1b[m\x1b[H\x1b[2J"
                                "alt"
                                "\x1b>\x1b[?1l\x1b[?2004l");
}

// A named input fed to a 5x20 model by the round-trip tests below.
struct RoundTrip {
    const char* name;
    std::string input;
};

// Each case stresses one thing a snapshot must redraw. For example, "a wrapped row" has 23
// characters: 20 fill row 1 and 3 wrap into row 2, and the wrap itself must survive.
const std::vector<RoundTrip>& round_trips() {
    static const std::vector<RoundTrip> cases = {
        {"an empty screen", ""},
        {"plain rows and the cursor", "first\r\n  second\x1b[3;7H"},
        {"bold", "\x1b[1mb"},
        {"faint", "\x1b[2mf"},
        {"italic", "\x1b[3mi"},
        {"single underline", "\x1b[4mu"},
        {"double underline", "\x1b[21mu"},
        {"curly underline", "\x1b[4:3mu"},
        {"blink", "\x1b[5mb"},
        {"reverse", "\x1b[7mr"},
        {"conceal", "\x1b[8mc"},
        {"strike", "\x1b[9ms"},
        {"an alternative font", "\x1b[13mf"},
        {"bold and faint together", "\x1b[1;2mx"},
        {"the eight colours", "\x1b[31;42mx\x1b[37;40my"},
        {"the bright colours", "\x1b[91;102mx\x1b[97;100my"},
        {"the 256 colours", "\x1b[38;5;123;48;5;17mx\x1b[38;5;3my"},
        {"RGB colours", "\x1b[38;2;1;2;3;48;2;250;128;0mx"},
        {"every attribute at once", "\x1b[1;2;3;4;5;7;8;9;38;5;200;48;2;9;8;7mall"},
        {"a coloured erase to the end of the row", "ab\x1b[44m\x1b[K\x1b[m\r\ncd"},
        {"a coloured erase inside a row", "abcdefgh\x1b[1;3H\x1b[42;1m\x1b[3X\x1b[m"},
        {"printed spaces with a background", "a\x1b[41m   \x1b[mb"},
        {"an erased whole screen in colour", "\x1b[45m\x1b[2J\x1b[Hx"},
        {"wide characters", "\xe6\xbc\xa2\xe5\xad\x97 ok \xf0\x9f\x98\x80!"},
        {"combining marks", "e\xcc\x81 a\xcc\x8a\xcc\x81"},
        {"a wrapped row", "0123456789ABCDEFGHIJabc"},
        {"a wrapped row of colours", "\x1b[44m0123456789ABCDEFGHIJ\x1b[mnext"},
        {"a wrap by a wide character that did not fit",
         "0123456789012345678\xe6\xbc\xa2"
         "after"},
        {"a wrap into a row erased afterwards", "0123456789ABCDEFGHIJxy\x1b[2;1H\x1b[K\x1b[3;1Hz"},
        {"a wrap whose next row starts with blanks", "0123456789ABCDEFGHIJ\x1b[3Cx"},
        {"text in the last column of the last row", "\x1b[5;20Hz"},
        {"the cursor after a full row", "\x1b[2;1H0123456789ABCDEFGHIJ"},
        {"a hidden cursor", "text\x1b[?25l"},
        {"the alternate screen",
         "normal text\x1b[?1049h\x1b[2;3H\x1b[1;34malternate\x1b[m\x1b[4;1H\x1b[7mbar"},
        {"every input mode", "\x1b=\x1b[?1h\x1b[?2004h\x1b[?1003h\x1b[?1005h\x1b[?1004h"},
        {"click tracking in urxvt encoding", "\x1b[?1000h\x1b[?1015h"},
        {"a pen left set for the next output", "\x1b[1;31;4mx"},
        {"a scrolled screen", "1\r\n2\r\n3\r\n4\r\n5\r\n\x1b[2m6\r\n7"},
        {"a character cut at the end of the output", "ab\xe6\xbc"},
        {"a scroll region above a bar", "\x1b[1;4r\x1b[5;1Hbar\x1b[4;1Hlog"},
        {"a scroll region in the middle", "top\x1b[2;4r\x1b[5;1Hbottom\x1b[3;2Hx"},
        {"origin mode in a scroll region", "\x1b[2;4r\x1b[?6h\x1b[2;3Hx"},
        {"auto-wrap off", "\x1b[?7labc"},
        {"insert mode", "abc\x1b[4h\r"},
        {"newline mode", "\x1b[20hab"},
        {"reverse video", "\x1b[?5hab"},
        {"line drawing in G1, shifted in", "\x1b)0\x0eqq"},
        {"line drawing in G0 and G2, British in G3, G3 locked in", "\x1b(0\x1b*0\x1b+A\x1boq"},
    };
    return cases;
}

// The receiver is never on the alternate screen, and its own snapshot equals the first one, so a
// second round trip drifts no further.
TEST(TerminalSnapshot, AFreshModelFedTheSnapshotShowsTheSameScreen) {
    for (const RoundTrip& c : round_trips()) {
        SCOPED_TRACE(c.name);
        const Terminal a = fed(5, 20, c.input);
        const Terminal b = fed(5, 20, a.snapshot());
        expect_same_screen(a, b);
        EXPECT_FALSE(b.alternate_screen());
        EXPECT_EQ(b.snapshot(), a.snapshot());
    }
}

// A snapshot is taken between two reads of the program's output, which may cut a character or a
// sequence anywhere: what the next read brings finishes it alike on both.
TEST(TerminalSnapshot, ACharacterOrSequenceCutAtTheEndIsCompletedByTheNextOutput) {
    // `before` is fed and snapshotted, `after` is fed to both models, and `shown` is the screen
    // text expected on the original.
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        const char* shown;
    };
    // The receiver gets only the snapshot before `after`, so the snapshot has to end with the
    // unfinished bytes itself. In "an escape", ESC 7 saves the cursor after "ab", "cd" is printed,
    // ESC 8 restores it, and "e" overwrites "c", which gives "abed".
    const Case cases[] = {
        {"a character", "ab\xe6\xbc", "\xa2!", "ab\xe6\xbc\xa2!"},
        {"colour", "ab\x1b[3", "1mred\x1b[m!", "abred!"},
        {"a cursor move", "ab\x1b[2;", "5Hx", "ab\n    x"},
        {"a private mode", "ab\x1b[?20", "04hx", "abx"},
        {"an escape", "ab\x1b",
         "7cd\x1b"
         "8e",
         "abed"},
        {"an escape with an intermediate", "ab\x1b(", "0qq\x1b(Bx", "ab\xe2\x94\x80\xe2\x94\x80x"},
        {"a title", "ab\x1b]0;ti", "tle\x1b\\cd", "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal a = fed(2, 10, c.before);
        Terminal b = fed(2, 10, a.snapshot());
        a.feed(c.after);
        b.feed(c.after);
        EXPECT_EQ(a.screen_text(), c.shown);
        expect_same_screen(a, b);
    }
}

TEST(TerminalSnapshot, OutputAfterTheSnapshotLandsAlikeOnBoth) {
    // A line break, text, a faint span and bracketed paste switched off, all applied after the
    // snapshot.
    const std::string later = "\r\nmore \x1b[2mdim\x1b[m and \x1b[?2004l plain";
    for (const RoundTrip& c : round_trips()) {
        SCOPED_TRACE(c.name);
        Terminal a = fed(5, 20, c.input);
        Terminal b = fed(5, 20, a.snapshot());
        a.feed(later);
        b.feed(later);
        expect_same_screen(a, b);
    }
}

// A receiver that still shows older output of the session (a client attaching again) may be in
// any mode: the snapshot redraws over it as over a reset terminal.
TEST(TerminalSnapshot, AReceiverLeftInOtherModesShowsTheSameScreenAndTakesTheOutputAlike) {
    // Leaves the receiver with a scroll region, origin mode, line drawing in G1 and G2 with both
    // shifted in, insert mode, autowrap off, newline mode and reverse video. The snapshot must
    // undo every one of these.
    const std::string left =
        "old\x1b[2;3r\x1b[?6h\x1b)0\x0e\x1b*0\x1bn\x1b[4h\x1b[?7l\x1b[20h\x1b[?5h";
    // A "q" would print as line drawing if a character set shift survived. The 30 x's wrap past 20
    // columns only if autowrap was restored, and the bare LF keeps the column only if newline mode
    // was turned off.
    const std::string later = "\r\nmore q " + std::string(30, 'x') + "\nlast";
    for (const RoundTrip& c : round_trips()) {
        SCOPED_TRACE(c.name);
        Terminal a = fed(5, 20, c.input);
        Terminal b = fed(5, 20, left + a.snapshot());
        expect_same_screen(a, b);
        a.feed(later);
        b.feed(later);
        expect_same_screen(a, b);
    }
}

// A 24x80 full-screen display: 256-colour row numbers, faint line drawing, wide characters with
// combining marks, RGB italic text, and every seventh row overrunning 80 columns so that it wraps
// into the next row.
TEST(TerminalSnapshot, ARichScreenSurvivesTheRoundTrip) {
    std::string input = "\x1b[?1049h\x1b[?25l\x1b[?2004h\x1b[?1h\x1b=\x1b[?1002h\x1b[?1006h";
    input += "\x1b[1;1H\x1b[1;37;44m title bar \x1b[K\x1b[m";
    for (int row = 2; row <= 22; ++row) {
        input += "\x1b[" + std::to_string(row) + ";1H";
        input += "\x1b[38;5;" + std::to_string(row * 11) + "m" + std::to_string(row) + "\x1b[m ";
        input += row % 3 == 0 ? "\x1b[2mdim \xe2\x94\x80\xe2\x94\x80 \x1b[22m" : "";
        input += row % 4 == 0 ? "\xe6\xbc\xa2\xe5\xad\x97 e\xcc\x81 " : "";
        input += row % 5 == 0 ? "\x1b[38;2;10;200;30;3mrgb italic\x1b[m " : "";
        input += row % 7 == 0 ? std::string(90, '#') : "";
    }
    input += "\x1b[24;1H\x1b[7m-- INSERT --\x1b[m\x1b[12;40H";
    const Terminal a = fed(24, 80, input);
    ASSERT_TRUE(a.alternate_screen());
    const Terminal b = fed(24, 80, a.snapshot());
    expect_same_screen(a, b);
    // The final move to row 12, column 40 is one-based, so the zero-based cursor is {11, 39}, and
    // it stays hidden because of the earlier hide sequence.
    EXPECT_EQ(b.cursor(), (CursorState{11, 39, false}));
}

// A shell session's receiver first replays raw output into its scrollback, which may leave it in
// any state (a program's display without the switch that began it, a scroll region, line
// drawing), and then takes the redraw of both screens: it shows what the model shows, and when
// the program on the alternate screen leaves, the normal screen as the model has it.
TEST(TerminalSnapshot, BothScreensRedrawnOverAReplayShowWhatTheModelShowsAlsoAfterTheProgram) {
    // `printed` goes to the model, `replayed` and then the snapshot go to the receiver, and
    // `after` goes to both. A rows_after_print other than 5 resizes the model before the snapshot.
    struct Case {
        const char* name;
        std::string printed;
        std::string replayed;  // what the receiver took before the redraw
        std::string after;     // what the program prints then
        uint16_t rows_after_print = 5;
    };
    const std::string shell = "$ echo \x1b[32mBEFORE\x1b[m\r\nBEFORE\r\n$ vim\r\n";
    // In the vim case the receiver replays a different scroll region and colour. After the redraw,
    // `after` resets the region and leaves the alternate screen, so the receiver must then show
    // the normal screen exactly as the model keeps it.
    const Case cases[] = {
        {"a shell's screen", "old\r\n\x1b[31mred\x1b[m line\r\n$ ", "old\r\nlines\r\n",
         "ls\r\nout\r\n$ "},
        {"vim over the shell's screen",
         shell + "\x1b[?1049h\x1b[H\x1b[2J~\r\n~\x1b[1;1H\x1b[7mvim text\x1b[m\x1b[2;3r",
         "\x1b[2;1H\x1b[44mvim row\x1b[3;4r", "\x1b[r\x1b[?1049l$ echo AFTER\r\nAFTER\r\n$ "},
        {"a program on the alternate screen without a saved cursor", "$ prog\r\n\x1b[?1047hdisplay",
         "display", "\x1b[?1047l\r\n$ "},
        {"the pen of the normal screen", "\x1b[44mblue\x1b[?1049h\x1b[mX", "", "\x1b[?1049lmore"},
        {"what the replay left: scroll region, line drawing, insert mode, no autowrap",
         "plain text\r\nmore", "\x1b[2;3r\x1b(0\x1b[4h\x1b[?7l\x1b[?6h\x1b[?5h",
         "\r\nq-line " + std::string(25, 'x')},
        {"resized while the alternate screen covers the normal one",
         shell + "more\r\nand more\r\n\x1b[?1049hprogram", "", "\x1b[?1049l$ ", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal a = fed(5, 20, c.printed);
        // In the last case this shrinks 5 rows to 4 while the alternate screen covers the normal
        // one, so both screens are redrawn at the new size.
        a.resize(c.rows_after_print, 20);
        Terminal b =
            fed(c.rows_after_print, 20, c.replayed + a.snapshot(SnapshotScreens::NormalBeneath));
        expect_same_screen(a, b);
        // Unlike the single-screen snapshot, this redraw leaves the receiver on the alternate
        // screen whenever the model is on it.
        EXPECT_EQ(a.alternate_screen(), b.alternate_screen());
        a.feed(c.after);
        b.feed(c.after);
        expect_same_screen(a, b);
        EXPECT_EQ(a.alternate_screen(), b.alternate_screen());
    }
}

}  // namespace
}  // namespace pivrad

namespace pivrad {
namespace {

// Every cell of `b` holds the character of the same cell of `a`; the halves of wide characters
// that an overwrite left behind are not compared (a snapshot cannot draw them).
void expect_same_characters(const Terminal& a, const Terminal& b) {
    // Compares only the normalised text of each cell, not its style, because the overwrite cases
    // below change characters only.
    for (uint16_t row = 0; row < a.rows(); ++row) {
        for (uint16_t col = 0; col < a.cols(); ++col) {
            const TerminalCell x = a.cell(row, col);
            const TerminalCell y = b.cell(row, col);
            // A cell is skipped if it is a wide tail on either side, so a half left by an
            // overwrite on one model and redrawn as a blank on the other is not a mismatch.
            if (!x.wide_tail && !y.wide_tail) {
                EXPECT_EQ(testing::normalised(x).text, testing::normalised(y).text)
                    << "cell " << row << "," << col;
            }
        }
    }
}

TEST(TerminalSnapshot, HalvesOfOverwrittenWideCharactersLeaveTheRestInPlace) {
    const std::string wide = "\xe6\xbc\xa2\xe5\xad\x97";  // two wide characters
    // The two wide characters fill columns 0 to 3 and "ab" fills 4 and 5. Column 2 of row 1 is the
    // right half of the first wide character.
    const std::vector<std::string> inputs = {
        wide + "ab\x1b[1;2Hx",       // the right half of the first one overwritten
        wide + "ab\x1b[1;1Hx",       // its left half overwritten
        wide + "ab\x1b[1;2H\x1b[@",  // a blank inserted between its halves
        wide + "ab\x1b[1;2H\x1b[P",  // one half deleted
        wide + "ab\x1b[1;2H\x1b[X",  // one half erased
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        const Terminal a = fed(3, 10, input);
        const Terminal b = fed(3, 10, a.snapshot());
        expect_same_characters(a, b);
        // The cursor must match too, so cells that shift after the broken character must not move
        // the cursor.
        EXPECT_EQ(a.cursor(), b.cursor());
    }
}

}  // namespace
}  // namespace pivrad
