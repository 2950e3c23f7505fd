// Which sessions need the user, on a private session bus with our own notification service: the
// status changes that post and withdraw notifications, a click on one, the seen answers and their
// prune, and the launcher badge's count.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "App/AppDelegate.hpp"
#include "AppModelTestSupport.hpp"
#include "DesktopBusSupport.hpp"

using namespace apptest;
using St = SessionStatus;

namespace {

// Each test gets its own private session bus with three parties on separate connections: a fake
// notification service that records what it is sent, a listener for launcher badge updates, and
// the model built on the connection "app". The assertions stop SetUp at the first piece that is
// missing, so no test body runs against a half-built setup.
class AppModelAttentionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(bus.isRunning()) << "dbus-run-session did not start";
        ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
        server = std::make_unique<FakeNotificationServer>(bus.connect("service"));
        ASSERT_TRUE(server->registered());
        badge = std::make_unique<BadgeListener>(bus.connect("badge"));
        ASSERT_TRUE(badge->listening());
        // The model is built only after the service has registered and the listener is listening,
        // so both are on the bus before the model first talks to them.
        h.build(bus.connect("app"));
    }

    // A session record of the local host, changed through the host's own list as the daemon's
    // events would change it.
    SessionInfo record(const QString& id, St status, std::optional<quint64> finishedAt = {}) {
        // With cwd "/work/app/" and branch "main", the notification body in the first test reads
        // "<host> · app · main".
        SessionInfo s;
        s.id = id;
        s.name = "Build " + id;
        s.cwd = "/work/app/";
        s.command = "/bin/sh";
        s.status = status;
        s.finishedAt = finishedAt;
        s.gitBranch = "main";
        s.createdAt = 1;
        return s;
    }
    void upsert(const SessionInfo& s) { h.local()->upsert(s); }
    // Lets the bus deliver what is under way.
    bool settle(const std::function<bool()>& done) { return waitUntil(done, 10s); }
    // The condition never holds, so this always waits the full 300 ms while the bus delivers. It
    // is meant for checks that nothing arrived, where there is no event to wait for.
    void flush() {
        waitUntil([] { return false; }, 300ms);
    }

    // Members are destroyed in reverse order, so the bus outlives the badge listener, the server
    // and the harness, which all hold connections to it.
    PrivateBus bus;
    ModelHarness h;
    std::unique_ptr<FakeNotificationServer> server;
    std::unique_ptr<BadgeListener> badge;
};

}  // namespace

// Follows session s1 through each status change and checks which one posts a notification, which
// one replaces it and which one withdraws it.
TEST_F(AppModelAttentionTest, StatusChangesPostAndWithdrawOneNotificationPerSession) {
    ASSERT_TRUE(h.connectLocal());
    const QString localName = h.local()->host().name;
    // These are references to the server's own lists, so they grow as notifications and closes
    // arrive.
    auto& n = server->notified;
    auto& closed = server->closed;

    upsert(record("s1", St::Working));  // a session that appears posts nothing
    upsert(record("s1", St::Blocked));
    ASSERT_TRUE(settle([&] { return n.size() == 1; }));
    EXPECT_EQ(n[0].summary, "Build s1 needs your input");
    EXPECT_EQ(n[0].body, localName + " · app · main");
    // A replacesId of 0 asks the desktop for a new notification rather than an update of an
    // existing one.
    EXPECT_EQ(n[0].replacesId, 0u);
    // "default" is the action the desktop invokes on a click on the notification itself, which the
    // click test relies on.
    EXPECT_EQ(n[0].actions.first(), "default");
    EXPECT_EQ(n[0].hints.value("desktop-entry").toString(), "dev.pivra.Test");
    EXPECT_EQ(n[0].appIcon, "dev.pivra.Test") << "the icon of the installed app";

    upsert(record("s1", St::Idle, 10));  // from blocked: no done notification
    upsert(record("s1", St::Blocked, 10));
    ASSERT_TRUE(settle([&] { return n.size() == 2; }));
    EXPECT_EQ(n[1].replacesId, n[0].id) << "a session shows at most one notification";

    // The replacement at step two kept the first id, so the close names n[0].id.
    upsert(record("s1", St::Working, 10));
    ASSERT_TRUE(settle([&] { return closed.size() == 1; }));
    EXPECT_EQ(closed[0], n[0].id);

    // The previous status was Working and finishedAt moved from 10 to 20, which is a new answer,
    // so a done notification is posted. Its replacesId is 0 because the earlier notification was
    // already closed.
    upsert(record("s1", St::Idle, 20));
    ASSERT_TRUE(settle([&] { return n.size() == 3; }));
    EXPECT_EQ(n[2].summary, "Build s1 is done");
    EXPECT_EQ(n[2].body, localName + " · app · main");
    EXPECT_EQ(n[2].replacesId, 0u);

    // Exited withdraws the done notification, which is the second close.
    upsert(record("s1", St::Exited, 20));
    ASSERT_TRUE(settle([&] { return closed.size() == 2; }));

    // Each case performs changes that must post nothing; the loop compares the count before and
    // after a flush.
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Case> silent{
        {"a companion terminal never notifies",
         [&] {
             SessionInfo c = record("c1", St::Working);
             c.companionOf = "s2";
             upsert(c);
             c.status = St::Blocked;
             upsert(c);
             c.status = St::Working;
             upsert(c);
         }},
        {"blocked with its setting off",
         [&] {
             // The setting is switched back on so the later cases and the agent check still see
             // notifications enabled.
             h.model().settings().setNotifyWhenBlocked(false);
             upsert(record("s3", St::Working));
             upsert(record("s3", St::Blocked));
             h.model().settings().setNotifyWhenBlocked(true);
         }},
        {"done with its setting off",
         [&] {
             h.model().settings().setNotifyWhenDone(false);
             upsert(record("s4", St::Working));
             upsert(record("s4", St::Idle, 5));
             h.model().settings().setNotifyWhenDone(true);
         }},
        {"idle without a new answer",
         [&] {
             upsert(record("s5", St::Working));
             upsert(record("s5", St::Idle));
         }},
        {"the session the user looks at",
         [&] {
             // With the app active and s6 selected, neither the block nor the answer at 8
             // notifies, and that answer is recorded as seen (checked after the loop).
             upsert(record("s6", St::Working));
             h.active = true;
             h.model().setSelection(SessionSelection{"local", "s6"});
             upsert(record("s6", St::Blocked));
             upsert(record("s6", St::Working, 7));
             upsert(record("s6", St::Idle, 8));
             h.active = false;
         }},
        {"a session that appears already blocked or idle",
         [&] {
             upsert(record("s7", St::Blocked));
             upsert(record("s8", St::Idle, 9));
         }},
    };
    for (const Case& c : silent) {
        // Adds the case name to any failure reported inside this iteration.
        SCOPED_TRACE(c.name);
        const size_t before = n.size();
        c.act();
        flush();
        EXPECT_EQ(n.size(), before);
    }
    // Seen answers are keyed "host/session". The value is the last finishedAt the user looked at:
    // 8, not 7.
    EXPECT_EQ(h.model().seenFinished().value("local/s6"), 8u) << "looked at, so seen";

    // A done session of an agent: no language model here, so the done notification has no
    // summary and comes at once.
    SessionInfo agent = record("s9", St::Working);
    agent.agent = "claude";
    upsert(agent);
    agent.status = St::Idle;
    agent.finishedAt = 30;
    upsert(agent);
    // Three notifications were counted before the silent cases and none were added by them, so the
    // agent's done notification is the fourth.
    ASSERT_TRUE(settle([&] { return n.size() == 4; }));
    EXPECT_EQ(n[3].summary, "Build s9 is done");

    // Status changes of a host that is not connected notify nobody.
    h.local()->disconnectFromDaemon();
    // The test waits until the host has left Connected, so the records below land on a host that
    // is not connected.
    ASSERT_TRUE(waitUntil([&] { return h.local()->state() != HostConnection::State::Connected; }));
    upsert(record("s10", St::Working));
    upsert(record("s10", St::Blocked));
    flush();
    EXPECT_EQ(n.size(), 4u);
}

// Drives a real shell session through the daemon: a loop of 16 ticks at 0.5 s runs about 8 s and
// then returns to the prompt, which should post "done". A prompt that waits for an answer should
// then post "needs your input".
TEST_F(AppModelAttentionTest, ARealSessionThatFinishesWorkAndThenAsksNotifies) {
    ASSERT_TRUE(h.connectLocal());
    const auto session = h.create("agent", h.daemon.root());
    ASSERT_TRUE(session);
    const auto type = [&](const QByteArray& text) {
        // The connection is looked up again on each call, and the text goes to session.write as
        // base64.
        auto connection = h.local()->requireConnection();
        ASSERT_TRUE(connection);
        ASSERT_TRUE(sendDaemon(*connection.value(), "session.write",
                               WriteParams{session->id, Wire::encodeBase64(text)}));
    };
    type("for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do echo tick $i; sleep 0.5; done\n");
    ASSERT_TRUE(waitUntil([&] { return !server->notified.empty(); }, 60s))
        << h.daemon.log().toStdString();
    EXPECT_EQ(server->notified[0].summary, "agent is done");
    // The body ends with the name of the session's folder, here the daemon's root.
    EXPECT_TRUE(server->notified[0].body.endsWith(" · " + QFileInfo(h.daemon.root()).fileName()));

    // The prompt has no newline after it, so the shell sits waiting for an answer.
    type("printf 'Go on? (y/n) '\n");
    ASSERT_TRUE(waitUntil([&] { return server->notified.size() >= 2; }, 60s));
    EXPECT_EQ(server->notified.back().summary, "agent needs your input");
    // The input notification takes over the done notification's id instead of adding a second one.
    EXPECT_EQ(server->notified.back().replacesId, server->notified[0].id);
}

TEST_F(AppModelAttentionTest, AClickOnANotificationSelectsItsSessionAndBringsTheAppForward) {
    // The delegate starts the model as a launch would, and the activate callback counts how often
    // the app is brought forward.
    AppDelegate delegate;
    int activations = 0;
    delegate.setModel(&h.model());
    delegate.setActivate([&] { ++activations; });
    bool started = false;
    delegate.applicationDidFinishLaunching([&] { started = true; });
    ASSERT_TRUE(waitUntil([&] { return started; }));
    // s1 is upserted only once the local host is connected, because records of a host that is not
    // connected notify nobody.
    ASSERT_TRUE(waitUntil([&] { return h.local()->state() == HostConnection::State::Connected; }));

    upsert(record("s1", St::Working));
    upsert(record("s1", St::Blocked));
    ASSERT_TRUE(settle([&] { return server->notified.size() == 1; }));
    // An id 100 above the app's own is one this app never posted, so a click on it must be
    // ignored.
    server->click(server->notified[0].id + 100);  // another program's notification
    flush();
    EXPECT_EQ(activations, 0);
    EXPECT_FALSE(h.model().selection());

    server->click(server->notified[0].id);
    // Clicking the app's own notification both activates the app and selects the session it names.
    ASSERT_TRUE(settle([&] { return activations == 1; }));
    EXPECT_EQ(h.model().selection(), (SessionSelection{"local", "s1"}));
}

TEST_F(AppModelAttentionTest, TheBadgeCountsWaitingSessionsOfConnectedHostsUntilSeen) {
    ASSERT_TRUE(h.connectLocal());
    AppModel& model = h.model();
    // Clears any stored seen answers so that s2's answer below counts as unseen.
    h.defaults->setDictionary("seenFinished", {});
    model.updateDockBadge();
    ASSERT_TRUE(settle([&] { return !badge->updates.empty(); }));
    // The first element of each badge update is the app's desktop entry URI.
    EXPECT_EQ(badge->updates.back().first, "application://dev.pivra.Test.desktop");
    EXPECT_EQ(badge->lastCount(), 0);
    EXPECT_FALSE(badge->lastVisible());
    // Updating the badge led to exactly one capability request to the notification service.
    EXPECT_TRUE(settle([&] { return server->capabilityRequests == 1; }));

    upsert(record("s1", St::Blocked));
    upsert(record("s2", St::Idle, 50));
    upsert(record("s3", St::Idle));  // no answer yet: never done
    SessionInfo companion = record("c1", St::Blocked);
    companion.companionOf = "s1";
    upsert(companion);
    // Worked count: s1 is blocked (1), s2 is idle with answer 50 (2), s3 is idle with no answer,
    // and c1 is a companion terminal, so the badge shows 2.
    ASSERT_TRUE(settle([&] { return badge->lastCount() == 2; }));
    EXPECT_TRUE(badge->lastVisible());
    EXPECT_EQ(model.attentionCount(), 2);

    // Seeing the done session: it stops counting, its notification goes, the answer is stored.
    QSignalSpy stored(h.defaults.get(), &DefaultsStore::valueChanged);
    h.active = true;
    model.setSelection(SessionSelection{"local", "s2"});
    // Selecting s2 with the app active makes it seen right away, before the badge update arrives.
    EXPECT_FALSE(model.isDone(*h.listed("s2"), "local"));
    ASSERT_TRUE(settle([&] { return badge->lastCount() == 1; }));
    // The stored value is s2's finishedAt, 50.
    EXPECT_EQ(h.defaults->dictionaryValue("seenFinished")->value("local/s2").toLongLong(), 50);
    const int writes = stored.count();
    model.setSelection(SessionSelection{"local", "s2"});  // the same answer: nothing written
    EXPECT_EQ(stored.count(), writes);

    // A new answer makes it done again.
    model.setSelection(std::nullopt);
    upsert(record("s2", St::Working, 50));
    upsert(record("s2", St::Idle, 60));
    ASSERT_TRUE(settle([&] { return badge->lastCount() == 2; }));

    // Turning the badge off sends a count of 0, and turning it back on restores the real count.
    model.settings().setDockBadgeEnabled(false);
    ASSERT_TRUE(settle([&] { return badge->lastCount() == 0; }));
    model.settings().setDockBadgeEnabled(true);
    ASSERT_TRUE(settle([&] { return badge->lastCount() == 2; }));

    h.local()->disconnectFromDaemon();
    ASSERT_TRUE(settle([&] { return badge->lastCount() == 0; }))
        << "sessions of a host that is not connected never count";
}

TEST_F(AppModelAttentionTest, SeenAnswersOfHostsThatAreNotConnectedSurviveThePrune) {
    // The model is destroyed so that the next build reads the seeded dictionary from the start.
    h.destroyModel();
    // "ssh:far/x" belongs to a host that is not connected here, and "local/gone" names a local
    // session that is not listed.
    h.defaults->setDictionary("seenFinished",
                              {{"ssh:far/x", qlonglong(3)}, {"local/gone", qlonglong(4)}});
    AppModel& model = h.build(bus.connect("app2"));
    ASSERT_TRUE(h.connectLocal());
    upsert(record("s1", St::Idle, 9));
    h.active = true;
    model.setSelection(SessionSelection{"local", "s1"});
    // Seeing s1 prunes the answers of the connected local host that are no longer listed
    // ("local/gone") and keeps those of the other host.
    EXPECT_EQ(model.seenFinished(), (QMap<QString, quint64>{{"ssh:far/x", 3}, {"local/s1", 9}}));
    const auto stored = *h.defaults->dictionaryValue("seenFinished");
    // The stored keys come back in ascending order, so "local/s1" sorts before "ssh:far/x".
    EXPECT_EQ(stored.keys(), (QStringList{"local/s1", "ssh:far/x"}));
}

TEST_F(AppModelAttentionTest, NoPermissionIsAskedWhileBothNotificationsAreOff) {
    h.model().settings().setNotifyWhenBlocked(false);
    h.model().settings().setNotifyWhenDone(false);
    // The badge is updated twice to show that repeated updates still ask for nothing while both
    // notifications are off.
    h.model().updateDockBadge();
    h.model().updateDockBadge();
    flush();
    EXPECT_EQ(server->capabilityRequests, 0);
    EXPECT_EQ(h.model().notifications().authorizationRequests(), 0);
}

// An installed copy registers its login service at its first launch; the desktop says nothing of
// it, so the app does, once: the next launch finds the service and posts nothing.
TEST_F(AppModelAttentionTest, RegisteringTheBackgroundServiceByItselfIsSaidOnce) {
    QTemporaryDir dir;
    writeScript(dir.filePath("systemctl"),
                "#!/bin/sh\ncd '" + dir.path() +
                    "'\n"
                    "case \"$2\" in\n"
                    "is-system-running) echo running ;;\n"
                    "is-enabled) if [ -f enabled ]; then echo enabled; else exit 1; fi ;;\n"
                    "show) echo loaded ;;\n"
                    "enable) touch enabled ;;\n"
                    "esac\n");
    // The harness's own model is destroyed so that only the models launched below post
    // notifications.
    h.destroyModel();
    AppModel::Services services = h.services(bus.connect("installed"));
    services.login.systemctl = dir.filePath("systemctl");
    services.login.placement = BackgroundDaemon::Placement::Installed;
    // Both launches share the script's folder and its "enabled" file, so the second launch sees
    // what the first one did.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        // The model and the delegate live only for one pass, as an app lives for one launch.
        AppModel model(services);
        AppDelegate delegate;
        delegate.setModel(&model);
        bool started = false;
        delegate.applicationDidFinishLaunching([&] { started = true; });
        ASSERT_TRUE(waitUntil([&] { return started; }));
        // What the launch posted arrives before a mark posted after it.
        DesktopNotifications::Content mark;
        mark.title = "mark";
        const auto before = server->notified.size();
        // The mark arriving proves that everything the launch posted before it has already been
        // delivered.
        model.notifications().post("mark", mark);
        ASSERT_TRUE(settle([&] {
            return server->notified.size() > before && server->notified.back().summary == "mark";
        }));
    }
    ASSERT_TRUE(QFileInfo::exists(services.login.unitFolder + "/dev.pivra.Test.pivrad.service"));
    QStringList summaries;
    for (const auto& notification : server->notified)
        summaries << notification.summary;
    // Worked list: launch one posts the background notice and then its mark, and launch two posts
    // only its mark.
    EXPECT_EQ(summaries, QStringList({"Pivra runs in the background", "mark", "mark"}));
    EXPECT_TRUE(server->notified[0].body.contains("Settings → Background"))
        << server->notified[0].body.toStdString();
}
