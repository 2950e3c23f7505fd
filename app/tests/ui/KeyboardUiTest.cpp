// The real app on a private X server with a real daemon, driven by X keys alone: browsing the
// sidebar keeps the keys away from the agents until Return (or a click) opens a session, F6 goes
// back and forth, Delete acts on the row; the menus' keys work while a terminal has the focus (text
// size, numbered sessions, the next session) and the program never sees them; Find and Clear
// Scrollback reach the focused terminal; every command that moves the focus moves the keys there,
// a session shown again has them where they were in it, and what a screen reader hears as the
// focus is where the keys go.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <functional>
#include <ostream>

#include "Connection/DaemonCalls.hpp"
#include "DiffTestSupport.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

class KeyboardUi : public UiTest {
  protected:
    // The shown terminal's screen, one text per row; empty without one.
    QStringList screen(App& app) {
        QStringList rows;
        if (const auto grid = app.terminal(QStringLiteral("Agent Terminal")))
            for (const auto& row : grid->value("text").toArray())
                rows << row.toString();
        return rows;
    }
    bool shows(App& app, const QString& text) {
        return screen(app).join(QLatin1Char('\n')).contains(text);
    }
    std::optional<QJsonObject> grid(App& app) {
        return app.terminal(QStringLiteral("Agent Terminal"));
    }
    // The names of the widgets the focus lies in, innermost first.
    QStringList focusInside(App& app) {
        QStringList names;
        for (const auto& name : app.ask({{"cmd", "focus"}}).value("inside").toArray())
            names << name.toString();
        return names;
    }
    bool focusIn(App& app, const QString& name) { return focusInside(app).contains(name); }
    // Presses the keys named, one after the other ("Up Down").
    bool key(App& app, const QString& keys) {
        return app.xdotool(
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} +
            keys.split(QLatin1Char(' ')));
    }
    bool type(App& app, const QString& text) {
        return app.xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    }
    std::optional<QJsonObject> rowNamed(App& app, const QString& prefix) {
        for (const auto& value : app.ask({{"cmd", "widgets"}}).value("widgets").toArray()) {
            const QJsonObject widget = value.toObject();
            if (widget.value("visible").toBool() &&
                widget.value("name").toString().startsWith(prefix))
                return widget;
        }
        return std::nullopt;
    }
};

TEST_F(KeyboardUi, BrowsingTheSidebarKeepsKeysFromTheAgentsUntilASessionIsOpened) {
    ASSERT_FALSE(createShell(QStringLiteral("alpha")).isEmpty());
    ASSERT_FALSE(createShell(QStringLiteral("beta")).isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    std::optional<QJsonObject> alpha;
    std::optional<QJsonObject> beta;
    ASSERT_TRUE(waitUntil(
        [&] {
            alpha = rowNamed(app, "alpha, ");
            beta = rowNamed(app, "beta, ");
            return alpha && beta;
        },
        30s));
    // Sessions made in the same second stand in either order.
    const bool betaBelow = beta->value("y").toInt() > alpha->value("y").toInt();
    const QString toBeta = betaBelow ? QStringLiteral("Down") : QStringLiteral("Up");
    const QString toAlpha = betaBelow ? QStringLiteral("Up") : QStringLiteral("Down");

    // A click selects the row and gives its terminal the keys; F6 goes back to the sidebar.
    ASSERT_TRUE(clickOn(app, *alpha));
    ASSERT_TRUE(waitUntil([&] { return shows(app, "alpha$ "); }, 30s)) << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return focusIn(app, "Agent Terminal"); }))
        << focusInside(app).join(", ").toStdString();
    ASSERT_TRUE(type(app, "echo clicked"));
    EXPECT_TRUE(waitUntil([&] { return shows(app, "alpha$ echo clicked"); }, 30s));
    ASSERT_TRUE(key(app, "ctrl+u F6"));
    EXPECT_TRUE(waitUntil([&] { return focusIn(app, "Sidebar"); }));

    // An arrow shows the other session; its terminal gets neither arrows nor typed letters.
    ASSERT_TRUE(key(app, toBeta));
    ASSERT_TRUE(waitUntil([&] { return shows(app, "beta$ "); }, 30s));
    ASSERT_TRUE(type(app, "zz"));
    ASSERT_TRUE(key(app, toAlpha + QLatin1Char(' ') + toBeta));
    ASSERT_TRUE(waitUntil([&] { return shows(app, "beta$ "); }, 30s));
    EXPECT_TRUE(focusIn(app, "Sidebar")) << focusInside(app).join(", ").toStdString();
    EXPECT_FALSE(shows(app, "beta$ zz"));

    // Return opens it: the keys go to the program now, Tab and Escape included.
    ASSERT_TRUE(key(app, "Return"));
    ASSERT_TRUE(waitUntil([&] { return focusIn(app, "Agent Terminal"); }));
    ASSERT_TRUE(type(app, "echo typed"));
    ASSERT_TRUE(key(app, "Tab Escape"));
    EXPECT_TRUE(waitUntil([&] { return shows(app, "beta$ echo typed"); }, 30s));
    EXPECT_TRUE(focusIn(app, "Agent Terminal"));

    // F6 leaves the terminal for the sidebar, and comes back.
    ASSERT_TRUE(key(app, "F6"));
    EXPECT_TRUE(waitUntil([&] { return focusIn(app, "Sidebar"); }));
    ASSERT_TRUE(key(app, "F6"));
    EXPECT_TRUE(waitUntil([&] { return focusIn(app, "Agent Terminal"); }));

    // A click on a row visited before gives its terminal the keys as well; back in the sidebar,
    // Delete asks about that row's session.
    ASSERT_TRUE(clickOn(app, *alpha));
    ASSERT_TRUE(waitUntil([&] { return shows(app, "alpha$ "); }, 30s));
    ASSERT_TRUE(waitUntil([&] { return focusIn(app, "Agent Terminal"); }))
        << focusInside(app).join(", ").toStdString();
    ASSERT_TRUE(key(app, "F6"));
    ASSERT_TRUE(waitUntil([&] { return focusIn(app, "Sidebar"); }));
    ASSERT_TRUE(key(app, "Delete"));
    EXPECT_TRUE(
        waitUntil([&] { return app.widget(QStringLiteral("Remove Session")).has_value(); }, 30s));
    EXPECT_FALSE(app.screenshot(QStringLiteral("keyboard-sidebar")).isEmpty());
    ASSERT_TRUE(key(app, "Escape"));
    EXPECT_TRUE(waitUntil([&] { return !app.widget(QStringLiteral("Remove Session")); }));
}

TEST_F(KeyboardUi, TheMenusKeysWorkFromTheTerminalAndNeverReachTheProgram) {
    ASSERT_FALSE(createShell(QStringLiteral("alpha")).isEmpty());
    const QString beta = createShell(QStringLiteral("beta"));
    ASSERT_FALSE(beta.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + beta}))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(
        waitUntil([&] { return shows(app, "beta$ ") && focusIn(app, "Agent Terminal"); }, 30s))
        << app.log().toStdString();
    const int columns = grid(app)->value("cols").toInt();

    // Bigger and smaller text: the same window holds fewer, then as many columns.
    ASSERT_TRUE(key(app, "ctrl+plus ctrl+plus"));
    EXPECT_TRUE(waitUntil([&] { return grid(app)->value("cols").toInt() < columns; }));
    ASSERT_TRUE(key(app, "ctrl+0"));
    EXPECT_TRUE(waitUntil([&] { return grid(app)->value("cols").toInt() == columns; }));
    ASSERT_TRUE(key(app, "ctrl+minus"));
    EXPECT_TRUE(waitUntil([&] { return grid(app)->value("cols").toInt() > columns; }));
    ASSERT_TRUE(key(app, "ctrl+0"));

    // Sessions by number and the next one, from the terminal.
    // Sessions made in the same second may be numbered either way: one of the two is alpha.
    ASSERT_TRUE(key(app, "ctrl+1"));
    if (!waitUntil([&] { return shows(app, "alpha$ "); }, 5s)) {
        ASSERT_TRUE(key(app, "ctrl+2"));
    }
    EXPECT_TRUE(waitUntil([&] { return shows(app, "alpha$ "); }, 30s));
    ASSERT_TRUE(waitUntil([&] { return focusIn(app, "Agent Terminal"); }));
    ASSERT_TRUE(key(app, "ctrl+Tab"));
    EXPECT_TRUE(waitUntil([&] { return shows(app, "beta$ "); }, 30s));

    // None of them reached the shell: its line is still empty.
    ASSERT_TRUE(waitUntil([&] { return focusIn(app, "Agent Terminal"); }));
    ASSERT_TRUE(type(app, "echo end"));
    ASSERT_TRUE(key(app, "Return"));
    const auto answered = [&] {
        const QStringList rows = screen(app);
        for (qsizetype i = 0; i + 1 < rows.size(); ++i)
            if (rows[i].trimmed() == "beta$ echo end" && rows[i + 1].trimmed() == "end")
                return true;
        return false;
    };
    EXPECT_TRUE(waitUntil(answered, 30s)) << screen(app).join("\n").toStdString();
}

TEST_F(KeyboardUi, FindAndClearScrollbackReachTheFocusedTerminal) {
    const QString id = createShell(QStringLiteral("alpha"));
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(
        waitUntil([&] { return shows(app, "alpha$ ") && focusIn(app, "Agent Terminal"); }, 30s));
    ASSERT_TRUE(type(app, "seq 1 200"));
    ASSERT_TRUE(key(app, "Return"));
    ASSERT_TRUE(waitUntil([&] { return grid(app)->value("scrollback").toInt() > 100; }, 30s));

    // Ctrl+Shift+K empties the scrollback; Shift+Page Up then has nothing to show.
    ASSERT_TRUE(key(app, "ctrl+shift+k"));
    EXPECT_TRUE(waitUntil([&] { return grid(app)->value("scrollback").toInt() == 0; }, 30s));
    ASSERT_TRUE(key(app, "shift+Prior"));
    EXPECT_FALSE(shows(app, "\n150\n"));

    // Ctrl+Shift+F opens the find bar, and what is typed then goes there, not to the shell.
    ASSERT_TRUE(key(app, "ctrl+shift+f"));
    ASSERT_TRUE(waitUntil([&] { return focusIn(app, "Find Text"); }))
        << focusInside(app).join(", ").toStdString();
    ASSERT_TRUE(type(app, "needle"));
    const auto field = app.widget(QStringLiteral("Find Text"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->value("text").toString(), "needle");
    EXPECT_FALSE(shows(app, "needle"));
    EXPECT_FALSE(app.screenshot(QStringLiteral("keyboard-find")).isEmpty());
}

}  // namespace

namespace {

// Where a step's marker must arrive.
enum class Arrives { Agent, Companion, Other, FileList, Nowhere };

// One command that moves the focus: its keys (the keys after F10 once the menu is open; "click"
// clicks the widget the keys go to), the widget the keys go to then, what a screen reader must
// hear as the focus, and the marker typed next.
struct FocusStep {
    const char* rule;
    QString keys;
    QString focusIn;  // an accessible name the focus widget lies in
    std::function<bool(const QJsonObject&)> heard;
    Arrives arrives;
    QString marker;  // keys; for the terminals an echo command
};

bool role(const QJsonObject& event, const char* name) {
    return event.value("role").toString() == QLatin1String(name);
}

// A language and appearance the app runs in.
struct Reading {
    const char* language;  // LANGUAGE of the app
    bool dark;
};

void PrintTo(const Reading& reading, std::ostream* out) {
    *out << reading.language << (reading.dark ? " dark" : " light");
}

class FocusMovesUi : public KeyboardUi, public ::testing::WithParamInterface<Reading> {
  protected:
    QString shown(const char* context, const char* source) {
        return shownIn(QLatin1String(GetParam().language), context, QString::fromUtf8(source));
    }
    // F10, Right to the menu at `menu` in the menu bar (File is 0), and the item's access key.
    QString menuKeys(int menu, const char* item) {
        return QStringLiteral("F10") + QStringLiteral(" Right").repeated(menu) + u' ' +
               accessKey(shown("SessionCommands", item));
    }
};

}  // namespace

// Every command that moves the focus, by its shortcut or through its menu by access keys, in
// English and light and in German and dark.
TEST_P(FocusMovesUi, EveryCommandThatMovesTheFocusMovesTheKeysThere) {
    if (const auto missing = ScreenReader::missingTools())
        GTEST_SKIP() << missing->toStdString();
    ScreenReader reader;
    ASSERT_TRUE(reader.start());
    // An agent (a shell under an agent's name) in a repository with two changed files.
    const QString repo = changedRepository("one\n", "two\n");
    ASSERT_TRUE(difftest::writeFile(repo + "/README.md", "hello\n"));
    const QString bin = QDir(daemon.root()).filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    QFile agent(bin + "/claude");
    ASSERT_TRUE(agent.open(QIODevice::WriteOnly));
    agent.write("#!/bin/sh\nPS1='agent$ ' exec /bin/sh -i\n");
    agent.close();
    ASSERT_TRUE(agent.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner));
    CreateSessionParams params;
    params.name = QStringLiteral("agent");
    params.cwd = repo;
    params.command = agent.fileName();
    params.cols = 100;
    params.rows = 30;
    auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
    ASSERT_TRUE(created.ok());
    const QString id = created.value().id;
    // Another session to switch to and back from.
    const QString otherId = createShell(QStringLiteral("other"));
    ASSERT_FALSE(otherId.isEmpty());

    App app(daemon, x);
    reader.prepare(app);
    app.setEnvironment("LANGUAGE", GetParam().language);
    if (qstrcmp(GetParam().language, "de") == 0) {
        app.setEnvironment("LANG", "de_DE.UTF-8");
        app.setEnvironment("LC_ALL", "de_DE.UTF-8");
    }
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    if (GetParam().dark) {
        ASSERT_TRUE(app.ask({{"cmd", "appearance"}, {"dark", true}}).value("ok").toBool());
    }
    const QString terminalName = shown("TerminalPane", "Agent Terminal");
    const QString companionName = shown("CompanionTerminal", "Companion Shell");
    const QString listName = shown("ChangesView", "Changed files");
    const QString summaryName = shown("SummaryView", "Summary Text");
    const QString sidebarName = shown("SidebarList", "Sidebar");
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto grid = app.terminal(terminalName);
            return grid && QJsonDocument(*grid).toJson().contains("agent$ ") &&
                   focusIn(app, terminalName);
        },
        60s))
        << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !reader.tree(app).isEmpty(); }, 60s));
    ASSERT_TRUE(reader.listen(app));

    const auto isFile = [](const char* file) {
        return [file](const QJsonObject& event) {
            return role(event, "list item") && event.value("name").toString().contains(file);
        };
    };
    // The agent's terminal and the companion shell are heard apart, by their names.
    const auto agentTerminal = [&](const QJsonObject& event) {
        return role(event, "terminal") && event.value("name").toString() == terminalName;
    };
    const auto companion = [&](const QJsonObject& event) {
        return role(event, "terminal") && event.value("name").toString() == companionName;
    };
    const auto summary = [&](const QJsonObject& event) {
        return event.value("name").toString() == summaryName &&
               !event.value("description").toString().isEmpty();
    };
    const auto agentRow = [](const QJsonObject& event) {
        return role(event, "list item") && event.value("name").toString().startsWith("agent, ");
    };
    // Keys after F10 are pressed once the menu is open.
    const FocusStep steps[] = {
        {"Show Changes puts the keys in the file list", "ctrl+shift+d", listName,
         isFile("notes.txt"), Arrives::FileList, "r"},
        {"Hide Changes gives them back to the agent", "ctrl+shift+d", terminalName, agentTerminal,
         Arrives::Agent, "one"},
        {"Session → Show Changes by its access keys", menuKeys(2, "Show C&hanges"), listName,
         isFile("notes.txt"), Arrives::FileList, "r"},
        {"Session → Hide Changes", menuKeys(2, "Hide C&hanges"), terminalName, agentTerminal,
         Arrives::Agent, "two"},
        {"Show Summary puts the keys in its text, read as it shows", "ctrl+shift+s", summaryName,
         summary, Arrives::Nowhere, "q"},
        {"Hide Summary gives them back", "ctrl+shift+s", terminalName, agentTerminal,
         Arrives::Agent, "three"},
        {"F6 goes to the sidebar, heard as its row", "F6", sidebarName, agentRow, Arrives::Nowhere,
         "z"},
        {"F6 comes back", "F6", terminalName, agentTerminal, Arrives::Agent, "four"},
        {"Open Terminal gives the companion shell the keys", "ctrl+shift+j", companionName,
         companion, Arrives::Companion, "five"},
        {"F6 from the companion shell goes to the sidebar", "F6", sidebarName, agentRow,
         Arrives::Nowhere, "z"},
        {"F6 comes back to the companion shell, where it left", "F6", companionName, companion,
         Arrives::Companion, "back"},
        {"Hide Terminal gives the agent the keys", "ctrl+shift+j", terminalName, agentTerminal,
         Arrives::Agent, "six"},
        {"View → Bigger Text leaves the keys with the agent", menuKeys(1, "&Bigger Text"),
         terminalName, agentTerminal, Arrives::Agent, "seven"},
        {"File menu by F10, left with one Escape", "F10 Escape", terminalName, agentTerminal,
         Arrives::Agent, "eight"},
        // A session shown again has the keys where they were in it, and a reader hears only that.
        {"Show Changes once more", "ctrl+shift+d", listName, isFile("notes.txt"), Arrives::FileList,
         "r"},
        {"A click in the agent's terminal takes the keys from its changes", "click", terminalName,
         agentTerminal, Arrives::Agent, "nine"},
        {"Next Session shows the other session, in its terminal", "ctrl+Tab", terminalName,
         agentTerminal, Arrives::Other, "ten"},
        {"Previous Session comes back to the agent's terminal, not its list", "ctrl+shift+Tab",
         terminalName, agentTerminal, Arrives::Agent, "eleven"},
        {"Changes hidden and shown: the keys in the list", "ctrl+shift+d ctrl+shift+d", listName,
         isFile("notes.txt"), Arrives::FileList, "r"},
        {"Next Session once more", "ctrl+Tab", terminalName, agentTerminal, Arrives::Other,
         "twelve"},
        {"Previous Session comes back to the list", "ctrl+shift+Tab", listName, isFile("notes.txt"),
         Arrives::FileList, "r"},
        {"Hide Changes gives the agent the keys", "ctrl+shift+d", terminalName, agentTerminal,
         Arrives::Agent, "thirteen"},
    };

    const auto lastLine = [&](const QString& session) {
        QStringList lines = UiTest::screen(session).split(u'\n');
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        return lines.isEmpty() ? QString() : lines.last().trimmed();
    };
    const auto companionId = [&]() -> QString {
        auto reply = request<QList<SessionInfo>>(QStringLiteral("session.list"), Empty{});
        if (reply)
            for (const SessionInfo& session : reply.value())
                if (session.companionOf == id)
                    return session.id;
        return {};
    };
    const auto focusEvents = [&](qsizetype from) {
        QList<QJsonObject> heard;
        const QList<QJsonObject> all = reader.events();
        // A reader speaks an object that says it took the focus as much as a focus event.
        for (qsizetype i = from; i < all.size(); ++i)
            if (all[i].value("type").toString() == "focus:" ||
                (all[i].value("type").toString() == "object:state-changed:focused" &&
                 all[i].value("detail1").toInt() == 1))
                heard << all[i];
        return heard;
    };
    const auto describe = [](const QList<QJsonObject>& events) {
        QStringList lines;
        for (const QJsonObject& event : events)
            lines << QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact));
        return lines.join(u'\n').toStdString();
    };

    for (const FocusStep& step : steps) {
        SCOPED_TRACE(step.rule);
        const qsizetype before = reader.events().size();
        QStringList keys = step.keys.split(u' ');
        if (keys.first() == "click") {
            ASSERT_TRUE(clickNamed(app, step.focusIn));
            keys.removeFirst();
        }
        if (!keys.isEmpty() && keys.first() == "F10") {
            ASSERT_TRUE(key(app, keys.takeFirst()));
            ASSERT_TRUE(waitUntil(
                [&] {
                    return !app.ask({{"cmd", "menu"}}).value("items").toArray().isEmpty();
                },
                30s))
                << "the menu opens";
        }
        if (!keys.isEmpty()) {
            ASSERT_TRUE(key(app, keys.join(u' ')));
        }
        ASSERT_TRUE(waitUntil([&] { return focusIn(app, step.focusIn); }, 30s))
            << focusInside(app).join(", ").toStdString();
        // What a screen reader heard last as the focus is where the keys went.
        EXPECT_TRUE(waitUntil(
            [&] {
                const auto heard = focusEvents(before);
                return !heard.isEmpty() && step.heard(heard.last());
            },
            30s))
            << describe(focusEvents(before));

        switch (step.arrives) {
            case Arrives::Agent:
            case Arrives::Companion:
            case Arrives::Other: {
                const QString session = step.arrives == Arrives::Agent   ? id
                                        : step.arrives == Arrives::Other ? otherId
                                                                         : companionId();
                ASSERT_FALSE(session.isEmpty());
                ASSERT_TRUE(type(app, "echo " + step.marker));
                const QString prompt = step.arrives == Arrives::Agent   ? "agent$ "
                                       : step.arrives == Arrives::Other ? "other$ "
                                                                        : " ";
                const QString line = prompt + "echo " + step.marker;
                EXPECT_TRUE(waitUntil([&] { return lastLine(session).endsWith(line); }, 30s))
                    << "the marker reaches the "
                    << (session == id        ? "agent"
                        : session == otherId ? "other"
                                             : "companion")
                    << ", alone: " << lastLine(session).toStdString();
                // Nothing else claimed the focus meanwhile: a reader still names the terminal.
                const auto heard = focusEvents(before);
                EXPECT_TRUE(!heard.isEmpty() && step.heard(heard.last())) << describe(heard);
                ASSERT_TRUE(key(app, "ctrl+u"));
                break;
            }
            case Arrives::FileList: {
                // The list's keyboard search moves its current row to the file of that letter.
                const qsizetype typed = reader.events().size();
                ASSERT_TRUE(type(app, step.marker));
                EXPECT_TRUE(waitUntil(
                    [&] {
                        const auto heard = focusEvents(typed);
                        return !heard.isEmpty() && role(heard.last(), "list item") &&
                               heard.last().value("name").toString().contains("README.md");
                    },
                    30s))
                    << describe(focusEvents(typed));
                break;
            }
            case Arrives::Nowhere:
                ASSERT_TRUE(type(app, step.marker));
                break;
        }
    }

    // None of the markers meant for the list, the summary or the sidebar reached the agent.
    ASSERT_TRUE(waitUntil([&] { return focusIn(app, terminalName); }));
    ASSERT_TRUE(type(app, "echo end"));
    ASSERT_TRUE(key(app, "Return"));
    EXPECT_TRUE(waitUntil(
        [&] {
            const QStringList lines = UiTest::screen(id).split(u'\n');
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                if (lines[i].trimmed() == "agent$ echo end" && lines[i + 1].trimmed() == "end")
                    return true;
            return false;
        },
        30s))
        << UiTest::screen(id).toStdString();
    EXPECT_FALSE(
        app.screenshot(QStringLiteral("keyboard-focus-steps-") + QLatin1String(GetParam().language))
            .isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EnglishLightAndGermanDark, FocusMovesUi,
                         ::testing::Values(Reading{"en", false}, Reading{"de", true}),
                         [](const ::testing::TestParamInfo<Reading>& param) {
                             return std::string(param.param.language) +
                                    (param.param.dark ? "_dark" : "_light");
                         });
