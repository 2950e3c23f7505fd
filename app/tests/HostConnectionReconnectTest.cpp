// The host connection's reconnects, stop conditions, network changes, restarts and installs, with
// scripted bridges that play a daemon in a few lines of shell and a clock moved by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "HostConnectionTestSupport.hpp"

using namespace linktest;
using State = HostConnection::State;
using std::chrono::milliseconds;

namespace {

// After the answers, ends at the next request. Ending right after them would race the connect:
// the end can be seen before the queued answers are handled, and the connect fails.
const QString kEndsAtTheNextRequest = QStringLiteral("read line\nexit 0\n");

// Fixture for the scripted-bridge cases. Each case builds a host with make(), moves the shared
// ManualClock by hand, and reads armedDelays() to see which timers the host has armed. The dir
// persists across make() calls within one case, so files the scripts write there, such as the runs
// file, keep their contents from one host to the next.
class ScriptedHost : public ::testing::Test {
  protected:
    // A host whose bridge is the shell script `body`; an SSH host runs it as its "ssh".
    void make(const Host& hostRecord, const QString& body) {
        // Only the bridge path and the clock are set, so every other tool keeps its default.
        LinkTools tools;
        const QString script = scriptedBridge(dir, body);
        // A local host launches daemonPath and an SSH host launches sshPath. Putting the script on
        // the matching path lets the same script stand in for either kind of host.
        if (hostRecord.isLocal())
            tools.daemonPath = script;
        else
            tools.sshPath = script;
        // The host arms all its timers on this clock, so no delay passes unless a case calls
        // advance().
        tools.clock = &clock;
        // The new host is built before the assignment, and the assignment then destroys any
        // earlier host along with its timers.
        host = std::make_unique<TestHost>(hostRecord, tools);
    }

    // A daemon that answers the connect and then nothing more.
    static QString answersConnect(const QString& sessionType = QString(),
                                  const QString& sessions = "[]") {
        // The connect takes two exchanges: request 1 for the info and request 2 for the session
        // list. Later requests from the host therefore start at id 3.
        return answer(infoReply(1, sessionType)) + answer("{\"id\":2,\"result\":" + sessions + "}");
    }

    // Declared before host so it is destroyed after it, leaving the bridge script in place while
    // the host still runs.
    QTemporaryDir dir;
    // Declared before host, so the host releases its timers while the clock still exists.
    ManualClock clock;
    std::unique_ptr<TestHost> host;
};

}  // namespace

// The bridge fails at once on every run. This traces the retry delay growing from attempt to
// attempt and then holding at its cap.
TEST_F(ScriptedHost, RetriesAfter1_2_5_10AndThenEvery30Seconds) {
    make(Host::local(), "echo 'daemon did not come up on /run/x.sock' >&2\nexit 1\n");
    (*host)->connectToDaemon();
    // Seven failures: the first four delays grow, and each later one stays at 30 seconds.
    const std::vector<int> expected = {1, 2, 5, 10, 30, 30, 30};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(host->waitFor(State::Failed));
        EXPECT_EQ((*host)->failureMessage(), "daemon did not come up on /run/x.sock");
        EXPECT_EQ((*host)->lastFailure(), QString("daemon did not come up on /run/x.sock"));
        // Exactly one timer is armed after a failure: the retry. Any second timer would show up
        // here.
        ASSERT_EQ(clock.armedDelays(),
                  std::vector<milliseconds>{std::chrono::seconds(expected[i])});
        // One millisecond short of the delay, the retry has not fired yet.
        clock.advance(std::chrono::seconds(expected[i]) - 1ms);
        EXPECT_EQ((*host)->state(), State::Failed);
        // The last millisecond fires the retry, and the state changes at once inside advance().
        clock.advance(1ms);
        EXPECT_EQ((*host)->state(), State::Connecting);
        // The previous failure stays readable while the next attempt runs.
        EXPECT_EQ((*host)->lastFailure(), QString("daemon did not come up on /run/x.sock"));
    }
}

// The shell line reads the line count of the runs file. Per the comment above, the first two runs
// exit 1 and the third answers the connect.
TEST_F(ScriptedHost, ASuccessfulConnectStartsTheDelaysAgain) {
    // Fails twice, then answers the connect, and ends without a word at the next request.
    make(Host::local(), "[ \"$(wc -l < '" + QDir(dir.path()).filePath("runs") +
                            "')\" -le 2 ] && exit 1\n" + answersConnect() + kEndsAtTheNextRequest);
    (*host)->connectToDaemon();
    ASSERT_TRUE(host->waitFor(State::Failed));
    // The first retry comes after 1 second and fails again, so the second delay is 2 seconds.
    clock.advance(1s);
    ASSERT_TRUE(host->waitFor(State::Failed));
    ASSERT_EQ(clock.armedDelays(), std::vector<milliseconds>{2s});
    clock.advance(2s);
    // The third run answers both connect requests.
    ASSERT_TRUE(host->waitFor(State::Connected));
    // While connected, no retry and no connect watchdog is left armed.
    EXPECT_TRUE(clock.armedDelays().empty());
    auto connection = (*host)->requireConnection();
    ASSERT_TRUE(connection.ok());
    // The script's `read line` takes this request and then exits 0, which ends the link without
    // any reply.
    ASSERT_TRUE(connection.value()->send("daemon.info", nlohmann::json::object()).ok());
    ASSERT_TRUE(host->waitFor(State::Failed));
    EXPECT_EQ((*host)->failureMessage(), "Disconnected");
    // The delay starts again at 1 second, not at 5, because the connect in between succeeded.
    EXPECT_EQ(clock.armedDelays(), std::vector<milliseconds>{1s});
}

TEST_F(ScriptedHost, AConnectThatGetsNoAnswerFailsAfter30Seconds) {
    // The bridge reads its input forever and never answers, so only the connect watchdog can end
    // the attempt.
    make(Host::local(), "exec cat > /dev/null\n");
    (*host)->connectToDaemon();
    // At 29 seconds the 30-second watchdog has not yet fired.
    clock.advance(29s);
    EXPECT_EQ((*host)->state(), State::Connecting);
    clock.advance(1s);
    ASSERT_TRUE(host->waitFor(State::Failed));
    EXPECT_EQ((*host)->failureMessage(), "The server didn't answer within 30 seconds.");
    // A watchdog timeout counts as an ordinary failure and arms the first retry delay.
    EXPECT_EQ(clock.armedDelays(), std::vector<milliseconds>{1s});
}

TEST_F(ScriptedHost, AReplyThatDoesNotDecodeFailsTheConnect) {
    // The reply to request 1 has too few fields to decode, and the bridge then waits on its input.
    make(Host::local(),
         answer(R"({"id":1,"result":{"version":"1.4.1+14"}})") + "exec cat >/dev/null\n");
    (*host)->connectToDaemon();
    ASSERT_TRUE(host->waitFor(State::Failed));
    // The decoder's message, not the end of the child that the failure ended.
    EXPECT_EQ((*host)->failureMessage(), "protocol: value is missing");
    // A reply that fails to decode leaves no info behind.
    EXPECT_EQ((*host)->info(), std::nullopt);
    EXPECT_EQ(clock.armedDelays(), std::vector<milliseconds>{1s});
}

// Each stderr text runs both over SSH and locally. Only over SSH does a stopping text leave the
// host without a retry.
TEST_F(ScriptedHost, SshFailuresThatNeedTheUserStopTheRetriesOthersDoNot) {
    struct Row {
        const char* text;
        // Whether this text, seen over SSH, needs the user and so ends the retries.
        bool stopsSsh;
    };
    // The rows compare case: the not-found phrase is expected to stop retries in upper case as
    // well, but not when the program name is spelled with a capital letter.
    const Row rows[] = {
        {"Host key verification failed.", true},
        {"@ WARNING: REMOTE HOST IDENTIFICATION HAS CHANGED! @", true},
        {"bash: line 1: exec: pivrad: not found", true},
        {"zsh:1: command NOT FOUND: pivrad", true},
        {"sh: 1: exec: pivrad: No such file or directory", true},
        {"sh: 1: exec: Pivrad: not found", false},
        {"cat: x: No such file or directory", false},
        {"root@127.0.0.1: Permission denied (publickey).", true},
        {"ssh: connect to host 10.0.0.1 port 22: Connection refused", false},
    };
    for (const auto& row : rows) {
        for (const bool ssh : {true, false}) {
            SCOPED_TRACE(std::string(row.text) + (ssh ? " over ssh" : " locally"));
            make(ssh ? Host::ssh("box") : Host::local(),
                 QString("printf '%s\\n' '") + row.text + "' >&2\nexit 255\n");
            (*host)->connectToDaemon();
            ASSERT_TRUE(host->waitFor(State::Failed));
            // A local host never stops on these texts, so the expected stop holds only for SSH
            // rows that are marked.
            const bool stops = ssh && row.stopsSsh;
            // A stopped host arms no retry timer.
            EXPECT_EQ(clock.armedDelays().empty(), stops);
            // When retries stop, at least one of the three flags explains why; when they go on,
            // none is set.
            EXPECT_EQ((*host)->hasHostKeyProblem() || (*host)->isMissingDaemon() ||
                          (*host)->hasLoginProblem(),
                      stops);
            // Releasing the host disarms its retry, so the next row's armedDelays() sees only its
            // own host's timer.
            host.reset();
        }
    }
}

// The first two runs exit 1, and the third hangs in its connect.
TEST_F(ScriptedHost, NetworkChangeWhileConnectingEndsTheAttemptAndRetriesAfterOneSecond) {
    // Fails twice at once, then hangs in its connect.
    make(Host::ssh("box"), "[ \"$(wc -l < '" + QDir(dir.path()).filePath("runs") +
                               "')\" -le 2 ] && exit 1\nexec cat > /dev/null\n");
    (*host)->connectToDaemon();
    // Failures come after the 1- and 2-second delays, so a third failure would arm the 5-second
    // delay.
    ASSERT_TRUE(host->waitFor(State::Failed));
    clock.advance(1s);
    ASSERT_TRUE(host->waitFor(State::Failed));
    clock.advance(2s);
    ASSERT_EQ((*host)->state(), State::Connecting);
    // The network change starts the delays again: the retry comes after one second, not five.
    (*host)->networkChanged();
    ASSERT_TRUE(host->waitFor(State::Failed));
    EXPECT_EQ((*host)->failureMessage(), "The network changed while connecting.");
    // The failure from the network change arms the first delay again.
    EXPECT_EQ(clock.armedDelays(), std::vector<milliseconds>{1s});
    // Failed and wanted: a network change connects at once.
    (*host)->networkChanged();
    EXPECT_EQ((*host)->state(), State::Connecting);
    // Only the new attempt's connect watchdog is armed, not a retry.
    EXPECT_TRUE(clock.armedDelays().size() == 1u) << "only the new attempt's watchdog";
}

// Four quick failures bring the delay up to 10 seconds. A network change then retries without
// waiting for it.
TEST_F(ScriptedHost, NetworkChangeAfterSeveralFailuresRetriesAtOnceAndStartsTheDelaysAgain) {
    make(Host::ssh("box"), "exit 1\n");
    (*host)->connectToDaemon();
    // Advancing by 1, 2 and 5 seconds gives four runs in all.
    for (const auto delay : {1s, 2s, 5s}) {
        ASSERT_TRUE(host->waitFor(State::Failed));
        clock.advance(delay);
    }
    ASSERT_TRUE(host->waitFor(State::Failed));
    ASSERT_EQ(clock.armedDelays(), std::vector<milliseconds>{10s});
    (*host)->networkChanged();
    // The fifth run starts without the clock moving.
    ASSERT_TRUE(waitUntil([&] { return runsOf(dir) == 5; }));
    ASSERT_TRUE(host->waitFor(State::Failed));
    // The schedule starts over, so the failed fifth run arms 1 second, not 30.
    EXPECT_EQ(clock.armedDelays(), std::vector<milliseconds>{1s});
}

TEST_F(ScriptedHost, NetworkChangeProbesAConnectedSshHostWithAnEightSecondTimeOut) {
    // The bridge answers the connect and then stays silent, so the probe sent on the network
    // change gets no answer.
    make(Host::ssh("box"), answersConnect() + "exec cat > /dev/null\n");
    (*host)->connectToDaemon();
    ASSERT_TRUE(host->waitFor(State::Connected));
    (*host)->networkChanged();
    // At 7999 ms the 8-second probe timeout has not fired, so the host stays connected.
    clock.advance(7999ms);
    EXPECT_EQ((*host)->state(), State::Connected);
    clock.advance(1ms);
    ASSERT_TRUE(host->waitFor(State::Failed));
    // Unlike the connect's 30 seconds, the probe after a network change allows 8.
    EXPECT_EQ((*host)->failureMessage(), "The server didn't answer within 8 seconds.");
}

TEST_F(ScriptedHost, NetworkChangeLeavesTheLocalHostAndADisconnectedHostAlone) {
    // The local host was never asked to connect and stays Disconnected through the network change.
    make(Host::local(), "exec cat > /dev/null\n");
    (*host)->networkChanged();
    EXPECT_EQ((*host)->state(), State::Disconnected);
    // An SSH host that was disconnected on purpose ignores network changes as well.
    make(Host::ssh("box"), "exit 1\n");
    (*host)->disconnectFromDaemon();
    (*host)->networkChanged();
    EXPECT_EQ((*host)->state(), State::Disconnected);
    // Both hosts share the runs file, and a count of zero shows that neither bridge was ever
    // started.
    EXPECT_EQ(runsOf(dir), 0);
}

TEST_F(ScriptedHost, DisconnectEndsTheChildWithoutAReconnectAndConnectWantsItAgain) {
    make(Host::ssh("box"), answersConnect() + "exec cat > /dev/null\n");
    (*host)->connectToDaemon();
    ASSERT_TRUE(host->waitFor(State::Connected));
    (*host)->disconnectFromDaemon();
    ASSERT_TRUE(host->waitFor(State::Failed));
    EXPECT_EQ((*host)->failureMessage(), "exited with status 15");
    EXPECT_TRUE(clock.armedDelays().empty());

    (*host)->connectToDaemon();
    ASSERT_TRUE(host->waitFor(State::Connected));
    // The generation counts successful connects, so this is the second.
    EXPECT_EQ((*host)->generation(), 2);
    // Unlike a retry (see the first case), a successful connect clears the last failure.
    EXPECT_EQ((*host)->lastFailure(), std::nullopt);
}

TEST_F(ScriptedHost, ALocalDaemonInTheWrongSessionWithoutLiveSessionsIsRestarted) {
    // The info reports session type "x11" with no sessions listed. Request 3, the shutdown, gets
    // an empty result, and the bridge then waits.
    make(Host::local(),
         answersConnect("x11") + answer(R"({"id":3,"result":{}})") + "exec cat > /dev/null\n");
    (*host)->connectToDaemon();
    ASSERT_TRUE(host->waitFor(State::Connected));
    EXPECT_TRUE((*host)->isInWrongSession());
    // The shutdown is answered; the connection is dropped without a change of state.
    ASSERT_TRUE(waitUntil([&] { return !(*host)->requireConnection().ok(); }));
    EXPECT_EQ((*host)->state(), State::Connected);
    // The shutdown did not start a new bridge run.
    EXPECT_EQ(runsOf(dir), 1);
    // The reconnect waits a 500 ms pause after the shutdown.
    EXPECT_EQ(clock.armedDelays(), std::vector<milliseconds>{500ms});
    clock.advance(499ms);
    EXPECT_EQ((*host)->state(), State::Connected) << "no new attempt before the pause is over";
    clock.advance(1ms);
    EXPECT_EQ((*host)->state(), State::Connecting);
    // The second run answers the connect again, which gives generation 2.
    ASSERT_TRUE(waitUntil([&] { return (*host)->generation() == 2; }));
    EXPECT_EQ(runsOf(dir), 2);
}

TEST_F(ScriptedHost, ADaemonWithALiveSessionOrInTheRightSessionIsLeftRunning) {
    const QString live =
        R"([{"id":"aaaaaaaa","name":"n","cwd":"/","command":"sh","args":[],"status":"idle",)"
        R"("created_at":1,"cols":80,"rows":24}])";
    // Three cases that must not be restarted: session type x11 with a live session, the type
    // "Aqua" with none, and no type at all with none.
    for (const auto& [type, sessions] :
         {std::pair<QString, QString>{"x11", live}, {"Aqua", "[]"}, {QString(), "[]"}}) {
        SCOPED_TRACE(type.toStdString());
        make(Host::local(), answersConnect(type, sessions) + "exec cat > /dev/null\n");
        (*host)->connectToDaemon();
        ASSERT_TRUE(host->waitFor(State::Connected));
        // One second covers the 500 ms restart pause, so a restart would have dropped the
        // connection and raised the generation.
        clock.advance(1s);
        EXPECT_TRUE((*host)->requireConnection().ok());
        EXPECT_EQ((*host)->generation(), 1);
        host.reset();
    }
}

// The first part checks a local host, the second a failed install on an SSH host, the third a
// working install after a login failure.
TEST_F(ScriptedHost, InstallingOnTheLocalHostDoesNothingAndAFailedInstallChangesNothing) {
    make(Host::local(), "exit 1\n");
    bool restarted = false;
    (*host)->restartDaemon([&] { restarted = true; });
    EXPECT_TRUE(restarted) << "without a connection a restart does nothing";
    EXPECT_EQ((*host)->state(), State::Disconnected);
    std::optional<Status> done;
    (*host)->installDaemon([&](Status s) { done = s; });
    ASSERT_TRUE(done && done->ok());
    EXPECT_TRUE(host->installedAliases.isEmpty());

    // The login failure stops the retries, so only an install can start a new connect.
    make(Host::ssh("box"), "printf 'Permission denied (publickey).\\n' >&2\nexit 255\n");
    (*host)->connectToDaemon();
    ASSERT_TRUE(host->waitFor(State::Failed));
    // installResult on the TestHost decides what the install reports.
    host->installResult = Error("ssh: Could not resolve hostname box");
    done.reset();
    (*host)->installDaemon([&](Status s) { done = s; });
    // The error reaches the callback at once, and the host state and installing flag stay as they
    // were.
    ASSERT_TRUE(done && !done->ok());
    EXPECT_EQ(done->error().message(), "ssh: Could not resolve hostname box");
    EXPECT_EQ((*host)->state(), State::Failed);
    EXPECT_FALSE((*host)->isInstalling());

    // An installation that works connects again, even after a login failure stopped the retries.
    host->installResult = {};
    (*host)->installDaemon([&](Status s) { done = s; });
    // Each install on the SSH host records its alias, the failed one included, which gives two
    // entries.
    EXPECT_EQ(host->installedAliases, QStringList({"box", "box"}));
    // A working install connects at once, without arming a retry delay.
    EXPECT_EQ((*host)->state(), State::Connecting);
    EXPECT_FALSE((*host)->isInstalling());
}

TEST_F(ScriptedHost, ARestartAskedForDuringAnotherJoinsItAndBothFinish) {
    // Answers the connect, then every request with an empty result, until its input ends.
    make(Host::ssh("box"), answersConnect() +
                               "while read line; do\n"
                               "id=$(echo \"$line\" | sed 's/^{\"id\":\\([0-9]*\\).*/\\1/')\n"
                               "printf '{\"id\":%s,\"result\":{}}\\n' \"$id\"; done\n");
    (*host)->connectToDaemon();
    ASSERT_TRUE(host->waitFor(State::Connected));
    std::optional<Status> installed;
    bool restarted = false;
    // The install's own restart is still waiting for the daemon's answer when the second comes.
    (*host)->installDaemon([&](Status s) { installed = s; });
    (*host)->restartDaemon([&] { restarted = true; });
    EXPECT_TRUE((*host)->isInstalling());
    // Both restarts are in once the single 500 ms pause is armed and the connection is gone.
    ASSERT_TRUE(waitUntil([&] {
        return clock.armedDelays() == std::vector<milliseconds>{500ms} &&
               !(*host)->requireConnection().ok();
    }));
    clock.advance(500ms);
    // Both callbacks run after that single reconnect, which is generation 2.
    ASSERT_TRUE(waitUntil([&] { return installed && restarted && (*host)->generation() == 2; }))
        << "installed " << installed.has_value() << ", restarted " << restarted;
    EXPECT_TRUE(installed->ok());
    EXPECT_FALSE((*host)->isInstalling());
    // Two bridge runs in all: the first connect and one reconnect.
    EXPECT_EQ(runsOf(dir), 2) << "one reconnect for both";
}

TEST_F(ScriptedHost, UnsubscribingTellsTheDaemon) {
    const QString requests = QDir(dir.path()).filePath("requests");
    // After the connect, the bridge copies every further request it is sent into the requests
    // file.
    make(Host::local(), answersConnect() + "exec cat > '" + requests + "'\n");
    (*host)->connectToDaemon();
    ASSERT_TRUE(host->waitFor(State::Connected));
    (*host)->unsubscribe("abcd1234");
    QByteArray written;
    // Polls the file until one full request line has been written.
    ASSERT_TRUE(waitUntil([&] {
        QFile file(requests);
        written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return written.contains("\n");
    })) << written.toStdString();
    // Id 3, because the connect used 1 and 2.
    EXPECT_EQ(written, R"({"id":3,"method":"session.unsubscribe","params":{"id":"abcd1234"}})"
                       "\n");
}

TEST_F(ScriptedHost, AReleasedHostConnectionStopsItsReconnect) {
    make(Host::local(), "exit 1\n");
    (*host)->connectToDaemon();
    ASSERT_TRUE(host->waitFor(State::Failed));
    // The failure leaves exactly one timer armed: the 1-second retry.
    ASSERT_EQ(clock.armedDelays().size(), 1u);
    // Destroying the host disarms its timers on the shared clock.
    host.reset();
    EXPECT_TRUE(clock.armedDelays().empty());
    // Sixty seconds would have covered several retries, yet the bridge ran only once.
    clock.advance(60s);
    EXPECT_EQ(runsOf(dir), 1);
}

// Sessions lost when the daemon died once disappeared without a word. When another daemon process
// answers the reconnect, the host names what the earlier one listed and this one does not
// (companions aside); a reconnect to the same daemon only missed removals.
TEST_F(ScriptedHost, AReconnectToAnotherDaemonProcessReportsTheSessionsThatEnded) {
    // Builds one session record. A non-empty companionOf adds a companion_of field naming another
    // session's id.
    const auto session = [](const QString& id, const QString& name,
                            const QString& companionOf = QString()) {
        return R"({"id":")" + id + R"(","name":")" + name +
               R"(","cwd":"/","command":"sh","args":[],"status":"idle","created_at":1,)"
               R"("cols":80,"rows":24)" +
               (companionOf.isEmpty() ? QString() : R"(,"companion_of":")" + companionOf + "\"") +
               "}";
    };
    // The first daemon lists four sessions, and dddddddd is a companion of bbbbbbbb.
    const QString before = "[" + session("aaaaaaaa", "build") + "," + session("bbbbbbbb", "notes") +
                           "," + session("cccccccc", "shell") + "," +
                           session("dddddddd", "terminal", "bbbbbbbb") + "]";
    // The second daemon lists only cccccccc. Of the three others, the companion is left out of the
    // report, leaving build and notes.
    const QString after = "[" + session("cccccccc", "shell") + "]";
    const QString runs = QDir(dir.path()).filePath("runs");
    // A pid of 2 means another process answered the reconnect. A pid of 1 matches the first
    // daemon, and nothing is reported.
    for (int secondPid : {2, 1}) {
        SCOPED_TRACE(secondPid);
        // Each loop starts with an empty runs file, so its script takes the first branch on the
        // first run.
        QFile::remove(runs);
        QString second = infoReply(1);
        // The second info reply differs from the first only in its pid.
        second.replace("\"pid\":1", "\"pid\":" + QString::number(secondPid));
        // The first daemon answers the connect and ends at the next request; the next one lists
        // less.
        make(Host::local(),
             "if [ \"$(wc -l < '" + runs + "')\" -le 1 ]; then\n" + answer(infoReply(1)) +
                 answer("{\"id\":2,\"result\":" + before + "}") + kEndsAtTheNextRequest + "fi\n" +
                 answer(second) + answer("{\"id\":2,\"result\":" + after + "}") +
                 "exec cat > /dev/null\n");
        std::vector<QStringList> reports;
        // Collects the session names of each sessionsEnded report.
        QObject::connect(host->connection.get(), &HostConnection::sessionsEnded,
                         [&](HostConnection*, const QList<SessionInfo>& ended) {
                             QStringList names;
                             for (const SessionInfo& s : ended)
                                 names << s.name;
                             reports.push_back(names);
                         });
        (*host)->connectToDaemon();
        ASSERT_TRUE(waitUntil([&] { return (*host)->generation() == 1; }));
        auto first = (*host)->requireConnection();
        ASSERT_TRUE(first.ok());
        // The request ends the first bridge, which lets the retry reach the second branch.
        ASSERT_TRUE(first.value()->send("daemon.info", nlohmann::json::object()).ok());
        ASSERT_TRUE(host->waitFor(State::Failed));
        // The 1-second retry brings up the second connect, generation 2.
        clock.advance(1s);
        ASSERT_TRUE(waitUntil([&] { return (*host)->generation() == 2; }));
        if (secondPid == 2)
            EXPECT_EQ(reports, (std::vector<QStringList>{{"build", "notes"}}));
        else
            EXPECT_TRUE(reports.empty());
        host.reset();
    }
}

TEST_F(ScriptedHost, OnlyEndsOfTheLocalBridgeThatTheAppDidNotAskForCountAsUnexpectedStops) {
    int told = 0;
    // Resets the count and listens on the current host. It is called after each make(), because
    // the signal belongs to that host's connection.
    const auto listen = [&] {
        told = 0;
        QObject::connect(host->connection.get(), &HostConnection::unexpectedStopsChanged,
                         [&] { ++told; });
    };
    // A bridge that cannot reach a daemon (a file at the socket's path), again at every attempt:
    // the daemon never stopped, the link never came up.
    make(Host::local(),
         "printf 'Error: daemon did not come up on /run/x.sock\\n\\nCaused by:\\n    a file that "
         "is not a socket stands at /run/x.sock\\n' >&2\nexit 1\n");
    listen();
    (*host)->connectToDaemon();
    ASSERT_TRUE(host->waitFor(State::Failed));
    // The summary drops the "Error: " prefix and joins the first line to the indented cause with
    // ": ".
    EXPECT_EQ((*host)->failureSummary(),
              "daemon did not come up on /run/x.sock: a file that is not a socket stands at "
              "/run/x.sock");
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return runsOf(dir) == 2; }));
    ASSERT_TRUE(host->waitFor(State::Failed));
    // A bridge that never reached a daemon adds no unexpected stop and emits no signal.
    EXPECT_EQ((*host)->unexpectedStops(), 0);
    EXPECT_EQ((*host)->repeatedStopsText(), "");
    EXPECT_EQ(told, 0);

    // A daemon that answered and went away, another process at every connect: each end counts,
    // and from the second on the host says so, with the daemon's log.
    const QString runs = QDir(dir.path()).filePath("runs");
    // The pid is taken from the runs file's line count, so each run reports a different process.
    QString info = infoReply(1);
    info.replace("\"pid\":1", "\"pid\":PID");
    // The replace splices the shell variable into the quoted reply, so the script prints the run
    // count as the pid.
    const QString eachAnother = "pid=$(wc -l < '" + runs + "')\n" +
                                answer(info).replace("PID", "'\"$pid\"'") +
                                answer(R"({"id":2,"result":[]})") + kEndsAtTheNextRequest;
    // Connects, then asks something, which ends the link.
    const auto connectAndLose = [&](qint64 generation) {
        ASSERT_TRUE(waitUntil([&] { return (*host)->generation() == generation; }));
        ASSERT_TRUE((*host)
                        ->requireConnection()
                        .value()
                        ->send("daemon.info", nlohmann::json::object())
                        .ok());
        ASSERT_TRUE(host->waitFor(State::Failed));
    };
    make(Host::local(), eachAnother);
    listen();
    (*host)->connectToDaemon();
    connectAndLose(1);
    // The first end counts, but a single stop does not yet produce a text.
    EXPECT_EQ((*host)->unexpectedStops(), 1);
    EXPECT_EQ((*host)->repeatedStopsText(), "") << "one stop is no pattern yet";
    clock.advance(1s);
    connectAndLose(2);
    EXPECT_EQ((*host)->unexpectedStops(), 2);
    // The signal was emitted on each change of the count, 0 to 1 and 1 to 2.
    EXPECT_EQ(told, 2);
    const QString log = (*host)->daemonLogPath();
    // The log path is expected to end in the daemon's log file name.
    EXPECT_TRUE(log.endsWith("/pivra/pivrad.log")) << log.toStdString();
    EXPECT_EQ((*host)->repeatedStopsText(),
              "The background service stopped unexpectedly 2 time(s) in the last 10 minutes. Its "
              "log is " +
                  log + ".");

    // The same daemon process answers again: what ended was the link alone, and stops counting.
    make(Host::local(), answersConnect() + kEndsAtTheNextRequest);
    listen();
    (*host)->connectToDaemon();
    // This daemon always gives the same pid, so the first end counts as one stop for now.
    connectAndLose(1);
    EXPECT_EQ((*host)->unexpectedStops(), 1);
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return (*host)->generation() == 2; }));
    // The reconnect finds the same process, so the earlier end was only the link. The count drops
    // back to 0.
    EXPECT_EQ((*host)->unexpectedStops(), 0);
    // The listener was reset by the third listen(). It saw the rise to 1 and the fall to 0.
    EXPECT_EQ(told, 2);

    // Ends the app asks for, or causes by giving up on a daemon that does not answer, and the
    // ends of a server's link (which the network ends as often) are not counted.
    const QString answersRestart =
        answersConnect() + answer(R"({"id":3,"result":{}})") + "exit 0\n";
    struct Row {
        const char* name;
        Host host;
        QString body;
        std::function<void()> act;
    };
    // Four kinds of end that must leave the stop count at 0: a requested disconnect, a connect
    // watchdog, a requested restart, and a failure of the SSH link.
    const Row rows[] = {
        {"a disconnect", Host::local(), answersConnect() + "exec cat > /dev/null\n",
         [&] {
             ASSERT_TRUE(host->waitFor(State::Connected));
             (*host)->disconnectFromDaemon();
             ASSERT_TRUE(host->waitFor(State::Failed));
         }},
        {"a connect that gets no answer", Host::local(), "exec cat > /dev/null\n",
         [&] {
             // The 30-second watchdog gives up on the silent bridge.
             clock.advance(30s);
             ASSERT_TRUE(host->waitFor(State::Failed));
         }},
        {"a restart", Host::local(), answersRestart,
         [&] {
             ASSERT_TRUE(host->waitFor(State::Connected));
             bool restarted = false;
             (*host)->restartDaemon([&] { restarted = true; });
             // The bridge's end and the restart's answer may come in either order; the pause
             // is armed once both are in.
             ASSERT_TRUE(waitUntil([&] {
                 const auto armed = clock.armedDelays();
                 return !(*host)->requireConnection().ok() &&
                        std::find(armed.begin(), armed.end(), 500ms) != armed.end();
             }));
             // Ends the restart pause, which lets the reconnect run and then the restart callback.
             clock.advance(500ms);
             ASSERT_TRUE(waitUntil([&] { return restarted; }));
         }},
        {"a server", Host::ssh("box"), "echo 'Connection refused' >&2\nexit 255\n",
         [&] {
             ASSERT_TRUE(host->waitFor(State::Failed));
             clock.advance(1s);
             ASSERT_TRUE(host->waitFor(State::Failed));
         }},
    };
    // Each row gets a fresh host and listener state, and the release at the end disarms that row's
    // timers before the next row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        make(row.host, row.body);
        (*host)->connectToDaemon();
        row.act();
        EXPECT_EQ((*host)->unexpectedStops(), 0);
        EXPECT_EQ((*host)->repeatedStopsText(), "");
        host.reset();
    }
}
