// The main window as a user sees it, under a real X server with the real app and daemon: the
// selected session's detail with its header, and the changes panel that its button opens beside
// the terminal at the panel's default width; screenshots in light and dark, at the minimum and a
// large size.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "Connection/DaemonCalls.hpp"
#include "DiffTestSupport.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

using difftest::git;

class MainWindowUi : public UiTest {
  protected:
    QString sessionInRepository() {
        const QString repo = QDir(daemon.root()).filePath(QStringLiteral("shop"));
        EXPECT_TRUE(QDir().mkpath(repo));
        QFile file(repo + QStringLiteral("/README.md"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("# Shop\n") > 0);
        file.close();
        EXPECT_TRUE(git(repo, {"init", "-q", "-b", "main"}) && git(repo, {"add", "."}) &&
                    git(repo, {"commit", "-q", "-m", "first"}));
        EXPECT_TRUE(file.open(QIODevice::Append) && file.write("A change to review.\n") > 0);
        file.close();
        CreateSessionParams params;
        params.name = QStringLiteral("checkout-flow");
        params.cwd = repo;
        params.cols = 80;
        params.rows = 24;
        auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
        return created ? created.value().id : QString();
    }
};

}  // namespace

TEST_F(MainWindowUi, TheSelectedSessionShowsItsHeaderAndItsChangesBesideTheTerminal) {
    const QString id = sessionInRepository();
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    const auto shown = [&](const QString& name) {
        const auto widget = app.widget(name);
        return widget && widget->value("visible").toBool();
    };
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("Session Header")); }, 60s))
        << app.log().toStdString();
    EXPECT_EQ(app.widget(QStringLiteral("Session Name"))->value("text").toString(),
              QStringLiteral("checkout-flow"));
    EXPECT_TRUE(shown(QStringLiteral("Agent Terminal")));
    EXPECT_FALSE(shown(QStringLiteral("Side Panel")));
    ASSERT_TRUE(
        app.ask({{"cmd", "window"}, {"width", 1400}, {"height", 820}}).value("ok").toBool());

    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto button = app.widget(QStringLiteral("Show Changes"));
            return button && button->value("enabled").toBool();
        },
        60s));
    ASSERT_TRUE(clickNamed(app, QStringLiteral("Show Changes")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("Side Panel")); }, 60s));
    EXPECT_EQ(app.widget(QStringLiteral("Side Panel"))->value("width").toInt(), 400);
    EXPECT_TRUE(shown(QStringLiteral("Hide Changes")));
    EXPECT_FALSE(app.screenshot(QStringLiteral("main-window-light-large")).isEmpty());

    ASSERT_TRUE(app.ask({{"cmd", "appearance"}, {"dark", true}}).value("ok").toBool());
    EXPECT_FALSE(app.screenshot(QStringLiteral("main-window-dark-large")).isEmpty());
    const QJsonObject small = app.ask({{"cmd", "window"}, {"width", 0}, {"height", 0}});
    ASSERT_TRUE(small.value("ok").toBool());
    EXPECT_FALSE(app.screenshot(QStringLiteral("main-window-dark-minimum")).isEmpty());
    ASSERT_TRUE(app.ask({{"cmd", "appearance"}, {"dark", false}}).value("ok").toBool());
    EXPECT_FALSE(app.screenshot(QStringLiteral("main-window-light-minimum")).isEmpty());
    // However narrow the window, the panel keeps its lower bound and the terminal stays.
    EXPECT_GE(app.widget(QStringLiteral("Side Panel"))->value("width").toInt(), 260);
    EXPECT_TRUE(shown(QStringLiteral("Agent Terminal")));
}

// A corrupt settings file once cost every saved server and project without a word: the window
// says so, and where the old file is, until the user dismisses it.
TEST_F(MainWindowUi, AResetOfTheSettingsIsToldInTheWindowUntilDismissed) {
    const QString file = daemon.root() + QStringLiteral("/config/dev.pivra.Pivra/defaults.json");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile corrupt(file);
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly) && corrupt.write("{\"version\": 1, \"val") > 0);
    corrupt.close();
    App app(daemon, x);
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    const QString notice = QStringLiteral(
                               "Your settings couldn't be read, so Pivra started with new ones. "
                               "The old settings file is kept at ") +
                           file + QStringLiteral(".corrupt.");
    ASSERT_TRUE(waitUntil([&] { return app.widget(notice).has_value(); }))
        << app.log().toStdString();
    app.screenshot(QStringLiteral("settings-reset-notice"));
    ASSERT_TRUE(clickNamed(app, QStringLiteral("Dismiss")));
    EXPECT_TRUE(waitUntil([&] { return !app.widget(notice).has_value(); }));
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".corrupt")));
}
