// The tabs of the settings window, in their order from left to right, and the one place the
// window's tab is kept: the user default "settingsTab", holding the tab's raw value (its case name,
// so the last one is "commandLine"). The window opens on the stored tab and follows the key while
// it is open, so any view opens the window on a tab by storing it before asking for the window.
//
// Plain functions over the defaults store; GUI thread.
#pragma once

#include <QString>

#include <array>
#include <optional>

class DefaultsStore;

enum class SettingsTab {
    General,
    Terminal,
    Keyboard,
    Agents,
    Languages,
    Servers,
    Background,
    CommandLine,
};

namespace SettingsTabs {

inline constexpr const char* kKey = "settingsTab";

const std::array<SettingsTab, 8>& allCases();
QString rawValue(SettingsTab tab);
// Exact matches only: "CommandLine" and "command-line" are no tab.
std::optional<SettingsTab> fromRawValue(const QString& text);

// The stored tab; General when the key is missing, holds no text, or holds no tab's raw value.
// Reading never rewrites the stored value.
SettingsTab stored(const DefaultsStore& defaults);
void store(DefaultsStore& defaults, SettingsTab tab);

}  // namespace SettingsTabs
