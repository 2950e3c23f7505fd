// The menu commands whose keys the keyboard settings do not list: "Settings…" on Ctrl+Shift+comma
// and "Quit" on Ctrl+Shift+Q. Their keys are theirs until one of the user's shortcuts holds the
// same combination, which the user chose when recording it (the keyboard settings ask first): the
// menu item then carries no keys, so the shortcut reaches the terminal instead of quitting the app
// or opening the settings. Such a command gets its keys back once no shortcut holds them.
//
// A plain namespace of values; titles are translated in the current locale, so read them on the
// GUI thread.
#pragma once

#include <QKeySequence>
#include <QString>

#include <array>
#include <optional>

#include "Model/Shortcuts/KeyCombo.hpp"

class ShortcutSettings;

namespace MenuKeys {

enum class Command { settings, quit };

const std::array<Command, 2>& allCases();
// The command's own keys.
KeyCombo combo(Command command);
// The translated title ("Quit"), as the keyboard settings name the command.
QString title(Command command);
// The command whose own keys `combo` is, if any.
std::optional<Command> owning(const KeyCombo& combo);
// The command that holds `combo` with `shortcuts`: its owner, unless a shortcut holds it.
std::optional<Command> holding(const KeyCombo& combo, const ShortcutSettings& shortcuts);
// The keys the menu item carries with `shortcuts`: its own, none while a shortcut holds them.
QKeySequence keySequence(Command command, const ShortcutSettings& shortcuts);

}  // namespace MenuKeys
