// The root model against the real daemon: what it builds and in which order, start-up
// (connectAll and the periodic task refresh), the side-panel switches, pivra:// links (with the
// question before an unknown server is added), and servers added, renamed and removed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "AppModelTestSupport.hpp"
#include "Model/Hosts/HostStore.hpp"

using namespace apptest;
using State = HostConnection::State;

namespace {

class AppModelTest : public ::testing::Test {
  protected:
    // A daemon that fails to start aborts the test, and the message carries the daemon's log.
    void SetUp() override { ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString(); }

    // Reads h.model(), so a model must already be built; the list keeps the model's order, which
    // the tests check.
    QStringList hostIDs() {
        QStringList ids;
        for (HostConnection* host : h.model().hosts())
            ids << host->host().id;
        return ids;
    }
    // A fresh HostStore over the same defaults, so this shows what was persisted rather than what
    // the model holds.
    QList<Host> storedHosts() { return HostStore(*h.defaults).load(); }

    ModelHarness h;
};

}  // namespace

TEST_F(AppModelTest, BuildsTheLocalHostFirstThenTheSavedServersWithoutConnecting) {
    HostStore(*h.defaults).save({Host::ssh("build", "Build"), Host::ssh("gpu")});
    // The expectation below keeps the integer 7, turns the double 2.0 into 2 and drops the string.
    h.defaults->setDictionary("seenFinished",
                              {{"local/a", qlonglong(7)}, {"local/b", "soon"}, {"ssh:x/c", 2.0}});
    AppModel& model = h.build();
    EXPECT_EQ(hostIDs(), (QStringList{"local", "ssh:build", "ssh:gpu"}));
    // The local host comes first even though the saved list never names it.
    EXPECT_EQ(model.hosts().first()->host().kind, Host::Kind::Local);
    // The saved name is used when present; "gpu" was saved without one.
    EXPECT_EQ(model.hosts()[1]->host().name, "Build");
    for (HostConnection* host : model.hosts())
        EXPECT_EQ(host->state(), State::Disconnected);
    EXPECT_EQ(model.seenFinished(), (QMap<QString, quint64>{{"local/a", 7}, {"ssh:x/c", 2}}))
        << "an entry that is not a number is dropped";
    // Usage tracking starts with the model, while selection, new-session request and worktree
    // removal all start empty.
    EXPECT_TRUE(model.usage().isStarted());
    EXPECT_FALSE(model.selection());
    EXPECT_FALSE(model.newSessionRequest());
    EXPECT_FALSE(model.worktreeRemoval());
}

TEST_F(AppModelTest, TheLanguageStoreKeepsDownloadedGrammarsInTheDataFolder) {
    // A grammar installed by an earlier run: its folder holds a version file.
    const QString folder = h.dir.filePath(QStringLiteral("data/Languages/bash"));
    // The path sits under the harness's "data" folder, which services passes as the model's data
    // folder.
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile version(folder + QStringLiteral("/version"));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write("0.20.8");
    version.close();
    AppModel& model = h.build();
    EXPECT_EQ(model.languages().directory(), h.dir.filePath(QStringLiteral("data/Languages")));
    EXPECT_EQ(model.languages().state(QStringLiteral("bash")),
              LanguageStore::State::installed(QStringLiteral("0.20.8")));
    // No folder for "go", so its state is empty.
    EXPECT_FALSE(model.languages().state(QStringLiteral("go")));
}

TEST_F(AppModelTest, ConnectAllConnectsEveryHostAndRefreshesTasksNowAndEveryTwentySeconds) {
    AppModel& model = h.build();
    QSignalSpy refreshes(&model.tasks(), &TaskStore::refreshed);
    model.connectAll();
    ASSERT_TRUE(waitUntil([&] { return h.local()->state() == State::Connected; }));
    ASSERT_TRUE(waitUntil([&] { return refreshes.count() >= 1; }));
    // The connect's session list asks for one more refresh, half a second later.
    h.clock.advance(1s);
    // The clock now reads 1s, past the extra refresh at 0.5s.
    ASSERT_TRUE(waitUntil([&] { return refreshes.count() == 2; }));
    const int first = refreshes.count();
    // At 19s since connectAll no periodic refresh is due yet.
    h.clock.advance(18s);
    // Running due events first makes the unchanged count meaningful.
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes.count(), first);
    h.clock.advance(1s);
    // At 20s the periodic refresh comes, timed from connectAll rather than from the extra one at
    // 0.5s.
    EXPECT_TRUE(waitUntil([&] { return refreshes.count() > first; }));
}

TEST_F(AppModelTest, TheTaskRefreshRunsAlsoWhileEveryHostIsDisconnected) {
    AppModel::Services services = h.services();
    // A daemon path that does not exist, so connecting the local host fails.
    services.link.tools.daemonPath = h.dir.filePath("no-daemon");
    AppModel model(services);
    QSignalSpy refreshes(&model.tasks(), &TaskStore::refreshed);
    model.connectAll();
    EXPECT_TRUE(waitUntil([&] { return model.hosts().first()->state() == State::Failed; }));
    EXPECT_EQ(refreshes.count(), 1) << "the first refresh does not wait for the hosts";
    // Each 20s step adds exactly one refresh: the second at 20s, the third at 40s.
    for (int i = 2; i <= 3; ++i) {
        h.clock.advance(20s);
        EXPECT_TRUE(waitUntil([&] { return refreshes.count() == i; }));
    }
}

// The two panels exclude each other, and switching one off does not bring the other back.
TEST_F(AppModelTest, ShowingOnePanelHidesTheOther) {
    AppModel& model = h.build();
    model.setShowsChanges(true);
    model.setShowsSummary(true);
    EXPECT_TRUE(model.showsSummary());
    EXPECT_FALSE(model.showsChanges());
    model.setShowsChanges(true);
    EXPECT_TRUE(model.showsChanges());
    EXPECT_FALSE(model.showsSummary());
    model.setShowsChanges(false);
    EXPECT_FALSE(model.showsChanges());
    EXPECT_FALSE(model.showsSummary());
}

TEST_F(AppModelTest, LinksSelectSessionsAndNeverAddAServerWithoutTheUser) {
    // `answer` is what the fake prompts reply, `asked` the aliases they must have been asked
    // about, and `hosts` the expected host ids afterwards.
    struct Case {
        const char* name;
        QString url;
        bool answer;
        std::optional<SessionSelection> selection;
        QStringList asked;
        QStringList hosts;
    };
    const std::optional<SessionSelection> none;
    const QStringList local{"local"};
    // Only a lowercase "pivra" scheme with host part "open" and a "session" item selects, and an
    // empty value still counts. Without a host item the local host is chosen. An unknown id that
    // is not "ssh:" is selected but never added. An alias starting with "-", or holding a space or
    // line break, is refused without a question.
    const std::vector<Case> cases{
        {"session on this computer",
         "pivra://open?session=abc",
         true,
         SessionSelection{"local", "abc"},
         {},
         local},
        {"no session item", "pivra://open?host=local", true, none, {}, local},
        {"another host part", "pivra://other?session=abc", true, none, {}, local},
        {"another scheme", "http://open?session=abc", true, none, {}, local},
        {"scheme in capitals", "PIVRA://open?session=abc", true, none, {}, local},
        {"session without a value", "pivra://open?session", true, none, {}, local},
        {"an empty session value counts",
         "pivra://open?session=",
         true,
         SessionSelection{"local", ""},
         {},
         local},
        {"the first session item wins",
         "pivra://open?session=abc&session=def",
         true,
         SessionSelection{"local", "abc"},
         {},
         local},
        {"an unknown host that is no server",
         "pivra://open?session=abc&host=zzz",
         true,
         SessionSelection{"zzz", "abc"},
         {},
         local},
        {"an unknown server, agreed",
         "pivra://open?session=abc&host=ssh:build",
         true,
         SessionSelection{"ssh:build", "abc"},
         {"build"},
         {"local", "ssh:build"}},
        {"an unknown server, declined",
         "pivra://open?session=abc&host=ssh:build",
         false,
         none,
         {"build"},
         local},
        {"an alias ssh would read as an option",
         "pivra://open?session=abc&host=ssh:-oProxyCommand=touch%20x",
         true,
         none,
         {},
         local},
        {"an alias with a space", "pivra://open?session=abc&host=ssh:a%20b", true, none, {}, local},
        {"an alias with a line break",
         "pivra://open?session=abc&host=ssh:a%0Ab",
         true,
         none,
         {},
         local},
        {"the server agreed again",
         "pivra://open?session=abc&host=ssh:build",
         true,
         SessionSelection{"ssh:build", "abc"},
         {"build"},
         {"local", "ssh:build"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no model and no saved servers, so none depends on an earlier one.
        h.destroyModel();
        h.defaults->remove(HostStore::kKey);
        h.prompts.askedAliases.clear();
        // Replies to the add-server question if the link raises one.
        h.prompts.answer = c.answer;
        AppModel& model = h.build();
        model.open(c.url);
        EXPECT_EQ(model.selection(), c.selection);
        EXPECT_EQ(h.prompts.askedAliases, c.asked);
        EXPECT_EQ(hostIDs(), c.hosts);
    }

    // A second link to the server added adds nothing more and asks nothing.
    AppModel& model = h.model();
    model.open("pivra://open?session=def&host=ssh:build");
    EXPECT_EQ(hostIDs(), (QStringList{"local", "ssh:build"}));
    // Still the single question from the last case; the known server is not asked about again.
    EXPECT_EQ(h.prompts.askedAliases, QStringList{"build"});
    ASSERT_EQ(storedHosts().size(), 1);
    EXPECT_EQ(storedHosts().first().alias, "build");
    EXPECT_EQ(model.selection(), (SessionSelection{"ssh:build", "def"}));
    // The selection comes from the link alone, and selectedSession is expected empty here.
    EXPECT_FALSE(model.selectedSession());
}

TEST_F(AppModelTest, ServersAreAddedRenamedAndRemovedAndTheListIsSaved) {
    AppModel& model = h.build();
    QSignalSpy hosts(&model, &AppModel::hostsChanged);
    // A name of only whitespace falls back to the alias.
    model.addRemote("build", " \t ");
    EXPECT_EQ(model.host("ssh:build")->host().name, "build");
    model.addRemote("build", "Other");
    EXPECT_EQ(model.host("ssh:build")->host().name, "build") << "a known alias keeps its name";
    model.addRemote("gpu", "  GPU box\t");
    // One change per new alias; the repeated "build" added nothing.
    EXPECT_EQ(hosts.count(), 2);
    EXPECT_EQ(model.host("ssh:gpu")->host().name, "GPU box");
    // The added server connects on its own (its ssh here fails, which is its own business).
    EXPECT_TRUE(waitUntil([&] { return model.host("ssh:gpu")->state() == State::Failed; }));

    // Names are trimmed of surrounding whitespace.
    model.renameHost("ssh:build", "\tBuild server ");
    EXPECT_EQ(model.host("ssh:build")->host().name, "Build server");
    // A blank name falls back to the alias, as when adding.
    model.renameHost("ssh:gpu", "   ");
    EXPECT_EQ(model.host("ssh:gpu")->host().name, "gpu");
    const QString localName = model.host("local")->host().name;
    // The local host cannot be renamed, and an unknown id is ignored.
    model.renameHost("local", "Mine");
    model.renameHost("ssh:none", "x");
    EXPECT_EQ(model.host("local")->host().name, localName);
    // Only servers are saved, in the order they were added.
    ASSERT_EQ(storedHosts().size(), 2);
    EXPECT_EQ(storedHosts().first().name, "Build server");

    model.setSelection(SessionSelection{"ssh:gpu", "s1"});
    // Removing the selected session's host clears the selection; the local host cannot be removed.
    model.removeHost("ssh:gpu");
    model.removeHost("local");
    EXPECT_FALSE(model.selection());
    EXPECT_EQ(hostIDs(), (QStringList{"local", "ssh:build"}));
    ASSERT_EQ(storedHosts().size(), 1);
    EXPECT_EQ(storedHosts().first().id, "ssh:build");
}

TEST_F(AppModelTest, ChoosingAnotherLanguageOffersARestart) {
    AppModel::Services services = h.services();
    int relaunches = 0;
    services.relaunch = [&] { ++relaunches; };
    services.languageAtLaunch = AppLanguage::Choice::De;
    AppModel model(services);
    // Choosing the language the app launched with asks nothing.
    model.chooseLanguage(AppLanguage::Choice::De);
    EXPECT_EQ(h.prompts.relaunchQuestions, 0);
    h.prompts.answer = false;
    // Declined: the choice is still saved, but no relaunch happens.
    model.chooseLanguage(AppLanguage::Choice::Fr);
    EXPECT_EQ(AppLanguage::chosen(*h.defaults), AppLanguage::Choice::Fr);
    EXPECT_EQ(relaunches, 0);
    h.prompts.answer = true;
    model.chooseLanguage(AppLanguage::Choice::System);
    // One question each for Fr and System.
    EXPECT_EQ(h.prompts.relaunchQuestions, 2);
    EXPECT_EQ(relaunches, 1);
}

TEST_F(AppModelTest, ABurstOfRefreshRequestsMakesOneRefreshHalfASecondAfterTheLast) {
    AppModel& model = h.build();
    QSignalSpy refreshes(&model.tasks(), &TaskStore::refreshed);
    for (int i = 0; i < 3; ++i) {
        // Requests at 0, 400 and 800ms, each moving the deadline; the clock ends at 1200ms.
        model.scheduleTaskRefresh();
        h.clock.advance(400ms);
    }
    EXPECT_EQ(refreshes.count(), 0);
    // At 1300ms it is 500ms after the last request, so exactly one refresh runs.
    h.clock.advance(100ms);
    EXPECT_TRUE(waitUntil([&] { return refreshes.count() == 1; }));
    h.clock.advance(5s);
    EXPECT_EQ(refreshes.count(), 1);
}

TEST_F(AppModelTest, TheSelectedAnswerCountsAsSeenOnlyOnceTheAppIsActive) {
    AppModel& model = h.build();
    ASSERT_TRUE(h.connectLocal());
    SessionInfo done;
    done.id = "s1";
    done.status = SessionStatus::Idle;
    done.finishedAt = 12;
    // The finished idle session is put straight into the host's list, not made through the daemon.
    h.local()->upsert(done);
    model.setSelection(SessionSelection{"local", "s1"});
    EXPECT_TRUE(model.isDone(done, "local")) << "a window in the background does not count";
    h.active = true;
    // Once active, the selected session's finishedAt of 12 is recorded under "local/s1" and it is
    // no longer done.
    model.applicationDidBecomeActive();
    EXPECT_FALSE(model.isDone(done, "local"));
    EXPECT_EQ(model.seenFinished().value("local/s1"), 12u);
}
