/*
 * Carries out keyboard-settings edits by copying the settings' current shortcuts, applying one
 * change to the copy, and assigning the whole value back. The editor keeps no copy of its own, so
 * every read goes to the settings. Its only state is the notice, which `assign` computes from the
 * shortcuts as they were before its change.
 */
#include "Model/Settings/ShortcutEditor.hpp"

#include "Model/Settings/AppSettings.hpp"

ShortcutEditor::ShortcutEditor(AppSettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings) {}

const ShortcutSettings& ShortcutEditor::shortcuts() const {
    return m_settings.shortcuts();
}

bool ShortcutEditor::isDefault(ShortcutCommand command) const {
    return !shortcuts().overrides.contains(command);
}

void ShortcutEditor::change(const std::function<void(ShortcutSettings&)>& edit) {
    // The settings' value stays untouched until `setShortcuts`, which writes and stores even when
    // the edit changed nothing.
    ShortcutSettings value = m_settings.shortcuts();
    edit(value);
    m_settings.setShortcuts(value);
}

void ShortcutEditor::setNotice(const std::optional<QString>& notice) {
    // Repeating the same notice emits nothing, so `noticeChanged` fires only on a real change.
    if (notice == m_notice)
        return;
    m_notice = notice;
    emit noticeChanged();
}

void ShortcutEditor::assign(const std::optional<KeyCombo>& combo,
                            const ShortcutSettings::Binding& target) {
    // Starts empty, so an `assign` that takes the combination from nobody clears the previous
    // notice.
    std::optional<QString> notice;
    if (combo) {
        // Named before the change, so a custom shortcut that loses it keeps its name here.
        const auto holder = shortcuts().binding(*combo);
        // A combination the target already holds gives no notice, and the menu commands are asked
        // only when no other binding holds it.
        if (holder && *holder != target)
            notice = tr("%1 was taken from %2.").arg(combo->display(), shortcuts().title(*holder));
        else if (const auto menu = MenuKeys::holding(*combo, shortcuts()))
            notice = tr("%1 was taken from %2.").arg(combo->display(), MenuKeys::title(*menu));
    }
    setNotice(notice);
    change([&](ShortcutSettings& value) { value.assign(combo, target); });
}

std::optional<MenuKeys::Command> ShortcutEditor::menuHolding(const KeyCombo& combo) const {
    return MenuKeys::holding(combo, shortcuts());
}

void ShortcutEditor::useDefault(ShortcutCommand command) {
    change([&](ShortcutSettings& value) { value.set(command.defaultCombo(), command); });
}

void ShortcutEditor::restoreDefaults() {
    change([](ShortcutSettings& value) { value.overrides.clear(); });
    // Cleared after the change, so restoring defaults always ends without a notice.
    setNotice(std::nullopt);
}

QUuid ShortcutEditor::addCustom() {
    // The new shortcut's id comes from its default initializer; it is read after the append, when
    // the copy is in the list.
    CustomShortcut shortcut;
    change([&](ShortcutSettings& value) { value.custom.append(shortcut); });
    return shortcut.id;
}

void ShortcutEditor::removeCustom(const QUuid& id) {
    change([&](ShortcutSettings& value) {
        // Removes every entry with that id; an unknown id changes nothing but still goes through
        // the assignment.
        value.custom.removeIf([&](const CustomShortcut& shortcut) { return shortcut.id == id; });
    });
}

void ShortcutEditor::editCustom(const QUuid& id, const std::function<void(CustomShortcut&)>& edit) {
    change([&](ShortcutSettings& value) { value.updateCustom(id, edit); });
}
