// The diff feed against the real daemon and a real repository: loading, failures, the poll loop
// on a clock moved by hand, a host that is not connected, and overlapping loads.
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

    int diffSignals = 0;
    QObject::connect(&feed, &DiffFeed::diffChanged, [&] { ++diffSignals; });
    feed.load(host->connection.get(), sessionID);
    feed.load(host->connection.get(), sessionID);
    ASSERT_TRUE(waitForLoads(3) && waitUntil([&] { return diffSignals == 2; }));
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

TEST(DiffFeedOverlap, TheLoadThatFinishesLastDecidesTheDiffAndTheError) {
    // A daemon that reads both diff requests, then answers the second before the first.
    QTemporaryDir dir;
    ManualClock clock;
    LinkTools tools;
    tools.daemonPath = scriptedBridge(
        dir, answer(infoReply(1)) + answer(R"({"id":2,"result":[]})") +
                 "read first\nread second\n" +
                 "printf '%s\\n' '{\"id\":4,\"result\":{\"root\":\"/r\",\"base\":\"HEAD\","
                 "\"files\":[],\"truncated\":false}}'\n" +
                 "printf '%s\\n' '{\"id\":3,\"error\":{\"code\":-32000,\"message\":\"Not a git "
                 "repository.\"}}'\n" +
                 "exec cat > /dev/null\n");
    tools.clock = &clock;
    TestHost host(Host::local(), tools);
    host->connectToDaemon();
    ASSERT_TRUE(host.waitFor(State::Connected));

    DiffFeed feed(clock);
    std::vector<std::string> finished;
    feed.load(host.connection.get(), "s",
              [&] { finished.push_back(feed.error().value_or("diff").toStdString()); });
    feed.load(host.connection.get(), "s",
              [&] { finished.push_back(feed.error().value_or("diff").toStdString()); });
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 2; }));
    EXPECT_EQ(finished, (std::vector<std::string>{"diff", "Not a git repository."}));
    EXPECT_FALSE(feed.diff().has_value());
    EXPECT_FALSE(feed.loading());
}
