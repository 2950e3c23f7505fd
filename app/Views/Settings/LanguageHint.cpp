/*
 * A flat, underlined, accent-coloured button at 11/13 of its inherited font size that offers the
 * catalog grammar for one path. Both setPath and every change of the store's states run refresh,
 * which decides whether it shows and what it says. A press stores the Languages tab first and then
 * runs the action it was given.
 */
#include "Views/Settings/LanguageHint.hpp"

#include "Model/Settings/SettingsTab.hpp"
#include "Model/Syntax/LanguageStore.hpp"
#include "Model/Syntax/SyntaxLanguage.hpp"
#include "Platform/DefaultsStore.hpp"
#include "Views/Components/Tint.hpp"

LanguageHint::LanguageHint(LanguageStore* store, DefaultsStore* defaults,
                           std::function<void()> openSettings, QWidget* parent)
    : QPushButton(parent),
      m_store(store),
      m_defaults(defaults),
      m_openSettings(std::move(openSettings)) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 11.0 / 13.0);
    small.setUnderline(true);
    setFont(small);
    setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
    Tint::accentText(this);
    connect(this, &QPushButton::clicked, this, [this] {
        // Stored before the action runs, so a settings window that the action opens finds
        // Languages as its tab.
        SettingsTabs::store(*m_defaults, SettingsTab::Languages);
        if (m_openSettings) {
            m_openSettings();
        }
    });
    connect(store, &LanguageStore::statesChanged, this, [this] { refresh(); });
    refresh();
}

void LanguageHint::setPath(const QString& path) {
    m_path = path;
    refresh();
}

void LanguageHint::refresh() {
    // A path that a built-in grammar colours gets no entry, so the hint hides; otherwise any
    // stored state for the entry hides it too, and only a path with an entry but no state offers
    // the download.
    const LanguageCatalog::Entry* entry =
        syntaxLanguageForPath(m_path) ? nullptr : m_store->catalog().entry(m_path);
    const bool offered = entry != nullptr && !m_store->state(entry->id);
    // A hint lives in its window's layout; without a parent it never opens a window of its own.
    if (!offered) {
        hide();
    } else if (parentWidget() != nullptr) {
        show();
    }
    if (offered) {
        setText(tr("Colours for %1\u2026").arg(entry->name));
        setToolTip(tr("Download the %1 grammar in Settings \u2192 Languages").arg(entry->name));
        setAccessibleName(text());
    }
}
