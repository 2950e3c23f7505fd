// The real app on a private X server with a real daemon and bash in the session, driven by X keys:
// Alt with a key reaches the shell as Escape and the key (readline's word keys, Alt+Backspace,
// Alt+.), a menu's letter included, and opens no menu; F10 opens the menu bar from the terminal,
// and one Escape gives the keys back to the terminal, however the menu was opened and however
// often, with what a screen reader hears following the keys.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "Connection/DaemonCalls.hpp"
#include "Platform/DefaultsStore.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

class TerminalAltKeysUi : public UiTest {
  protected:
    // A session of bash with readline and no start-up files, with the prompt "<name>$ ".
    QString bash(const QString& name) {
        CreateSessionParams params;
        params.name = name;
        params.cwd = daemon.root();
        params.command = QStringLiteral("/bin/sh");
        params.args = {QStringLiteral("-c"),
                       QStringLiteral("PS1='%1$ ' exec /bin/bash --norc --noprofile -i").arg(name)};
        params.cols = 80;
        params.rows = 24;
        auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
        EXPECT_TRUE(created.ok());
        return created ? created.value().id : QString();
    }
    // Stores the user's choice for the Alt keys before the app starts.
    void storeAltChoice(const QString& raw) {
        DefaultsStore defaults(daemon.root() +
                               QStringLiteral("/config/dev.pivra.Pivra/defaults.json"));
        defaults.setString(QStringLiteral("terminalOptionKey"), raw);
    }
    // Starts the app on the session, waits for its prompt with the keys in its terminal.
    void open(App& app, const QString& id, const QString& prompt) {
        ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
            << app.log().toStdString();
        ASSERT_TRUE(app.focusMainWindow());
        ASSERT_TRUE(waitUntil([&] { return prompts(id, prompt) && focusInTerminal(app); }, 60s))
            << screen(id).toStdString() << app.log().toStdString();
    }
    // Whether the shell waits at an empty command line: the screen's last line is its prompt
    // (the daemon's text leaves out the blanks a line ends with, the prompt's space too).
    bool prompts(const QString& id, const QString& prompt) {
        const QString text = screen(id);
        return text.mid(text.lastIndexOf(u'\n') + 1) == prompt.trimmed();
    }
    static bool focusInTerminal(App& app) {
        return app.ask({{"cmd", "focus"}})
            .value("inside")
            .toArray()
            .contains(QStringLiteral("Agent Terminal"));
    }
    static bool menuOpen(App& app) {
        return !app.ask({{"cmd", "menu"}}).value("items").toArray().isEmpty();
    }
    static bool keys(App& app, const QString& names) {
        return app.xdotool(
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("120")} +
            names.split(u' ', Qt::SkipEmptyParts));
    }
    static bool type(App& app, const QString& text) {
        return app.xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    }
    // Whether a whole line of the session's screen reads `line`.
    bool showsLine(const QString& id, const QString& line) {
        const QStringList lines = screen(id).split(u'\n');
        for (const QString& shown : lines)
            if (shown.trimmed() == line)
                return true;
        return false;
    }
};

}  // namespace

// With the settings a new user has, every Alt key is the shell's: Escape and the key, which
// readline reads as its word commands; a menu's letter (F for File) too, and no menu opens.
TEST_F(TerminalAltKeysUi, AltWithAKeyReachesTheShellAsEscapeAndTheKey) {
    const QString id = bash(QStringLiteral("alt"));
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_NO_FATAL_FAILURE(open(app, id, QStringLiteral("alt$ ")));

    struct Case {
        const char* rule;
        QString before;  // a command run first, or empty
        QString typed;
        QString alt;     // the Alt keys, then
        QString more;    // typed after them
        QString output;  // the line the command prints
    };
    const Case cases[] = {
        {"Alt+B goes back a word", "", "echo one two", "alt+b", "X", "one Xtwo"},
        {"Alt+F, the File menu's letter, goes forward a word", "", "echo one two",
         "alt+b alt+b alt+f", "Y", "oneY two"},
        {"Alt+D deletes the next word", "", "echo keep drop", "alt+b alt+d", "new", "keep new"},
        {"Alt+U upper-cases the next word", "", "echo loud", "alt+b alt+u", "", "LOUD"},
        {"Alt+Backspace deletes the word before", "", "echo stay gone", "alt+BackSpace", "back",
         "stay back"},
        {"Alt+. inserts the last word of the command before", "echo lastword", "echo got ",
         "alt+period", "", "got lastword"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ASSERT_TRUE(waitUntil([&] { return prompts(id, QStringLiteral("alt$ ")); }, 30s))
            << screen(id).toStdString();
        if (!c.before.isEmpty()) {
            ASSERT_TRUE(type(app, c.before));
            ASSERT_TRUE(keys(app, QStringLiteral("Return")));
        }
        ASSERT_TRUE(type(app, c.typed));
        ASSERT_TRUE(keys(app, c.alt));
        if (!c.more.isEmpty()) {
            ASSERT_TRUE(type(app, c.more));
        }
        ASSERT_TRUE(keys(app, QStringLiteral("Return")));
        EXPECT_TRUE(waitUntil([&] { return showsLine(id, c.output); }, 30s))
            << screen(id).toStdString();
        EXPECT_FALSE(menuOpen(app)) << "no menu opened";
        EXPECT_TRUE(focusInTerminal(app));
    }
}

// However the menu bar was opened from the terminal (F10; Alt with a menu's letter where the user
// gave the Alt keys to the menus), it is heard as it opens, and one Escape gives the keys back to
// the terminal, where what is typed next arrives at once; again after a second round.
TEST_F(TerminalAltKeysUi, EscapeFromTheMenuBarGivesTheKeysBackToTheTerminal) {
    if (const auto missing = ScreenReader::missingTools())
        GTEST_SKIP() << missing->toStdString();
    ScreenReader reader;
    ASSERT_TRUE(reader.start());
    const QString id = bash(QStringLiteral("menus"));
    ASSERT_FALSE(id.isEmpty());
    storeAltChoice(QStringLiteral("menus"));
    App app(daemon, x);
    reader.prepare(app);
    ASSERT_NO_FATAL_FAILURE(open(app, id, QStringLiteral("menus$ ")));
    ASSERT_TRUE(waitUntil([&] { return !reader.tree(app).isEmpty(); }, 60s));
    ASSERT_TRUE(reader.listen(app));

    struct Case {
        const char* rule;
        QStringList rounds;  // each opens the menu bar by its first key, then leaves it
        const char* marker;
    };
    const Case cases[] = {
        {"F10 opens the File menu, Escape leaves it", {"F10 Escape"}, "one"},
        {"the next menu by Right, one Escape still leaves", {"F10 Right Escape"}, "two"},
        {"Alt+F opens the File menu, Escape leaves it", {"alt+f Escape"}, "three"},
        {"twice Alt+F and Escape", {"alt+f Escape", "alt+f Escape"}, "four"},
        {"twice F10 and Escape", {"F10 Escape", "F10 Escape"}, "five"},
    };
    const auto heardSince = [&](qsizetype from, const QString& role) {
        const QList<QJsonObject> all = reader.events();
        for (qsizetype i = from; i < all.size(); ++i)
            if (all[i].value("type").toString() == "focus:" &&
                all[i].value("role").toString() == role)
                return true;
        return false;
    };
    const auto describe = [&] {
        QStringList lines;
        for (const QJsonObject& event : reader.events())
            lines << QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact));
        return lines.join(u'\n').toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ASSERT_TRUE(waitUntil([&] { return prompts(id, QStringLiteral("menus$ ")); }, 30s))
            << screen(id).toStdString();
        for (const QString& round : c.rounds) {
            QStringList names = round.split(u' ');
            const qsizetype before = reader.events().size();
            ASSERT_TRUE(keys(app, names.takeFirst()));
            ASSERT_TRUE(waitUntil([&] { return menuOpen(app); }, 30s)) << "the menu opens";
            EXPECT_TRUE(waitUntil([&] { return heardSince(before, "menu item"); }, 30s))
                << describe();
            const qsizetype open = reader.events().size();
            ASSERT_TRUE(keys(app, names.join(u' ')));
            ASSERT_TRUE(waitUntil([&] { return !menuOpen(app) && focusInTerminal(app); }, 30s));
            EXPECT_TRUE(waitUntil([&] { return heardSince(open, "terminal"); }, 30s))
                << "the terminal is heard as the focus again\n"
                << describe();
        }
        ASSERT_TRUE(type(app, QStringLiteral("echo ") + c.marker));
        ASSERT_TRUE(keys(app, QStringLiteral("Return")));
        EXPECT_TRUE(waitUntil([&] { return showsLine(id, QString::fromLatin1(c.marker)); }, 30s))
            << "what is typed next reaches the shell whole\n"
            << screen(id).toStdString();
        EXPECT_TRUE(showsLine(id, QStringLiteral("menus$ echo ") + c.marker))
            << screen(id).toStdString();
    }
}
