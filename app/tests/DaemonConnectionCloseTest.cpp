// How a connection routes what a bridge child prints and how it closes, with small shell scripts
// standing in for the bridge: close reasons, time-outs, lines the router drops, launch failures.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include "Connection/DaemonConnection.hpp"
#include "LinkTestSupport.hpp"

using namespace linktest;
using Json = nlohmann::json;

namespace {

// What one call came back with. `done` is set before `line` or `error`.
struct Outcome {
    bool done = false;
    std::optional<QByteArray> line;
    std::optional<LinkError> error;
};

// Each test writes its bridge as a shell script and drives time through the manual clock. Calls
// record into Outcome objects that the test keeps on its stack.
class ScriptedBridge : public ::testing::Test {
  protected:
    // Starts a connection whose "bridge" is the shell script `body`; over ssh, the script is ssh.
    void start(const QString& body, const Transport& transport = Transport::local()) {
        // The script is always named pivrad inside the temporary directory, so a later start in
        // the same test overwrites the earlier script.
        const QString path = QDir(dir.path()).filePath("pivrad");
        ASSERT_TRUE(writeScript(path, "#!/bin/sh\n" + body));
        LinkTools tools;
        (transport.kind == Transport::Kind::Local ? tools.daemonPath : tools.sshPath) = path;
        tools.clock = &clock;
        auto made = DaemonConnection::create(transport, tools);
        ASSERT_TRUE(made.ok());
        connection = made.value();
        // Both handlers are set before start() so that no event and no close goes unrecorded.
        connection->onEvent = [this](const QString& name, const QByteArray& line) {
            events.emplace_back(name, line);
        };
        // The outer optional of closedWith becomes set here even when the reason is none.
        connection->onClose = [this](const std::optional<QString>& reason) {
            closedWith = reason;
            // The owner hears of the close before any failed call continues.
            callsDoneAtClose = 0;
            // This counts calls already answered when the close is reported, so tests can check
            // that failed calls finish only after the owner hears of the close.
            for (auto* o : outcomes)
                callsDoneAtClose += o->done ? 1 : 0;
        };
        ASSERT_TRUE(connection->start().ok());
    }

    // The reply handler writes into `outcome` by reference, so the Outcome must live until its
    // reply or failure arrives. `timeout` is in seconds, as the time-out tests show.
    void call(const char* method, Outcome& outcome, std::optional<int> timeout = std::nullopt) {
        outcomes.push_back(&outcome);
        connection->call(
            method, Json::object(),
            [&outcome](DaemonConnection::Reply reply) {
                outcome.done = true;
                if (reply)
                    outcome.line = reply.value();
                else
                    outcome.error = reply.error();
            },
            timeout);
    }

    // This is true once onClose has run, whatever reason it was given.
    bool waitClosed() {
        return waitUntil([&] { return closedWith.has_value(); });
    }

    QTemporaryDir dir;
    ManualClock clock;
    std::shared_ptr<DaemonConnection> connection;
    std::vector<std::pair<QString, QByteArray>> events;
    // The outer optional means onClose ran. The inner one is the reason it got, which may be none.
    std::optional<std::optional<QString>> closedWith;
    // This stays -1 until onClose runs.
    int callsDoneAtClose = -1;
    // These are pointers to the Outcome objects of the calls made so far. Rows clear the list
    // before they reuse it.
    std::vector<Outcome*> outcomes;
};

}  // namespace

// Each row starts a fresh bridge that reads the request with `read line` before it ends, so a call
// is still pending at the close. The expected reason is the trimmed error output if the status is
// not zero, otherwise "exited with status N", and none when the status is 0.
TEST_F(ScriptedBridge, CloseReasonFollowsTheOrderOfPrecedence) {
    struct Row {
        const char* name;
        QString script;
        std::optional<QString> reason;
    };
    // Worked example for the first row: the bridge writes 3000 a, 1990 b and "  \n", 4993 bytes in
    // all. The last 2000 bytes are 7 a, 1990 b and 3 blank bytes, so trimming leaves 7 a followed
    // by 1990 b.
    const std::vector<Row> rows = {
        {"only the last 2000 bytes of error output, trimmed, win over the status",
         "printf '%3000s' '' | tr ' ' a >&2; printf '%1990s' '' | tr ' ' b >&2; "
         "printf '  \\n' >&2; exit 1",
         QString(7, QLatin1Char('a')) + QString(1990, QLatin1Char('b'))},
        {"white space alone with status 0 is no reason", "printf ' \\n\\t\\n' >&2; exit 0",
         std::nullopt},
        {"what a bridge that ended with status 0 wrote is no reason (a login greeting)",
         "echo 'fish warns' >&2; exit 0", std::nullopt},
        {"a non-zero status without error output", "exit 2", QString("exited with status 2")},
        {"invalid UTF-8 is replaced", "printf 'bad \\377 byte' >&2; exit 1",
         QString("bad \uFFFD byte")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The fixture's recorders are shared by every row, so they are emptied before each new
        // start replaces the connection.
        closedWith.reset();
        events.clear();
        outcomes.clear();
        start("read line\n" + row.script + "\n");
        Outcome waiting;
        call("daemon.info", waiting);
        ASSERT_TRUE(waitClosed());
        EXPECT_EQ(*closedWith, row.reason);
        ASSERT_TRUE(waitUntil([&] { return waiting.done; }));
        ASSERT_TRUE(waiting.error);
        EXPECT_EQ(waiting.error->kind(), LinkError::Kind::Closed);
        // A pending call fails with the close reason as its description, or with "Connection
        // closed." when the close has no reason.
        EXPECT_EQ(waiting.error->description(), row.reason.value_or("Connection closed."));
        // When onClose ran, not one call had finished yet.
        EXPECT_EQ(callsDoneAtClose, 0);
    }
}

// Each row checks which reason the close carries and whether the call got its reply.
TEST_F(ScriptedBridge, OverSshWhatTheLoginWroteBeforeTheRemoteCommandRanIsNoReason) {
    // ssh as a login shell would run it: a greeting on both outputs, without line breaks, then
    // the remote command (or a shell's failure to run it), with a home whose ~/.local/bin holds
    // the bridge of the row, if any.
    struct Row {
        const char* name;
        QString login;   // what the login shell does after its greeting
        QString bridge;  // the remote bridge; none: not installed
        std::optional<QString> reason;
        bool answered;
    };
    // This runs the remote command that the script received as its last argument, with HOME at the
    // temporary directory. The command's PATH then puts the row's ~/.local/bin in front.
    const QString runs = "HOME='" + dir.path() + "' exec /bin/sh -c \"$last\"";
    // In the first row, the greeting on standard error is left out of the reason and only the
    // shell's failure is kept. In the second row, no remote command ever runs, so the greeting
    // stays joined to the error text.
    const std::vector<Row> rows = {
        {"the daemon is not installed", runs, {}, QString("sh: 1: exec: pivrad: not found"), false},
        {"the login shell finds no sh: its words with the greeting",
         "echo 'bash: line 1: sh: command not found' >&2; exit 127",
         {},
         QString("fish warnsbash: line 1: sh: command not found"),
         false},
        {"the bridge answers and ends without a word, as ssh does when it is killed", runs,
         "read line; printf '%s\\n' '{\"id\":1,\"result\":{}}'; exit 255",
         QString("exited with status 255"), true},
        {"the bridge answers and says why it ends", runs,
         "read line; printf '%s\\n' '{\"id\":1,\"result\":{}}'; "
         "printf 'Error: the daemon stopped\\n' >&2; exit 1",
         QString("Error: the daemon stopped"), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        closedWith.reset();
        outcomes.clear();
        // The bin directory is removed for every row, so a bridge from an earlier row cannot be
        // found by a row that has none.
        const QString bin = dir.filePath(".local/bin");
        QDir(bin).removeRecursively();
        if (!row.bridge.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(bin));
            ASSERT_TRUE(writeScript(bin + "/pivrad", "#!/bin/sh\n" + row.bridge + "\n"));
        }
        // `for last; do :; done` leaves the last ssh argument, the remote command, in $last. The
        // greetings end without a newline on either output.
        start("for last; do :; done\nprintf 'Hello from fish'\nprintf 'fish warns' >&2\n" +
                  row.login + "\n",
              Transport::ssh("box"));
        Outcome waiting;
        call("daemon.info", waiting);
        ASSERT_TRUE(waitClosed());
        EXPECT_EQ(*closedWith, row.reason);
        ASSERT_TRUE(waitUntil([&] { return waiting.done; }));
        // Only the rows whose bridge replied before ending get the reply line. The others get a
        // failure.
        EXPECT_EQ(waiting.line.has_value(), row.answered);
    }
}

// The given reason is the one that counts. The child's earlier output on standard error is not
// used as the reason.
TEST_F(ScriptedBridge, TerminateWithAReasonClosesWithExactlyThatReason) {
    // The child has spoken on standard error (its event line follows) before it is ended.
    start(
        "echo 'ssh: something on stderr' >&2\n"
        "printf '{\"event\":\"spoke\",\"params\":{}}\\n'\nexec sleep 600\n");
    Outcome waiting;
    call("daemon.info", waiting);
    // The event line is written after the standard error line, so once the event arrives the child
    // has already spoken on standard error.
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
    connection->terminate(QString("The network changed while connecting."));
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(*closedWith, QString("The network changed while connecting."));
    ASSERT_TRUE(waitUntil([&] { return waiting.done; }));
    EXPECT_EQ(waiting.error->description(), "The network changed while connecting.");
}

// With no reason given, the close reports the number of the signal that ended the child.
TEST_F(ScriptedBridge, TerminateWithoutAReasonClosesWithTheSignalNumber) {
    start("exec sleep 600\n");
    connection->terminate();
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(*closedWith, QString("exited with status 15"));
}

// After the close, a call and a send both fail with "Connection closed.", and terminate no longer
// changes anything.
TEST_F(ScriptedBridge, AClosedConnectionRefusesRequestsAtOnceAndIgnoresTerminate) {
    start("exit 3\n");
    ASSERT_TRUE(waitClosed());
    const quint64 next = connection->nextId();
    Outcome late;
    call("daemon.info", late);
    // A refused call does not use up an id.
    EXPECT_EQ(connection->nextId(), next);
    ASSERT_TRUE(waitUntil([&] { return late.done; }));
    EXPECT_EQ(late.error->description(), "Connection closed.");
    // The failure of a late call carries no close reason, even though the connection closed with
    // one.
    EXPECT_EQ(late.error->closeReason(), std::nullopt);
    const auto sent = connection->send("session.write", Json::object());
    ASSERT_FALSE(sent.ok());
    EXPECT_EQ(sent.error().description(), "Connection closed.");
    // The earlier reason "exited with status 3" survives this terminate.
    connection->terminate(QString("too late"));
    EXPECT_EQ(*closedWith, QString("exited with status 3"));
}

// A time-out on one call closes the whole connection. Every waiting call then fails with the
// time-out's text, including a call that has no time-out of its own.
TEST_F(ScriptedBridge, ATimeOutEndsTheWholeConnectionAndFailsEveryWaitingCall) {
    start("exec cat > /dev/null\n");  // reads every request, answers none
    Outcome guarded;
    Outcome other;
    call("daemon.info", guarded, 2);
    call("session.list", other);
    // At 1999 ms the 2-second time-out has not yet passed. It is reached after one more
    // millisecond.
    clock.advance(1999ms);
    EXPECT_FALSE(connection->isClosed());
    clock.advance(1ms);
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(*closedWith, QString("The server didn't answer within 2 seconds."));
    ASSERT_TRUE(waitUntil([&] { return guarded.done && other.done; }));
    EXPECT_EQ(guarded.error->description(), "The server didn't answer within 2 seconds.");
    EXPECT_EQ(other.error->description(), "The server didn't answer within 2 seconds.");
}

// The bridge ends with "gone" while the call's 5-second time-out is still armed.
TEST_F(ScriptedBridge, ATimeOutAfterTheCloseChangesNothing) {
    start("read line\necho gone >&2\nexit 1\n");
    Outcome guarded;
    call("daemon.info", guarded, 5);
    ASSERT_TRUE(waitClosed());
    // Advancing past the time-out neither changes the reason nor fails the call a second time.
    clock.advance(10s);
    EXPECT_EQ(*closedWith, QString("gone"));
    ASSERT_TRUE(waitUntil([&] { return guarded.done; }));
    EXPECT_EQ(guarded.error->description(), "gone");
}

// The router must drop the following lines: an empty line, plain text, an array, ids -1, 1.5 and
// 0, and an event whose name is not a string. An event that also has an id still counts as an
// event.
TEST_F(ScriptedBridge, RouterDropsWhatIsNoReplyAndSendsEventsOnEvenWithAnId) {
    // Answers the two requests out of order, after lines that must all be dropped.
    start(
        "read a\nread b\n"
        "printf '\\n'\n"
        "printf 'plain text\\n'\n"
        "printf '[1,2]\\n'\n"
        "printf '{\"id\":-1,\"result\":{}}\\n'\n"
        "printf '{\"id\":1.5,\"result\":{}}\\n'\n"
        "printf '{\"event\":7}\\n'\n"
        "printf '{\"event\":\"session.removed\",\"id\":1,\"params\":{\"id\":\"x\"}}\\n'\n"
        "printf '{\"id\":0,\"result\":{}}\\n'\n"
        "printf '{\"id\":2,\"result\":{\"n\":2}}\\r\\n'\n"
        "printf '{\"id\":1,\"res'; sleep 0.2; printf 'ult\":'; sleep 0.2; printf '{\"n\":1}}\\n'\n"
        "printf '{\"id\":1,\"result\":{\"n\":\"again\"}}\\n'\n"
        "printf '{\"id\":3,\"result\":{}}'\n"
        "exec cat > /dev/null\n");
    Outcome first;
    Outcome second;
    call("daemon.info", first);
    call("session.list", second);
    ASSERT_TRUE(waitUntil([&] { return first.done && second.done; }));
    // Reply 1 arrives in three writes and is dispatched only once the newline arrives. The later
    // duplicate for id 1, "again", is dropped because that call was already answered.
    EXPECT_EQ(*first.line, QByteArray(R"({"id":1,"result":{"n":1}})"));
    // A carriage return before the newline stays in the line that is handed on.
    EXPECT_EQ(*second.line, QByteArray("{\"id\":2,\"result\":{\"n\":2}}\r"));
    // The only event that gets through is the one with a string name.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "session.removed");
    // Bytes after the last newline are never dispatched, not even at the close.
    Outcome third;
    // This call gets id 3. The bytes already sent for id 3 had no newline, so they never answer
    // it, and terminate fails the call instead.
    call("session.list", third);
    connection->terminate();
    ASSERT_TRUE(waitUntil([&] { return third.done; }));
    EXPECT_TRUE(third.error);
}

// An empty daemon path fails with its own message. An ssh alias that starts with a dash, holds a
// space, tab or newline, or is empty fails as BadAlias.
TEST(DaemonConnectionCreate, RefusesAMissingDaemonAndAnAliasThatLooksLikeAnOption) {
    LinkTools tools;
    tools.daemonPath.clear();
    const auto local = DaemonConnection::create(Transport::local(), tools);
    ASSERT_FALSE(local.ok());
    EXPECT_EQ(local.error().description(), "pivrad is missing from the app bundle.");
    for (const QString alias :
         {"-oProxyCommand=touch /tmp/x", "two words", "tab\there", "line\nbreak", ""}) {
        SCOPED_TRACE(alias.toStdString());
        const auto remote = DaemonConnection::create(Transport::ssh(alias), tools);
        ASSERT_FALSE(remote.ok());
        EXPECT_EQ(remote.error().kind(), LinkError::Kind::BadAlias);
    }
}

// `--` ends the ssh options before the alias. The remote command prints an empty line on standard
// output and the marker on standard error before it runs the bridge.
TEST(DaemonConnectionCreate, SshRunsTheRemoteBridgeInBatchModeWithKeepAlives) {
    LinkTools tools;
    const auto command = bridgeCommand(Transport::ssh("box"), tools);
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command->program, "/usr/bin/ssh");
    EXPECT_EQ(
        command->arguments,
        QStringList({"-T", "-o", "BatchMode=yes", "-o", "ConnectTimeout=15", "-o",
                     "ServerAliveInterval=15", "-o", "ServerAliveCountMax=3", "--", "box",
                     "sh -c 'echo; echo pivra-bridge-start >&2; "
                     "PATH=\"$HOME/.local/bin:$HOME/.cargo/bin:$PATH\" exec pivrad bridge'"}));
    // wayInEnd is the marker that the remote command writes on standard error before the bridge
    // starts.
    EXPECT_EQ(command->wayInEnd, "pivra-bridge-start");
}

// The file exists but has no permission to run, so start() itself reports a Launch error.
TEST(DaemonConnectionCreate, ALaunchFailureIsReportedAndTheConnectionNeverCloses) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("pivrad");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();  // exists, but may not be run
    LinkTools tools;
    tools.daemonPath = path;
    auto made = DaemonConnection::create(Transport::local(), tools);
    ASSERT_TRUE(made.ok());
    bool closed = false;
    made.value()->onClose = [&](const std::optional<QString>&) { closed = true; };
    const auto started = made.value()->start();
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error().kind(), LinkError::Kind::Launch);
    EXPECT_FALSE(started.error().description().isEmpty());
    // A connection that failed to launch is not closed and never calls onClose.
    EXPECT_FALSE(made.value()->isClosed());
    EXPECT_FALSE(closed);
}

// The bridge ends at once without reading. Both calls record into the same Outcome, and whichever
// arrives last must be a Closed error, not a write error.
TEST_F(ScriptedBridge, WritingToABridgeThatAlreadyEndedFailsTheCallAndNothingElse) {
    start("exit 0\n");  // never reads its input
    Outcome waiting;
    call("daemon.info", waiting);
    call("session.list", waiting);
    ASSERT_TRUE(waitClosed());
    ASSERT_TRUE(waitUntil([&] { return waiting.done; }));
    EXPECT_EQ(waiting.error->kind(), LinkError::Kind::Closed);
}

// The event tells the test that standard input is already closed before the call is made, while
// the child itself keeps running.
TEST_F(ScriptedBridge, ABridgeThatStopsReadingFailsTheCallsWithTheWriteError) {
    // Closes its input, says so on standard output, and stays.
    start("exec 0<&-\nprintf '{\"event\":\"closed\",\"params\":{}}\\n'\nexec sleep 600\n");
    ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
    Outcome waiting;
    call("daemon.info", waiting);
    ASSERT_TRUE(waitUntil([&] { return waiting.done; }));
    ASSERT_TRUE(waiting.error);
    // The call fails with the write error, and the connection then closes with that same text as
    // its reason.
    EXPECT_EQ(waiting.error->description(),
              "Couldn't send the request: the bridge stopped reading it.");
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(*closedWith, QString("Couldn't send the request: the bridge stopped reading it."));
}

// The bridge answers the first two requests, reads a third and then exits, which closes the
// connection and fails what is still waiting.
TEST_F(ScriptedBridge, AReplyWhoseReceiverIsGoneIsDropped) {
    start(
        "read a\nread b\nprintf '{\"id\":1,\"result\":{}}\\n{\"id\":2,\"result\":{}}\\n'\n"
        "read c\nexit 0\n");
    auto* gone = new QObject;
    QObject kept;
    bool goneRan = false;
    std::optional<DaemonConnection::Reply> keptReply;
    // A call given a receiver object has its handler skipped if that object is deleted before the
    // reply is delivered.
    connection->call("daemon.info", Json::object(), gone,
                     [&](DaemonConnection::Reply) { goneRan = true; });
    connection->call("daemon.info", Json::object(), &kept,
                     [&](DaemonConnection::Reply r) { keptReply = std::move(r); });
    // The receiver is deleted before the event loop runs, so its reply can only arrive after it is
    // gone.
    delete gone;
    ASSERT_TRUE(waitUntil([&] { return keptReply.has_value(); }));
    EXPECT_TRUE(keptReply->ok());
    EXPECT_FALSE(goneRan);

    // A receiver that goes after its answer was handed on, but before the event loop delivers
    // it, is spared too: here the failures of the close are on their way when `onClose` runs.
    auto* goneAtClose = new QObject;
    bool closeRan = false;
    // This replaces the fixture's close handler, so here onClose only records the reason and
    // deletes the receiver.
    connection->onClose = [&](const std::optional<QString>& reason) {
        closedWith = reason;
        delete goneAtClose;
    };
    connection->call("daemon.info", Json::object(), goneAtClose,
                     [&](DaemonConnection::Reply) { closeRan = true; });
    Outcome unguarded;
    call("daemon.info", unguarded);
    ASSERT_TRUE(waitClosed());
    ASSERT_TRUE(waitUntil([&] { return unguarded.done; }));
    // The fourth call is waited on only to make sure that the failures of the close have been
    // delivered.
    EXPECT_FALSE(closeRan);
}
