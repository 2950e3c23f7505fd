// The daemon connection against the real `pivrad` through a local bridge, and against small
// stand-in children for the ways a bridge can end.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <signal.h>

#include <nlohmann/json.hpp>

#include "Connection/DaemonConnection.hpp"
#include "Connection/Wire.hpp"
#include "LinkTestSupport.hpp"

using namespace linktest;
using Json = nlohmann::json;

namespace {

// What one call came back with.
struct Outcome {
    // This is set before `line` or `error`, so waits can poll it.
    bool done = false;
    std::optional<QByteArray> line;
    std::optional<LinkError> error;
};

// The returned handler writes into `outcome` by reference, so the Outcome must outlive the call.
DaemonConnection::ReplyHandler into(Outcome& outcome) {
    return [&outcome](DaemonConnection::Reply reply) {
        outcome.done = true;
        if (reply)
            outcome.line = reply.value();
        else
            outcome.error = reply.error();
    };
}

// This throws if the line is not JSON.
Json parsed(const QByteArray& line) {
    return Json::parse(line.toStdString());
}

struct Started {
    std::shared_ptr<DaemonConnection> connection;
    std::vector<std::pair<QString, QByteArray>> events;
    // The outer optional means onClose ran. The inner one holds its reason, which may be none.
    std::optional<std::optional<QString>> closedWith;  // set once onClose ran
};

// Creates and starts a connection with handlers that record events and the close.
std::unique_ptr<Started> startConnection(const Transport& transport, const LinkTools& tools) {
    auto made = DaemonConnection::create(transport, tools);
    EXPECT_TRUE(made.ok()) << (made ? "" : made.error().description().toStdString());
    // A failed create records a test failure and returns null, which the callers'
    // ASSERT_TRUE(link) catches.
    if (!made)
        return nullptr;
    auto started = std::make_unique<Started>();
    started->connection = made.value();
    // Started lives on the heap, so its address stays the same when the unique_ptr is returned,
    // and the handlers can keep this raw pointer. They are valid only while the Started lives.
    auto* raw = started.get();
    started->connection->onEvent = [raw](const QString& name, const QByteArray& line) {
        raw->events.emplace_back(name, line);
    };
    started->connection->onClose = [raw](const std::optional<QString>& reason) {
        raw->closedWith = reason;
    };
    // A failed start records a test failure but still returns the Started object.
    const auto status = started->connection->start();
    EXPECT_TRUE(status.ok()) << (status ? "" : status.error().description().toStdString());
    return started;
}

class DaemonConnectionTest : public ::testing::Test {
  protected:
    // Each test gets its own running daemon, and its log is printed if the daemon does not start.
    void SetUp() override { ASSERT_TRUE(daemon.start()) << daemon.log().toStdString(); }

    TestDaemon daemon;
    // Time-outs fire only when a test advances this clock.
    ManualClock clock;
};

}  // namespace

// The call takes id 1 and leaves nextId at 2. The notification takes 2, and the list call takes 3,
// leaving nextId at 4.
TEST_F(DaemonConnectionTest, CallsAndNotificationsShareOneSequenceOfIdsAndRepliesFindTheirCalls) {
    auto link = startConnection(Transport::local(), toolsFor(daemon, &clock));
    ASSERT_TRUE(link);
    auto& connection = *link->connection;

    Outcome info;
    connection.call("daemon.info", Json::object(), into(info));
    EXPECT_EQ(connection.nextId(), 2u);
    // A notification takes the next id; the daemon's reply to it finds nobody and is dropped.
    EXPECT_TRUE(connection.send("session.unsubscribe", {{"id", "00000000"}}).ok());
    Outcome list;
    connection.call("session.list", Json::object(), into(list));
    EXPECT_EQ(connection.nextId(), 4u);

    ASSERT_TRUE(waitUntil([&] { return info.done && list.done; }));
    ASSERT_TRUE(info.line && list.line);
    // Replies are matched by id: 1 for info and 3 for list.
    EXPECT_EQ(parsed(*info.line)["id"], 1);
    EXPECT_EQ(parsed(*info.line)["result"]["version"], "1.4.1+14");
    EXPECT_EQ(parsed(*list.line)["id"], 3);
    EXPECT_EQ(parsed(*list.line)["result"], Json::array());
    // The reply to notification 2 is neither handed to a call nor treated as an event.
    EXPECT_TRUE(link->events.empty());
    EXPECT_FALSE(connection.isClosed());
}

// An error reply still arrives as a line, not as a failure. Decoding its error is left to the
// caller.
TEST_F(DaemonConnectionTest, ErrorRepliesComeBackAsTheirLines) {
    auto link = startConnection(Transport::local(), toolsFor(daemon, &clock));
    ASSERT_TRUE(link);
    Outcome unknown;
    link->connection->call("session.nothing", Json::object(), into(unknown));
    ASSERT_TRUE(waitUntil([&] { return unknown.done; }));
    ASSERT_TRUE(unknown.line);
    EXPECT_EQ(parsed(*unknown.line)["error"]["code"], -32601);
    EXPECT_EQ(parsed(*unknown.line)["error"]["message"], "unknown method session.nothing");
}

TEST_F(DaemonConnectionTest, PushedEventsReachOnEventWithTheirWholeLines) {
    auto link = startConnection(Transport::local(), toolsFor(daemon, &clock));
    ASSERT_TRUE(link);
    auto& connection = *link->connection;
    Outcome created;
    // This starts a /bin/sh session in the daemon's root with 80 columns and 24 rows. The reply's
    // result holds the session id.
    connection.call("session.create",
                    {{"cwd", daemon.root().toStdString()},
                     {"command", "/bin/sh"},
                     {"args", Json::array()},
                     {"env", Json::array()},
                     {"cols", 80},
                     {"rows", 24}},
                    into(created));
    ASSERT_TRUE(waitUntil([&] { return created.done; }));
    ASSERT_TRUE(created.line) << created.error->description().toStdString();
    const std::string id = parsed(*created.line)["result"]["id"];

    Outcome subscribed;
    connection.call("session.subscribe", {{"id", id}}, into(subscribed));
    ASSERT_TRUE(waitUntil([&] { return subscribed.done; }));
    // "echo pivra-$((6*7))" prints a text that the typed command itself does not hold.
    EXPECT_TRUE(
        connection.send("session.write", {{"id", id}, {"data", "ZWNobyBwaXZyYS0kKCg2KjcpKQo="}})
            .ok());
    // Every poll rebuilds the output from all events so far, because "pivra-42" may be split
    // across two chunks.
    QByteArray output;
    ASSERT_TRUE(waitUntil([&] {
        output.clear();
        for (const auto& [name, line] : link->events)
            if (name == "session.output")
                output += QByteArray::fromBase64(
                    QByteArray::fromStdString(parsed(line)["params"]["data"]));
        return output.contains("pivra-42");
    }));
    // Each event line carries, under "event", the same name that onEvent received.
    for (const auto& [name, line] : link->events) {
        EXPECT_TRUE(parsed(line).contains("event"));
        EXPECT_EQ(QString::fromStdString(parsed(line)["event"]), name);
        // Output comes in the one form that the app reads without a JSON parser.
        if (name == "session.output") {
            EXPECT_TRUE(Wire::readOutputLine(line)) << line.toStdString();
        }
    }
}

TEST_F(DaemonConnectionTest, AnsweredCallWithinItsTimeOutLeavesTheConnectionRunning) {
    auto link = startConnection(Transport::local(), toolsFor(daemon, &clock));
    ASSERT_TRUE(link);
    Outcome info;
    link->connection->call("daemon.info", Json::object(), into(info), 30);
    ASSERT_TRUE(waitUntil([&] { return info.done; }));
    EXPECT_TRUE(info.line);
    // Once the call is answered, no delay stays armed on the clock.
    EXPECT_TRUE(clock.armedDelays().empty()) << "the watchdog ends with its call";
    // Moving the clock well past the 30-second time-out changes nothing.
    clock.advance(60s);
    EXPECT_FALSE(link->connection->isClosed());
    EXPECT_FALSE(link->closedWith);
}

// Dropping the last handle to a running connection fails its pending call and ends the child
// process.
TEST_F(DaemonConnectionTest, ReleasingARunningConnectionEndsItsChildAndFailsItsCalls) {
    auto link = startConnection(Transport::local(), toolsFor(daemon, &clock));
    ASSERT_TRUE(link);
    // The id is taken before the release, so the test can still check afterwards that the process
    // is gone.
    const qint64 pid = link->connection->processId();
    ASSERT_GT(pid, 0);
    Outcome pending;
    // Nothing runs the event loop between the call and the release, so no reply can arrive.
    link->connection->call("daemon.info", Json::object(), into(pending));
    link->connection.reset();
    ASSERT_TRUE(waitUntil([&] { return pending.done; }));
    ASSERT_TRUE(pending.error);
    EXPECT_EQ(pending.error->description(), "Connection closed.");
    // kill with signal 0 fails once no process with that id exists.
    EXPECT_TRUE(waitUntil([&] { return ::kill(static_cast<pid_t>(pid), 0) != 0; }));
}

// The first call shows that the connection works within 2 seconds. The daemon is then stopped, and
// the next calls meet the time-out.
TEST_F(DaemonConnectionTest, ADaemonThatStopsAnsweringCostsTheWholeConnectionAtTheTimeOut) {
    auto link = startConnection(Transport::local(), toolsFor(daemon, &clock));
    ASSERT_TRUE(link);
    Outcome first;
    link->connection->call("daemon.info", Json::object(), into(first), 2);
    ASSERT_TRUE(waitUntil([&] { return first.done; }));
    ASSERT_TRUE(first.line);

    // A stopped daemon reads nothing and answers nothing.
    ASSERT_TRUE(stopProcess(daemon.pid()));
    Outcome guarded;
    Outcome other;
    link->connection->call("daemon.info", Json::object(), into(guarded), 2);
    link->connection->call("session.list", Json::object(), into(other));
    // This reaches the 2-second time-out of `guarded` exactly.
    clock.advance(2s);
    const bool closed = waitUntil([&] { return link->closedWith.has_value(); });
    ::kill(static_cast<pid_t>(daemon.pid()), SIGCONT);
    // The time-out closes the connection, and both calls then fail with its text, even `other`,
    // which had no time-out.
    ASSERT_TRUE(closed);
    EXPECT_EQ(*link->closedWith, QString("The server didn't answer within 2 seconds."));
    ASSERT_TRUE(waitUntil([&] { return guarded.done && other.done; }));
    EXPECT_EQ(guarded.error->description(), "The server didn't answer within 2 seconds.");
    EXPECT_EQ(other.error->description(), "The server didn't answer within 2 seconds.");
}
