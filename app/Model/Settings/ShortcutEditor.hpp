// What the Keyboard settings do to the user's shortcuts: give a combination to a command or a
// custom shortcut (taking it from whoever held it, a menu command with keys of its own included,
// with a notice that says from whom), turn one off, return a command to its default, keep the
// custom shortcuts, and restore every default.
// Each change is one assignment of the settings' shortcuts, stored at once.
//
// The notice ("Ctrl+Shift+N was taken from New Session….") is set only by `assign`, cleared at the
// start of every `assign` and by `restoreDefaults`; it lives as long as the editor. The settings
// must outlive the editor. GUI thread.
#pragma once

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

#include "Model/Shortcuts/MenuKeys.hpp"
#include "Model/Shortcuts/ShortcutSettings.hpp"

class AppSettings;

class ShortcutEditor : public QObject {
    Q_OBJECT

  public:
    explicit ShortcutEditor(AppSettings& settings, QObject* parent = nullptr);

    const ShortcutSettings& shortcuts() const;
    const std::optional<QString>& notice() const { return m_notice; }
    // Whether the command has no override: its default applies.
    bool isDefault(ShortcutCommand command) const;

    // The menu command outside the shortcuts that holds `combo` (Quit, Settings…), if any: a
    // combination to ask about before `assign` takes it.
    std::optional<MenuKeys::Command> menuHolding(const KeyCombo& combo) const;
    // Gives `combo` (none: off) to `target`; whoever else held it loses it, a menu command too.
    void assign(const std::optional<KeyCombo>& combo, const ShortcutSettings::Binding& target);
    // Removes the command's override. A binding that took the default meanwhile keeps it too.
    void useDefault(ShortcutCommand command);
    // Every command back to its default, turned-off ones included; the custom shortcuts stay.
    void restoreDefaults();

    // Appends an unnamed custom shortcut without combination or text; its id.
    QUuid addCustom();
    void removeCustom(const QUuid& id);
    void editCustom(const QUuid& id, const std::function<void(CustomShortcut&)>& edit);

  signals:
    void noticeChanged();

  private:
    void change(const std::function<void(ShortcutSettings&)>& edit);
    void setNotice(const std::optional<QString>& notice);

    AppSettings& m_settings;
    std::optional<QString> m_notice;
};
