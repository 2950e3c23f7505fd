/*
 * Checks user shortcut settings. A command's entry in overrides either holds a combination or
 * holds none, which turns the command off. Custom shortcuts each carry an id, a name, an optional
 * combination and text whose escapes decode to bytes. set, assign, binding, title, help and
 * keySequence are checked together with the terminal keymap built from commands and custom
 * shortcuts, and with the stored JSON, which must round-trip and is refused whole when any part is
 * unreadable.
 */
#include "Model/Shortcuts/ShortcutSettings.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using Special = KeyCombo::SpecialKey;
using Binding = ShortcutSettings::Binding;

// The stored form below writes Ctrl+Backspace with modifiers 8 and Ctrl+Alt+X with 10, so command
// is 8 and option 2 there.
constexpr qint64 kOption = KeyCombo::option;
constexpr qint64 kShift = KeyCombo::shift;
constexpr qint64 kCommand = KeyCombo::command;

// Ctrl+Shift+D is toggleChanges' default, so using it shows what happens when a command's own
// default is taken.
const KeyCombo kCtrlShiftD = KeyCombo::character("d", kShift | kCommand);  // toggleChanges
// deleteKey is Backspace, so this is Ctrl+Backspace, deleteToLineStart's default.
const KeyCombo kCtrlBackspace = KeyCombo::special(Special::deleteKey, kCommand);
// No command holds Ctrl+Alt+X by default, so assigning it takes nothing from any default.
const KeyCombo kCtrlAltX = KeyCombo::character("x", kOption | kCommand);  // nobody's

// Two fixed ids. The stored form writes the second in upper case and without braces.
const QUuid kFirst("{11111111-2222-3333-4444-555555555555}");
const QUuid kSecond("{aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee}");

// Fills the fields in the order id, name, combo, text; the name defaults to empty.
CustomShortcut custom(const QUuid& id, std::optional<KeyCombo> combo, const QString& text,
                      const QString& name = QString()) {
    return CustomShortcut{id, name, std::move(combo), text};
}

// Wrapped in optional so they compare directly with what binding() returns.
std::optional<Binding> commandBinding(ShortcutCommand command) {
    return Binding(command);
}
std::optional<Binding> customBinding(const QUuid& id) {
    return Binding(id);
}

// A round trip through JSON. When writing or reading fails, the EXPECTs record it and empty
// settings come back, so the caller's checks still run.
ShortcutSettings readBack(const ShortcutSettings& settings) {
    const std::optional<QByteArray> json = settings.toJson();
    EXPECT_TRUE(json.has_value());
    const std::optional<ShortcutSettings> read = ShortcutSettings::fromJson(json.value_or(""));
    EXPECT_TRUE(read.has_value()) << json.value_or("").toStdString();
    return read.value_or(ShortcutSettings{});
}

// set() keeps an entry only when the combination differs from the default, and setting the default
// again erases it. Setting none, unlike that, stores an entry that turns the command off.
TEST(ShortcutSettingsTest, SetKeepsOnlyCombinationsThatDifferFromTheDefault) {
    ShortcutSettings settings;
    settings.set(kCtrlAltX, ShortcutCommand::find);
    EXPECT_EQ(settings.overrides.at(ShortcutCommand::find), kCtrlAltX);
    EXPECT_EQ(settings.combo(ShortcutCommand::find), kCtrlAltX);

    settings.set(ShortcutCommand(ShortcutCommand::find).defaultCombo(), ShortcutCommand::find);
    EXPECT_TRUE(settings.overrides.empty());

    // Off is an entry holding none, and it survives a restart: the default does not come back.
    settings.set(std::nullopt, ShortcutCommand::find);
    ASSERT_EQ(settings.overrides.count(ShortcutCommand::find), 1u);
    EXPECT_EQ(settings.overrides.at(ShortcutCommand::find), std::nullopt);
    const ShortcutSettings restarted = readBack(settings);
    EXPECT_EQ(restarted, settings);
    EXPECT_EQ(restarted.combo(ShortcutCommand::find), std::nullopt);
    EXPECT_EQ(restarted.combo(ShortcutCommand::newSession),
              ShortcutCommand(ShortcutCommand::newSession).defaultCombo());
}

// Giving a custom shortcut a combination that is a command's default turns that command off with
// an entry holding none, so the combination has one holder.
TEST(ShortcutSettingsTest, AssigningACommandsDefaultToACustomShortcutTurnsTheCommandOff) {
    ShortcutSettings settings;
    settings.custom = {custom(kFirst, std::nullopt, "git status\\r")};
    ASSERT_EQ(settings.binding(kCtrlShiftD), commandBinding(ShortcutCommand::toggleChanges));
    EXPECT_EQ(settings.title(*settings.binding(kCtrlShiftD)), "Show or Hide Changes");

    settings.assign(kCtrlShiftD, Binding(kFirst));

    EXPECT_EQ(settings.overrides.at(ShortcutCommand::toggleChanges), std::nullopt);
    EXPECT_EQ(settings.custom[0].combo, kCtrlShiftD);
    EXPECT_EQ(settings.binding(kCtrlShiftD), customBinding(kFirst));
}

// toggleChanges starts off, and its default sits on the custom shortcut. Assigning the default
// back clears the custom's combination and erases the off entry, since the command is now back at
// its default.
TEST(ShortcutSettingsTest, GivingACommandBackItsDefaultTakesItFromTheHolder) {
    ShortcutSettings settings;
    settings.custom = {custom(kFirst, kCtrlShiftD, "x")};
    settings.set(std::nullopt, ShortcutCommand::toggleChanges);

    settings.assign(kCtrlShiftD, Binding(ShortcutCommand::toggleChanges));

    EXPECT_EQ(settings.custom[0].combo, std::nullopt);
    EXPECT_TRUE(settings.overrides.empty());
    EXPECT_EQ(settings.binding(kCtrlShiftD), commandBinding(ShortcutCommand::toggleChanges));
}

TEST(ShortcutSettingsTest, MovingACombinationBetweenCommandsAndCustomShortcuts) {
    ShortcutSettings settings;
    settings.custom = {custom(kFirst, kCtrlAltX, "a"), custom(kSecond, std::nullopt, "b")};

    // From one custom shortcut to another.
    settings.assign(kCtrlAltX, Binding(kSecond));
    EXPECT_EQ(settings.custom[0].combo, std::nullopt);
    EXPECT_EQ(settings.custom[1].combo, kCtrlAltX);

    // From a command to another command: the loser is off, the winner holds an entry.
    settings.assign(kCtrlBackspace, Binding(ShortcutCommand::lineStart));
    // deleteToLineStart held Ctrl+Backspace by default, so losing it leaves an off entry.
    EXPECT_EQ(settings.overrides.at(ShortcutCommand::deleteToLineStart), std::nullopt);
    EXPECT_EQ(settings.overrides.at(ShortcutCommand::lineStart), kCtrlBackspace);

    // Assigning a binding what it already holds changes nothing.
    const ShortcutSettings before = settings;
    settings.assign(kCtrlAltX, Binding(kSecond));
    EXPECT_EQ(settings, before);

    // None takes nothing from anyone.
    settings.assign(std::nullopt, Binding(ShortcutCommand::find));
    EXPECT_EQ(settings.overrides.at(ShortcutCommand::find), std::nullopt);
    EXPECT_EQ(settings.custom[1].combo, kCtrlAltX);
    EXPECT_EQ(settings.combo(ShortcutCommand::lineStart), kCtrlBackspace);

    // An id that matches no custom shortcut gets nothing, but the holder still loses it.
    settings.assign(kCtrlAltX, Binding(QUuid::createUuid()));
    // The second custom shortcut held Ctrl+Alt+X, and it is cleared even though nothing receives
    // the combination.
    EXPECT_EQ(settings.custom[1].combo, std::nullopt);
}

// Lookup checks commands first, skipping any that are turned off, then custom shortcuts in list
// order, so the first of two that share a combination wins.
TEST(ShortcutSettingsTest, BindingSkipsCommandsTurnedOffAndPrefersCommands) {
    ShortcutSettings settings;
    settings.custom = {custom(kFirst, kCtrlShiftD, "one"), custom(kSecond, kCtrlShiftD, "two")};
    // Only possible from stored values: a command and two custom shortcuts share a combination.
    EXPECT_EQ(settings.binding(kCtrlShiftD), commandBinding(ShortcutCommand::toggleChanges));
    settings.set(std::nullopt, ShortcutCommand::toggleChanges);
    EXPECT_EQ(settings.binding(kCtrlShiftD), customBinding(kFirst));
    EXPECT_EQ(settings.binding(kCtrlAltX), std::nullopt);

    // A stored entry equal to the default stays an entry and behaves like the default.
    ShortcutSettings stored;
    // Writing overrides directly bypasses set(), so an entry equal to the default survives both
    // lookup and the JSON round trip.
    stored.overrides[ShortcutCommand::find] = ShortcutCommand(ShortcutCommand::find).defaultCombo();
    EXPECT_EQ(stored.binding(*ShortcutCommand(ShortcutCommand::find).defaultCombo()),
              commandBinding(ShortcutCommand::find));
    EXPECT_EQ(readBack(stored).overrides.size(), 1u);
}

// A custom shortcut without a name is titled Custom shortcut, an unknown id gets an empty title,
// and a command gets its own title.
TEST(ShortcutSettingsTest, TitlesAndEditsOfCustomShortcuts) {
    ShortcutSettings settings;
    settings.custom = {custom(kFirst, std::nullopt, "", ""),
                       custom(kSecond, std::nullopt, "", "Deploy")};
    EXPECT_EQ(settings.title(Binding(kFirst)), "Custom shortcut");
    EXPECT_EQ(settings.title(Binding(kSecond)), "Deploy");
    EXPECT_EQ(settings.title(Binding(QUuid::createUuid())), "");
    EXPECT_EQ(settings.title(Binding(ShortcutCommand::session2)), "Session 2");

    // updateCustom runs the edit on the shortcut with that id; with an unknown id it changes
    // nothing.
    settings.updateCustom(kFirst, [](CustomShortcut& shortcut) { shortcut.text = "ls\\r"; });
    EXPECT_EQ(settings.custom[0].text, "ls\\r");
    const ShortcutSettings before = settings;
    settings.updateCustom(QUuid::createUuid(),
                          [](CustomShortcut& shortcut) { shortcut.name = "x"; });
    EXPECT_EQ(settings, before);
}

// help() appends the current combination in parentheses and nothing when the command is off. The
// last case shows the title passing through as written, %1 included, with no substitution.
TEST(ShortcutSettingsTest, HelpAddsTheCombinationUnlessTheCommandIsOff) {
    ShortcutSettings settings;
    EXPECT_EQ(settings.help("Close Session", ShortcutCommand::removeSession),
              "Close Session (Ctrl+Shift+W)");
    settings.set(kCtrlAltX, ShortcutCommand::removeSession);
    EXPECT_EQ(settings.help("Close Session", ShortcutCommand::removeSession),
              "Close Session (Ctrl+Alt+X)");
    settings.set(std::nullopt, ShortcutCommand::removeSession);
    EXPECT_EQ(settings.help("Close Session", ShortcutCommand::removeSession), "Close Session");
    EXPECT_EQ(settings.help("100% (%1)", ShortcutCommand::fontReset), "100% (%1) (Ctrl+0)");
}

// The menu sequence follows the current combination; when the command is off, it is empty.
TEST(ShortcutSettingsTest, MenusGetTheCurrentCombinationOrNone) {
    ShortcutSettings settings;
    EXPECT_EQ(settings.keySequence(ShortcutCommand::newSession),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    settings.set(kCtrlAltX, ShortcutCommand::newSession);
    EXPECT_EQ(settings.keySequence(ShortcutCommand::newSession),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X));
    settings.set(std::nullopt, ShortcutCommand::newSession);
    EXPECT_TRUE(settings.keySequence(ShortcutCommand::newSession).isEmpty());
}

// The terminal keymap.
TEST(ShortcutSettingsTest, TerminalKeymapHasTheEightCommandsByDefault) {
    // With nothing changed, the keymap holds exactly the eight terminal commands, newline through
    // lineEnd, each at its default combination with the bytes it sends.
    const TerminalKeymap keymap = ShortcutSettings{}.terminalKeymap();
    const std::vector<std::pair<KeyCombo, QByteArray>> expected{
        {KeyCombo::special(Special::returnKey, kShift), "\x1b\r"},
        {KeyCombo::special(Special::deleteKey, kOption), "\x1b\x7f"},
        {KeyCombo::special(Special::forwardDelete, kOption),
         "\x1b"
         "d"},
        {KeyCombo::special(Special::deleteKey, kCommand), "\x15"},
        {KeyCombo::special(Special::left, kOption),
         "\x1b"
         "b"},
        {KeyCombo::special(Special::right, kOption),
         "\x1b"
         "f"},
        {KeyCombo::special(Special::left, kCommand), "\x01"},
        {KeyCombo::special(Special::right, kCommand), "\x05"},
    };
    // Checking the size as well rules out entries beyond these eight.
    EXPECT_EQ(keymap.size(), qsizetype(expected.size()));
    for (const auto& [combo, bytes] : expected) {
        EXPECT_EQ(keymap.bytes(combo), bytes) << combo.display().toStdString();
    }
}

// newline is off and lineEnd moves onto Alt+Left, wordLeft's default, which wordLeft keeps as
// well. Custom shortcuts go in only with both text and a combination, and a custom shortcut
// replaces a command on the same combination.
TEST(ShortcutSettingsTest, CustomShortcutsWinAndOnlyCompleteOnesCount) {
    ShortcutSettings settings;
    settings.set(std::nullopt, ShortcutCommand::newline);
    settings.set(KeyCombo::special(Special::left, kOption), ShortcutCommand::lineEnd);
    settings.custom = {
        custom(kFirst, kCtrlBackspace, "\\x15\\x0b"),
        custom(QUuid::createUuid(), kCtrlAltX, ""),         // no text: nothing
        custom(QUuid::createUuid(), std::nullopt, "echo"),  // no combination: nothing
        custom(kSecond, kCtrlShiftD, "first"),
        custom(QUuid::createUuid(), kCtrlShiftD, "later"),  // a later one wins
    };
    const TerminalKeymap keymap = settings.terminalKeymap();

    // The custom text's escapes are decoded before they go into the keymap.
    EXPECT_EQ(keymap.bytes(kCtrlBackspace), QByteArray("\x15\x0b"));
    EXPECT_EQ(keymap.bytes(kCtrlShiftD), QByteArray("later"));
    EXPECT_EQ(keymap.bytes(kCtrlAltX), std::nullopt);
    // Turned off: gone. Moved onto another command's combination: the later command wins.
    EXPECT_EQ(keymap.bytes(KeyCombo::special(Special::returnKey, kShift)), std::nullopt);
    // lineEnd's bytes, the same ones the default table gives it on Ctrl+Right.
    EXPECT_EQ(keymap.bytes(KeyCombo::special(Special::left, kOption)), QByteArray("\x05"));
    EXPECT_EQ(keymap.bytes(KeyCombo::special(Special::right, kCommand)), std::nullopt);
    // The count is 8 defaults, minus Shift+Return, minus Ctrl+Right now that lineEnd shares
    // Alt+Left, plus Ctrl+Shift+D, which gives 7. Ctrl+Backspace is replaced, not added.
    EXPECT_EQ(keymap.size(), 7);
}

// One decoding case: a name for the report, the typed text, and the bytes expected.
struct DecodeRow {
    const char* name;
    QString text;
    QByteArray bytes;
};

// Failures name the row.
void PrintTo(const DecodeRow& row, std::ostream* out) {
    *out << row.name;
}

class CustomShortcutDecode : public testing::TestWithParam<DecodeRow> {};

TEST_P(CustomShortcutDecode, TurnsTheTypedTextIntoBytes) {
    // Both sides are compared as spaced hex, so a failure shows the bytes themselves, control
    // bytes included.
    EXPECT_EQ(CustomShortcut::decode(GetParam().text).toHex(' '), GetParam().bytes.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, CustomShortcutDecode,
    testing::Values(
        DecodeRow{"Empty", "", ""}, DecodeRow{"Plain", "ls -la", "ls -la"},
        DecodeRow{"EscapeSequence", "\\e[A", "\x1b[A"},
        DecodeRow{"NewlineReturnTab", "\\n\\r\\t", "\n\r\t"}, DecodeRow{"Backslash", "\\\\", "\\"},
        DecodeRow{"BackslashThenLetter", "\\\\e", "\\e"}, DecodeRow{"HexUpper", "\\x1B", "\x1b"},
        DecodeRow{"HexLower", "\\x1b", "\x1b"}, DecodeRow{"HexFF", "\\xff", "\xff"},
        DecodeRow{"HexThenText", "\\x41BC", "ABC"}, DecodeRow{"HexNotANumber", "\\xg1", "\\xg1"},
        DecodeRow{"HexTooShort", "\\x4", "\\x4"}, DecodeRow{"HexAtTheEnd", "\\x", "\\x"},
        DecodeRow{"HexPlusSign", "\\x+f", "\x0f"},
        DecodeRow{"HexMinusZero", "\\x-0", QByteArray(1, '\0')},
        DecodeRow{"HexNegativeIsNoByte", "\\x-1", "\\x-1"},
        DecodeRow{"HexSignAlone", "\\x+", "\\x+"},
        DecodeRow{"HexGoesOnAfterTheX", "\\x\\e", "\\x\x1b"},
        DecodeRow{"FinalBackslash", "a\\", "a\\"}, DecodeRow{"UnknownEscape", "\\q", "\\q"},
        DecodeRow{"CapitalIsNoEscape", "\\E", "\\E"},
        DecodeRow{"Utf8", QStringLiteral("é"), "\xc3\xa9"},
        DecodeRow{"BackslashBeforeMultibyte", QStringLiteral("\\é"), "\\\xc3\xa9"},
        // User-perceived characters: a combining accent makes "e" another character.
        DecodeRow{"AccentedEIsNoEscape", QStringLiteral("\\e\u0301"), "\\e\xcc\x81"},
        DecodeRow{"AccentedDigitIsNoHexDigit", QStringLiteral("\\x41\u0301"), "\\x41\xcc\x81"}),
    [](const testing::TestParamInfo<DecodeRow>& row) { return row.param.name; });

// JSON.
TEST(ShortcutSettingsTest, WritesTheStoredForm) {
    // The stored form is compact JSON. Overrides are keyed by raw name, with null for off, and a
    // combination is a key object (character or special, under _0) plus modifiers. Ids are upper
    // case without braces, and a custom shortcut without a combination has no combo key. Keys come
    // out sorted, as the empty form shows with custom before overrides.
    ShortcutSettings settings;
    settings.set(std::nullopt, ShortcutCommand::find);
    settings.set(kCtrlAltX, ShortcutCommand::newSession);
    settings.custom = {custom(kFirst, kCtrlBackspace, "ls\\r", "List"),
                       custom(kSecond, std::nullopt, "", "")};
    const QByteArray json = settings.toJson().value();
    EXPECT_FALSE(json.contains('\n'));
    EXPECT_FALSE(json.contains(": "));
    EXPECT_EQ(nlohmann::json::parse(json.toStdString()), nlohmann::json::parse(R"({
        "overrides": {
            "find": null,
            "newSession": {"key": {"character": {"_0": "x"}}, "modifiers": 10}
        },
        "custom": [
            {"id": "11111111-2222-3333-4444-555555555555", "name": "List", "text": "ls\\r",
             "combo": {"key": {"special": {"_0": "delete"}}, "modifiers": 8}},
            {"id": "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE", "name": "", "text": ""}
        ]
    })"));
    EXPECT_EQ(readBack(settings), settings);
    EXPECT_EQ(ShortcutSettings{}.toJson(), QByteArray(R"({"custom":[],"overrides":{}})"));
}

// Unknown command names are dropped before their values are read, so even a malformed value under
// one doesn't refuse the document. A null combo means none, the nil uuid is read, and an override
// equal to the default acts like the default.
TEST(ShortcutSettingsTest, ReadsWhatOthersMayHaveWritten) {
    const auto read = ShortcutSettings::fromJson(R"({
        "overrides": {"toggleSummary": null, "someFutureCommand": {"key": 5},
                      "fontReset": {"modifiers": 8, "key": {"character": {"_0": "0"}}}},
        "custom": [{"id": "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee", "name": "n", "text": "t",
                    "combo": null},
                   {"id": "00000000-0000-0000-0000-000000000000", "name": "", "text": "",
                    "combo": {"key": {"character": {"_0": "Q"}}, "modifiers": 2}}]
    })");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->overrides.size(), 2u);  // the unknown name is dropped
    EXPECT_EQ(read->overrides.at(ShortcutCommand::toggleSummary), std::nullopt);
    EXPECT_EQ(read->combo(ShortcutCommand::fontReset),
              ShortcutCommand(ShortcutCommand::fontReset).defaultCombo());
    ASSERT_EQ(read->custom.size(), 2);
    EXPECT_EQ(read->custom[0].id, kSecond);
    EXPECT_EQ(read->custom[0].combo, std::nullopt);
    EXPECT_EQ(read->custom[1].id, QUuid());
    // Modifiers 2 is option, and the letter is read as stored, upper case included.
    EXPECT_EQ(read->custom[1].combo, KeyCombo::character("Q", kOption));
    EXPECT_FALSE(readBack(*read).toJson()->contains("someFutureCommand"));

    // Missing or null overrides and custom both read as empty settings.
    for (const char* empty : {"{}", R"({"overrides":null,"custom":null})"}) {
        EXPECT_EQ(ShortcutSettings::fromJson(empty), ShortcutSettings{}) << empty;
    }
}

// Any fault refuses the whole document: empty or non-JSON text, trailing text, a root that isn't
// an object, a member of the wrong type, an unknown special key name, a custom entry missing its
// id, name or text, a null name, an id that is not a uuid or that has braces, and a combo with an
// empty key.
TEST(ShortcutSettingsTest, RefusesValuesItCannotReadWhole) {
    const char* const unreadable[] = {
        "",
        "not json",
        R"({"overrides":{},"custom":[]} trailing)",
        "[]",
        "null",
        R"({"overrides":[]})",
        R"({"overrides":{"find":5}})",
        R"({"overrides":{"find":{"key":{"special":{"_0":"insert"}},"modifiers":8}}})",
        R"({"custom":{}})",
        R"({"custom":[5]})",
        R"({"custom":[{"name":"","text":""}]})",
        R"({"custom":[{"id":"AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE","text":""}]})",
        R"({"custom":[{"id":"AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE","name":""}]})",
        R"({"custom":[{"id":"AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE","name":null,"text":""}]})",
        R"({"custom":[{"id":"not-a-uuid","name":"","text":""}]})",
        R"({"custom":[{"id":"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}","name":"","text":""}]})",
        R"({"custom":[{"id":"AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE","name":"","text":"",)"
        R"("combo":{"key":{}, "modifiers":1}}]})",
    };
    // SCOPED_TRACE puts the offending text in any failure, and EXPECT keeps checking the rest.
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ShortcutSettings::fromJson(text), std::nullopt);
    }
}

}  // namespace
