// The real app on a private X server with a real daemon: a new session started through the
// new-session sheet, driven with X input alone, runs on the daemon with the folder and the agent
// chosen in the sheet, and the sheet closes. A sheet left while its start waits on a hung daemon
// leaves the user where they went: the late session is listed, nothing more.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Connection/DaemonCalls.hpp"
#include "Platform/DefaultsFile.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

class NewSessionUi : public UiTest {
  protected:
    QList<SessionInfo> sessions() {
        std::optional<LinkResult<QList<SessionInfo>>> reply;
        callDaemon<QList<SessionInfo>>(*connection, QStringLiteral("session.list"), Empty{},
                                       [&](LinkResult<QList<SessionInfo>> r) { reply = r; });
        if (!waitUntil([&] { return reply.has_value(); }) || !*reply)
            return {};
        return reply->value();
    }

    static bool enabled(App& app, const QString& name) {
        const auto widget = app.widget(name);
        return widget && widget->value("enabled").toBool();
    }
};

}  // namespace

TEST_F(NewSessionUi, StartsAShellInTheTypedFolder) {
    const QString folder = QDir(daemon.root()).filePath(QStringLiteral("web app"));
    ASSERT_TRUE(QDir().mkpath(folder));
    App app(daemon, x);
    ASSERT_TRUE(app.start()) << app.log().toStdString();

    // The empty host row of this computer offers a new session once the daemon is connected.
    ASSERT_TRUE(
        waitUntil([&] { return app.widget(QStringLiteral("New Session…")).has_value(); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(clickNamed(app, QStringLiteral("New Session…")));
    std::optional<QJsonObject> field;
    ASSERT_TRUE(waitUntil(
        [&] {
            field = app.widget(QStringLiteral("Directory"));
            return field && field->value("focusWidget").toBool();
        },
        60s))
        << "the sheet opens with the folder field focused";

    // Keys go to the sheet's window: replace the offered folder with the typed one.
    ASSERT_TRUE(app.xdotool({"windowfocus", "--sync", field->value("window").toString()}));
    ASSERT_TRUE(app.xdotool({"key", "ctrl+a"}));
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", folder}));
    ASSERT_TRUE(waitUntil([&] {
        const auto typed = app.widget(QStringLiteral("Directory"));
        return typed && typed->value("text").toString() == folder;
    }));
    ASSERT_TRUE(clickNamed(app, QStringLiteral("Shell")));
    ASSERT_TRUE(waitUntil([&] { return enabled(app, QStringLiteral("Start Session")); }));
    app.screenshot(QStringLiteral("new-session-sheet"));
    // Return presses the sheet's default button, Start Session.
    ASSERT_TRUE(app.xdotool({"windowfocus", "--sync", field->value("window").toString()}));
    ASSERT_TRUE(app.xdotool({"key", "Return"}));

    std::optional<SessionInfo> started;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const SessionInfo& session : sessions())
                if (session.cwd == folder)
                    started = session;
            return started.has_value();
        },
        60s))
        << app.log().toStdString();
    EXPECT_EQ(started->name, QStringLiteral("web app"));
    // The shell preset asks for no command, so the daemon runs the user's login shell.
    EXPECT_EQ(started->command, daemon.environment().value(QStringLiteral("SHELL")));
    EXPECT_FALSE(started->worktree.has_value());
    EXPECT_EQ(sessions().size(), 1);
    // The sheet closes once the daemon has answered.
    ASSERT_TRUE(waitUntil([&] { return !app.widget(QStringLiteral("Directory")); }, 60s));
    EXPECT_FALSE(app.screenshot(QStringLiteral("new-session-started")).isEmpty());
}

// Return presses what a keyboard user stands on: at launch the welcome's default "New Session…",
// and in the sidebar the empty host row's "New Session…" reached with F6 and Tab.
TEST_F(NewSessionUi, ReturnOpensTheSheetFromTheWelcomeAndFromTheSidebarsLink) {
    App app(daemon, x);
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    const auto focusedNewSession = [&]() -> std::optional<QJsonObject> {
        for (const auto& value : app.ask({{"cmd", "widgets"}}).value("widgets").toArray()) {
            const QJsonObject widget = value.toObject();
            if (widget.value("name").toString() == QStringLiteral("New Session…") &&
                widget.value("visible").toBool() && widget.value("focused").toBool())
                return widget;
        }
        return std::nullopt;
    };
    const auto sheetShown = [&] {
        const auto field = app.widget(QStringLiteral("Directory"));
        return field && field->value("visible").toBool();
    };
    ASSERT_TRUE(
        waitUntil([&] { return app.widget(QStringLiteral("New Session…")).has_value(); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    std::optional<QJsonObject> welcome;
    ASSERT_TRUE(waitUntil([&] { return (welcome = focusedNewSession()).has_value(); }, 30s));
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil(sheetShown, 30s)) << "Return pressed the welcome's default button";
    ASSERT_TRUE(app.xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitUntil([&] { return !sheetShown(); }, 30s));

    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"key", "F6"}));
    std::optional<QJsonObject> link;
    for (int tabs = 0; tabs < 12 && !link; ++tabs) {
        ASSERT_TRUE(app.xdotool({"key", "Tab"}));
        waitUntil(
            [&] {
                link = focusedNewSession();
                // The sidebar's link stands left of the welcome's button.
                if (link && link->value("x").toInt() >= welcome->value("x").toInt())
                    link.reset();
                return link.has_value();
            },
            2s);
    }
    ASSERT_TRUE(link) << "Tab reaches the sidebar's New Session…";
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    EXPECT_TRUE(waitUntil(sheetShown, 30s)) << "Return pressed the sidebar's link";
}

// A start that waits on a hung daemon, and the sheet left with Escape: the user goes on typing in
// the session they were on. When the daemon answers, the new session is listed, but the window
// stays on that session and its terminal keeps the keys: the next command runs there.
TEST_F(NewSessionUi, ALateAnswerForALeftSheetTakesNeitherTheSelectionNorTheKeys) {
    const QString keep = createShell(QStringLiteral("keep"));
    ASSERT_FALSE(keep.isEmpty());
    const QString folder = QDir(daemon.root()).filePath(QStringLiteral("late"));
    ASSERT_TRUE(QDir().mkpath(folder));
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + keep}))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    const auto inKeepsTerminal = [&] {
        const QJsonObject stops = app.ask({{"cmd", "tabStops"}});
        const QJsonArray inside = app.ask({{"cmd", "focus"}}).value("inside").toArray();
        return stops.value("window").toObject().value("title").toString() == "keep" &&
               inside.contains(QStringLiteral("Agent Terminal"));
    };
    ASSERT_TRUE(waitUntil([&] { return screen(keep).contains("keep$") && inKeepsTerminal(); }, 60s))
        << app.log().toStdString();

    // A stopped daemon keeps its socket open and answers nothing, as a hung one does.
    ASSERT_TRUE(linktest::stopProcess(daemon.pid()));
    struct Resume {
        qint64 pid;
        ~Resume() { ::kill(static_cast<pid_t>(pid), SIGCONT); }
    } resume{daemon.pid()};
    ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+n"}));
    std::optional<QJsonObject> field;
    ASSERT_TRUE(waitUntil(
        [&] {
            field = app.widget(QStringLiteral("Directory"));
            return field && field->value("focusWidget").toBool();
        },
        60s));
    ASSERT_TRUE(app.xdotool({"windowfocus", "--sync", field->value("window").toString()}));
    ASSERT_TRUE(app.xdotool({"key", "ctrl+a"}));
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", folder}));
    ASSERT_TRUE(clickNamed(app, QStringLiteral("Shell")));
    ASSERT_TRUE(waitUntil([&] { return enabled(app, QStringLiteral("Start Session")); }));
    ASSERT_TRUE(app.xdotool({"windowfocus", "--sync", field->value("window").toString()}));
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return app.widget(QString::fromUtf8("Starting…")).has_value(); }));
    ASSERT_TRUE(app.xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitUntil([&] { return !app.widget(QStringLiteral("Directory")); }, 30s));
    // A window manager would give the main window back its activation.
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil(inKeepsTerminal, 30s));

    // The daemon answers. The app has handled the answer once it remembers the folder (it does so
    // just before a sheet that still waits selects the session), and it lists the session.
    ::kill(static_cast<pid_t>(daemon.pid()), SIGCONT);
    const QString defaults = daemon.environment().value(QStringLiteral("XDG_CONFIG_HOME")) +
                             QStringLiteral("/dev.pivra.Pivra/defaults.json");
    const auto remembered = [&] {
        QFile file(defaults);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const auto values = DefaultsFile::decode(file.readAll());
        if (!values)
            return false;
        const QByteArray recents = values.value().value("recentDirectories.v1").toByteArray();
        for (const auto& entry : QJsonDocument::fromJson(recents).array())
            if (QFileInfo(entry.toObject().value("path").toString()) == QFileInfo(folder))
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(
        [&] { return remembered() && widgetStarting(app, QStringLiteral("late, ")).has_value(); },
        60s))
        << app.log().toStdString();

    // Typed now, a command runs in the session the user is on.
    ASSERT_TRUE(app.xdotool({"type", "--delay", "40", "echo left-$((6*7))\n"}));
    EXPECT_TRUE(waitUntil([&] { return screen(keep).contains("\nleft-42"); }, 30s))
        << "keep: " << screen(keep).toStdString();
    EXPECT_TRUE(inKeepsTerminal());
}
