// The commands that carry keyboard shortcuts, in a fixed order (the order of the keyboard settings
// and of every search over the commands), with their titles, groups and default combinations.
// The eight terminal commands become bytes for the session through the terminal keymap
// (ShortcutSettings); the others are menu commands.
//
// A command's raw value, its case name ("newSession"), is its key in the stored settings.
// A small value; titles are translated in the current locale, so read them on the GUI thread.
#pragma once

#include <QString>

#include <array>
#include <compare>
#include <optional>

#include "Model/Shortcuts/KeyCombo.hpp"

class ShortcutCommand {
  public:
    // The case names are the raw values.
    enum Id {
        newline,
        deleteWordBackward,
        deleteWordForward,
        deleteToLineStart,
        wordLeft,
        wordRight,
        lineStart,
        lineEnd,
        newSession,
        find,
        clearScrollback,
        toggleChanges,
        openChangesWindow,
        toggleSummary,
        toggleTerminal,
        restartSession,
        removeSession,
        previousSession,
        nextSession,
        nextWaitingSession,
        switchPane,
        session1,
        session2,
        session3,
        session4,
        session5,
        session6,
        session7,
        session8,
        session9,
        fontBigger,
        fontSmaller,
        fontReset,
    };
    static constexpr int count = fontReset + 1;

    // The groups in their order; their titles head the sections of the keyboard settings.
    enum class Group { terminal, session, navigation, view };

    constexpr ShortcutCommand(Id id) : m_id(id) {}  // NOLINT: implicit, like the enum it wraps

    constexpr Id id() const { return m_id; }

    static const std::array<ShortcutCommand, count>& allCases();
    static const std::array<Group, 4>& allGroups();

    QString rawValue() const;
    // None for any text that is not a command's raw value.
    static std::optional<ShortcutCommand> fromRawValue(const QString& raw);

    // The translated title ("Close Session", "Session 3").
    QString title() const;
    Group group() const;
    bool isTerminalCommand() const { return group() == Group::terminal; }
    // Every command has one, and no two commands share one. On Linux the menu commands take
    // Ctrl with Shift (Ctrl+Shift+W, not Ctrl+W): the program in the terminal needs every
    // Ctrl+letter.
    std::optional<KeyCombo> defaultCombo() const;

    // The English title ("Terminal").
    static QString groupRawValue(Group group);
    // The translated section title ("Terminal", "Session", "Navigation", "View").
    static QString groupTitle(Group group);

    friend constexpr auto operator<=>(ShortcutCommand, ShortcutCommand) = default;

  private:
    Id m_id;
};

size_t qHash(ShortcutCommand command, size_t seed = 0);
