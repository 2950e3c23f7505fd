// The real app on a private X server with a real daemon, driven by X keys alone: browsing the
// sidebar keeps the keys away from the agents until Return (or a click) opens a session, F6 goes
// back and forth, Delete acts on the row; the menus' keys work while a terminal has the focus (text
// size, numbered sessions, the next session) and the program never sees them; Find and Clear
// Scrollback reach the focused terminal.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "Connection/DaemonCalls.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

class KeyboardUi : public UiTest {
  protected:
    // The shown terminal's screen, one text per row; empty without one.
    QStringList screen(App& app) {
        QStringList rows;
        if (const auto grid = app.terminal(QStringLiteral("Terminal")))
            for (const auto& row : grid->value("text").toArray())
                rows << row.toString();
        return rows;
    }
    bool shows(App& app, const QString& text) {
        return screen(app).join(QLatin1Char('\n')).contains(text);
    }
    std::optional<QJsonObject> grid(App& app) { return app.terminal(QStringLiteral("Terminal")); }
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
    ASSERT_TRUE(waitUntil([&] { return focusIn(app, "Terminal"); }))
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
    ASSERT_TRUE(waitUntil([&] { return focusIn(app, "Terminal"); }));
    ASSERT_TRUE(type(app, "echo typed"));
    ASSERT_TRUE(key(app, "Tab Escape"));
    EXPECT_TRUE(waitUntil([&] { return shows(app, "beta$ echo typed"); }, 30s));
    EXPECT_TRUE(focusIn(app, "Terminal"));

    // F6 leaves the terminal for the sidebar, and comes back.
    ASSERT_TRUE(key(app, "F6"));
    EXPECT_TRUE(waitUntil([&] { return focusIn(app, "Sidebar"); }));
    ASSERT_TRUE(key(app, "F6"));
    EXPECT_TRUE(waitUntil([&] { return focusIn(app, "Terminal"); }));

    // A click on a row visited before gives its terminal the keys as well; back in the sidebar,
    // Delete asks about that row's session.
    ASSERT_TRUE(clickOn(app, *alpha));
    ASSERT_TRUE(waitUntil([&] { return shows(app, "alpha$ "); }, 30s));
    ASSERT_TRUE(waitUntil([&] { return focusIn(app, "Terminal"); }))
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
    ASSERT_TRUE(waitUntil([&] { return shows(app, "beta$ ") && focusIn(app, "Terminal"); }, 30s))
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
    ASSERT_TRUE(waitUntil([&] { return focusIn(app, "Terminal"); }));
    ASSERT_TRUE(key(app, "ctrl+Tab"));
    EXPECT_TRUE(waitUntil([&] { return shows(app, "beta$ "); }, 30s));

    // None of them reached the shell: its line is still empty.
    ASSERT_TRUE(waitUntil([&] { return focusIn(app, "Terminal"); }));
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
    ASSERT_TRUE(waitUntil([&] { return shows(app, "alpha$ ") && focusIn(app, "Terminal"); }, 30s));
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
