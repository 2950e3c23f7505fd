// The session banners against the real daemon, with every request the app sends recorded on its
// way through the bridge: which banners show and in what order, their texts, and what their
// buttons send (Retry, Resume or Restart, Remove, Dismiss).
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>

#include "AppModelTestSupport.hpp"
#include "Views/Components/Banner.hpp"
#include "Views/Sessions/SessionBanners.hpp"
#include "Views/Window/NoticeBanners.hpp"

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
// A daemon that answered and then went away, more than once: the host's banner gives the cause
// and, from the second stop on, the count with the log; the window says so once for each run of
// stops, with its log to open. When the same daemon process answers again, what ended was only the
// link: it stops counting, and the window's notice goes.
TEST(SessionBannersStops, TheCauseAndADaemonThatKeepsStoppingShowInTheHostsBanner) {
    ModelHarness h;
    const QString bridge = h.dir.filePath("pivrad");
    const QString pidFile = h.dir.filePath("pid");
    const QString info =
        R"({"id":1,"result":{"version":"1.4.1+14","protocol":1,"hostname":"h","os":"linux",)"
        R"("arch":"x86_64","pid":'"$pid"',"session_type":null}})";
    // Answers the connect as the daemon whose pid the file names, and ends at the next request.
    ASSERT_TRUE(writeScript(bridge, "#!/bin/sh\npid=$(cat '" + pidFile + "')\nread line\nprintf " +
                                        "'%s\\n' '" + info + "'\nread line\nprintf '%s\\n' " +
                                        "'{\"id\":2,\"result\":[]}'\nread line\nprintf 'Error: " +
                                        "the control socket closed\\n' >&2\nexit 1\n"));
    const auto answerAs = [&](int pid) {
        QFile file(pidFile);
        return file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(pid)) > 0;
    };
    auto services = h.services();
    services.link.tools.daemonPath = bridge;
    AppModel model(services);
    HostConnection* local = model.host(QStringLiteral("local"));
    SessionInfo session;
    session.id = "not-listed";
    session.status = SessionStatus::Idle;
    SessionBanners banners(model, local, session);
    NoticeBanners window(model.windowNotices());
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
    const QString cause = "the control socket closed";
    const QString log = h.daemon.root() + "/state/pivra/pivrad.log";
    auto stops = [&](int count) {
        return QString(
                   "The background service stopped unexpectedly %1 time(s) in the last 10 "
                   "minutes. Its log is %2.")
            .arg(count)
            .arg(log);
    };
    // The daemon `pid` answers (after the reconnect's pause, but for the first connect), then its
    // link ends.
    qint64 generation = 0;
    const auto answersThenStops = [&](int pid) {
        ASSERT_TRUE(answerAs(pid));
        if (generation == 0)
            local->connectToDaemon();
        else
            h.clock.advance(1s);
        ASSERT_TRUE(waitUntil([&] { return local->generation() == generation + 1; }));
        ++generation;
        ASSERT_TRUE(
            local->requireConnection().value()->send("daemon.info", nlohmann::json::object()).ok());
        ASSERT_TRUE(waitUntil([&] { return local->state() == HostConnection::State::Failed; }));
    };

    answersThenStops(7);
    EXPECT_EQ(local->unexpectedStops(), 1);
    ASSERT_TRUE(connectionBanner());
    EXPECT_EQ(lines({connectionBanner()->message()}),
              lines({"Connection lost. Reconnecting…\n" + cause}));
    EXPECT_TRUE(openLog()->isHidden());
    EXPECT_EQ(lines(notices()), lines({}));

    answersThenStops(8);
    EXPECT_EQ(local->unexpectedStops(), 2);
    EXPECT_EQ(lines({connectionBanner()->message()}),
              lines({"Connection lost. Reconnecting…\n" + cause + "\n" + stops(2)}));
    EXPECT_FALSE(openLog()->isHidden());
    EXPECT_EQ(lines(notices()), lines({stops(2) + "\n" + cause}));
    ASSERT_EQ(window.banners().size(), 1);
    QStringList actions;
    for (QPushButton* action : window.banners().front()->actions())
        actions << action->accessibleName();
    EXPECT_EQ(lines(actions), lines({"Open Log", "Dismiss"}));
    EXPECT_EQ(model.windowNotices().notices().at(0).logPath, log);

    // Daemon 8 still runs: only daemon 7 stopped.
    h.clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return local->generation() == generation + 1; }));
    ++generation;
    EXPECT_EQ(local->unexpectedStops(), 1);
    EXPECT_EQ(lines(notices()), lines({})) << "one stop is no pattern";
    EXPECT_TRUE(window.banners().isEmpty());
    ASSERT_TRUE(
        local->requireConnection().value()->send("daemon.info", nlohmann::json::object()).ok());
    ASSERT_TRUE(waitUntil([&] { return local->state() == HostConnection::State::Failed; }));
    EXPECT_EQ(local->unexpectedStops(), 2);
    EXPECT_EQ(lines(notices()), lines({stops(2) + "\n" + cause})) << "a new run of stops";

    answersThenStops(9);
    EXPECT_EQ(lines(notices()), lines({stops(3) + "\n" + cause})) << "the same notice, counting on";
    model.windowNotices().dismiss(model.windowNotices().notices().at(0).id);
    answersThenStops(10);
    EXPECT_EQ(local->unexpectedStops(), 4);
    EXPECT_EQ(lines(notices()), lines({})) << "told once for this run of stops";
    EXPECT_EQ(lines({connectionBanner()->message()}),
              lines({"Connection lost. Reconnecting…\n" + cause + "\n" + stops(4)}));
}
