// `pivrad bridge` run for real: relaying to a running daemon, the ends of the relay, and the
// start of a daemon when nobody answers (directly, or through a stand-in `systemd-run`).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "wire/base64.hpp"

#include "host/daemon_start.hpp"
#include "support/daemon_harness.hpp"
#include "support/piped_process.hpp"
#include "support/started_daemon.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> bridge_env(const TestDaemon& daemon, const fs::path& linger,
                                    const std::string& path_prefix = "") {
    std::vector<std::string> env;
    for (const auto& [name, value] : daemon.env())
        env.push_back(name + "=" + (name == "PATH" ? path_prefix + value : value));
    env.push_back(std::string(linger_folder_override) + "=" + linger.string());
    return env;
}

// The bridge is always given the daemon's socket explicitly, so it never looks for a default one.
std::vector<std::string> bridge_args(const TestDaemon& daemon) {
    return {PIVRAD_BIN, "--socket", daemon.socket_path(), "bridge"};
}

// Splits on line feeds with getline: "a\nb\n" gives {"a", "b"}, a last line without a line feed is
// still kept, and empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The bridge's own log records as "LEVEL target: message", without their time.
std::vector<std::string> bridge_records(const TestDaemon& daemon) {
    // Only lines that carry the " pivrad::bridge: " target are kept, so the daemon's own records
    // never count against the expectations below.
    std::vector<std::string> records;
    for (const std::string& line : lines_of(read_file(daemon.root() + "/state/pivra/pivrad.log"))) {
        if (line.find(" pivrad::bridge: ") == std::string::npos)
            continue;
        // Skips past the first "Z " and any spaces after it. If a line has no "Z ", find returns
        // npos and npos + 1 wraps to 0, so the record is kept from its first non-space character.
        size_t start = line.find_first_not_of(' ', line.find("Z ") + 1);
        records.push_back(line.substr(start));
    }
    return records;
}

const std::string info_request = R"({"id":1,"method":"daemon.info"})"
                                 "\n";

TEST(BridgeRelay, RelaysToARunningDaemonStartingNothingAndEndsWhenTheDaemonCloses) {
    TestDaemon daemon;
    daemon.start();
    TempDir linger;
    PipedProcess bridge(bridge_args(daemon), bridge_env(daemon, linger.path()));

    bridge.write(info_request);
    std::optional<std::string> line = bridge.read_line();
    ASSERT_TRUE(line) << bridge.err();
    Json info = Json::parse(*line);
    EXPECT_EQ(info["id"], 1);
    EXPECT_EQ(info["result"]["pid"], daemon.pid());
    // Bytes pass as they come: a request cut in two writes is one request to the daemon.
    bridge.write(R"({"id":2,"meth)");
    bridge.write(R"(od":"session.list"})"
                 "\n");
    EXPECT_EQ(bridge.read_line(), R"({"id":2,"result":[]})");

    daemon.stop();  // our end of the bridge's standard input stays open
    EXPECT_EQ(bridge.read_to_end(), "");
    EXPECT_EQ(bridge.wait_exit(), 0);
    EXPECT_EQ(bridge.err(), "");
    // No records means the bridge found a daemon answering and logged no start of its own.
    EXPECT_EQ(bridge_records(daemon), std::vector<std::string>{});
}

TEST(BridgeRelay, EndOfInputHalfClosesAndEveryPendingReplyStillArrives) {
    TestDaemon daemon;
    daemon.start();
    Client client(daemon.socket_path());
    Json created = client.call("session.create", {{"cwd", daemon.root()}, {"command", "cat"}});
    const std::string id = created["result"]["id"];
    TempDir linger;
    PipedProcess bridge(bridge_args(daemon), bridge_env(daemon, linger.path()));

    // The wait is still pending when the input ends, and answers last.
    Json wait = {{"id", 2},
                 {"method", "session.wait"},
                 {"params", {{"id", id}, {"until", {"exited"}}, {"timeout_ms", 300}}}};
    // The last request has no line feed before the input ends, yet it is still expected to be
    // answered. The malformed line in between must not stop the requests after it.
    bridge.write(info_request + wait.dump() + "\nnot json at all\n" +
                 R"({"id":3,"method":"session.list"})" + "\n" +
                 R"({"id":4,"method":"bogus.method"})");
    bridge.close_stdin();
    std::optional<std::string> out = bridge.read_to_end();
    ASSERT_TRUE(out);
    // Replies are keyed by id and events are skipped. Four entries means ids 1 to 4 were each
    // answered, whatever order they arrived in.
    std::map<int, Json> replies;
    for (const std::string& line : lines_of(*out)) {
        Json reply = Json::parse(line);
        if (reply.contains("event"))
            continue;
        replies[reply["id"].get<int>()] = reply;
    }
    ASSERT_EQ(replies.size(), 4u) << *out;
    EXPECT_EQ(replies[1]["result"]["version"], "1.4.1+14");
    // `cat` never exits while its input stays open, so the wait runs out its 300 ms and answers
    // last.
    EXPECT_EQ(replies[2]["error"], Json({{"code", 408}, {"message", "timed out"}}));
    EXPECT_EQ(replies[3]["result"].size(), 1u);
    EXPECT_EQ(replies[4]["error"],
              Json({{"code", -32601}, {"message", "unknown method bogus.method"}}));
    EXPECT_EQ(bridge.wait_exit(), 0);
    EXPECT_EQ(bridge.err(), "");
}

// A connection's requests are served one at a time, and a write to a program that reads no input
// waits until it does. Meanwhile the daemon takes no more of the client's input, but what it
// sends (here another session's output) must still reach the client.
TEST(BridgeRelay, OutputKeepsFlowingWhileTheDaemonTakesNoInput) {
    TestDaemon daemon;
    daemon.start();
    Client client(daemon.socket_path());
    // Each session runs in the daemon's root folder; only its id is kept.
    auto create = [&](const Json& command, const Json& args) {
        Json params = {{"cwd", daemon.root()}, {"command", command}, {"args", args}};
        return client.result("session.create", params)["id"].get<std::string>();
    };
    const std::string deaf = create("sleep", {"60"});
    // `talker` echoes only after reading a word, so "said-hello" appears only once its input
    // arrives through the second client.
    const std::string talker = create("sh", {"-c", "read word; echo said-$word; sleep 60"});
    TempDir linger;
    PipedProcess bridge(bridge_args(daemon), bridge_env(daemon, linger.path()));
    bridge.write(
        Json{{"id", 1}, {"method", "session.subscribe"}, {"params", {{"id", talker}}}}.dump() +
        "\n");
    // The subscription's reply is awaited so that `talker`'s output events are already routed to
    // this bridge before the flood starts.
    ASSERT_TRUE(bridge.read_reply());

    // Two writes of 1 MiB of lines each: the first fills the terminal of `sleep` and waits, the
    // second fills the socket between the bridge and the daemon.
    std::string lines;
    // Each line is 64 bytes, so the loop stops at exactly 16384 lines, 1048576 bytes.
    while (lines.size() < (1u << 20))
        lines += std::string(63, 'x') + "\n";
    std::string requests;
    for (int id : {2, 3})
        requests += Json{{"id", id},
                         {"method", "session.write"},
                         {"params", {{"id", deaf}, {"data", base64::encode(lines)}}}}
                        .dump() +
                    "\n";
    // The write is on its own thread because it blocks once the pipes and socket are full, while
    // this thread must keep reading the bridge's output.
    std::thread input([&] { bridge.write(requests); });
    // The flood only proves something once the daemon is seen stuck on the write to `deaf`.
    EXPECT_TRUE(eventually([&] { return input_waits(daemon.pid(), deaf); }));

    client.result("session.write", {{"id", talker}, {"data", base64::encode("hello\n")}});
    std::string seen;
    // Replies and other sessions' events are skipped. If a read gives nothing, the loop stops so
    // the expectation below reports what was seen.
    while (seen.find("said-hello") == std::string::npos) {
        std::optional<std::string> line = bridge.read_line();
        if (!line)
            break;
        Json event = Json::parse(*line);
        if (event.value("event", "") == "session.output" && event["params"]["id"] == talker)
            seen += *base64::decode(event["params"]["data"].get<std::string>());
    }
    EXPECT_NE(seen.find("said-hello"), std::string::npos) << seen;

    // Ending `sleep` fails the waiting write, and the daemon reads the rest of the input.
    client.result("session.kill", {{"id", deaf}});
    // Joining before the kill would hang, since the thread stays blocked in its write until
    // `sleep` is gone.
    input.join();
}

TEST(BridgeRelay, AWriteFailureOnStandardOutputEndsTheBridgeWithStatusOne) {
    TestDaemon daemon;
    daemon.start();
    TempDir linger;
    PipedProcess bridge(bridge_args(daemon), bridge_env(daemon, linger.path()));
    // With nobody reading standard output, the bridge's write of the reply fails with a broken
    // pipe.
    bridge.close_stdout();
    bridge.write(info_request);
    EXPECT_EQ(bridge.wait_exit(), 1);
    EXPECT_EQ(bridge.err(),
              "Error: failed to write to standard output\n\nCaused by:\n"
              "    Broken pipe (os error 32)\n");
}

// A socket file that nobody listens on, as a daemon that died leaves behind.
void leave_stale_socket(const std::string& path) {
    // The socket is bound but never listened on. When `fd` closes at the end of the function the
    // file stays behind, so connections to it are refused.
    fs::create_directories(fs::path(path).parent_path());
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
}

// Asks the daemon behind the bridge for its pid, then ends the bridge through its input.
pid_t daemon_pid_through(PipedProcess& bridge) {
    bridge.write(info_request);
    std::optional<std::string> line = bridge.read_line();
    if (!line)
        return -1;
    // Throws if the reply carries no result; a missing line gives -1, which the callers' ASSERT_GT
    // catches.
    return Json::parse(*line)["result"]["pid"].get<pid_t>();
}

TEST(BridgeStart, StartsTheDaemonDirectlyWhenNobodyAnswersAndLeavesNoChildBehind) {
    // A stale socket file must not keep the bridge from starting a daemon at the same path.
    for (bool stale : {false, true}) {
        SCOPED_TRACE(stale ? "stale socket file" : "no socket file");
        TestDaemon daemon;
        if (stale)
            leave_stale_socket(daemon.socket_path());
        TempDir linger;
        PipedProcess bridge(bridge_args(daemon), bridge_env(daemon, linger.path()));
        pid_t pid = daemon_pid_through(bridge);
        ASSERT_GT(pid, 0) << bridge.err();
        // The daemon must not be the bridge's child, and the bridge must hold no children at all,
        // not even exited ones.
        EXPECT_NE(parent_of(pid), bridge.pid());
        EXPECT_EQ(children_of(bridge.pid()), std::vector<pid_t>{});

        bridge.close_stdin();
        EXPECT_EQ(bridge.read_to_end(), "");
        EXPECT_EQ(bridge.wait_exit(), 0);
        EXPECT_EQ(bridge_records(daemon),
                  std::vector<std::string>{"INFO pivrad::bridge: spawning daemon directly"});
        // The daemon stopped here must be the same one that answered through the bridge.
        EXPECT_EQ(stop_daemon_on(daemon.socket_path()), pid);
    }
}

// Stand-ins that record their arguments one per line; `systemd-run` then does what `body` says.
void write_stand_ins(const fs::path& bin, const fs::path& records, const std::string& body) {
    // Each script overwrites `<records>/<name>.args` with its arguments, one per line.
    // `systemd-run` then runs `body` and `loginctl` just exits 0. owner_all makes both executable
    // for the owner.
    fs::create_directories(bin);
    for (const std::string name : {"systemd-run", "loginctl"}) {
        const std::string tail = name == "systemd-run" ? body : "exit 0";
        write_file(bin / name, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" +
                                   (records / (name + ".args")).string() + "'\n" + tail + "\n");
        fs::permissions(bin / name, fs::perms::owner_all);
    }
}

// Starts the program after the options in a session of its own, as systemd would.
const std::string start_unit = R"(while [ "${1#--}" != "$1" ]; do shift; done
setsid "$@" </dev/null >/dev/null 2>&1 &
exit 0)";

TEST(BridgeStart, WithLingeringOnStartsASystemdUserUnitAndFallsBackToTheDirectStart) {
    struct Row {
        const char* name;
        std::string body;
        std::vector<std::string> records;
    };
    // "exit 3" is a failing `systemd-run`. "exit 0" reports success but starts nothing, so the
    // bridge waits for a socket that never answers before it falls back.
    const std::vector<Row> rows = {
        {"the unit comes up",
         start_unit,
         {"INFO pivrad::bridge: started daemon as a systemd user unit"}},
        {"systemd-run fails",
         "exit 3",
         {"WARN pivrad::bridge: systemd-run --user failed; spawning the daemon directly",
          "INFO pivrad::bridge: spawning daemon directly"}},
        {"the unit never comes up",
         "exit 0",
         {"WARN pivrad::bridge: systemd user unit did not come up; spawning the daemon directly",
          "INFO pivrad::bridge: spawning daemon directly"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestDaemon daemon;
        TempDir tools;
        write_stand_ins(tools.path() / "bin", tools.path(), row.body);
        fs::create_directories(tools.path() / "linger");
        // An empty file named after the user in the linger folder is what turns lingering on.
        write_file(tools.path() / "linger" / user_name(), "");
        auto env =
            bridge_env(daemon, tools.path() / "linger", (tools.path() / "bin").string() + ":");
        // Set in the bridge's environment so that it shows up among the variables handed to the
        // unit.
        env.push_back("LC_ALL=C.UTF-8");
        PipedProcess bridge(bridge_args(daemon), env);
        ASSERT_GT(daemon_pid_through(bridge), 0) << bridge.err();
        bridge.close_stdin();
        EXPECT_EQ(bridge.wait_exit(), 0);

        const std::string socket = daemon.socket_path();
        // The environment reaches the unit only through --setenv, and the binary is named by its
        // canonical path. The unit name is derived from the socket path by unit_name.
        const std::vector<std::string> expected_args = {"--user",
                                                        "--quiet",
                                                        "--collect",
                                                        "--description=Pivra background service",
                                                        "--unit=" + unit_name(socket),
                                                        "--setenv=HOME=" + daemon.root() + "/home",
                                                        "--setenv=LANG=C.UTF-8",
                                                        "--setenv=LC_ALL=C.UTF-8",
                                                        "--setenv=PIVRA_LOG=debug",
                                                        "--setenv=SHELL=/bin/sh",
                                                        "--setenv=TMPDIR=" + daemon.root() + "/tmp",
                                                        fs::canonical(PIVRAD_BIN).string(),
                                                        "--socket",
                                                        socket,
                                                        "serve"};
        // The same arguments are expected in the fallback rows too: `systemd-run` is asked once
        // before the direct start.
        EXPECT_EQ(lines_of(read_file(tools.path() / "systemd-run.args")), expected_args);
        EXPECT_FALSE(fs::exists(tools.path() / "loginctl.args")) << "lingering is a file lookup";
        EXPECT_EQ(bridge_records(daemon), row.records);
        // In every row a daemon ends up listening, whether it came from the unit or from the
        // direct start.
        EXPECT_GT(stop_daemon_on(socket), 0);
    }
}

TEST(BridgeStart, WithLingeringOffSystemdRunIsNeverAsked) {
    TestDaemon daemon;
    TempDir tools;
    write_stand_ins(tools.path() / "bin", tools.path(), start_unit);
    // A marker for another user does not count.
    write_file(tools.path() / ("not-" + user_name()), "");
    PipedProcess bridge(bridge_args(daemon),
                        bridge_env(daemon, tools.path(), (tools.path() / "bin").string() + ":"));
    ASSERT_GT(daemon_pid_through(bridge), 0) << bridge.err();
    bridge.close_stdin();
    EXPECT_EQ(bridge.wait_exit(), 0);
    EXPECT_FALSE(fs::exists(tools.path() / "systemd-run.args"));
    EXPECT_EQ(bridge_records(daemon),
              std::vector<std::string>{"INFO pivrad::bridge: spawning daemon directly"});
    EXPECT_GT(stop_daemon_on(daemon.socket_path()), 0);
}

}  // namespace
}  // namespace pivrad::testing
