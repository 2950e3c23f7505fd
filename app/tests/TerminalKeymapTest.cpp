/*
 * Tests how TerminalKeymap turns a key event into the bytes for the terminal's program, with a
 * Keyboard that reads the event and tracks which Alt keys are held. A keymap comes from
 * ShortcutSettings. Its keyPress returns the combo it matched, the bytes when that combo is
 * mapped, and whether Alt acts as Meta under the TerminalOptionKey setting. Keyboard learns which
 * Alt keys are down only from events given to noteKeyEvent, so the tests note each Alt press
 * before the key they check. The keymap also works with a null keyboard.
 */
#include "Model/Shortcuts/TerminalKeymap.hpp"

#include <gtest/gtest.h>

#include "KeyTestSupport.hpp"
#include "Model/Settings/AppSettings.hpp"
#include "Model/Shortcuts/ShortcutSettings.hpp"

namespace {

using keytest::keyboard;
using keytest::keyPress;
using keytest::keyRelease;
using MetaAlt = TerminalOptionKey;

// Keysyms and keycodes for the left and right Alt events; the parameterised test picks the keycode
// from the keysym, so each pair must stay matched.
constexpr std::uint32_t kAltL = 0xffe9;
constexpr std::uint32_t kAltR = 0xffea;
constexpr std::uint32_t kAltLCode = 64;
constexpr std::uint32_t kAltRCode = 108;

// The terminal view's path: a real key event, the keyboard, the keymap of the settings.
TEST(TerminalKeymapTest, MappedKeysSendTheirBytesAndOthersGoThrough) {
    ShortcutSettings settings;
    // The stored text holds an escaped \r, and the expected bytes hold a real carriage return, so
    // the keymap unescapes the text before it sends it.
    settings.custom = {CustomShortcut{QUuid::createUuid(), "Status",
                                      KeyCombo::character("1", KeyCombo::command | KeyCombo::shift),
                                      "git status\\r"}};
    const TerminalKeymap keymap = settings.terminalKeymap();
    Keyboard& fr = keyboard("fr");

    // Ctrl+Shift on the 1 key of an AZERTY keyboard, where 1 itself needs Shift.
    const QKeyEvent custom = keyPress(Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier, 10);
    EXPECT_EQ(keymap.keyPress(custom, &fr, MetaAlt::MenuLetters).bytes, QByteArray("git status\r"));

    // Alt is reported as KeyCombo::option in the combo, and Qt's Control as KeyCombo::command.
    const QKeyEvent wordLeft = keyPress(Qt::Key_Left, Qt::AltModifier, 113);
    const TerminalKeymap::KeyPress press = keymap.keyPress(wordLeft, &fr, MetaAlt::Both);
    EXPECT_EQ(press.bytes, QByteArray("\x1b"
                                      "b"));
    EXPECT_EQ(press.combo, KeyCombo::special(KeyCombo::SpecialKey::left, KeyCombo::option));

    const QKeyEvent newline = keyPress(Qt::Key_Return, Qt::ShiftModifier, 36);
    // Shift+Return and Alt+Left are not among the custom entries, yet they send bytes, so the
    // keymap from the settings carries them without any entry.
    EXPECT_EQ(keymap.keyPress(newline, &fr, MetaAlt::MenuLetters).bytes, QByteArray("\x1b\r"));

    // Ctrl+C belongs to the program in the terminal.
    const QKeyEvent interrupt = keyPress(Qt::Key_C, Qt::ControlModifier, 54);
    const TerminalKeymap::KeyPress through = keymap.keyPress(interrupt, &fr, MetaAlt::MenuLetters);
    EXPECT_EQ(through.combo, KeyCombo::character("c", KeyCombo::command));
    // An empty bytes field with a combo set means the view lets the event through to the program.
    EXPECT_EQ(through.bytes, std::nullopt);

    // While an input method composes, the keymap is skipped.
    const TerminalKeymap::KeyPress composing =
        keymap.keyPress(newline, &fr, MetaAlt::MenuLetters, true);
    // The fourth argument marks composition; it empties the combo as well as the bytes.
    EXPECT_EQ(composing.combo, std::nullopt);
    EXPECT_EQ(composing.bytes, std::nullopt);
}

struct MetaRow {
    const char* name;
    MetaAlt setting;
    std::uint32_t heldAltKeysym;  // 0: no Alt key
    bool expected;
};

// Failures name the row.
void PrintTo(const MetaRow& row, std::ostream* out) {
    *out << row.name;
}

class TerminalKeymapMeta : public testing::TestWithParam<MetaRow> {};

// For every setting, altIsMeta is true only when the held Alt is on the chosen side (Both takes
// either); MenuLetters and a missing Alt never give it.
TEST_P(TerminalKeymapMeta, AltKeepsAMenusLetterForTheProgramOnlyOnTheChosenSide) {
    const MetaRow& row = GetParam();
    Keyboard reader(std::nullopt);
    // Without a held Alt this code goes unused, because no Alt event is noted.
    const std::uint32_t code = row.heldAltKeysym == kAltR ? kAltRCode : kAltLCode;
    Qt::KeyboardModifiers modifiers;
    if (row.heldAltKeysym != 0) {
        // The Alt press must reach the reader before X, or the reader could not tell the side.
        reader.noteKeyEvent(keyPress(Qt::Key_Alt, Qt::AltModifier, code, 0x8, row.heldAltKeysym));
        modifiers = Qt::AltModifier;
    }
    const QKeyEvent key = keyPress(Qt::Key_X, modifiers, 53, modifiers ? 0x8 : 0);
    reader.noteKeyEvent(key);
    // A default TerminalKeymap maps nothing, so the bytes stay empty in every row.
    const TerminalKeymap::KeyPress press = TerminalKeymap{}.keyPress(key, &reader, row.setting);
    EXPECT_EQ(press.altIsMeta, row.expected);
    // A mapped combination would have been sent; this one goes through either way.
    EXPECT_EQ(press.bytes, std::nullopt);
}

// The row's name becomes the test name, so names must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Sides, TerminalKeymapMeta,
                         testing::Values(MetaRow{"MenusLeft", MetaAlt::MenuLetters, kAltL, false},
                                         MetaRow{"MenusRight", MetaAlt::MenuLetters, kAltR, false},
                                         MetaRow{"LeftLeft", MetaAlt::Left, kAltL, true},
                                         MetaRow{"LeftRight", MetaAlt::Left, kAltR, false},
                                         MetaRow{"RightLeft", MetaAlt::Right, kAltL, false},
                                         MetaRow{"RightRight", MetaAlt::Right, kAltR, true},
                                         MetaRow{"BothLeft", MetaAlt::Both, kAltL, true},
                                         MetaRow{"BothRight", MetaAlt::Both, kAltR, true},
                                         MetaRow{"BothWithoutAlt", MetaAlt::Both, 0, false},
                                         MetaRow{"LeftWithoutAlt", MetaAlt::Left, 0, false},
                                         MetaRow{"RightWithoutAlt", MetaAlt::Right, 0, false}),
                         [](const testing::TestParamInfo<MetaRow>& row) { return row.param.name; });

TEST(TerminalKeymapTest, AltKeysFollowPressesAndReleasesAndHealWhenOneIsMissed) {
    Keyboard reader(std::nullopt);
    const QKeyEvent altX = keyPress(Qt::Key_X, Qt::AltModifier, 53, 0x8);

    // Alt held from before the app had the focus: the ordinary (left) one.
    EXPECT_TRUE(reader.altKeys(altX).left);
    EXPECT_FALSE(reader.altKeys(altX).right);

    // A noted right press replaces the assumed left one; then a left press makes both count, and
    // the right release leaves only the left.
    reader.noteKeyEvent(keyPress(Qt::Key_Alt, Qt::AltModifier, kAltRCode, 0, kAltR));
    EXPECT_FALSE(reader.altKeys(altX).left);
    EXPECT_TRUE(reader.altKeys(altX).right);
    reader.noteKeyEvent(keyPress(Qt::Key_Alt, Qt::AltModifier, kAltLCode, 0x8, kAltL));
    EXPECT_TRUE(reader.altKeys(altX).left && reader.altKeys(altX).right);
    reader.noteKeyEvent(keyRelease(Qt::Key_Alt, Qt::AltModifier, kAltRCode, kAltR));
    EXPECT_TRUE(reader.altKeys(altX).left);
    EXPECT_FALSE(reader.altKeys(altX).right);

    // The left release went to another window: the next key without Alt clears it.
    reader.noteKeyEvent(keyPress(Qt::Key_Y, Qt::NoModifier, 29));
    // Y without Alt cleared the stale left state, so only this right press counts.
    reader.noteKeyEvent(keyPress(Qt::Key_Alt, Qt::AltModifier, kAltRCode, 0, kAltR));
    EXPECT_FALSE(reader.altKeys(altX).left);
    EXPECT_TRUE(reader.altKeys(altX).right);
    // No Alt modifier on the event: no Alt key counts, whatever was seen.
    EXPECT_FALSE(reader.altKeys(keyPress(Qt::Key_X, Qt::NoModifier, 53)).right);
}

TEST(TerminalKeymapTest, WorksWithoutAKeyboard) {
    const TerminalKeymap keymap = ShortcutSettings{}.terminalKeymap();
    const QKeyEvent lineStart = keyPress(Qt::Key_Left, Qt::ControlModifier, 0);
    EXPECT_EQ(keymap.keyPress(lineStart, nullptr, MetaAlt::MenuLetters).bytes, QByteArray("\x01"));
    const QKeyEvent altB = keyPress(Qt::Key_B, Qt::AltModifier, 0);
    // Without a keyboard an Alt event counts as the left Alt, so Left gives Meta and Right does
    // not.
    EXPECT_TRUE(keymap.keyPress(altB, nullptr, MetaAlt::Left).altIsMeta);
    EXPECT_FALSE(keymap.keyPress(altB, nullptr, MetaAlt::Right).altIsMeta);
}

}  // namespace
