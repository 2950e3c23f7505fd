// The settings window of the real app under a real X server, with a real daemon and a session in
// the main window: opened with its keys, switched to Terminal and walked into with the keyboard,
// where a bigger font size reaches the session's terminal at once; closed with its keys. A
// screenshot of every tab is kept in the build folder.
#include <gtest/gtest.h>

#include "Connection/DaemonCalls.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

class SettingsUi : public UiTest {
  protected:
    QString shellSession() {
        CreateSessionParams params;
        params.name = QStringLiteral("settings-check");
        params.cwd = daemon.root();
        params.cols = 80;
        params.rows = 24;
        auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
        return created ? created.value().id : QString();
    }

    static bool shown(App& app, const QString& name) {
        const auto widget = app.widget(name);
        return widget && widget->value("visible").toBool();
    }
    static bool focused(App& app, const QString& name) {
        const auto widget = app.widget(name);
        return widget && widget->value("focused").toBool();
    }
    static int terminalFont(App& app) {
        const auto grid = app.terminal(QStringLiteral("Agent Terminal"));
        return grid ? grid->value("fontPixelSize").toInt() : 0;
    }
};

}  // namespace

TEST_F(SettingsUi, TheKeysOpenSettingsWhereABiggerFontReachesTheTerminalAtOnce) {
    const QString id = shellSession();
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Agent Terminal")); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return terminalFont(app) == 13; }, 60s));
    const auto before = app.terminal(QStringLiteral("Agent Terminal"));
    const int cells = before->value("cols").toInt() * before->value("rows").toInt();

    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+comma"}));
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("General Settings")); }, 60s))
        << app.log().toStdString();

    // The tabs have the focus: the arrow key moves to Terminal, Tab walks to the size.
    ASSERT_TRUE(app.xdotool({"key", "Right"}));
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Terminal Settings")); }, 60s));
    for (const QString& control : {QStringLiteral("Font family"), QStringLiteral("Font size")}) {
        ASSERT_TRUE(app.xdotool({"key", "Tab"}));
        ASSERT_TRUE(waitUntil([&] { return focused(app, control); }, 60s)) << control.toStdString();
    }
    ASSERT_TRUE(app.xdotool({"key", "Up"}));
    EXPECT_TRUE(waitUntil([&] { return terminalFont(app) == 14; }, 60s));
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto grid = app.terminal(QStringLiteral("Agent Terminal"));
            return grid && grid->value("cols").toInt() * grid->value("rows").toInt() < cells;
        },
        60s))
        << "the terminal lays itself out anew with the bigger cells";

    // The other tabs, from left to right, through the tab bar.
    for (const QString& control :
         {QStringLiteral("Font family"), QStringLiteral("Settings Tabs")}) {
        ASSERT_TRUE(app.xdotool({"key", "shift+Tab"}));
        ASSERT_TRUE(waitUntil([&] { return focused(app, control); }, 60s)) << control.toStdString();
    }
    EXPECT_FALSE(app.screenshot(QStringLiteral("settings-terminal")).isEmpty());
    const QStringList panes{"Keyboard Settings", "Agents Settings",     "Languages",
                            "Servers Settings",  "Background Settings", "Command Line Settings"};
    for (const QString& pane : panes) {
        ASSERT_TRUE(app.xdotool({"key", "Right"}));
        ASSERT_TRUE(waitUntil([&] { return shown(app, pane); }, 60s)) << pane.toStdString();
        EXPECT_FALSE(app.screenshot(QStringLiteral("settings-") + pane.section(' ', 0, 0).toLower())
                         .isEmpty());
    }

    // Ctrl+Tab and Ctrl+Shift+Tab step through the tabs, round the ends.
    const QList<std::pair<const char*, QString>> steps{{"ctrl+shift+Tab", "Background Settings"},
                                                       {"ctrl+Tab", "Command Line Settings"},
                                                       {"ctrl+Tab", "General Settings"},
                                                       {"ctrl+shift+Tab", "Command Line Settings"}};
    for (const auto& [keys, pane] : steps) {
        ASSERT_TRUE(app.xdotool({"key", QString::fromLatin1(keys)}));
        ASSERT_TRUE(waitUntil([&] { return shown(app, pane); }, 60s))
            << keys << " to " << pane.toStdString();
    }

    ASSERT_TRUE(app.xdotool({"key", "ctrl+w"}));
    EXPECT_TRUE(waitUntil([&] { return !shown(app, QStringLiteral("Settings Tabs")); }, 60s));
    EXPECT_TRUE(shown(app, QStringLiteral("Agent Terminal"))) << "the main window stays";
}
