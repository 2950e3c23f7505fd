// The sidebar's flat order of sessions and the commands that move the selection along it, over
// session lists as the hosts keep them (records put in place through each host's own list).
#include <gtest/gtest.h>

#include <QDir>

#include "AppModelTestSupport.hpp"
#include "Model/Hosts/HostStore.hpp"

using namespace apptest;
using St = SessionStatus;

namespace {

// The local host is connected and a saved ssh host "build" is listed but never connected, so the
// order can mix both hosts' sessions.
class AppModelNavigationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
        // The host is saved to the defaults before the model is built, so the model lists it among
        // its hosts.
        HostStore(*h.defaults).save({Host::ssh("build")});
        h.build();
        ASSERT_TRUE(h.connectLocal());
        remote = h.model().host("ssh:build");
    }

    void add(HostConnection* host, const QString& id, quint64 createdAt, const QString& cwd,
             St status = St::Idle, std::optional<quint64> finishedAt = {}) {
        SessionInfo s;
        s.id = id;
        s.name = id;
        s.cwd = cwd;
        s.command = "/bin/sh";
        s.createdAt = createdAt;
        s.status = status;
        s.finishedAt = finishedAt;
        host->upsert(s);
    }
    // Renders the sidebar order as "host/session" strings for easy comparison.
    QStringList order() {
        QStringList ids;
        for (const SessionSelection& entry : h.model().sidebarOrder())
            ids << entry.hostID + "/" + entry.sessionID;
        return ids;
    }
    QString selected() {
        const auto s = h.model().selection();
        return s ? s->hostID + "/" + s->sessionID : QString();
    }

    ModelHarness h;
    HostConnection* remote = nullptr;
};

}  // namespace

// Worked order: p1 (3) and p2 (9) lie under /work/app and so in App, r1 is assigned to Mine, and
// then the unassigned local sessions follow by creation: old (1), a (5), b (5, after a by id). The
// companion c is not listed.
TEST_F(AppModelNavigationTest, ExpandedProjectsComeFirstThenEachHostsSessionsByCreation) {
    add(h.local(), "b", 5, "/tmp/x");
    add(h.local(), "a", 5, "/tmp/y");  // same time: by id
    add(h.local(), "old", 1, "/tmp/z");
    add(h.local(), "p2", 9, "/work/app/src");
    add(h.local(), "p1", 3, "/work/app");
    add(remote, "r1", 2, "/srv");
    SessionInfo companion;
    companion.id = "c";
    companion.companionOf = "a";
    companion.createdAt = 0;
    h.local()->upsert(companion);

    ProjectStore& projects = h.model().projects();
    const Project app = projects.create("App", ProjectRepo{"local", "/work/app"});
    const Project mine = projects.create("Mine");
    projects.assign("ssh:build", "r1", mine.id);
    EXPECT_EQ(order(), (QStringList{"local/p1", "local/p2", "ssh:build/r1", "local/old", "local/a",
                                    "local/b"}));

    projects.setExpanded(app.id, false);
    EXPECT_EQ(order(), (QStringList{"ssh:build/r1", "local/old", "local/a", "local/b"}));
    // After collapsing, the order is r1, old, a, b, and numbers start at 1, so 2 selects old and 0
    // and 5 fall outside.
    h.model().selectSession(2);
    EXPECT_EQ(selected(), "local/old");
    h.model().selectSession(0);
    h.model().selectSession(5);
    EXPECT_EQ(selected(), "local/old") << "numbers outside the order change nothing";
}

// Steps through a, b and c with no selection, with a selection at each end, and with a selection
// that names an unlisted session.
TEST_F(AppModelNavigationTest, PreviousAndNextWrapAroundAndStartAtAnEndWithoutASelection) {
    h.model().selectAdjacentSession(1);
    EXPECT_EQ(selected(), "") << "an empty order changes nothing";
    add(h.local(), "a", 1, "/tmp");
    add(h.local(), "b", 2, "/tmp");
    add(remote, "c", 3, "/srv");
    // With nothing selected, +1 starts at the first entry and −1 starts at the last.
    h.model().selectAdjacentSession(1);
    EXPECT_EQ(selected(), "local/a");
    h.model().selectAdjacentSession(-1);
    EXPECT_EQ(selected(), "ssh:build/c");
    h.model().selectAdjacentSession(1);
    EXPECT_EQ(selected(), "local/a");
    h.model().setSelection(std::nullopt);
    h.model().selectAdjacentSession(-1);
    EXPECT_EQ(selected(), "ssh:build/c");
    // A selection whose session is not listed behaves like no selection.
    h.model().setSelection(SessionSelection{"local", "gone"});
    h.model().selectAdjacentSession(1);
    EXPECT_EQ(selected(), "local/a");
}

TEST_F(AppModelNavigationTest, TheNextSessionThatNeedsYouSkipsHostsThatAreNotConnected) {
    add(h.local(), "a", 1, "/tmp", St::Working);
    add(h.local(), "b", 2, "/tmp", St::Blocked);
    add(h.local(), "c", 3, "/tmp", St::Idle, 40);
    add(remote, "r", 4, "/srv", St::Blocked);
    // The order is a, b, c and then r. a is working and r's host is not connected, so the search
    // goes b, c, and then wraps back to b.
    h.model().selectNextWaitingSession();
    EXPECT_EQ(selected(), "local/b");
    h.model().selectNextWaitingSession();
    EXPECT_EQ(selected(), "local/c") << "done counts too";
    h.model().selectNextWaitingSession();
    EXPECT_EQ(selected(), "local/b") << "the blocked session on a server that is not connected "
                                        "is skipped";

    // Upserting the same ids again replaces their records, here with Working.
    add(h.local(), "b", 2, "/tmp", St::Working);
    add(h.local(), "c", 3, "/tmp", St::Working);
    h.model().setSelection(SessionSelection{"local", "a"});
    h.model().selectNextWaitingSession();
    EXPECT_EQ(selected(), "local/a") << "nothing waits: the selection stays";
    // Starting from the selected a, the search wraps all the way round and lands on a itself.
    add(h.local(), "a", 1, "/tmp", St::Blocked);
    h.model().selectNextWaitingSession();
    EXPECT_EQ(selected(), "local/a") << "the selected session itself comes last";
}
