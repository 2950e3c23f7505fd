/*
 * Maps the two menu commands to their own Ctrl+Shift keys and their titles, and decides whether a
 * command still holds those keys. `holding` gives way whenever `ShortcutSettings::binding` finds
 * any shortcut on the combination, and `keySequence` turns that answer into the menu item's keys
 * or an empty sequence.
 */
#include "Model/Shortcuts/MenuKeys.hpp"

#include <QCoreApplication>

#include "Model/Shortcuts/ShortcutSettings.hpp"

namespace MenuKeys {

const std::array<Command, 2>& allCases() {
    static const std::array<Command, 2> all{Command::settings, Command::quit};
    return all;
}

KeyCombo combo(Command command) {
    // Ctrl with Shift like the other window commands, so the keys pass a focused terminal; Ctrl+Q
    // belongs to the program in the terminal.
    const qint64 modifiers = KeyCombo::command | KeyCombo::shift;
    return KeyCombo::character(
        command == Command::settings ? QStringLiteral(",") : QStringLiteral("q"), modifiers);
}

QString title(Command command) {
    return command == Command::settings ? QCoreApplication::translate("MenuKeys", "Settings…")
                                        : QCoreApplication::translate("MenuKeys", "Quit");
}

std::optional<Command> owning(const KeyCombo& keys) {
    // Searches in `allCases` order; the two commands have different keys, so at most one matches.
    for (const Command command : allCases())
        if (combo(command) == keys)
            return command;
    return std::nullopt;
}

std::optional<Command> holding(const KeyCombo& keys, const ShortcutSettings& shortcuts) {
    // Any holder wins, command or custom shortcut. For example, a custom shortcut recorded on
    // Ctrl+Shift+Q makes `holding` return none, and `keySequence(quit)` then returns an empty
    // sequence.
    if (shortcuts.binding(keys))
        return std::nullopt;
    return owning(keys);
}

QKeySequence keySequence(Command command, const ShortcutSettings& shortcuts) {
    return holding(combo(command), shortcuts) ? combo(command).keySequence() : QKeySequence();
}

}  // namespace MenuKeys
