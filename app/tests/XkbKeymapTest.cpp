/*
 * These tests check what a keymap reports for a key with no modifiers, against keymaps built from
 * layout names and against a live X server. Each BaseTextRow feeds the parameterized suite with a
 * layout string, an XKB keycode and a group, and expects baseText to give that key's character, or
 * empty text. The last test starts an Xvfb server, switches its layout with setLayout, and reads
 * the keymap back through fromX11 over an xcb connection.
 */
#include "Platform/XkbKeymap.hpp"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QProcess>
#include <QStandardPaths>

#include <map>

#include "KeyTestSupport.hpp"

namespace {

using keytest::layout;
using keytest::XvfbServer;

// XKB keycodes (evdev + 8) of the keys the rows press.
constexpr std::uint32_t kKey1 = 10;        // AE01: 1 on us and de, & (1 with Shift) on fr
constexpr std::uint32_t kKey2 = 11;        // AE02: é (2 with Shift) on fr
constexpr std::uint32_t kKeyEquals = 21;   // AE12: = (+ with Shift) on us
constexpr std::uint32_t kKeySharpS = 20;   // AE11: ß on de
constexpr std::uint32_t kKeyQ = 24;        // AD01: q, a on fr
constexpr std::uint32_t kKeyY = 29;        // AD06: y, z on de
constexpr std::uint32_t kKeyCaret = 34;    // AD11: [ on us, dead circumflex on fr
constexpr std::uint32_t kKeyGrave = 49;    // TLDE: `, dead circumflex on de
constexpr std::uint32_t kKeyShiftL = 50;   // Shift_L
constexpr std::uint32_t kKeyReturn = 36;   // Return
constexpr std::uint32_t kKeyF5 = 71;       // F5
// The KeypadDigit row expects "1" from this key, so baseText gives the digit even though the key's
// first keysym is KP_End.
constexpr std::uint32_t kKeyKeypad1 = 87;  // KP_End, KP_1 with Num Lock

// One case of baseText: group is the index among the layouts named in layout, counted from 0, and
// an empty expected means the key types no text.
struct BaseTextRow {
    const char* name;
    const char* layout;
    std::uint32_t keycode;
    std::uint32_t group;
    QString expected;
};

// Failures name the row.
void PrintTo(const BaseTextRow& row, std::ostream* out) {
    *out << row.name;
}

// An empty fixture that exists only to carry BaseTextRow parameters into TEST_P.
class XkbKeymapBaseText : public testing::TestWithParam<BaseTextRow> {};

TEST_P(XkbKeymapBaseText, ReadsTheCharacterOfTheKeyWithoutModifiers) {
    const BaseTextRow& row = GetParam();
    EXPECT_EQ(layout(row.layout).baseText(row.keycode, row.group), row.expected);
}

// Each instance is named after its row, so row names must stay unique and made of letters and
// digits, as gtest requires. On de, which has one group, group 1 wraps back to it and gives "z".
INSTANTIATE_TEST_SUITE_P(
    Layouts, XkbKeymapBaseText,
    testing::Values(BaseTextRow{"DigitOnUs", "us", kKey1, 0, "1"},
                    BaseTextRow{"DigitOnDe", "de", kKey1, 0, "1"},
                    BaseTextRow{"DigitThatNeedsShiftOnFr", "fr", kKey1, 0, "1"},
                    BaseTextRow{"AccentedLetterOverDigitOnFr", "fr", kKey2, 0, "2"},
                    BaseTextRow{"FirstLevelEvenWhenShiftTypesAnotherSymbol", "us", kKeyEquals, 0,
                                "="},
                    BaseTextRow{"LetterOfUs", "us", kKeyQ, 0, "q"},
                    BaseTextRow{"LetterMovesOnAzerty", "fr", kKeyQ, 0, "a"},
                    BaseTextRow{"LetterMovesOnQwertz", "de", kKeyY, 0, "z"},
                    BaseTextRow{"NonAsciiLetter", "de", kKeySharpS, 0, QStringLiteral("ß")},
                    BaseTextRow{"DeadKeyIsItsAccent", "de", kKeyGrave, 0, "^"},
                    BaseTextRow{"DeadKeyOnFr", "fr", kKeyCaret, 0, "^"},
                    BaseTextRow{"SecondGroupOfTwoLayouts", "us,de", kKeyY, 1, "z"},
                    BaseTextRow{"FirstGroupOfTwoLayouts", "us,de", kKeyY, 0, "y"},
                    BaseTextRow{"GroupOutOfRangeWraps", "de", kKeyY, 1, "z"},
                    BaseTextRow{"KeypadDigit", "us", kKeyKeypad1, 0, "1"},
                    BaseTextRow{"FunctionKeyHasNoText", "us", kKeyF5, 0, ""},
                    BaseTextRow{"ModifierHasNoText", "us", kKeyShiftL, 0, ""},
                    BaseTextRow{"ControlCharacterComesBackAsItIs", "us", kKeyReturn, 0, "\r"},
                    BaseTextRow{"UnknownKeycode", "us", 0, 0, ""},
                    BaseTextRow{"KeycodeBeyondTheKeymap", "us", 100000, 0, ""}),
    [](const testing::TestParamInfo<BaseTextRow>& row) { return row.param.name; });

TEST(XkbKeymapTest, NamesItsLayoutsAndRefusesOnesThatDoNotExist) {
    const XkbKeymap& two = layout("us,de");
    ASSERT_EQ(two.layoutCount(), 2);
    EXPECT_FALSE(two.layoutName(1).isEmpty());
    EXPECT_NE(two.layoutName(0), two.layoutName(1));

    // fromNames compiles a keymap from names without an X server, and an unknown layout comes back
    // as an error rather than a keymap.
    const Result<XkbKeymap> missing = XkbKeymap::fromNames({.layout = "no-such-layout"});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message(), "cannot compile the keyboard layout \"no-such-layout\"");
}

// The X server's own layout, read through its XKB extension, follows setxkbmap.
TEST(XkbKeymapTest, ReadsTheLayoutOfARealXServer) {
    XvfbServer server;
    ASSERT_TRUE(server.start()) << server.failure().toStdString();

    int screen = 0;
    // xcb_connect returns a connection object even when it fails, so the error check on the next
    // line is what shows whether the server was reached.
    xcb_connection_t* connection = xcb_connect(server.display().toLatin1().constData(), &screen);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    // The lambda uses EXPECT, since gtest's ASSERT needs a void function; the callers assert on
    // ok() of what it returns.
    const auto read = [&](const char* layoutNames) {
        EXPECT_TRUE(server.setLayout(layoutNames)) << layoutNames;
        Result<XkbKeymap> keymap = XkbKeymap::fromX11(connection);
        EXPECT_TRUE(keymap.ok()) << keymap.error().fullText().toStdString();
        return keymap;
    };
    {
        const Result<XkbKeymap> fr = read("fr");
        ASSERT_TRUE(fr.ok());
        EXPECT_EQ(fr->baseText(kKeyQ, 0), "a");
        // Key 1 types & unshifted on fr, yet its base text is the digit, as in the compiled-layout
        // rows.
        EXPECT_EQ(fr->baseText(kKey1, 0), "1");
    }
    {
        const Result<XkbKeymap> usDe = read("us,de");
        ASSERT_TRUE(usDe.ok());
        EXPECT_EQ(usDe->layoutCount(), 2);
        EXPECT_EQ(usDe->baseText(kKeyY, 0), "y");
        EXPECT_EQ(usDe->baseText(kKeyY, 1), "z");
    }
    EXPECT_TRUE(XkbKeymap::x11EventBase(connection).has_value());
    xcb_disconnect(connection);
}

}  // namespace
