// The diff feed against the real daemon and a real repository: loading, failures, the poll loop
// on a clock moved by hand, a host that is not connected; and against a slow scripted daemon:
// loads that never overlap, the stale state, an unchanged diff, a feed that is gone.
#include <gtest/gtest.h>

#include "DiffTestSupport.hpp"
#include "HostConnectionTestSupport.hpp"
#include "Model/Diff/DiffFeed.hpp"

using namespace linktest;
using namespace difftest;
using State = HostConnection::State;

namespace {

class DiffFeedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(daemon.start()) << daemon.log().toStdString();
        repo = QDir(daemon.root()).filePath("repo");
        ASSERT_TRUE(makeRepository(repo, {{"a.txt", "one\ntwo\n"}}));
        host = std::make_unique<TestHost>(Host::local(), toolsFor(daemon, &clock));
        QObject::connect(&feed, &DiffFeed::loadingChanged, [this] {
            if (feed.loading())
                ++loadsStarted;
        });
    }

    void connectAndCreateSession() {
        (*host)->connectToDaemon();
        ASSERT_TRUE(host->waitFor(State::Connected));
        auto session = createSession(*host->connection, repo);
        ASSERT_TRUE(session.has_value());
        sessionID = session->id;
    }

    bool waitForLoads(int count) {
        return waitUntil([&] { return loadsStarted >= count && !feed.loading(); });
    }

    TestDaemon daemon;
    ManualClock clock;
    QString repo;
    std::unique_ptr<TestHost> host;
    DiffFeed feed{clock};
    QString sessionID;
    int loadsStarted = 0;
};

}  // namespace

TEST_F(DiffFeedTest, LoadsTheSessionsDiffAndKeepsTheLastFailureUntilTheNextSuccess) {
    EXPECT_FALSE(feed.diff().has_value());
    EXPECT_FALSE(feed.error().has_value());
    EXPECT_FALSE(feed.loading());
    connectAndCreateSession();
    ASSERT_TRUE(writeFile(repo + "/a.txt", "one\n2\n"));

    bool finished = false;
    feed.load(host->connection.get(), sessionID, [&] { finished = true; });
    EXPECT_TRUE(feed.loading());
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_FALSE(feed.loading());
    ASSERT_TRUE(feed.diff().has_value());
    EXPECT_EQ(feed.diff()->base, "HEAD");
    ASSERT_EQ(feed.diff()->files.size(), 1);
    EXPECT_EQ(feed.diff()->files[0].path, "a.txt");
    EXPECT_EQ(feed.diff()->files[0].additions, 1);
    EXPECT_TRUE(feed.diff()->files[0].patch.contains("+2\n"));

    feed.load(host->connection.get(), "no-such-session");
    ASSERT_TRUE(waitForLoads(2));
    EXPECT_FALSE(feed.diff().has_value());
    EXPECT_EQ(feed.error(), "no session no-such-session");

    // Two loads at once: the second runs after the first and finds the same diff.
    int diffSignals = 0;
    int done = 0;
    QObject::connect(&feed, &DiffFeed::diffChanged, [&] { ++diffSignals; });
    feed.load(host->connection.get(), sessionID, [&] { ++done; });
    feed.load(host->connection.get(), sessionID, [&] { ++done; });
    ASSERT_TRUE(waitForLoads(3) && waitUntil([&] { return done == 2; }));
    EXPECT_EQ(diffSignals, 1);
    EXPECT_TRUE(feed.diff().has_value());
    EXPECT_FALSE(feed.error().has_value());
    EXPECT_FALSE(feed.loading());
}

TEST_F(DiffFeedTest, PollsAtOnceThenFiveSecondsAfterEachLoadUntilCancelled) {
    connectAndCreateSession();
    auto poll = feed.run(host->connection.get(), sessionID);
    ASSERT_TRUE(waitForLoads(1));
    ASSERT_TRUE(feed.diff().has_value());
    EXPECT_TRUE(feed.diff()->files.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return clock.armedDelays().size() == 1; }));
    EXPECT_EQ(clock.armedDelays()[0], DiffFeed::kPollInterval);

    ASSERT_TRUE(writeFile(repo + "/b.txt", "new\n"));
    clock.advance(std::chrono::milliseconds(4999));
    EXPECT_EQ(loadsStarted, 1);
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitForLoads(2));
    ASSERT_EQ(feed.diff()->files.size(), 1);
    EXPECT_EQ(feed.diff()->files[0].path, "b.txt");
    EXPECT_EQ(feed.diff()->files[0].change, DiffFile::Change::Untracked);

    // Cancelled while it sleeps: no further load.
    ASSERT_TRUE(waitUntil([&] { return clock.armedDelays().size() == 1; }));
    poll.reset();
    EXPECT_TRUE(clock.armedDelays().empty());
    clock.advance(std::chrono::seconds(30));
    EXPECT_EQ(loadsStarted, 2);
}

TEST_F(DiffFeedTest, AHostThatIsNotConnectedChangesNothingUntilItConnects) {
    auto poll = feed.run(host->connection.get(), "any");
    EXPECT_FALSE(feed.loading());
    EXPECT_EQ(clock.armedDelays(), std::vector<std::chrono::milliseconds>{DiffFeed::kPollInterval});
    clock.advance(DiffFeed::kPollInterval);
    EXPECT_EQ(loadsStarted, 0);
    EXPECT_FALSE(feed.diff().has_value());
    EXPECT_FALSE(feed.error().has_value());

    poll.reset();
    connectAndCreateSession();
    poll = feed.run(host->connection.get(), sessionID);
    ASSERT_TRUE(waitForLoads(1));
    EXPECT_TRUE(feed.diff().has_value());
}

TEST(DiffFeedHeld, LoadsNeverOverlapAndALongOneShowsTheDiffAsStale) {
    // A slow git: every git.diff is held until the test lets it go.
    HeldHost held;
    ASSERT_TRUE(held.connect());
    ManualClock& clock = held.clock;
    DaemonConnection& connection = held.connection();

    DiffFeed feed(clock);
    int diffSignals = 0;
    QObject::connect(&feed, &DiffFeed::diffChanged, [&] { ++diffSignals; });
    std::vector<std::string> finished;
    const auto note = [&](const char* name) {
        return [&finished, name] { finished.push_back(name); };
    };
    const quint64 firstID = connection.nextId();
    feed.load(held.host(), "s1", note("first"));
    EXPECT_TRUE(feed.loading());
    EXPECT_FALSE(feed.stale());
    clock.advance(DiffFeed::kStaleAfter);
    EXPECT_TRUE(feed.stale());

    // Asked for meanwhile (a Refresh, a status change, now for another session): no second git
    // run while the first is under way, and one after it for both.
    feed.load(held.host(), "s2", note("second"));
    feed.load(held.host(), "s2", note("third"));
    EXPECT_EQ(connection.nextId(), firstID + 1);

    // The first ends; its diff is of a session no longer asked for, so it is dropped.
    ASSERT_TRUE(held.release(1, diffJson("/one", 2)));
    ASSERT_TRUE(waitUntil([&] { return connection.nextId() == firstID + 2; }));
    EXPECT_EQ(finished, std::vector<std::string>{"first"});
    EXPECT_FALSE(feed.diff().has_value());
    EXPECT_EQ(diffSignals, 0);
    EXPECT_TRUE(feed.loading());
    EXPECT_TRUE(feed.stale());

    // A large diff (decoded off the GUI thread) lands for both.
    const QByteArray large = diffJson("/two", 3000, 120);
    ASSERT_GE(large.size(), DaemonConnection::kOffThreadReply);
    ASSERT_TRUE(held.release(2, large));
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 3; }));
    EXPECT_EQ(finished, (std::vector<std::string>{"first", "second", "third"}));
    ASSERT_TRUE(feed.diff().has_value());
    EXPECT_EQ(feed.diff()->root, "/two");
    EXPECT_EQ(feed.diff()->files.size(), 3000);
    EXPECT_EQ(diffSignals, 1);
    EXPECT_FALSE(feed.loading());
    EXPECT_FALSE(feed.stale());
    EXPECT_TRUE(clock.armedDelays().empty());

    // The same diff again changes nothing and notifies no one; another one replaces it.
    bool done = false;
    feed.load(held.host(), "s2", [&] { done = true; });
    ASSERT_TRUE(held.release(3, large));
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(diffSignals, 1);
    EXPECT_EQ(feed.diff()->files.size(), 3000);
    EXPECT_FALSE(feed.error().has_value());

    done = false;
    feed.load(held.host(), "s2", [&] { done = true; });
    ASSERT_TRUE(held.release(4, diffJson("/two", 1)));
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(diffSignals, 2);
    EXPECT_EQ(feed.diff()->files.size(), 1);
}

TEST(DiffFeedHeld, AFeedThatIsGoneDropsTheDiffStillComing) {
    HeldHost held;
    ASSERT_TRUE(held.connect());
    ManualClock& clock = held.clock;
    DaemonConnection& connection = held.connection();

    bool ran = false;
    auto feed = std::make_unique<DiffFeed>(clock);
    feed->load(held.host(), "s", [&] { ran = true; });
    feed.reset();
    EXPECT_TRUE(clock.armedDelays().empty());
    ASSERT_TRUE(held.release(1, diffJson("/r", 3000, 120)));
    // A later call is answered after it, so the dropped reply has been routed by then.
    std::optional<LinkResult<DiffResult>> later;
    callDaemon<DiffResult>(connection, "git.diff", SessionRef{"s"},
                           [&](LinkResult<DiffResult> r) { later = std::move(r); });
    ASSERT_TRUE(held.release(2, diffJson("/r", 1)));
    ASSERT_TRUE(waitUntil([&] { return later.has_value(); }));
    EXPECT_TRUE(later->ok());
    EXPECT_FALSE(ran);
}
