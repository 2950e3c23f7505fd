/*
 * Tests KeyCombo: reading a combination from a key event through a compiled layout, the display
 * text and the QKeySequence given to menus, equality and hashing, the mapping of the modifier
 * bits, and the stored JSON form. Each capture row builds a QKeyEvent with a native keycode and
 * X11 state through keyPress. It then picks a Keyboard for the row's layout names, or none, and
 * compares what fromEvent reads. keyboard() caches its objects, so each layout is compiled once
 * for the whole run. The display rows and JSON tests work on combinations built directly, with no
 * event.
 */
#include "Model/Shortcuts/KeyCombo.hpp"

#include <gtest/gtest.h>

#include <QHash>
#include <nlohmann/json.hpp>

#include "KeyTestSupport.hpp"

namespace {

using keytest::keyboard;
using keytest::keyPress;
using Special = KeyCombo::SpecialKey;

// Each of the four modifier bits is one of the low four bits. The JSON test gives shift|command as
// 12 and option|command as 10, and command alone is 8, so command is 8, shift 4, option 2 and
// control 1.
constexpr qint64 kControl = KeyCombo::control;
constexpr qint64 kOption = KeyCombo::option;
constexpr qint64 kShift = KeyCombo::shift;
constexpr qint64 kCommand = KeyCombo::command;

// The Qt modifiers the rows use. Ctrl maps to command, Meta to control and Alt to option, as
// TheFourBitsMapToQtModifiersBothWays checks.
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Alt = Qt::AltModifier;
constexpr auto Meta = Qt::MetaModifier;
constexpr auto Keypad = Qt::KeypadModifier;
constexpr auto AltGr = Qt::GroupSwitchModifier;

// X11 state bits of the rows.
constexpr std::uint32_t kCapsLock = 0x2;
// The keypad rows set NumLock to get digits and Enter; KeypadArrowWithoutNumLock leaves it clear
// and gets the arrow.
constexpr std::uint32_t kNumLock = 0x10;
constexpr std::uint32_t kLevel3 = 0x80;         // AltGr held
constexpr std::uint32_t kSecondGroup = 0x2000;  // the second layout of "us,de"

// One capture case: Qt's key and modifiers as Qt reports them, plus the native keycode and X11
// state put on the event.
struct CaptureRow {
    const char* name;
    const char* layout;  // null: no keyboard, Qt's key code only
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    std::uint32_t keycode;
    std::uint32_t state;
    // nullopt means the key makes no combination, such as a modifier pressed alone.
    std::optional<KeyCombo> expected;
};

// Failures name the row.
void PrintTo(const CaptureRow& row, std::ostream* out) {
    *out << row.name;
}

class KeyComboCapture : public testing::TestWithParam<CaptureRow> {};

// fromEvent gets the cached Keyboard for the row's layout names. A null layout passes no keyboard,
// which leaves only Qt's key code to go on.
TEST_P(KeyComboCapture, ReadsTheCombinationOfARealKeyEvent) {
    const CaptureRow& row = GetParam();
    const QKeyEvent event = keyPress(row.qtKey, row.modifiers, row.keycode, row.state);
    const Keyboard* reader = row.layout ? &keyboard(row.layout) : nullptr;
    const std::optional<KeyCombo> combo = KeyCombo::fromEvent(event, reader);
    // Presence is checked first, so the dereference below is only reached when both sides have a
    // value; the message shows what was read.
    ASSERT_EQ(combo.has_value(), row.expected.has_value())
        << (combo ? combo->display().toStdString() : "none");
    if (combo) {
        EXPECT_EQ(*combo, *row.expected)
            << combo->display().toStdString() << " text " << combo->text().toStdString();
    }
}

// Shorthand for a character combination from UTF-8 text.
KeyCombo ch(const char* text, qint64 modifiers) {
    return KeyCombo::character(QString::fromUtf8(text), modifiers);
}

// The rows show the character coming from the layout, not from Qt's key. On fr, Qt reports
// Key_Ampersand for Ctrl on keycode 10, yet the combination is "1". On "us,de", keycode 29 gives z
// with the second-group state bit and y without it. The lambda names each instance by its row
// name, so the names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyComboCapture,
    testing::Values(
        // Characters come from the layout without modifiers; modifiers become bits.
        CaptureRow{"ShiftDIsDWithShift", "us", Qt::Key_D, Shift, 40, 0, ch("d", kShift)},
        CaptureRow{"CtrlShift1IsOneOnUs", "us", Qt::Key_Exclam, Ctrl | Shift, 10, 0,
                   ch("1", kCommand | kShift)},
        CaptureRow{"CtrlShift1IsOneOnDe", "de", Qt::Key_Exclam, Ctrl | Shift, 10, 0,
                   ch("1", kCommand | kShift)},
        CaptureRow{"CtrlShift1IsOneOnFrWhereOneNeedsShift", "fr", Qt::Key_1, Ctrl | Shift, 10, 0,
                   ch("1", kCommand | kShift)},
        CaptureRow{"CtrlAmpersandKeyIsOneOnFr", "fr", Qt::Key_Ampersand, Ctrl, 10, 0,
                   ch("1", kCommand)},
        CaptureRow{"CtrlShift7IsSevenOnDeWhereShiftTypesSlash", "de", Qt::Key_Slash, Ctrl | Shift,
                   16, 0, ch("7", kCommand | kShift)},
        CaptureRow{"CtrlShiftEqualsIsEqualsNotPlus", "us", Qt::Key_Plus, Ctrl | Shift, 21, 0,
                   ch("=", kCommand | kShift)},
        CaptureRow{"LetterFollowsTheLayoutOnFr", "fr", Qt::Key_A, Ctrl, 24, 0, ch("a", kCommand)},
        CaptureRow{"LetterFollowsTheLayoutOnDe", "de", Qt::Key_Z, Ctrl | Shift, 29, 0,
                   ch("z", kCommand | kShift)},
        CaptureRow{"LetterOfTheEventsLayoutGroup", "us,de", Qt::Key_Z, Ctrl, 29, kSecondGroup,
                   ch("z", kCommand)},
        CaptureRow{"LetterOfTheFirstLayoutGroup", "us,de", Qt::Key_Y, Ctrl, 29, 0,
                   ch("y", kCommand)},
        CaptureRow{"AltGrTypesAnotherSymbolButTheKeyStaysQ", "de", Qt::Key_At, AltGr, 24, kLevel3,
                   ch("q", 0)},
        CaptureRow{"DeadKeyIsItsAccent", "de", Qt::Key_Dead_Circumflex, Ctrl, 49, 0,
                   ch("^", kCommand)},
        CaptureRow{"NonAsciiLetterLowerCase", "de", Qt::Key_Adiaeresis, Shift, 48, 0,
                   ch("ä", kShift)},
        CaptureRow{"CapsLockIsIgnored", "us", Qt::Key_A, Qt::NoModifier, 38, kCapsLock, ch("a", 0)},
        CaptureRow{"KeypadDigitWithNumLock", "us", Qt::Key_1, Keypad, 87, kNumLock, ch("1", 0)},
        CaptureRow{"KeyWithoutModifiersIsAccepted", "us", Qt::Key_Q, Qt::NoModifier, 24, 0,
                   ch("q", 0)},
        // The four modifier bits on Linux.
        CaptureRow{"CtrlIsCommand", "us", Qt::Key_K, Ctrl, 45, 0, ch("k", kCommand)},
        CaptureRow{"SuperIsControl", "us", Qt::Key_A, Meta, 38, 0, ch("a", kControl)},
        CaptureRow{"AltIsOption", "us", Qt::Key_B, Alt, 56, 0, ch("b", kOption)},
        CaptureRow{"AllFour", "us", Qt::Key_X, Ctrl | Meta | Alt | Shift, 53, 0,
                   ch("x", kControl | kOption | kShift | kCommand)},
        // Named keys by Qt's key code, whatever their text.
        CaptureRow{"BacktabIsTabWithShift", "us", Qt::Key_Backtab, Shift, 23, 0x1,
                   KeyCombo::special(Special::tab, kShift)},
        CaptureRow{"CtrlShiftTab", "us", Qt::Key_Backtab, Ctrl | Shift, 23, 0x5,
                   KeyCombo::special(Special::tab, kCommand | kShift)},
        CaptureRow{"BacktabAlwaysHasShift", "us", Qt::Key_Backtab, Qt::NoModifier, 23, 0,
                   KeyCombo::special(Special::tab, kShift)},
        CaptureRow{"CtrlTab", "us", Qt::Key_Tab, Ctrl, 23, 0x4,
                   KeyCombo::special(Special::tab, kCommand)},
        CaptureRow{"Return", "us", Qt::Key_Return, Shift, 36, 0,
                   KeyCombo::special(Special::returnKey, kShift)},
        CaptureRow{"KeypadEnterIsReturn", "us", Qt::Key_Enter, Keypad, 104, kNumLock,
                   KeyCombo::special(Special::returnKey, 0)},
        CaptureRow{"BackspaceIsDelete", "us", Qt::Key_Backspace, Alt, 22, 0,
                   KeyCombo::special(Special::deleteKey, kOption)},
        CaptureRow{"DeleteIsForwardDelete", "us", Qt::Key_Delete, Alt, 119, 0,
                   KeyCombo::special(Special::forwardDelete, kOption)},
        CaptureRow{"SpaceIsAlwaysTheSpecialKey", "us", Qt::Key_Space, Shift, 65, 0,
                   KeyCombo::special(Special::space, kShift)},
        CaptureRow{"Escape", "us", Qt::Key_Escape, Qt::NoModifier, 9, 0,
                   KeyCombo::special(Special::escape, 0)},
        CaptureRow{"KeypadArrowWithoutNumLock", "us", Qt::Key_Down, Keypad | Alt, 88, 0,
                   KeyCombo::special(Special::down, kOption)},
        CaptureRow{"PageDown", "us", Qt::Key_PageDown, Ctrl, 117, 0,
                   KeyCombo::special(Special::pageDown, kCommand)},
        // Function keys carry the characters macOS gives them, so stored values travel.
        CaptureRow{"FunctionKey", "us", Qt::Key_F5, Ctrl, 71, 0,
                   KeyCombo::character(QString(QChar(0xF708)), kCommand)},
        // Keys that are no shortcut keys.
        CaptureRow{"ShiftAlone", "us", Qt::Key_Shift, Shift, 50, 0, std::nullopt},
        CaptureRow{"ControlAlone", "us", Qt::Key_Control, Ctrl, 37, 0, std::nullopt},
        CaptureRow{"MenuKeyHasNoText", "us", Qt::Key_Menu, Qt::NoModifier, 135, 0, std::nullopt},
        CaptureRow{"LayoutGroupKeyHasNoText", "us", 0, Alt | Shift, 50, 0, std::nullopt},
        // Events without a native key code (synthesised) fall back to Qt's key code.
        CaptureRow{"SynthesisedEventUsesQtsKey", "us", Qt::Key_D, Ctrl | Shift, 0, 0,
                   ch("d", kCommand | kShift)},
        CaptureRow{"NoKeyboardUsesQtsKey", nullptr, Qt::Key_W, Ctrl | Shift, 25, 0,
                   ch("w", kCommand | kShift)},
        CaptureRow{"NoKeyboardNamedKeysStillWork", nullptr, Qt::Key_Left, Alt, 113, 0,
                   KeyCombo::special(Special::left, kOption)}),
    [](const testing::TestParamInfo<CaptureRow>& row) { return row.param.name; });

// One display case: a combination, the text it should show, and the key sequence a menu should get
// for it.
struct DisplayRow {
    const char* name;
    KeyCombo combo;
    QString shown;
    QKeySequence menu;
};

// Failures name the row.
void PrintTo(const DisplayRow& row, std::ostream* out) {
    *out << row.name;
}

class KeyComboDisplay : public testing::TestWithParam<DisplayRow> {};

TEST_P(KeyComboDisplay, ShowsQtsNativeTextAndGivesMenusTheSameKeys) {
    const DisplayRow& row = GetParam();
    EXPECT_EQ(row.combo.display(), row.shown);
    // The message prints the actual sequence, since a QKeySequence alone shows nothing readable on
    // failure.
    EXPECT_EQ(row.combo.keySequence(), row.menu)
        << row.combo.keySequence().toString().toStdString();
}

// Display upper-cases the character and orders modifiers as Ctrl, Alt, Shift. Unknown bits such as
// 16 are dropped from both outputs. Empty text becomes Space for menus, and with several
// characters menus take only the first.
INSTANTIATE_TEST_SUITE_P(
    Combinations, KeyComboDisplay,
    testing::Values(
        DisplayRow{"CtrlShiftLetter", ch("w", kShift | kCommand), "Ctrl+Shift+W",
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W)},
        DisplayRow{"CtrlAltShift", ch("d", kOption | kShift | kCommand), "Ctrl+Alt+Shift+D",
                   QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_D)},
        DisplayRow{"SuperIsMeta", KeyCombo::special(Special::space, kControl), "Meta+Space",
                   QKeySequence(Qt::META | Qt::Key_Space)},
        DisplayRow{"Arrow", KeyCombo::special(Special::down, kOption | kCommand), "Ctrl+Alt+Down",
                   QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down)},
        DisplayRow{"ShiftTab", KeyCombo::special(Special::tab, kShift | kCommand), "Ctrl+Shift+Tab",
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
        DisplayRow{"Backspace", KeyCombo::special(Special::deleteKey, kOption), "Alt+Backspace",
                   QKeySequence(Qt::ALT | Qt::Key_Backspace)},
        DisplayRow{"Return", KeyCombo::special(Special::returnKey, kShift), "Shift+Return",
                   QKeySequence(Qt::SHIFT | Qt::Key_Return)},
        DisplayRow{"Plus", ch("+", kCommand), "Ctrl++", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        DisplayRow{"Digit", ch("1", kCommand), "Ctrl+1", QKeySequence(Qt::CTRL | Qt::Key_1)},
        DisplayRow{"AccentedLetterUpperCase", ch("é", kCommand), "Ctrl+É",
                   QKeySequence(Qt::CTRL | Qt::Key_Eacute)},
        DisplayRow{"FunctionKeyCharacter", KeyCombo::character(QString(QChar(0xF708)), kCommand),
                   "Ctrl+F5", QKeySequence(Qt::CTRL | Qt::Key_F5)},
        DisplayRow{"NoModifiers", ch("q", 0), "Q", QKeySequence(Qt::Key_Q)},
        // Only possible from stored JSON:
        DisplayRow{"UnknownBitsAreNeitherShownNorGivenToMenus", ch("k", 16 | kCommand), "Ctrl+K",
                   QKeySequence(Qt::CTRL | Qt::Key_K)},
        DisplayRow{"EmptyTextShowsTheModifiersAndIsTheSpaceBarInMenus", ch("", kShift | kCommand),
                   "Ctrl+Shift", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Space)},
        DisplayRow{"EmptyTextWithoutModifiers", ch("", 0), "", QKeySequence(Qt::Key_Space)},
        DisplayRow{"SeveralCharactersShowUpperCaseAndMenusTakeTheFirst", ch("ab", kCommand),
                   "Ctrl+AB", QKeySequence(Qt::CTRL | Qt::Key_A)}),
    [](const testing::TestParamInfo<DisplayRow>& row) { return row.param.name; });

// Each special key round-trips through its raw value, and allSpecialKeys gives them in this order.
// Raw values are matched exactly, so "Return" with a capital letter is refused.
TEST(KeyComboTest, SpecialKeysKeepTheirRawValuesAndOrder) {
    QStringList raw;
    for (const Special key : KeyCombo::allSpecialKeys()) {
        raw.append(KeyCombo::rawValue(key));
        EXPECT_EQ(KeyCombo::specialKeyFromRawValue(KeyCombo::rawValue(key)), key);
    }
    EXPECT_EQ(raw.join(u' '),
              "return delete forwardDelete tab escape space left right up down home end pageUp "
              "pageDown");
    EXPECT_EQ(KeyCombo::specialKeyFromRawValue("Return"), std::nullopt);
    EXPECT_EQ(KeyCombo::symbol(Special::pageDown), "PgDown");
    EXPECT_EQ(KeyCombo::symbol(Special::space), "Space");
}

// A composed é and e plus a combining acute are one combination. They must also hash alike, or a
// QHash lookup with the other form would miss; the seed 7 just checks that both use the seed the
// same way.
TEST(KeyComboTest, EqualTextsInOtherNormalFormsAreOneCombinationAndOneKeymapKey) {
    const KeyCombo composed = ch("\xC3\xA9", kCommand);     // é
    const KeyCombo decomposed = ch("e\xCC\x81", kCommand);  // e and a combining acute
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(qHash(composed, 7), qHash(decomposed, 7));
    QHash<KeyCombo, int> keymap{{composed, 1}};
    EXPECT_EQ(keymap.value(decomposed), 1);

    // Equality does not fold case. Unknown modifier bits count for equality even though display
    // ignores them, and a character "tab" is not the special tab key.
    EXPECT_NE(ch("d", kCommand), ch("D", kCommand));  // texts are compared as stored
    EXPECT_NE(ch("k", kCommand), ch("k", kCommand | 16));
    EXPECT_NE(ch("tab", 0), KeyCombo::special(Special::tab, 0));
    EXPECT_NE(KeyCombo::special(Special::tab, 0), KeyCombo::special(Special::space, 0));
}

TEST(KeyComboTest, TheFourBitsMapToQtModifiersBothWays) {
    EXPECT_EQ(KeyCombo::qtModifiers(kCommand), Qt::ControlModifier);
    EXPECT_EQ(KeyCombo::qtModifiers(kControl), Qt::MetaModifier);
    EXPECT_EQ(KeyCombo::qtModifiers(kOption), Qt::AltModifier);
    EXPECT_EQ(KeyCombo::qtModifiers(kShift), Qt::ShiftModifier);
    // Unknown bit 64 is dropped when mapping to Qt.
    EXPECT_EQ(KeyCombo::qtModifiers(kCommand | 64), Qt::ControlModifier);
    // Keypad and AltGr have no bit, so all six Qt modifiers give 8|1|2|4 = 15.
    EXPECT_EQ(KeyCombo::modifiersFromQt(Ctrl | Meta | Alt | Shift | Keypad | AltGr), 15);
}

// JSON: the stored form, read back as it was.
TEST(KeyComboTest, WritesTheStoredFormAndReadsItBack) {
    // "d" with shift|command is stored with modifiers 4 + 8 = 12.
    const nlohmann::json character = ch("d", kShift | kCommand).toJson();
    EXPECT_EQ(character,
              nlohmann::json::parse(R"({"key":{"character":{"_0":"d"}},"modifiers":12})"));
    // Down with option|command is stored with modifiers 2 + 8 = 10.
    const nlohmann::json special = KeyCombo::special(Special::down, kOption | kCommand).toJson();
    EXPECT_EQ(special,
              nlohmann::json::parse(R"({"key":{"special":{"_0":"down"}},"modifiers":10})"));

    // Out-of-range modifiers (-1 and 2^40), empty text and an upper-case É all survive a write and
    // a read unchanged.
    for (const KeyCombo& combo :
         {ch("d", 12), ch("É", 0), ch("", 8), ch("x", -1), ch("k", qint64(1) << 40),
          KeyCombo::special(Special::returnKey, 4), KeyCombo::special(Special::deleteKey, 2)}) {
        const std::optional<KeyCombo> read = KeyCombo::fromJson(combo.toJson());
        ASSERT_TRUE(read.has_value()) << combo.toJson().dump();
        EXPECT_EQ(*read, combo);
        EXPECT_EQ(read->text(), combo.text());  // not lower-cased again
        EXPECT_EQ(read->modifiers(), combo.modifiers());
    }
}

// Members are found by name, so their order does not matter and unknown members at either level
// are skipped.
TEST(KeyComboTest, ReadsMembersInAnyOrderAndIgnoresExtraOnes) {
    const auto read = KeyCombo::fromJson(nlohmann::json::parse(
        R"({"modifiers":8,"extra":true,"key":{"special":{"_0":"tab","more":1}}})"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, KeyCombo::special(Special::tab, kCommand));
}

// Refused forms: a missing key or modifiers, an empty key or one with both kinds, unknown or
// wrong-case special names, wrong JSON types, and non-integer or null modifiers.
// 18446744073709551615 is 2^64 − 1, above the largest qint64.
TEST(KeyComboTest, RefusesAnythingButTheStoredForm) {
    const char* const unreadable[] = {
        R"({"modifiers":8})",
        R"({"key":{"character":{"_0":"d"}}})",
        R"({"key":{},"modifiers":8})",
        R"({"key":{"character":{"_0":"d"},"special":{"_0":"tab"}},"modifiers":8})",
        R"({"key":{"special":{"_0":"insert"}},"modifiers":8})",
        R"({"key":{"special":{"_0":"Tab"}},"modifiers":8})",
        R"({"key":{"unknown":{"_0":"d"}},"modifiers":8})",
        R"({"key":{"character":{}},"modifiers":8})",
        R"({"key":{"character":{"_0":5}},"modifiers":8})",
        R"({"key":{"character":"d"},"modifiers":8})",
        R"({"key":"d","modifiers":8})",
        R"({"key":{"character":{"_0":"d"}},"modifiers":"8"})",
        R"({"key":{"character":{"_0":"d"}},"modifiers":1.5})",
        R"({"key":{"character":{"_0":"d"}},"modifiers":null})",
        R"({"key":{"character":{"_0":"d"}},"modifiers":18446744073709551615})",
        R"([1,2])",
        R"(null)",
    };
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(KeyCombo::fromJson(nlohmann::json::parse(text)).has_value());
    }
}

}  // namespace
