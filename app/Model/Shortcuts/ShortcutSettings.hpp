// The user's keyboard choices: per command an optional override of its default combination
// (an override can also turn the command's shortcut off) and the custom shortcuts that type a
// text into the session terminal. It answers which combination a command has now, who holds a
// combination, the terminal keymap of combinations to bytes, and the tooltip text of a command.
//
// `AppSettings` keeps the value under "shortcuts" as the JSON of `toJson`; every edit goes
// through the operations here (the keyboard settings pane appends to and deletes from `custom`
// directly), then is assigned back to `AppSettings`, which writes it and tells the menus.
// A plain value; read and changed on the GUI thread, where its owner lives.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <optional>
#include <variant>

#include "Model/Shortcuts/CustomShortcut.hpp"
#include "Model/Shortcuts/KeyCombo.hpp"
#include "Model/Shortcuts/ShortcutCommand.hpp"
#include "Model/Shortcuts/TerminalKeymap.hpp"

class ShortcutSettings {
  public:
    // The owner of a combination: a command or a custom shortcut (by id).
    using Binding = std::variant<ShortcutCommand, QUuid>;

    // An entry replaces the command's default; an entry holding none means the user turned the
    // command's shortcut off; no entry means the default applies. `set` keeps entries only for
    // combinations that differ from the default; stored values are taken as they are.
    std::map<ShortcutCommand, std::optional<KeyCombo>> overrides;
    // In the order the user made them.
    QList<CustomShortcut> custom;

    // The command's combination now: its entry, else its default; none when turned off.
    std::optional<KeyCombo> combo(ShortcutCommand command) const;

    // Makes `combo` the command's combination (none: off). A combination equal to the default
    // removes the entry; anything else, none included, is stored. Only this command changes.
    void set(const std::optional<KeyCombo>& combo, ShortcutCommand command);
    // Gives `combo` to `binding` and takes it away from whoever else holds it: a command is
    // turned off, a custom shortcut loses its combination. None takes nothing from anyone. A
    // custom id that matches no shortcut changes nothing for that id. Callers that want to say
    // who lost the combination ask `binding` and `title` first.
    void assign(const std::optional<KeyCombo>& combo, const Binding& binding);
    // Who holds `combo`: the first command (in `allCases` order, skipping those turned off),
    // else the first custom shortcut with it; none when nobody does.
    std::optional<Binding> binding(const KeyCombo& combo) const;
    // Applies `edit` to the first custom shortcut with `id`; nothing when there is none.
    void updateCustom(const QUuid& id, const std::function<void(CustomShortcut&)>& edit);
    // A command's title, a custom shortcut's name (the translated "Custom shortcut" when it has
    // none); empty for an id that matches no custom shortcut.
    QString title(const Binding& binding) const;

    // Combinations and the bytes the terminal sends for them, computed on each call: the terminal
    // commands that are not turned off, in `allCases` order (a later one wins a shared
    // combination), then the custom shortcuts with a combination and a text, in list order,
    // each replacing what was there.
    TerminalKeymap terminalKeymap() const;

    // The menu key equivalent of the command's combination; empty when it is turned off.
    QKeySequence keySequence(ShortcutCommand command) const;

    // `text` followed by " (", the command's combination as shown, and ")"; `text` alone when
    // the command is turned off. For tooltips.
    QString help(const QString& text, ShortcutCommand command) const;

    // The JSON stored under "shortcuts": compact, {"overrides": {raw value: combo or null},
    // "custom": [{"id", "name", "combo" (left out when none), "text"}]}. None only when a text
    // cannot be written.
    std::optional<QByteArray> toJson() const;
    // None when `json` is not that form: unreadable JSON, a required member missing, a value of
    // the wrong type, an unreadable combination, an id that is not a UUID. Override names that
    // are no command are dropped; absent or null "overrides" and "custom" are empty.
    static std::optional<ShortcutSettings> fromJson(const QByteArray& json);

    friend bool operator==(const ShortcutSettings&, const ShortcutSettings&) = default;

  private:
    CustomShortcut* customShortcut(const QUuid& id);
    const CustomShortcut* customShortcut(const QUuid& id) const;
};
