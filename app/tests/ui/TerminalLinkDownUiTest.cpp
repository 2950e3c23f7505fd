// The real app on a private X server with a real daemon whose link goes down: while the banner
// says the connection is lost, and while the next link waits on a daemon that hangs, the session
// terminal takes no keys and says so, on screen and to a reader; a command typed then never runs,
// not even once the link is back.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

class TerminalLinkDownUi : public UiTest {};

const QString kNotice = QStringLiteral("Not connected. What you type now is not sent.");

}  // namespace

TEST_F(TerminalLinkDownUi, KeysTypedWhileTheLinkIsDownNeverRunLater) {
    const QString id = createShell(QStringLiteral("down"));
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    const auto showsOnTerminal = [&](const QString& text) {
        const auto grid = app.terminal(QStringLiteral("Agent Terminal"));
        return grid && screenText(*grid).contains(text);
    };
    ASSERT_TRUE(waitUntil([&] { return showsOnTerminal(QStringLiteral("down$")); }, 60s))
        << app.log().toStdString();

    // The daemon hangs and the link ends: the app reconnects to a daemon that answers nothing.
    const qint64 daemonPid = daemon.pid();
    ASSERT_TRUE(linktest::stopProcess(daemonPid));
    struct Resume {
        qint64 pid;
        ~Resume() { ::kill(static_cast<pid_t>(pid), SIGCONT); }
    } resume{daemonPid};
    const auto bridge = bridgeOf(app);
    ASSERT_TRUE(bridge.has_value());
    ASSERT_EQ(::kill(static_cast<pid_t>(*bridge), SIGKILL), 0);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto now = bridgeOf(app);
            return now && *now != *bridge;
        },
        60s));

    // Said on screen and to a reader.
    std::optional<QJsonObject> notice;
    ASSERT_TRUE(waitUntil(
        [&] { return (notice = app.widget(QStringLiteral("terminalInputNotice"))).has_value(); },
        60s));
    EXPECT_EQ(notice->value("text").toString(), kNotice);
    const QJsonObject read = app.ask({{"cmd", "accessible"}, {"name", "Agent Terminal"}});
    EXPECT_EQ(read.value("description").toString(), kNotice)
        << QJsonDocument(read).toJson().toStdString();
    EXPECT_FALSE(app.screenshot(QStringLiteral("terminal-link-down")).isEmpty());

    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", "echo typed >> typed.log"}));
    ASSERT_TRUE(app.xdotool({"key", "Return"}));

    // The daemon answers again; once the link is up the terminal takes keys again.
    ::kill(static_cast<pid_t>(daemonPid), SIGCONT);
    ASSERT_TRUE(waitUntil([&] { return !app.widget(QStringLiteral("terminalInputNotice")); }, 90s));
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", "echo after-$((6*7))"}));
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return screen(id).contains(QStringLiteral("\nafter-42")); }, 60s))
        << screen(id).toStdString();
    EXPECT_FALSE(screen(id).contains(QStringLiteral("typed.log"))) << screen(id).toStdString();
    EXPECT_FALSE(QFile::exists(QDir(daemon.root()).filePath(QStringLiteral("typed.log"))));
}
