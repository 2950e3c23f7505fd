// `pivra` run for real in a terminal against a real daemon: listing, creating and attaching, and
// the errors a user sees.
#include <gtest/gtest.h>

#include <filesystem>

#include "daemon_harness.hpp"
#include "daemon_start.hpp"
#include "other_user.hpp"
#include "piped_process.hpp"
#include "pty_process.hpp"
#include "started_daemon.hpp"

namespace pivra::testing {
namespace {

namespace fs = std::filesystem;
using pivrad::testing::Client;
using pivrad::testing::eventually;
using pivrad::testing::Json;
using pivrad::testing::PipedProcess;
using pivrad::testing::TempDir;
using pivrad::testing::TestDaemon;

std::vector<std::string> tool_env(const TestDaemon& daemon, const std::string& socket) {
    std::vector<std::string> env;
    for (const auto& [name, value] : daemon.env())
        env.push_back(name + "=" + value);
    env.push_back("PIVRA_SOCKET=" + socket);
    env.push_back("TERM=xterm-256color");
    env.push_back(std::string(pivrad::linger_folder_override) + "=" + daemon.root() + "/linger");
    return env;
}

std::vector<std::string> tool_env(const TestDaemon& daemon) {
    return tool_env(daemon, daemon.socket_path());
}

Json session_named(Client& client, const std::string& id) {
    Json listed = client.call("session.list");
    for (const Json& session : listed["result"]) {
        if (session["id"] == id)
            return session;
    }
    return nullptr;
}

std::string create_session(Client& client, const TestDaemon& daemon, const Json& extra) {
    Json params = {{"cwd", daemon.root()}};
    params.update(extra);
    Json reply = client.call("session.create", params);
    return reply["result"]["id"];
}

TEST(PivraList, PrintsEverySessionWithItsStatusNameAndFolderInTheDaemonsOrder) {
    TestDaemon daemon;
    daemon.start();
    Client client(daemon.socket_path());
    for (const char* name : {"first", "second one"}) {
        std::string id = create_session(client, daemon, {{"command", "true"}, {"name", name}});
        client.call("session.wait", {{"id", id}, {"until", {"exited"}}});
    }
    std::string expected = "ID        STATUS  NAME        FOLDER\n";
    Json listed = client.call("session.list");
    for (const Json& session : listed["result"]) {
        std::string name = session["name"];
        expected += std::string(session["id"]) + "  exited  " + name +
                    std::string(12 - name.size(), ' ') + daemon.root() + "\n";
    }

    PtyProcess pivra({PIVRA_BIN, "list"}, tool_env(daemon), daemon.root());
    EXPECT_EQ(pivra.wait_exit(), 0);
    EXPECT_EQ(pivra.drawn(), expected);
}

TEST(PivraNew, StartsASessionInTheCurrentFolderAtTheTerminalsSizeAndPrintsItsId) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string command;
        Json command_args;
        std::string session_name;
    };
    const std::vector<Row> rows = {
        {"no command runs the login shell", {"new"}, "/bin/sh", {"-l"}, "sh"},
        {"a named command after --",
         {"new", "--name", "builder", "--", "sh", "-c", "exec cat"},
         "sh",
         {"-c", "exec cat"},
         "builder"},
    };
    TestDaemon daemon;
    daemon.start();
    Client client(daemon.socket_path());
    const std::string folder = daemon.root() + "/home";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> argv = {PIVRA_BIN};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        PtyProcess pivra(argv, tool_env(daemon), folder, 91, 27);
        ASSERT_EQ(pivra.wait_exit(), 0) << pivra.drawn();
        std::string printed = pivra.drawn();
        ASSERT_EQ(printed.size(), 9u) << printed;
        Json session = session_named(client, printed.substr(0, 8));
        ASSERT_FALSE(session.is_null()) << printed;
        EXPECT_EQ(session["cwd"], folder);
        EXPECT_EQ(session["command"], row.command);
        EXPECT_EQ(session["args"], row.command_args);
        EXPECT_EQ(session["name"], row.session_name);
        EXPECT_EQ(session["cols"], 91);
        EXPECT_EQ(session["rows"], 27);
    }
}

bool has_size(Client& client, const std::string& id, int cols, int rows) {
    Json session = session_named(client, id);
    return session["cols"] == cols && session["rows"] == rows;
}

TEST(PivraAttach, DrawsTheSessionRelaysBothWaysFollowsTheSizeAndDetachesOnTheChord) {
    TestDaemon daemon;
    daemon.start();
    Client client(daemon.socket_path());
    const std::string id = create_session(client, daemon, {{"command", "cat"}});
    client.call("session.send", {{"id", id}, {"text", "drawn-before"}, {"enter", true}});
    ASSERT_TRUE(eventually([&] {
        return std::string(client.call("session.screen", {{"id", id}})["result"]["text"])
                   .find("drawn-before\ndrawn-before") != std::string::npos;
    }));

    PtyProcess pivra({PIVRA_BIN, "attach", id}, tool_env(daemon), daemon.root(), 100, 30);
    ASSERT_TRUE(
        pivra.read_until_contains("[pivra] attached to " + id + "; detach with Ctrl-] then d\n"))
        << pivra.drawn();
    ASSERT_TRUE(pivra.read_until_contains("drawn-before")) << pivra.drawn();
    EXPECT_FALSE(pivra.settings().c_lflag & ICANON) << "the terminal is in raw mode";
    EXPECT_TRUE(eventually([&] { return has_size(client, id, 100, 30); }));

    pivra.type("typed-here\r");
    EXPECT_TRUE(pivra.read_until_contains("typed-here")) << pivra.drawn();
    EXPECT_TRUE(eventually([&] {
        return std::string(client.call("session.screen", {{"id", id}})["result"]["text"])
                   .find("typed-here\ntyped-here") != std::string::npos;
    }));

    pivra.resize(120, 40);
    EXPECT_TRUE(eventually([&] { return has_size(client, id, 120, 40); }));

    // The chord's two keys may come in two reads; a doubled Ctrl-] is typed as one.
    pivra.type("\x1d\x1d");
    pivra.type("\x1d");
    pivra.type("d");
    EXPECT_EQ(pivra.wait_exit(), 0);
    EXPECT_NE(pivra.drawn().find("[pivra] detached from " + id + "; the session keeps running\n"),
              std::string::npos)
        << pivra.drawn();
    EXPECT_TRUE(pivra.settings().c_lflag & ICANON) << "the terminal's mode is restored";
    Json session = session_named(client, id);
    EXPECT_NE(session["status"], "exited");
    // The session's terminal echoes the one Ctrl-] it got as "^]".
    auto screen = [&] {
        return std::string(client.call("session.screen", {{"id", id}})["result"]["text"]);
    };
    EXPECT_TRUE(eventually([&] { return screen().find("typed-here\n^]") != std::string::npos; }))
        << screen();
    EXPECT_EQ(screen().find("^]^]"), std::string::npos) << screen();
}

TEST(PivraAttach, EndsWhenTheSessionExits) {
    TestDaemon daemon;
    daemon.start();
    Client client(daemon.socket_path());
    const std::string id = create_session(client, daemon, {{"command", "cat"}});
    PtyProcess pivra({PIVRA_BIN, "attach", id}, tool_env(daemon), daemon.root());
    ASSERT_TRUE(pivra.read_until_contains("[pivra] attached to " + id)) << pivra.drawn();
    client.call("session.kill", {{"id", id}});
    EXPECT_EQ(pivra.wait_exit(), 0);
    EXPECT_NE(pivra.drawn().find("[pivra] session " + id + " has exited\n"), std::string::npos)
        << pivra.drawn();
}

TEST(PivraErrors, AnUnknownIdOrAnUnreachableDaemonIsToldPlainly) {
    TestDaemon daemon;
    daemon.start();
    PipedProcess unknown({PIVRA_BIN, "attach", "0badc0de"}, tool_env(daemon));
    unknown.close_stdin();
    EXPECT_EQ(unknown.wait_exit(), 1);
    EXPECT_EQ(unknown.err(), "pivra: no session 0badc0de\n");

    // A `pivra` without its `pivrad` cannot start a daemon.
    TempDir alone;
    fs::copy_file(PIVRA_BIN, alone.path() / "pivra");
    const std::string nowhere = (alone.path() / "nobody.sock").string();
    PipedProcess lonely({(alone.path() / "pivra").string(), "list"}, tool_env(daemon, nowhere));
    lonely.close_stdin();
    EXPECT_EQ(lonely.wait_exit(), 1);
    EXPECT_EQ(lonely.err(), "pivra: cannot reach the daemon on " + nowhere +
                                ": pivrad was not found beside " +
                                (alone.path() / "pivra").string() + "\n");

    // A daemon that cannot claim its socket in time never comes up.
    const std::string blocked = (alone.path() / "blocked" / "pivrad.sock").string();
    std::optional<pivrad::testing::HeldLock> claim = pivrad::testing::hold_socket_claim(blocked);
    ASSERT_TRUE(claim);
    PipedProcess waiting({PIVRA_BIN, "list"}, tool_env(daemon, blocked));
    waiting.close_stdin();
    EXPECT_EQ(waiting.wait_exit(), 1);
    EXPECT_EQ(waiting.err(), "pivra: cannot reach the daemon on " + blocked +
                                 ": daemon did not come up on " + blocked + "\n");
    claim.reset();
    pivrad::testing::stop_daemon_on(blocked);
}

// Another user who bound the socket's path in a shared folder first gets nothing from `pivra`,
// which says whose socket it is.
TEST(PivraErrors, AnotherUsersSocketIsRefusedBeforeAnythingIsSent) {
    if (!pivrad::testing::can_act_as_other_user())
        GTEST_SKIP() << "needs root to act as another user";
    TestDaemon daemon;
    const std::string path =
        pivrad::testing::make_shared_sticky_folder(daemon.root()) + "/pivrad.sock";
    pivrad::testing::ForeignServer other(path, "{\"id\":1,\"result\":[]}\n");
    PipedProcess pivra({PIVRA_BIN, "list"}, tool_env(daemon, path));
    pivra.close_stdin();
    EXPECT_EQ(pivra.wait_exit(), 1);
    EXPECT_EQ(pivra.err(), "pivra: cannot reach the daemon on " + path + ": the socket " + path +
                               " belongs to " + pivrad::other_user(pivrad::testing::kOtherUid) +
                               "\n");
    EXPECT_EQ(other.received(), 0u);
}

TEST(PivraStart, StartsThePivradBesideItWhenNoDaemonRuns) {
    TestDaemon daemon;  // its folders and socket path, but not started
    PipedProcess pivra({PIVRA_BIN, "list"}, tool_env(daemon));
    pivra.close_stdin();
    EXPECT_EQ(pivra.read_to_end(), "ID  STATUS  NAME  FOLDER\n");
    EXPECT_EQ(pivra.wait_exit(), 0) << pivra.err();
    pid_t pid = pivrad::testing::stop_daemon_on(daemon.socket_path());
    ASSERT_GT(pid, 0);
}

}  // namespace
}  // namespace pivra::testing
