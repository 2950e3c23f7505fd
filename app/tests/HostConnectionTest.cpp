// The host connection against the real `pivrad` through a local bridge: connect, the version
// comparison, the session list kept current by the daemon's events, output routing, the loss of
// the link, and which ends of the daemon count as unexpected stops.
#include <gtest/gtest.h>

#include <signal.h>

#include "Connection/DaemonCalls.hpp"
#include "HostConnectionTestSupport.hpp"

using namespace linktest;
using State = HostConnection::State;
using Relation = DaemonVersion::Relation;

namespace {

class HostConnectionTest : public ::testing::Test {
  protected:
    // Each test gets a freshly started daemon and a host built on it but not yet connected, so
    // every test calls connectToDaemon itself; a daemon that fails to start stops the test and
    // prints the daemon's log.
    void SetUp() override {
        ASSERT_TRUE(daemon.start()) << daemon.log().toStdString();
        host = std::make_unique<TestHost>(Host::local(), toolsFor(daemon, &clock));
    }

    // Creates a shell session through a connection of its own, so the host hears of it only
    // through events.
    QString createSession(const QString& name) {
        // The session is made over a second connection, held in `other` for the rest of the test,
        // so the host under test learns of it only from the daemon's events. EXPECT is used rather
        // than ASSERT because gtest's fatal assertions need a void function.
        auto made = DaemonConnection::create(Transport::local(), toolsFor(daemon, &clock));
        EXPECT_TRUE(made.ok());
        other = made.value();
        EXPECT_TRUE(other->start().ok());
        CreateSessionParams params;
        params.name = name;
        params.cwd = daemon.root();
        params.command = "/bin/sh";
        params.cols = 80;
        params.rows = 24;
        // Stays empty until the reply callback runs; waitUntil polls it while the event loop
        // delivers the reply.
        std::optional<LinkResult<SessionInfo>> created;
        callDaemon<SessionInfo>(*other, "session.create", params,
                                [&](LinkResult<SessionInfo> r) { created = std::move(r); });
        EXPECT_TRUE(waitUntil([&] { return created.has_value(); }));
        EXPECT_TRUE(created && created->ok());
        // An empty id signals failure, and the EXPECTs above have already recorded it.
        return created && created->ok() ? created->value().id : QString();
    }

    // Sends one call on the host's own connection and waits for the reply. When the host has no
    // connection, its error is returned without sending anything.
    template <class R, class P>
    LinkResult<R> request(const QString& method, const P& params) {
        auto connection = (*host)->requireConnection();
        if (!connection)
            return connection.error();
        std::optional<LinkResult<R>> reply;
        callDaemon<R>(*connection.value(), method, params,
                      [&](LinkResult<R> r) { reply = std::move(r); });
        EXPECT_TRUE(waitUntil([&] { return reply.has_value(); }));
        // If the wait timed out, the caller still gets an error result (closed) rather than an
        // empty optional.
        return reply ? std::move(*reply) : LinkResult<R>(LinkError::closed());
    }

    // Scans the host's current list, so callers call it again inside each wait predicate to see
    // the latest list; nullptr means the id is not listed.
    const SessionInfo* listed(const QString& id) {
        for (const auto& s : (*host)->sessions())
            if (s.id == id)
                return &s;
        return nullptr;
    }

    TestDaemon daemon;
    // A clock moved by hand, so no delay the connection arms ever fires by itself; armedDelays()
    // shows what is pending.
    ManualClock clock;
    std::unique_ptr<TestHost> host;
    // Holds the extra connection createSession opens.
    std::shared_ptr<DaemonConnection> other;
};

}  // namespace

// A session exists before the host connects, so it must arrive with the first session list.
TEST_F(HostConnectionTest, ConnectsAsksForInfoAndSessionsAndComparesTheVersion) {
    const QString existing = createSession("first");
    // Whoever hears of the list or of the state sees both in place: never a connecting host
    // without its sessions.
    std::vector<std::pair<State, qsizetype>> heard;
    // Records the state and the list size at the moment of each notification.
    const auto hear = [&] { heard.emplace_back((*host)->state(), (*host)->sessions().size()); };
    QObject::connect(host->connection.get(), &HostConnection::sessionsChanged, hear);
    // Only the change into Connected is recorded. Together with sessionsChanged this makes two
    // entries, and both must read Connected with 1 session: the list is filled before the state
    // turns Connected, and the state is Connected before the list is announced.
    QObject::connect(host->connection.get(), &HostConnection::stateChanged, [&] {
        if ((*host)->state() == State::Connected)
            hear();
    });
    (*host)->connectToDaemon();
    EXPECT_EQ((*host)->state(), State::Connecting);
    (*host)->connectToDaemon();  // a second call while connecting changes nothing
    ASSERT_TRUE(host->waitFor(State::Connected));
    // Two changes, one into Connecting and one into Connected; the repeated connect call adds
    // none.
    EXPECT_EQ(host->record.stateChanges, 2);
    EXPECT_EQ(heard, (std::vector<std::pair<State, qsizetype>>{{State::Connected, 1},
                                                               {State::Connected, 1}}));
    ASSERT_TRUE((*host)->info());
    EXPECT_EQ((*host)->info()->version, "1.4.1+14");
    EXPECT_EQ((*host)->info()->sessionType, std::nullopt);
    ASSERT_EQ((*host)->sessions().size(), 1);
    EXPECT_EQ((*host)->sessions()[0].id, existing);
    EXPECT_EQ((*host)->generation(), 1);
    EXPECT_EQ((*host)->lastFailure(), std::nullopt);
    // Connecting replaces the list once, which is reported as one sessionsRemoved.
    EXPECT_EQ(host->record.removedCalls, 1);
    EXPECT_FALSE((*host)->isInWrongSession());
    EXPECT_TRUE(clock.armedDelays().empty()) << "no watchdog outlives its call";

    // `bundled` is the version the app claims to carry; `expected` is how the running daemon,
    // 1.4.1+14, relates to it.
    struct Row {
        std::optional<QString> bundled;
        std::optional<Relation> expected;
    };
    // Traced against 1.4.1+14: bundled 1.4.1+15 makes the daemon Older, 1.4.0+99 makes it Newer,
    // an unreadable "dev" gives Unknown, and no bundled version gives no relation at all.
    const Row rows[] = {
        {QString("1.4.1+14"), Relation::Same},  {QString("1.4.1+15"), Relation::Older},
        {QString("1.4.0+99"), Relation::Newer}, {QString("dev"), Relation::Unknown},
        {std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bundled.value_or("none").toStdString());
        // The host's bundledVersion service reads this member through `this` at every call, so
        // changing it changes the relation without reconnecting.
        host->bundled = row.bundled;
        EXPECT_EQ((*host)->daemonRelation(), row.expected);
    }
}

TEST_F(HostConnectionTest, KeepsTheSessionListCurrentFromTheDaemonsEvents) {
    (*host)->connectToDaemon();
    ASSERT_TRUE(host->waitFor(State::Connected));
    ASSERT_TRUE((*host)->sessions().isEmpty());

    const QString id = createSession("watched");
    ASSERT_TRUE(waitUntil([&] { return listed(id) != nullptr; }));
    // The first report for a new session carries no previous status; that is how an appearance is
    // told apart from a change.
    ASSERT_FALSE(host->record.statusChanges.empty());
    EXPECT_EQ(host->record.statusChanges[0].first.id, id);
    EXPECT_EQ(host->record.statusChanges[0].second, std::nullopt);

    // Ending the shell makes it exited; removing an exited session drops it from the list.
    ASSERT_TRUE(request<Empty>("session.kill", SessionRef{id}).ok());
    ASSERT_TRUE(
        waitUntil([&] { return listed(id) && listed(id)->status == SessionStatus::Exited; }));
    const auto& last = host->record.statusChanges.back();
    EXPECT_EQ(last.first.status, SessionStatus::Exited);
    EXPECT_TRUE(last.second.has_value());
    EXPECT_NE(*last.second, SessionStatus::Exited);

    const int removedBefore = host->record.removedCalls;
    // A second kill on an exited session removes it, which must be reported as exactly one more
    // sessionsRemoved.
    ASSERT_TRUE(request<Empty>("session.kill", SessionRef{id}).ok());
    ASSERT_TRUE(waitUntil([&] { return listed(id) == nullptr; }));
    EXPECT_EQ(host->record.removedCalls, removedBefore + 1);
}

TEST_F(HostConnectionTest, RoutesOutputToTheLatestSubscriberOfASession) {
    (*host)->connectToDaemon();
    ASSERT_TRUE(host->waitFor(State::Connected));
    const QString id = createSession("shell");
    QByteArray first;
    QByteArray second;
    // Both completions write this one optional, so the wait ends at the first reply that arrives.
    std::optional<LinkResult<SubscribeResult>> subscribed;
    (*host)->subscribe(
        id, [&](const QByteArray& b) { first += b; },
        [&](LinkResult<SubscribeResult> r) { subscribed = std::move(r); });
    (*host)->subscribe(
        id, [&](const QByteArray& b) { second += b; },
        [&](LinkResult<SubscribeResult> r) { subscribed = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return subscribed.has_value(); }));
    ASSERT_TRUE(subscribed->ok()) << subscribed->error().description().toStdString();
    EXPECT_EQ(subscribed->value().session.id, id);

    auto connection = (*host)->requireConnection();
    ASSERT_TRUE(connection.ok());
    // The shell works out 6*7 itself, so seeing "pivra-42" proves it ran the command; the echoed
    // input would still read $((6*7)).
    ASSERT_TRUE(sendDaemon(*connection.value(), "session.write",
                           WriteParams{id, Wire::encodeBase64("echo pivra-$((6*7))\n")})
                    .ok());
    ASSERT_TRUE(waitUntil([&] { return second.contains("pivra-42"); }));
    // The later subscription took over the session's output, so the earlier sink got nothing.
    EXPECT_TRUE(first.isEmpty());
}

TEST_F(HostConnectionTest, RenameAndRestartUpdateTheList) {
    (*host)->connectToDaemon();
    ASSERT_TRUE(host->waitFor(State::Connected));
    const QString id = createSession("old");
    std::optional<LinkResult<SessionInfo>> renamed;
    (*host)->rename(id, "new", [&](LinkResult<SessionInfo> r) { renamed = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return renamed.has_value(); }));
    ASSERT_TRUE(renamed->ok());
    ASSERT_TRUE(listed(id));
    EXPECT_EQ(listed(id)->name, "new");

    // A rename asked for by a view that is gone by the answer still renames, but tells nobody.
    auto* view = new QObject;
    bool viewTold = false;
    (*host)->rename(id, "newer", view, [&](LinkResult<SessionInfo>) { viewTold = true; });
    delete view;
    ASSERT_TRUE(waitUntil([&] { return listed(id) && listed(id)->name == "newer"; }));
    EXPECT_FALSE(viewTold);

    std::optional<LinkResult<SessionInfo>> restarted;
    (*host)->restart(id, [&](LinkResult<SessionInfo> r) { restarted = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return restarted.has_value(); }));
    // A running session can't be restarted, and the daemon's refusal reaches the callback with its
    // description and code.
    ASSERT_FALSE(restarted->ok());
    EXPECT_EQ(restarted->error().description(), "session is still running");
    EXPECT_EQ(restarted->error().code(), -32602);
}

TEST_F(HostConnectionTest, ALostLinkFailsKeepsTheListDropsTheSinksAndRetriesAfterOneSecond) {
    (*host)->connectToDaemon();
    ASSERT_TRUE(host->waitFor(State::Connected));
    const QString id = createSession("kept");
    ASSERT_TRUE(waitUntil([&] { return listed(id) != nullptr; }));
    QByteArray output;
    (*host)->subscribe(
        id, [&](const QByteArray& b) { output += b; }, [](auto) {});

    // Stopping the daemon ends the link. The host must fail but keep its last list, info and
    // generation, and arm one retry delay of 1s on the manual clock.
    daemon.stop();
    ASSERT_TRUE(host->waitFor(State::Failed));
    EXPECT_FALSE((*host)->failureMessage().isEmpty());
    EXPECT_EQ((*host)->lastFailure(), (*host)->failureMessage());
    EXPECT_TRUE(listed(id) != nullptr);
    EXPECT_TRUE((*host)->info().has_value());
    EXPECT_EQ((*host)->generation(), 1);
    // With no live daemon there is no relation to report, even though info is kept.
    EXPECT_EQ((*host)->daemonRelation(), std::nullopt);
    EXPECT_EQ(clock.armedDelays(), std::vector<std::chrono::milliseconds>{1s});
    output.clear();
    (*host)->handleEvent("session.output", R"({"event":"session.output","params":{"id":")" +
                                               id.toUtf8() + R"(","data":"aGk="}})");
    EXPECT_TRUE(output.isEmpty()) << "the close dropped the output callbacks";
    const auto required = (*host)->requireConnection();
    ASSERT_FALSE(required.ok());
    EXPECT_EQ(required.error().description(), "Not connected to This Computer.");

    std::optional<LinkResult<SubscribeResult>> late;
    (*host)->subscribe(
        id, [](const QByteArray&) {}, [&](LinkResult<SubscribeResult> r) { late = std::move(r); });
    ASSERT_TRUE(late.has_value());
    EXPECT_EQ(late->error().description(), "Not connected to This Computer.");
}

// A daemon another client shuts down says so before it goes: its end is no unexpected stop. One
// that is killed says nothing, and its end counts.
TEST(HostConnectionStops, AShutdownAskedForIsNoUnexpectedStopAndAKillIs) {
    // `asked` picks a shutdown requested over another connection instead of a kill; `counted` is
    // the number of unexpected stops the host must then report.
    const struct {
        const char* name;
        bool asked;
        int counted;
    } rows[] = {
        {"a shutdown another client asked for", true, 0},
        {"a kill", false, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own daemon, clock and host, so counts from one row don't carry into
        // the next.
        TestDaemon daemon;
        ASSERT_TRUE(daemon.start()) << daemon.log().toStdString();
        ManualClock clock;
        TestHost host(Host::local(), toolsFor(daemon, &clock));
        host->connectToDaemon();
        ASSERT_TRUE(host.waitFor(State::Connected));
        if (row.asked) {
            // The shutdown comes from a second client, so the host under test hears of it only
            // from the daemon itself.
            auto other = DaemonConnection::create(Transport::local(), toolsFor(daemon, &clock));
            ASSERT_TRUE(other.ok());
            ASSERT_TRUE(other.value()->start().ok());
            std::optional<LinkResult<Empty>> reply;
            callDaemon<Empty>(*other.value(), "daemon.shutdown", Empty{},
                              [&](LinkResult<Empty> r) { reply = std::move(r); });
            ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
        } else {
            // SIGKILL leaves the daemon no chance to announce its end, so the host sees only the
            // link closing.
            ASSERT_EQ(::kill(static_cast<pid_t>(daemon.pid()), SIGKILL), 0);
        }
        ASSERT_TRUE(host.waitFor(State::Failed));
        EXPECT_EQ(host->unexpectedStops(), row.counted);
    }
}
