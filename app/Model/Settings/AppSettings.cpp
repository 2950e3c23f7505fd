/*
 * Caches every app preference in fields. It migrates older keys, loads once from the defaults
 * store, and each setter writes its value straight back. Enums are stored as the texts in the name
 * tables below, which also drive parsing, so a stored text missing from its table falls back to
 * the field's default. Setters share one pattern: cache the new value, write it through even when
 * unchanged, and emit the field's signal only on a change. `bindShortcut` applies shortcut
 * settings to a QAction and applies them again whenever `shortcutsChanged` fires.
 * `launchAgentRegisteredFor` has no cached field; its signal comes from the defaults store's
 * change notification.
 */
#include "Model/Settings/AppSettings.hpp"

#include <QAction>
#include <QDir>

#include <array>
#include <cmath>
#include <utility>

#include "Platform/DefaultsStore.hpp"

namespace {

// This key has no cached field, so changes to it reach this object only through the store's
// `valueChanged`.
const QString kLaunchAgentRegisteredFor = QStringLiteral("launchAgentRegisteredFor");

// Terminal font of a fresh install: the monospaced family every Debian desktop ships.
const QString kDefaultFontFamily = QStringLiteral("DejaVu Sans Mono");
// Used when nothing is stored, and also for a NaN size.
constexpr double kDefaultFontSize = 13;
// Applied when nothing is stored; the value still passes through `clampedScrollback`.
constexpr qint64 kDefaultScrollback = 10000;

// Pairs each enum value with its stored text; one table serves both directions.
template <class E, size_t N>
using Names = std::array<std::pair<E, const char*>, N>;

// These texts are what the defaults store holds, so renaming one makes previously stored values
// read as the default.
constexpr Names<AppAppearance, 3> kAppearances{{{AppAppearance::System, "system"},
                                                {AppAppearance::Light, "light"},
                                                {AppAppearance::Dark, "dark"}}};
constexpr Names<TerminalThemeChoice, 3> kThemes{
    {{TerminalThemeChoice::FollowAppearance, "followAppearance"},
     {TerminalThemeChoice::Light, "light"},
     {TerminalThemeChoice::Dark, "dark"}}};
constexpr Names<TerminalCursorStyle, 3> kCursors{{{TerminalCursorStyle::Block, "block"},
                                                  {TerminalCursorStyle::Underline, "underline"},
                                                  {TerminalCursorStyle::Bar, "bar"}}};
// MenuLetters is stored as "menus", not under its enum name.
constexpr Names<TerminalOptionKey, 4> kOptionKeys{{{TerminalOptionKey::MenuLetters, "menus"},
                                                   {TerminalOptionKey::Left, "left"},
                                                   {TerminalOptionKey::Right, "right"},
                                                   {TerminalOptionKey::Both, "both"}}};

// Linear scan; an enum value missing from its table yields an empty string, which `valueIn` would
// not read back.
template <class E, size_t N>
QString nameIn(const Names<E, N>& names, E value) {
    for (const auto& [e, name] : names)
        if (e == value)
            return QString::fromLatin1(name);
    return QString();
}

// Exact, case-sensitive match; empty or unknown text gives nullopt, which `load` turns into the
// default.
template <class E, size_t N>
std::optional<E> valueIn(const Names<E, N>& names, const QString& text) {
    for (const auto& [e, name] : names)
        if (text == QLatin1String(name))
            return e;
    return std::nullopt;
}

// Picks the table for E at compile time; any type not matched by the earlier branches is looked up
// in `kOptionKeys`.
template <class E>
constexpr const auto& namesOf() {
    if constexpr (std::is_same_v<E, AppAppearance>)
        return kAppearances;
    else if constexpr (std::is_same_v<E, TerminalThemeChoice>)
        return kThemes;
    else if constexpr (std::is_same_v<E, TerminalCursorStyle>)
        return kCursors;
    else
        return kOptionKeys;
}

QString key(const char* name) {
    return QString::fromLatin1(name);
}

}  // namespace

// Each overload searches its own table through the shared `nameIn`.
QString rawValue(AppAppearance value) {
    return nameIn(kAppearances, value);
}
QString rawValue(TerminalThemeChoice value) {
    return nameIn(kThemes, value);
}
QString rawValue(TerminalCursorStyle value) {
    return nameIn(kCursors, value);
}
QString rawValue(TerminalOptionKey value) {
    return nameIn(kOptionKeys, value);
}

// The explicit instantiations below give the four enum types a definition that other files can
// link to.
template <class E>
std::optional<E> enumFromRawValue(const QString& text) {
    return valueIn(namesOf<E>(), text);
}
template std::optional<AppAppearance> enumFromRawValue<AppAppearance>(const QString&);
template std::optional<TerminalThemeChoice> enumFromRawValue<TerminalThemeChoice>(const QString&);
template std::optional<TerminalCursorStyle> enumFromRawValue<TerminalCursorStyle>(const QString&);
template std::optional<TerminalOptionKey> enumFromRawValue<TerminalOptionKey>(const QString&);

// `migrate` must run before `load` so that renamed keys are already in place when the fields are
// read.
AppSettings::AppSettings(DefaultsStore& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults) {
    migrate(m_defaults);
    load();
    // Only this one key is forwarded. Other keys changed elsewhere are not read back into the
    // cached fields.
    connect(&m_defaults, &DefaultsStore::valueChanged, this, [this](const QString& changed) {
        if (changed == kLaunchAgentRegisteredFor)
            Q_EMIT launchAgentRegisteredForChanged();
    });
}

// Each step copies an old key only while the new one is absent, so later runs change nothing and
// never overwrite a later choice. The old keys are left in place.
void AppSettings::migrate(DefaultsStore& defaults) {
    if (!defaults.contains(key("defaultAgentID")))
        if (const auto preset = defaults.stringValue(key("lastPreset")))
            defaults.setString(key("defaultAgentID"), *preset);
    if (!defaults.contains(key("defaultDirectory")))
        if (const auto directory = defaults.stringValue(key("lastDirectory")))
            defaults.setString(key("defaultDirectory"), *directory);
    // Alt sent the bare key under the earlier default ("off", or the earlier Boolean's false);
    // on Linux Alt composes nothing, so each of those becomes today's default, Escape and the key.
    const bool altSentBareKeys = defaults.contains(key("terminalOptionKey"))
                                     ? defaults.stringValue(key("terminalOptionKey")) == u"off"
                                     : defaults.boolValue(key("terminalOptionAsMeta")).has_value();
    // When the new key exists, only its "off" value counts. The old Boolean counts only when the
    // new key was never written, whichever value it holds.
    if (altSentBareKeys)
        defaults.setString(key("terminalOptionKey"), QStringLiteral("both"));
}

// Every missing or unreadable value falls back to a fixed default; e.g. no "appearance" key, or a
// text not in its table, yields System.
void AppSettings::load() {
    const DefaultsStore& d = m_defaults;
    const auto text = [&](const char* name) { return d.stringValue(key(name)); };
    const auto flag = [&](const char* name, bool fallback) {
        return d.boolValue(key(name)).value_or(fallback);
    };
    m_appearance = enumFromRawValue<AppAppearance>(text("appearance").value_or(QString()))
                       .value_or(AppAppearance::System);
    // Fallback agent id; it is not checked against the preset store here.
    m_defaultAgentID = text("defaultAgentID").value_or(QStringLiteral("claude"));
    m_defaultDirectory = text("defaultDirectory").value_or(QDir::homePath());
    m_notifyWhenBlocked = flag("notifyWhenBlocked", true);
    m_notifyWhenDone = flag("notifyWhenDone", true);
    m_dockBadgeEnabled = flag("dockBadgeEnabled", true);
    m_sidebarUsageExpanded = flag("sidebarUsageExpanded", true);
    m_summarizeNotifications = flag("summarizeNotifications", true);
    m_localModelAddress =
        text("localModelAddress").value_or(QString::fromLatin1(kDefaultLocalModelAddress));
    m_localModelName = text("localModelName").value_or(QString());
    m_terminalFontFamily = text("terminalFontFamily").value_or(kDefaultFontFamily);
    // A whole number stored for the size counts as a number too.
    auto size = d.realValue(key("terminalFontSize"));
    // Example: an integer 14 stored under terminalFontSize reads as 14.0 instead of falling back
    // to the default.
    if (!size)
        if (const auto whole = d.integerValue(key("terminalFontSize")))
            size = double(*whole);
    m_terminalFontSize = clampedFontSize(size.value_or(kDefaultFontSize));
    m_terminalTheme =
        enumFromRawValue<TerminalThemeChoice>(text("terminalTheme").value_or(QString()))
            .value_or(TerminalThemeChoice::FollowAppearance);
    m_terminalCursorStyle =
        enumFromRawValue<TerminalCursorStyle>(text("terminalCursorStyle").value_or(QString()))
            .value_or(TerminalCursorStyle::Block);
    m_terminalCursorBlink = flag("terminalCursorBlink", false);
    m_terminalOptionKey =
        enumFromRawValue<TerminalOptionKey>(text("terminalOptionKey").value_or(QString()))
            .value_or(TerminalOptionKey::Both);
    m_terminalScrollbackLines = clampedScrollback(
        d.integerValue(key("terminalScrollbackLines")).value_or(kDefaultScrollback));
    // Missing data is passed on as an empty QByteArray; anything `fromJson` rejects gives default
    // ShortcutSettings.
    const auto shortcuts = d.dataValue(key("shortcuts"));
    m_shortcuts =
        ShortcutSettings::fromJson(shortcuts.value_or(QByteArray())).value_or(ShortcutSettings());
}

// Comparisons with NaN are false, so without this check NaN would come out of the clamp as one of
// the bounds rather than the default.
double AppSettings::clampedFontSize(double value) {
    if (std::isnan(value))
        return kDefaultFontSize;
    return std::min(kMaxFontSize, std::max(kMinFontSize, value));
}

qint64 AppSettings::clampedScrollback(qint64 value) {
    return std::min(kMaxScrollback, std::max(kMinScrollback, value));
}

// `changed` points at one of the class's signals, so every boolean setter shares this body. The
// write to the defaults store happens even when the value is unchanged; only the signal depends on
// a change.
void AppSettings::writeBool(const char* name, bool& field, bool value,
                            void (AppSettings::*changed)()) {
    const bool differs = field != value;
    field = value;
    m_defaults.setBool(key(name), value);
    if (differs)
        Q_EMIT(this->*changed)();
}

void AppSettings::writeText(const char* name, QString& field, const QString& value,
                            void (AppSettings::*changed)()) {
    const bool differs = field != value;
    field = value;
    m_defaults.setString(key(name), value);
    if (differs)
        Q_EMIT(this->*changed)();
}

// Stores the table text through `rawValue`; e.g. TerminalCursorStyle::Bar is saved as "bar".
template <class E>
void AppSettings::writeEnum(const char* name, E& field, E value, void (AppSettings::*changed)()) {
    const bool differs = field != value;
    field = value;
    m_defaults.setString(key(name), rawValue(value));
    if (differs)
        Q_EMIT(this->*changed)();
}

// Each setter passes its key, cached field and signal; the key strings must match the ones `load`
// reads.
void AppSettings::setAppearance(AppAppearance value) {
    writeEnum("appearance", m_appearance, value, &AppSettings::appearanceChanged);
}
void AppSettings::setLocalModelAddress(const QString& value) {
    writeText("localModelAddress", m_localModelAddress, value,
              &AppSettings::localModelAddressChanged);
}
void AppSettings::setLocalModelName(const QString& value) {
    writeText("localModelName", m_localModelName, value, &AppSettings::localModelNameChanged);
}
void AppSettings::setDefaultAgentID(const QString& value) {
    writeText("defaultAgentID", m_defaultAgentID, value, &AppSettings::defaultAgentIDChanged);
}
void AppSettings::setDefaultDirectory(const QString& value) {
    writeText("defaultDirectory", m_defaultDirectory, value, &AppSettings::defaultDirectoryChanged);
}
void AppSettings::setNotifyWhenBlocked(bool value) {
    writeBool("notifyWhenBlocked", m_notifyWhenBlocked, value,
              &AppSettings::notifyWhenBlockedChanged);
}
void AppSettings::setNotifyWhenDone(bool value) {
    writeBool("notifyWhenDone", m_notifyWhenDone, value, &AppSettings::notifyWhenDoneChanged);
}
void AppSettings::setDockBadgeEnabled(bool value) {
    writeBool("dockBadgeEnabled", m_dockBadgeEnabled, value, &AppSettings::dockBadgeEnabledChanged);
}
void AppSettings::setSidebarUsageExpanded(bool value) {
    writeBool("sidebarUsageExpanded", m_sidebarUsageExpanded, value,
              &AppSettings::sidebarUsageExpandedChanged);
}
void AppSettings::setSummarizeNotifications(bool value) {
    writeBool("summarizeNotifications", m_summarizeNotifications, value,
              &AppSettings::summarizeNotificationsChanged);
}
void AppSettings::setTerminalFontFamily(const QString& value) {
    writeText("terminalFontFamily", m_terminalFontFamily, value,
              &AppSettings::terminalFontFamilyChanged);
}
void AppSettings::setTerminalTheme(TerminalThemeChoice value) {
    writeEnum("terminalTheme", m_terminalTheme, value, &AppSettings::terminalThemeChanged);
}
void AppSettings::setTerminalCursorStyle(TerminalCursorStyle value) {
    writeEnum("terminalCursorStyle", m_terminalCursorStyle, value,
              &AppSettings::terminalCursorStyleChanged);
}
void AppSettings::setTerminalCursorBlink(bool value) {
    writeBool("terminalCursorBlink", m_terminalCursorBlink, value,
              &AppSettings::terminalCursorBlinkChanged);
}
void AppSettings::setTerminalOptionKey(TerminalOptionKey value) {
    writeEnum("terminalOptionKey", m_terminalOptionKey, value,
              &AppSettings::terminalOptionKeyChanged);
}

// The clamped value is what is stored and compared. Setting the same out-of-range size twice emits
// once, because the second call finds the bound already cached.
void AppSettings::setTerminalFontSize(double value) {
    const double clamped = clampedFontSize(value);
    const bool differs = clamped != m_terminalFontSize;
    m_terminalFontSize = clamped;
    m_defaults.setReal(key("terminalFontSize"), clamped);
    if (differs)
        Q_EMIT terminalFontSizeChanged();
}

// Same pattern as the font size: clamp, store as an integer, emit only on a change.
void AppSettings::setTerminalScrollbackLines(qint64 value) {
    const qint64 clamped = clampedScrollback(value);
    const bool differs = clamped != m_terminalScrollbackLines;
    m_terminalScrollbackLines = clamped;
    m_defaults.setInteger(key("terminalScrollbackLines"), clamped);
    if (differs)
        Q_EMIT terminalScrollbackLinesChanged();
}

// The stored data is replaced only when `toJson` yields bytes; the cached field and the signal do
// not depend on that.
void AppSettings::setShortcuts(const ShortcutSettings& value) {
    const bool differs = m_shortcuts != value;
    m_shortcuts = value;
    if (const std::optional<QByteArray> json = value.toJson())
        m_defaults.setData(key("shortcuts"), *json);
    if (differs)
        Q_EMIT shortcutsChanged();
}

// Delegates to the cached ShortcutSettings, so it reflects the last `load` or `setShortcuts`.
QString AppSettings::help(const QString& text, ShortcutCommand command) const {
    return m_shortcuts.help(text, command);
}

// A command without a combo gives an empty list, which clears an action's shortcuts.
QList<QKeySequence> AppSettings::keySequences(ShortcutCommand command) const {
    const std::optional<KeyCombo> combo = m_shortcuts.combo(command);
    if (!combo)
        return {};
    QList<QKeySequence> keys{combo->keySequence()};
    // "+" is Shift with "=" on most layouts, so Ctrl and "=" means it as well (the key the menu's
    // "Ctrl++" is pressed with), as in browsers and editors.
    if (!combo->isSpecial() && combo->text() == u"+" && combo->modifiers() != 0)
        keys << KeyCombo::character(QStringLiteral("="), combo->modifiers()).keySequence();
    // Example: Ctrl with "+" yields [Ctrl++, Ctrl+=]; a "+" with no modifiers yields just one
    // sequence.
    return keys;
}

// The connection ends when either this object, the sender, or the action, the context object, is
// destroyed.
void AppSettings::bindShortcut(QAction* action, ShortcutCommand command) {
    action->setShortcuts(keySequences(command));
    connect(this, &AppSettings::shortcutsChanged, action,
            [this, action, command] { action->setShortcuts(keySequences(command)); });
}

// Read from the defaults store on each call rather than cached by `load`.
std::optional<QString> AppSettings::launchAgentRegisteredFor() const {
    return m_defaults.stringValue(kLaunchAgentRegisteredFor);
}

// Emits nothing itself; `launchAgentRegisteredForChanged` comes only from the `valueChanged`
// handler connected in the constructor.
void AppSettings::setLaunchAgentRegisteredFor(const QString& stamp) {
    m_defaults.setString(kLaunchAgentRegisteredFor, stamp);
}
