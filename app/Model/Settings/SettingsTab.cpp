/*
 * Lists the settings tabs, maps each tab to and from its raw text, and reads or writes the stored
 * tab under `kKey`. `fromRawValue` is built on `rawValue`, so the two directions cannot disagree,
 * and `stored` falls back to General without writing anything back.
 */
#include "Model/Settings/SettingsTab.hpp"

#include "Platform/DefaultsStore.hpp"

namespace SettingsTabs {

const std::array<SettingsTab, 8>& allCases() {
    // Built once on the first call; this order is the window's left-to-right order and the order
    // `fromRawValue` searches.
    static const std::array<SettingsTab, 8> tabs{SettingsTab::General,    SettingsTab::Terminal,
                                                 SettingsTab::Keyboard,   SettingsTab::Agents,
                                                 SettingsTab::Languages,  SettingsTab::Servers,
                                                 SettingsTab::Background, SettingsTab::CommandLine};
    return tabs;
}

QString rawValue(SettingsTab tab) {
    switch (tab) {
        case SettingsTab::General:
            return QStringLiteral("general");
        case SettingsTab::Terminal:
            return QStringLiteral("terminal");
        case SettingsTab::Keyboard:
            return QStringLiteral("keyboard");
        case SettingsTab::Agents:
            return QStringLiteral("agents");
        case SettingsTab::Languages:
            return QStringLiteral("languages");
        case SettingsTab::Servers:
            return QStringLiteral("servers");
        case SettingsTab::Background:
            return QStringLiteral("background");
        case SettingsTab::CommandLine:
            return QStringLiteral("commandLine");
    }
    // Reached only for a value outside the enumeration, since the switch covers every listed case;
    // the empty text it returns matches no tab in `fromRawValue`.
    return QString();
}

std::optional<SettingsTab> fromRawValue(const QString& text) {
    // A linear search over the eight tabs with an exact, case-sensitive comparison.
    for (SettingsTab tab : allCases())
        if (rawValue(tab) == text)
            return tab;
    return std::nullopt;
}

SettingsTab stored(const DefaultsStore& defaults) {
    const auto text = defaults.stringValue(QString::fromLatin1(kKey));
    // A missing key becomes an empty text through `value_or`, which matches no tab; "Terminal"
    // (capitalised) also matches none, so both give General.
    return fromRawValue(text.value_or(QString())).value_or(SettingsTab::General);
}

void store(DefaultsStore& defaults, SettingsTab tab) {
    defaults.setString(QString::fromLatin1(kKey), rawValue(tab));
}

}  // namespace SettingsTabs
