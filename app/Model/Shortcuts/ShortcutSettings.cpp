/*
 * Implements the settings' queries and edits over two stores, the `overrides` map and the `custom`
 * list. `combo` is the single source of a command's current keys: `binding`, `terminalKeymap`,
 * `keySequence` and `help` all go through it. `assign` calls `binding` to find the previous holder
 * before it calls `set` or writes the custom shortcut. Custom shortcuts are found by a linear
 * search for the first one with a matching id.
 */
#include "Model/Shortcuts/ShortcutSettings.hpp"

#include <QCoreApplication>

namespace {

// The first custom shortcut with `id` in `list` (const or not), or null.
template <class List>
auto* findCustom(List& list, const QUuid& id) {
    for (auto& shortcut : list) {
        if (shortcut.id == id) {
            return &shortcut;
        }
    }
    // Returns a null pointer typed like &list[0], so the const and non-const lists get const and
    // non-const results from one template.
    return static_cast<decltype(&list[0])>(nullptr);
}

}  // namespace

std::optional<KeyCombo> ShortcutSettings::combo(ShortcutCommand command) const {
    const auto entry = overrides.find(command);
    // An entry that holds none is returned as none, not as the default: that is how a command is
    // turned off.
    return entry != overrides.end() ? entry->second : command.defaultCombo();
}

void ShortcutSettings::set(const std::optional<KeyCombo>& combo, ShortcutCommand command) {
    // The comparison includes none. Setting none for a command that has a default stores an off
    // entry, and setting its default removes the entry.
    if (combo == command.defaultCombo()) {
        overrides.erase(command);
    } else {
        overrides[command] = combo;
    }
}

void ShortcutSettings::assign(const std::optional<KeyCombo>& combo, const Binding& binding) {
    if (combo) {
        const std::optional<Binding> holder = this->binding(*combo);
        // Only a different holder loses the combination; giving a binding the combination it
        // already has skips this step.
        if (holder && *holder != binding) {
            if (const auto* command = std::get_if<ShortcutCommand>(&*holder)) {
                set(std::nullopt, *command);
            } else if (CustomShortcut* shortcut = customShortcut(std::get<QUuid>(*holder))) {
                shortcut->combo = std::nullopt;
            }
        }
    }
    // Runs after the previous holder is cleared. For a command, `set` may erase the entry instead
    // when `combo` equals the default.
    if (const auto* command = std::get_if<ShortcutCommand>(&binding)) {
        set(combo, *command);
    } else if (CustomShortcut* shortcut = customShortcut(std::get<QUuid>(binding))) {
        shortcut->combo = combo;
    }
}

std::optional<ShortcutSettings::Binding> ShortcutSettings::binding(const KeyCombo& combo) const {
    // Commands are searched before custom shortcuts, so a command wins when both hold the same
    // combination.
    for (const ShortcutCommand command : ShortcutCommand::allCases()) {
        if (this->combo(command) == combo) {
            return Binding(command);
        }
    }
    for (const CustomShortcut& shortcut : custom) {
        if (shortcut.combo == combo) {
            return Binding(shortcut.id);
        }
    }
    return std::nullopt;
}

void ShortcutSettings::updateCustom(const QUuid& id,
                                    const std::function<void(CustomShortcut&)>& edit) {
    if (CustomShortcut* shortcut = customShortcut(id)) {
        edit(*shortcut);
    }
}

QString ShortcutSettings::title(const Binding& binding) const {
    if (const auto* command = std::get_if<ShortcutCommand>(&binding)) {
        return command->title();
    }
    const CustomShortcut* shortcut = customShortcut(std::get<QUuid>(binding));
    if (shortcut == nullptr) {
        return QString();
    }
    return shortcut->name.isEmpty()
               ? QCoreApplication::translate("ShortcutSettings", "Custom shortcut")
               : shortcut->name;
}

TerminalKeymap ShortcutSettings::terminalKeymap() const {
    // Fixed bytes of the terminal commands: the readline and emacs keys every shell and agent
    // prompt understands.
    static const std::map<ShortcutCommand, QByteArray> terminalBytes{
        {ShortcutCommand::newline, QByteArray("\x1b\r")},
        {ShortcutCommand::deleteWordBackward, QByteArray("\x1b\x7f")},
        {ShortcutCommand::deleteWordForward, QByteArray("\x1b"
                                                        "d")},
        {ShortcutCommand::deleteToLineStart, QByteArray("\x15")},
        {ShortcutCommand::wordLeft, QByteArray("\x1b"
                                               "b")},
        {ShortcutCommand::wordRight, QByteArray("\x1b"
                                                "f")},
        {ShortcutCommand::lineStart, QByteArray("\x01")},
        {ShortcutCommand::lineEnd, QByteArray("\x05")},
    };
    TerminalKeymap keymap;
    for (const ShortcutCommand command : ShortcutCommand::allCases()) {
        const auto bytes = terminalBytes.find(command);
        // Only the eight commands with fixed bytes are added; a turned-off command, whose combo is
        // none, is skipped.
        if (const std::optional<KeyCombo> key = combo(command);
            key && bytes != terminalBytes.end()) {
            keymap.insert(*key, bytes->second);
        }
    }
    // Added after the commands; a shortcut without a combination or with empty text is skipped,
    // and its stored text is decoded on every call.
    for (const CustomShortcut& shortcut : custom) {
        if (shortcut.combo && !shortcut.text.isEmpty()) {
            keymap.insert(*shortcut.combo, CustomShortcut::decode(shortcut.text));
        }
    }
    return keymap;
}

QKeySequence ShortcutSettings::keySequence(ShortcutCommand command) const {
    const std::optional<KeyCombo> key = combo(command);
    return key ? key->keySequence() : QKeySequence();
}

QString ShortcutSettings::help(const QString& text, ShortcutCommand command) const {
    const std::optional<KeyCombo> key = combo(command);
    // The combination is shown as `key->display()` gives it, between parentheses after `text`.
    return key ? QStringLiteral("%1 (%2)").arg(text, key->display()) : text;
}

// Both overloads share `findCustom`, so they always pick the same shortcut for an id.
CustomShortcut* ShortcutSettings::customShortcut(const QUuid& id) {
    return findCustom(custom, id);
}

const CustomShortcut* ShortcutSettings::customShortcut(const QUuid& id) const {
    return findCustom(custom, id);
}
