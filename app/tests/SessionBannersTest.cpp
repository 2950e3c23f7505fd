// The session banners against the real daemon, with every request the app sends recorded on its
// way through the bridge: which banners show and in what order, their texts, and what their
// buttons send (Retry, Resume or Restart, Remove, Dismiss).
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>

#include "AppModelTestSupport.hpp"
#include "Views/Components/Banner.hpp"
#include "Views/Sessions/SessionBanners.hpp"

using namespace apptest;

namespace {

class SessionBannersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
        h.recordRequests();
        h.build();
        ASSERT_TRUE(h.connectLocal());
    }

    // A session whose program ends at once with `code`.
    std::optional<SessionInfo> exitedSession(int code) {
        const QString script = QDir(h.daemon.root()).filePath(QString("exit-%1").arg(code));
        if (!writeScript(script, QString("#!/bin/sh\nexit %1\n").arg(code)))
            return std::nullopt;
        const auto created = h.create("ends", h.daemon.root(), std::nullopt, std::nullopt, script);
        if (!created || !h.waitForStatus(created->id, SessionStatus::Exited))
            return std::nullopt;
        return h.listed(created->id);
    }

    static QStringList messages(const SessionBanners& banners) {
        QStringList texts;
        for (const Banner* banner : banners.shownBanners())
            texts << banner->message();
        return texts;
    }
    static QPushButton* button(Banner* banner, const QString& title) {
        for (QPushButton* action : banner->actions())
            if (action->text() == title)
                return action;
        ADD_FAILURE() << "no button " << title.toStdString();
        return nullptr;
    }

    ModelHarness h;
};

}  // namespace

TEST_F(SessionBannersTest, ARunningSessionOnAConnectedHostShowsNoBanner) {
    const auto session = h.create("runs", h.daemon.root());
    ASSERT_TRUE(session);
    SessionBanners banners(h.model(), h.local(), *session);
    EXPECT_TRUE(banners.shownBanners().isEmpty());
    EXPECT_EQ(banners.sizeHint().height(), 0);
}

TEST_F(SessionBannersTest, TheExitMessageCarriesTheCodeWhenThereIsOneAlsoZero) {
    SessionInfo session;
    session.id = "not-listed";
    session.status = SessionStatus::Exited;
    const struct {
        std::optional<qint32> code;
        const char* message;
    } cases[] = {
        {std::nullopt, "The process exited."},
        {0, "The process exited with code 0."},
        {2, "The process exited with code 2."},
    };
    for (const auto& c : cases) {
        session.exitCode = c.code;
        SessionBanners banners(h.model(), h.local(), session);
        EXPECT_EQ(lines(messages(banners)), lines({c.message}));
    }
}

TEST_F(SessionBannersTest, AnAgentIsResumedAndAPlainCommandRestartedWithTheShortcutInTheTooltip) {
    SessionInfo session;
    session.id = "not-listed";
    session.status = SessionStatus::Exited;
    SessionBanners banners(h.model(), h.local(), session);
    Banner* exited = banners.shownBanners().value(0);
    ASSERT_TRUE(exited);
    EXPECT_EQ(exited->actions().at(0)->text(), "Restart");
    EXPECT_TRUE(exited->actions().at(0)->toolTip().startsWith("Run the same command again"));
    EXPECT_EQ(exited->actions().at(1)->text(), "Remove");

    session.agent = "claude";
    banners.setSession(session);
    EXPECT_EQ(exited->actions().at(0)->text(), "Resume");
    EXPECT_EQ(exited->actions().at(0)->toolTip(),
              h.model().settings().help("Start the agent again and continue the conversation",
                                        ShortcutCommand::restartSession));
}

TEST_F(SessionBannersTest, RestartSendsTheRestartAndTheBannerLeavesWithTheNewProcess) {
    const auto session = exitedSession(3);
    ASSERT_TRUE(session);
    SessionBanners banners(h.model(), h.local(), *session);
    ASSERT_EQ(lines(messages(banners)), lines({"The process exited with code 3."}));

    h.clearRequests();
    button(banners.shownBanners().at(0), "Restart")->click();
    // The restarted script ends again at once, so what counts is that it was restarted.
    ASSERT_TRUE(waitUntil([&] { return h.requests({"session.restart"}).size() == 1; }));
    EXPECT_EQ(lines(h.requests({"session.restart"})),
              lines({"session.restart {\"id\":\"" + session->id + "\"}"}));
    EXPECT_TRUE(waitUntil([&] {
        const auto now = h.listed(session->id);
        return now && now->pid != session->pid;
    }));
    EXPECT_FALSE(banners.actionError());
}

TEST_F(SessionBannersTest, RemoveKillsTheExitedSessionAndItLeavesTheList) {
    const auto session = exitedSession(0);
    ASSERT_TRUE(session);
    SessionBanners banners(h.model(), h.local(), *session);
    h.clearRequests();
    button(banners.shownBanners().at(0), "Remove")->click();
    EXPECT_TRUE(waitUntil([&] { return !h.listed(session->id); }));
    EXPECT_EQ(lines(h.requests({"session.kill"})),
              lines({"session.kill {\"id\":\"" + session->id + "\"}"}));
    EXPECT_FALSE(banners.actionError());
}

TEST_F(SessionBannersTest, ADisconnectedHostStandsAboveTheExitAndAFailedRemoveBelowIt) {
    const auto session = exitedSession(1);
    ASSERT_TRUE(session);
    SessionBanners banners(h.model(), h.local(), *session);
    h.local()->disconnectFromDaemon();
    ASSERT_TRUE(waitUntil([&] { return h.local()->state() != HostConnection::State::Connected; }));
    ASSERT_EQ(lines(messages(banners)),
              lines({"Connection lost. Reconnecting…", "The process exited with code 1."}));

    button(banners.shownBanners().at(1), "Remove")->click();
    ASSERT_TRUE(waitUntil([&] { return banners.actionError().has_value(); }));
    const QString failure = *banners.actionError();
    EXPECT_TRUE(failure.startsWith("Not connected to")) << failure.toStdString();
    EXPECT_EQ(lines(messages(banners)), lines({"Connection lost. Reconnecting…",
                                               "The process exited with code 1.", failure}));

    // Retry brings the link back; the connection banner goes, and a successful action clears
    // the failure.
    button(banners.shownBanners().at(0), "Retry")->click();
    ASSERT_TRUE(waitUntil([&] { return h.local()->state() == HostConnection::State::Connected; }));
    EXPECT_EQ(lines(messages(banners)), lines({"The process exited with code 1.", failure}));
    button(banners.shownBanners().at(0), "Remove")->click();
    EXPECT_TRUE(waitUntil([&] { return !banners.actionError(); }));
    EXPECT_TRUE(waitUntil([&] { return !h.listed(session->id); }));
}

TEST_F(SessionBannersTest, EachDismissClearsOnlyItsOwnMessage) {
    const auto session = h.create("runs", h.daemon.root());
    ASSERT_TRUE(session);
    SessionBanners banners(h.model(), h.local(), *session);
    banners.setTransferError(QString("upload failed"));
    banners.setActionError(QString("no session x"));
    ASSERT_EQ(lines(messages(banners)), lines({"no session x", "upload failed"}));

    button(banners.shownBanners().at(1), "Dismiss")->click();
    EXPECT_EQ(lines(messages(banners)), lines({"no session x"}));
    EXPECT_FALSE(banners.transferError());
    banners.setTransferError(QString("upload failed"));
    button(banners.shownBanners().at(0), "Dismiss")->click();
    EXPECT_EQ(lines(messages(banners)), lines({"upload failed"}));
    EXPECT_FALSE(banners.actionError());
}

// A daemon that cannot come up, again at every attempt, played by a stand-in bridge that says
// why: the host's banner names the cause from the first failure on, and from the second on that
// the background service keeps stopping and where its log is, which the window tells as well,
// with the cause (once, its count kept current).
TEST(SessionBannersStops, TheCauseAndADaemonThatKeepsStoppingShowInTheHostsBanner) {
    ModelHarness h;
    const QString bridge = h.dir.filePath("pivrad");
    ASSERT_TRUE(writeScript(bridge,
                            "#!/bin/sh\nprintf 'Error: daemon did not come up on "
                            "/run/p.sock\\n\\nCaused by:\\n    a file that is not a "
                            "socket stands at /run/p.sock\\n' >&2\nexit 1\n"));
    auto services = h.services();
    services.link.tools.daemonPath = bridge;
    AppModel model(services);
    HostConnection* local = model.host(QStringLiteral("local"));
    SessionInfo session;
    session.id = "not-listed";
    session.status = SessionStatus::Idle;
    SessionBanners banners(model, local, session);
    auto connectionBanner = [&]() -> Banner* {
        const auto shown = banners.shownBanners();
        return shown.isEmpty() ? nullptr : shown.first();
    };
    auto openLog = [&] { return connectionBanner()->actions().at(1); };
    auto notices = [&] {
        QStringList texts;
        for (const auto& notice : model.windowNotices().notices())
            texts << notice.text;
        return texts;
    };
    const QString cause =
        "daemon did not come up on /run/p.sock: a file that is not a socket "
        "stands at /run/p.sock";
    const QString log = h.daemon.root() + "/state/pivra/pivrad.log";
    auto stops = [&](int count) {
        return QString(
                   "The background service stopped unexpectedly %1 time(s) in the last 10 "
                   "minutes. Its log is %2.")
            .arg(count)
            .arg(log);
    };

    local->connectToDaemon();
    ASSERT_TRUE(waitUntil([&] { return local->unexpectedStops() == 1; }));
    ASSERT_TRUE(connectionBanner());
    EXPECT_EQ(lines({connectionBanner()->message()}),
              lines({"Connection lost. Reconnecting…\n" + cause}));
    EXPECT_TRUE(openLog()->isHidden());
    EXPECT_EQ(lines(notices()), lines({}));

    h.clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return local->unexpectedStops() == 2; }));
    EXPECT_EQ(lines({connectionBanner()->message()}),
              lines({"Connection lost. Reconnecting…\n" + cause + "\n" + stops(2)}));
    EXPECT_FALSE(openLog()->isHidden());
    EXPECT_EQ(lines(notices()), lines({stops(2) + "\n" + cause}));

    h.clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return local->unexpectedStops() == 3; }));
    EXPECT_EQ(lines(notices()), lines({stops(3) + "\n" + cause})) << "the same notice, counting on";
    model.windowNotices().dismiss(model.windowNotices().notices().at(0).id);
    h.clock.advance(5s);
    ASSERT_TRUE(waitUntil([&] { return local->unexpectedStops() == 4; }));
    EXPECT_EQ(lines(notices()), lines({})) << "told once for this run of stops";
    EXPECT_EQ(lines({connectionBanner()->message()}),
              lines({"Connection lost. Reconnecting…\n" + cause + "\n" + stops(4)}));
}
