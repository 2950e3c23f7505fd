// The user's app-wide settings: appearance, the preset and folder new sessions start with,
// notifications and the badge, the sidebar's usage block, and the terminal's font, theme, cursor,
// Option key and scrollback. Each lives in the user defaults under a key equal to its name, is read
// once at construction (after migrating three keys of an earlier layout) and written through at
// every assignment, also of an unchanged value; a change signal fires only when the value changed.
//
// Reading never fails: an absent value, a value of another kind, or an unmatched enumeration text
// reads as the default and stays stored until the setting is next assigned. The font size is kept
// within 10...24 and the scrollback within 1000...100000, on reading and on assignment, so the
// store never receives an out-of-range value from an assignment.
//
// The keyboard shortcuts ("shortcuts") are the JSON of `ShortcutSettings` stored as data; stored
// data that does not read as that JSON means no overrides and no custom shortcuts. Tooltips and
// menu items take the shortcuts' current combinations from here. Holds a reference to the defaults
// store, which must outlive it; GUI thread.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "Model/Shortcuts/ShortcutSettings.hpp"

class DefaultsStore;
class QAction;

enum class AppAppearance { System, Light, Dark };
enum class TerminalThemeChoice { FollowAppearance, Light, Dark };
enum class TerminalCursorStyle { Block, Underline, Bar };

// The raw texts, equal to the case names ("followAppearance"); matching is exact.
QString rawValue(AppAppearance value);
QString rawValue(TerminalThemeChoice value);
QString rawValue(TerminalCursorStyle value);
QString rawValue(TerminalOptionKey value);
template <class E>
std::optional<E> enumFromRawValue(const QString& text);

class AppSettings : public QObject {
    Q_OBJECT

  public:
    static constexpr double kMinFontSize = 10;
    static constexpr double kMaxFontSize = 24;
    static constexpr qint64 kMinScrollback = 1000;
    static constexpr qint64 kMaxScrollback = 100000;
    // Where the most common local model server listens.
    static constexpr const char* kDefaultLocalModelAddress = "http://127.0.0.1:11434/v1";

    explicit AppSettings(DefaultsStore& defaults, QObject* parent = nullptr);

    DefaultsStore& defaults() const { return m_defaults; }

    AppAppearance appearance() const { return m_appearance; }
    void setAppearance(AppAppearance value);
    QString defaultAgentID() const { return m_defaultAgentID; }
    void setDefaultAgentID(const QString& value);
    QString defaultDirectory() const { return m_defaultDirectory; }
    void setDefaultDirectory(const QString& value);
    bool notifyWhenBlocked() const { return m_notifyWhenBlocked; }
    void setNotifyWhenBlocked(bool value);
    bool notifyWhenDone() const { return m_notifyWhenDone; }
    void setNotifyWhenDone(bool value);
    bool dockBadgeEnabled() const { return m_dockBadgeEnabled; }
    void setDockBadgeEnabled(bool value);
    bool sidebarUsageExpanded() const { return m_sidebarUsageExpanded; }
    void setSidebarUsageExpanded(bool value);
    bool summarizeNotifications() const { return m_summarizeNotifications; }
    void setSummarizeNotifications(bool value);
    // The local model server that assessments, summaries and icon suggestions ask: the base
    // address of its OpenAI-compatible API ("localModelAddress") and the model to use
    // ("localModelName"; empty for the first model the server lists).
    QString localModelAddress() const { return m_localModelAddress; }
    void setLocalModelAddress(const QString& value);
    QString localModelName() const { return m_localModelName; }
    void setLocalModelName(const QString& value);
    QString terminalFontFamily() const { return m_terminalFontFamily; }
    void setTerminalFontFamily(const QString& value);
    double terminalFontSize() const { return m_terminalFontSize; }
    void setTerminalFontSize(double value);
    TerminalThemeChoice terminalTheme() const { return m_terminalTheme; }
    void setTerminalTheme(TerminalThemeChoice value);
    TerminalCursorStyle terminalCursorStyle() const { return m_terminalCursorStyle; }
    void setTerminalCursorStyle(TerminalCursorStyle value);
    bool terminalCursorBlink() const { return m_terminalCursorBlink; }
    void setTerminalCursorBlink(bool value);
    TerminalOptionKey terminalOptionKey() const { return m_terminalOptionKey; }
    void setTerminalOptionKey(TerminalOptionKey value);
    qint64 terminalScrollbackLines() const { return m_terminalScrollbackLines; }
    void setTerminalScrollbackLines(qint64 value);
    const ShortcutSettings& shortcuts() const { return m_shortcuts; }
    // Writes the whole value, even an unchanged one; a value that cannot be encoded leaves the
    // stored data as it was (the property takes the new value all the same).
    void setShortcuts(const ShortcutSettings& value);

    // A tooltip: `text` followed by the command's current combination in parentheses ("Close
    // Session (Ctrl+Shift+W)"), or `text` alone when the command's shortcut is turned off.
    QString help(const QString& text, ShortcutCommand command) const;
    // The key sequences of the command's current combination: none when turned off, else its
    // own, and for a combination on "+" the same with "=" (the key it is pressed with).
    QList<QKeySequence> keySequences(ShortcutCommand command) const;
    // Gives `action` the command's current key sequences (`keySequences`), now and after every
    // change of the shortcuts, for as long as the action lives.
    void bindShortcut(QAction* action, ShortcutCommand command);

    // The stamp of the app build and daemon whose login service was last registered
    // ("launchAgentRegisteredFor"); none until a registration succeeded.
    std::optional<QString> launchAgentRegisteredFor() const;
    void setLaunchAgentRegisteredFor(const QString& stamp);

    static double clampedFontSize(double value);
    static qint64 clampedScrollback(qint64 value);

  Q_SIGNALS:
    void appearanceChanged();
    void defaultAgentIDChanged();
    void defaultDirectoryChanged();
    void notifyWhenBlockedChanged();
    void notifyWhenDoneChanged();
    void dockBadgeEnabledChanged();
    void sidebarUsageExpandedChanged();
    void summarizeNotificationsChanged();
    void localModelAddressChanged();
    void localModelNameChanged();
    void terminalFontFamilyChanged();
    void terminalFontSizeChanged();
    void terminalThemeChanged();
    void terminalCursorStyleChanged();
    void terminalCursorBlinkChanged();
    void terminalOptionKeyChanged();
    void terminalScrollbackLinesChanged();
    void shortcutsChanged();
    void launchAgentRegisteredForChanged();

  private:
    static void migrate(DefaultsStore& defaults);
    void load();
    void writeBool(const char* key, bool& field, bool value, void (AppSettings::*changed)());
    void writeText(const char* key, QString& field, const QString& value,
                   void (AppSettings::*changed)());
    template <class E>
    void writeEnum(const char* key, E& field, E value, void (AppSettings::*changed)());

    DefaultsStore& m_defaults;
    AppAppearance m_appearance = AppAppearance::System;
    QString m_defaultAgentID;
    QString m_defaultDirectory;
    bool m_notifyWhenBlocked = true;
    bool m_notifyWhenDone = true;
    bool m_dockBadgeEnabled = true;
    bool m_sidebarUsageExpanded = true;
    bool m_summarizeNotifications = true;
    QString m_localModelAddress = QString::fromLatin1(kDefaultLocalModelAddress);
    QString m_localModelName;
    QString m_terminalFontFamily;
    double m_terminalFontSize = 13;
    TerminalThemeChoice m_terminalTheme = TerminalThemeChoice::FollowAppearance;
    TerminalCursorStyle m_terminalCursorStyle = TerminalCursorStyle::Block;
    bool m_terminalCursorBlink = false;
    TerminalOptionKey m_terminalOptionKey = TerminalOptionKey::Both;
    qint64 m_terminalScrollbackLines = 10000;
    ShortcutSettings m_shortcuts;
};
