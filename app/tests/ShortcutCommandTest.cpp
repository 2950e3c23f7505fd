/*
 * Checks the fixed list of shortcut commands. Each command has a default key combination matching
 * a Linux table, the defaults never collide or take Ctrl with a bare letter, and raw names
 * round-trip in declaration order. Titles, group names and each command's group are spot-checked.
 * The terminal commands are the first eight cases, a rule that relies on commands comparing in
 * declaration order.
 */
#include "Model/Shortcuts/ShortcutCommand.hpp"

#include <gtest/gtest.h>

#include <QHash>

#include <map>

namespace {

// The Linux defaults as users see them: the terminal commands as on every platform, the menu
// commands on Ctrl with Shift, sessions on Ctrl+Tab.
TEST(ShortcutCommandTest, DefaultsAreTheLinuxTable) {
    // A std::map keyed by command relies on ShortcutCommand having an ordering; the comparison in
    // the group test relies on it too.
    const std::map<ShortcutCommand, QString> expected{
        {ShortcutCommand::newline, "Shift+Return"},
        {ShortcutCommand::deleteWordBackward, "Alt+Backspace"},
        {ShortcutCommand::deleteWordForward, "Alt+Del"},
        {ShortcutCommand::deleteToLineStart, "Ctrl+Backspace"},
        {ShortcutCommand::wordLeft, "Alt+Left"},
        {ShortcutCommand::wordRight, "Alt+Right"},
        {ShortcutCommand::lineStart, "Ctrl+Left"},
        {ShortcutCommand::lineEnd, "Ctrl+Right"},
        {ShortcutCommand::newSession, "Ctrl+Shift+N"},
        {ShortcutCommand::find, "Ctrl+Shift+F"},
        {ShortcutCommand::clearScrollback, "Ctrl+Shift+K"},
        {ShortcutCommand::toggleChanges, "Ctrl+Shift+D"},
        {ShortcutCommand::openChangesWindow, "Ctrl+Alt+Shift+D"},
        {ShortcutCommand::toggleSummary, "Ctrl+Shift+S"},
        {ShortcutCommand::toggleTerminal, "Ctrl+Shift+J"},
        {ShortcutCommand::restartSession, "Ctrl+Shift+R"},
        {ShortcutCommand::removeSession, "Ctrl+Shift+W"},
        {ShortcutCommand::previousSession, "Ctrl+Shift+Tab"},
        {ShortcutCommand::nextSession, "Ctrl+Tab"},
        {ShortcutCommand::nextWaitingSession, "Ctrl+Alt+Down"},
        {ShortcutCommand::switchPane, "F6"},
        {ShortcutCommand::session1, "Ctrl+1"},
        {ShortcutCommand::session2, "Ctrl+2"},
        {ShortcutCommand::session3, "Ctrl+3"},
        {ShortcutCommand::session4, "Ctrl+4"},
        {ShortcutCommand::session5, "Ctrl+5"},
        {ShortcutCommand::session6, "Ctrl+6"},
        {ShortcutCommand::session7, "Ctrl+7"},
        {ShortcutCommand::session8, "Ctrl+8"},
        {ShortcutCommand::session9, "Ctrl+9"},
        {ShortcutCommand::fontBigger, "Ctrl++"},
        {ShortcutCommand::fontSmaller, "Ctrl+-"},
        {ShortcutCommand::fontReset, "Ctrl+0"},
    };
    // Comparing the counts first makes a command added without a row fail here, rather than as a
    // throw from at().
    ASSERT_EQ(expected.size(), ShortcutCommand::allCases().size());
    for (const ShortcutCommand command : ShortcutCommand::allCases()) {
        SCOPED_TRACE(command.rawValue().toStdString());
        const std::optional<KeyCombo> combo = command.defaultCombo();
        ASSERT_TRUE(combo.has_value());
        // display() spells the combination with Ctrl, Alt and Shift, and key names such as Return,
        // Del and Backspace.
        EXPECT_EQ(combo->display(), expected.at(command));
    }
}

TEST(ShortcutCommandTest, NoTwoDefaultsShareACombinationAndNoneTakesACtrlLetter) {
    // Maps each combination already taken to its command's raw name, which feeds the failure
    // message; this needs KeyCombo to be hashable by QHash.
    QHash<KeyCombo, QString> holders;
    for (const ShortcutCommand command : ShortcutCommand::allCases()) {
        const KeyCombo combo = *command.defaultCombo();
        EXPECT_FALSE(holders.contains(combo))
            << command.rawValue().toStdString() << " and " << holders.value(combo).toStdString()
            << " share " << combo.display().toStdString();
        holders.insert(combo, command.rawValue());
        // The program in the terminal needs Ctrl with every letter, with or without Alt.
        const bool letter =
            !combo.isSpecial() && combo.text().size() == 1 && combo.text()[0].isLetter();
        if (letter && combo.has(KeyCombo::command)) {
            EXPECT_TRUE(combo.has(KeyCombo::shift)) << combo.display().toStdString();
        }
        // Stored lower-case, as capture makes them.
        EXPECT_EQ(combo.text(), combo.text().toLower());
    }
}

TEST(ShortcutCommandTest, RawValuesAreTheCaseNamesInTheirOrder) {
    QStringList raw;
    for (const ShortcutCommand command : ShortcutCommand::allCases()) {
        raw.append(command.rawValue());
        // Every raw name must lead back to its own case.
        EXPECT_EQ(ShortcutCommand::fromRawValue(command.rawValue()), command);
    }
    EXPECT_EQ(
        raw.join(u' '),
        "newline deleteWordBackward deleteWordForward deleteToLineStart wordLeft wordRight "
        "lineStart lineEnd newSession find clearScrollback toggleChanges openChangesWindow "
        "toggleSummary toggleTerminal restartSession removeSession previousSession "
        "nextSession nextWaitingSession switchPane session1 session2 session3 session4 session5 "
        "session6 session7 session8 session9 fontBigger fontSmaller fontReset");
    // Matching is exact: an empty name, a capitalised one, a number past nine and a trailing space
    // all give nothing.
    for (const char* other : {"", "NewSession", "session10", "newSession "}) {
        EXPECT_EQ(ShortcutCommand::fromRawValue(QString::fromLatin1(other)), std::nullopt) << other;
    }
}

TEST(ShortcutCommandTest, TitlesAndGroups) {
    EXPECT_EQ(ShortcutCommand(ShortcutCommand::newSession).title(), "New Session…");
    EXPECT_EQ(ShortcutCommand(ShortcutCommand::removeSession).title(), "Close Session");
    EXPECT_EQ(ShortcutCommand(ShortcutCommand::session1).title(), "Session 1");
    EXPECT_EQ(ShortcutCommand(ShortcutCommand::session9).title(), "Session 9");
    EXPECT_EQ(ShortcutCommand(ShortcutCommand::nextWaitingSession).title(),
              "Next Session That Needs You");

    QStringList groups;
    for (const ShortcutCommand::Group group : ShortcutCommand::allGroups()) {
        groups.append(ShortcutCommand::groupRawValue(group) + u'=' +
                      ShortcutCommand::groupTitle(group));
    }
    EXPECT_EQ(groups.join(u' '),
              "Terminal=Terminal Session=Session Navigation=Navigation View=View");

    for (const ShortcutCommand command : ShortcutCommand::allCases()) {
        // The cases from newline through lineEnd, and only those, are terminal commands.
        EXPECT_EQ(command.isTerminalCommand(), command <= ShortcutCommand::lineEnd);
    }
    // The groups are spot-checked at three points: font commands under View, numbered sessions
    // under Navigation, find under Session.
    EXPECT_EQ(ShortcutCommand(ShortcutCommand::fontReset).group(), ShortcutCommand::Group::view);
    EXPECT_EQ(ShortcutCommand(ShortcutCommand::session4).group(),
              ShortcutCommand::Group::navigation);
    EXPECT_EQ(ShortcutCommand(ShortcutCommand::find).group(), ShortcutCommand::Group::session);
}

}  // namespace
