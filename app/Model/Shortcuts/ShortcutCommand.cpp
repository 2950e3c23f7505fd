/*
 * Keeps one compile-time table row per command and answers every per-command query by looking up
 * that command's row. The static_assert pins the row at index i to the command whose id is i,
 * which lets `infoOf` index directly. Titles are stored as untranslated source texts marked with
 * QT_TRANSLATE_NOOP and are translated on each call; raw values are the rows' Latin-1 case names.
 * Group titles live in a separate array indexed by the Group enum's value, and their English text
 * doubles as the group's raw value.
 */
#include "Model/Shortcuts/ShortcutCommand.hpp"

#include <QCoreApplication>
#include <QHashFunctions>

#include <utility>

namespace {

using Group = ShortcutCommand::Group;
using Special = KeyCombo::SpecialKey;

constexpr qint64 kCommand = KeyCombo::command;
constexpr qint64 kShift = KeyCombo::shift;
constexpr qint64 kOption = KeyCombo::option;

// A default combination in a form a constexpr table can hold. When `special` is set, `character`
// is null; otherwise `character` is UTF-8 text. `defaultCombo` builds the KeyCombo from it on each
// call.
struct Default {
    std::optional<Special> special;
    const char* character;  // when not special
    qint64 modifiers;
};

// Sets only the named key; the text stays null.
constexpr Default special(Special key, qint64 modifiers) {
    return {key, nullptr, modifiers};
}
// Sets only the text, leaving `special` empty, which is what `defaultCombo` tests.
constexpr Default character(const char* text, qint64 modifiers) {
    return {std::nullopt, text, modifiers};
}

// One row per command. `raw` is the key stored in the settings, `title` is the untranslated source
// text, and `combo` is the default combination.
struct CommandInfo {
    ShortcutCommand::Id id;
    const char* raw;
    Group group;
    const char* title;  // empty for session1 ... session9, whose title is numbered
    Default combo;
};

// Linux defaults: the terminal commands as on every platform; the menu commands on Ctrl with
// Shift, as Linux terminal apps have them, so that Ctrl+letter stays the agent's; Ctrl+Tab and
// Ctrl+Shift+Tab switch sessions as they switch tabs.
constexpr std::array<CommandInfo, ShortcutCommand::count> kCommands{{
    {ShortcutCommand::newline, "newline", Group::terminal,
     QT_TRANSLATE_NOOP("ShortcutCommand", "New Line"), special(Special::returnKey, kShift)},
    {ShortcutCommand::deleteWordBackward, "deleteWordBackward", Group::terminal,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Delete Previous Word"),
     special(Special::deleteKey, kOption)},
    {ShortcutCommand::deleteWordForward, "deleteWordForward", Group::terminal,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Delete Next Word"),
     special(Special::forwardDelete, kOption)},
    {ShortcutCommand::deleteToLineStart, "deleteToLineStart", Group::terminal,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Delete to Start of Line"),
     special(Special::deleteKey, kCommand)},
    {ShortcutCommand::wordLeft, "wordLeft", Group::terminal,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Previous Word"), special(Special::left, kOption)},
    {ShortcutCommand::wordRight, "wordRight", Group::terminal,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Next Word"), special(Special::right, kOption)},
    {ShortcutCommand::lineStart, "lineStart", Group::terminal,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Start of Line"), special(Special::left, kCommand)},
    {ShortcutCommand::lineEnd, "lineEnd", Group::terminal,
     QT_TRANSLATE_NOOP("ShortcutCommand", "End of Line"), special(Special::right, kCommand)},
    {ShortcutCommand::newSession, "newSession", Group::session,
     QT_TRANSLATE_NOOP("ShortcutCommand", "New Session…"), character("n", kShift | kCommand)},
    {ShortcutCommand::find, "find", Group::session, QT_TRANSLATE_NOOP("ShortcutCommand", "Find…"),
     character("f", kShift | kCommand)},
    {ShortcutCommand::clearScrollback, "clearScrollback", Group::session,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Clear Scrollback"), character("k", kShift | kCommand)},
    {ShortcutCommand::toggleChanges, "toggleChanges", Group::session,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Show or Hide Changes"),
     character("d", kShift | kCommand)},
    {ShortcutCommand::openChangesWindow, "openChangesWindow", Group::session,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Open Changes in Window"),
     character("d", kOption | kShift | kCommand)},
    {ShortcutCommand::toggleSummary, "toggleSummary", Group::session,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Show or Hide Summary"),
     character("s", kShift | kCommand)},
    {ShortcutCommand::toggleTerminal, "toggleTerminal", Group::session,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Open or Hide Terminal"),
     character("j", kShift | kCommand)},
    {ShortcutCommand::restartSession, "restartSession", Group::session,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Restart or Resume Session"),
     character("r", kShift | kCommand)},
    {ShortcutCommand::removeSession, "removeSession", Group::session,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Close Session"), character("w", kShift | kCommand)},
    {ShortcutCommand::previousSession, "previousSession", Group::navigation,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Previous Session"),
     special(Special::tab, kShift | kCommand)},
    {ShortcutCommand::nextSession, "nextSession", Group::navigation,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Next Session"), special(Special::tab, kCommand)},
    {ShortcutCommand::nextWaitingSession, "nextWaitingSession", Group::navigation,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Next Session That Needs You"),
     special(Special::down, kOption | kCommand)},
    // F6 alone, as desktop apps cycle their panes; unbound, the key goes to the program.
    {ShortcutCommand::switchPane, "switchPane", Group::navigation,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Switch Between Sidebar and Terminal"),
     character("\xEF\x9C\x89", 0)},  // U+F709, the character of F6
    {ShortcutCommand::session1, "session1", Group::navigation, "", character("1", kCommand)},
    {ShortcutCommand::session2, "session2", Group::navigation, "", character("2", kCommand)},
    {ShortcutCommand::session3, "session3", Group::navigation, "", character("3", kCommand)},
    {ShortcutCommand::session4, "session4", Group::navigation, "", character("4", kCommand)},
    {ShortcutCommand::session5, "session5", Group::navigation, "", character("5", kCommand)},
    {ShortcutCommand::session6, "session6", Group::navigation, "", character("6", kCommand)},
    {ShortcutCommand::session7, "session7", Group::navigation, "", character("7", kCommand)},
    {ShortcutCommand::session8, "session8", Group::navigation, "", character("8", kCommand)},
    {ShortcutCommand::session9, "session9", Group::navigation, "", character("9", kCommand)},
    {ShortcutCommand::fontBigger, "fontBigger", Group::view,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Bigger Text"), character("+", kCommand)},
    {ShortcutCommand::fontSmaller, "fontSmaller", Group::view,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Smaller Text"), character("-", kCommand)},
    {ShortcutCommand::fontReset, "fontReset", Group::view,
     QT_TRANSLATE_NOOP("ShortcutCommand", "Actual Size"), character("0", kCommand)},
}};

// Fails the build unless every row's id equals its index. A row out of order fails it, and so does
// an Id added without a row: the missing trailing rows are value-initialized with id 0, which
// differs from their index.
static_assert(
    [] {
        for (size_t i = 0; i < kCommands.size(); ++i) {
            if (size_t(kCommands[i].id) != i) {
                return false;
            }
        }
        return true;
    }(),
    "the table lists the commands in the order of their ids");

// A group's raw value is the English text of its title.
constexpr std::array<const char*, 4> kGroupTitles{
    QT_TRANSLATE_NOOP("ShortcutCommand", "Terminal"),
    QT_TRANSLATE_NOOP("ShortcutCommand", "Session"),
    QT_TRANSLATE_NOOP("ShortcutCommand", "Navigation"),
    QT_TRANSLATE_NOOP("ShortcutCommand", "View"),
};

// Indexes the table by id. The static_assert guarantees that the row found belongs to this
// command.
const CommandInfo& infoOf(ShortcutCommand command) {
    return kCommands[size_t(command.id())];
}

}  // namespace

// Built at compile time by expanding 0..count-1 over the table's ids, so the order is the table
// order, which is also id order.
const std::array<ShortcutCommand, ShortcutCommand::count>& ShortcutCommand::allCases() {
    static constexpr auto all = []<size_t... I>(std::index_sequence<I...>) {
        return std::array<ShortcutCommand, count>{ShortcutCommand(kCommands[I].id)...};
    }
    (std::make_index_sequence<count>());
    return all;
}

// Listed in enum order, the same order as `kGroupTitles`, which `groupRawValue` and `groupTitle`
// index by the enum's value.
const std::array<ShortcutCommand::Group, 4>& ShortcutCommand::allGroups() {
    static const std::array<Group, 4> all{Group::terminal, Group::session, Group::navigation,
                                          Group::view};
    return all;
}

QString ShortcutCommand::rawValue() const {
    return QString::fromLatin1(infoOf(*this).raw);
}

// Linear search with an exact, case-sensitive comparison: "newSession" gives newSession, while
// "NewSession" or an empty string gives none.
std::optional<ShortcutCommand> ShortcutCommand::fromRawValue(const QString& raw) {
    for (const CommandInfo& info : kCommands) {
        if (raw == QLatin1String(info.raw)) {
            return ShortcutCommand(info.id);
        }
    }
    return std::nullopt;
}

QString ShortcutCommand::title() const {
    // Relies on session1 through session9 being consecutive in the enum. For session3, m_id -
    // session1 is 2, plus 1 gives "Session 3". These rows have empty titles in the table, so they
    // must be caught before the lookup below.
    if (m_id >= session1 && m_id <= session9) {
        return QCoreApplication::translate("ShortcutCommand", "Session %1")
            .arg(int(m_id - session1) + 1);
    }
    // Uses the same "ShortcutCommand" context as the QT_TRANSLATE_NOOP marks in the table, so the
    // lookup finds the translations made for those texts.
    return QCoreApplication::translate("ShortcutCommand", infoOf(*this).title);
}

ShortcutCommand::Group ShortcutCommand::group() const {
    return infoOf(*this).group;
}

std::optional<KeyCombo> ShortcutCommand::defaultCombo() const {
    // For example, newSession's row has no named key and the text "n" with Shift and Command, so
    // it goes through `KeyCombo::character`.
    const Default& combo = infoOf(*this).combo;
    if (combo.special) {
        return KeyCombo::special(*combo.special, combo.modifiers);
    }
    return KeyCombo::character(QString::fromUtf8(combo.character), combo.modifiers);
}

// The untranslated English title ("Session") is the stable stored form; `groupTitle` translates
// the same text for display.
QString ShortcutCommand::groupRawValue(Group group) {
    return QString::fromLatin1(kGroupTitles[size_t(group)]);
}

QString ShortcutCommand::groupTitle(Group group) {
    return QCoreApplication::translate("ShortcutCommand", kGroupTitles[size_t(group)]);
}

// Hashes the id as an int, so equal commands give equal hashes for QHash and QSet keys.
size_t qHash(ShortcutCommand command, size_t seed) {
    return qHash(int(command.id()), seed);
}
