// `pivrad bridge` handing its standard input and output to the daemon, run for real: the daemon
// serves the client's pipes itself, lets go of them when the bridge is killed, closes descriptors
// that come with anything but a connection's first "bridge.adopt", and a bridge whose daemon does
// not take them relays as before.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "base/fd_passing.hpp"
#include "host/daemon_start.hpp"
#include "support/daemon_harness.hpp"
#include "support/piped_process.hpp"
#include "support/pty_process.hpp"
#include "support/started_daemon.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> bridge_env(const TestDaemon& daemon) {
    std::vector<std::string> env;
    for (const auto& [name, value] : daemon.env())
        env.push_back(name + "=" + value);
    return env;
}

std::vector<std::string> bridge_args(const std::string& socket_path) {
    return {PIVRAD_BIN, "--socket", socket_path, "bridge"};
}

// What the descriptors of `pid` stand for ("pipe:[1234]", a path), as /proc shows them.
std::multiset<std::string> open_files(pid_t pid) {
    std::multiset<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        fs::path target = fs::read_symlink(entry.path(), ec);
        if (!ec)
            files.insert(target.string());
    }
    return files;
}

std::string open_file(pid_t pid, int fd) {
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd)).string();
}

std::string open_file(int fd) {
    return open_file(::getpid(), fd);
}

// How many of `files` the daemon holds.
std::size_t held(const TestDaemon& daemon, const std::vector<std::string>& files) {
    const std::multiset<std::string> open = open_files(daemon.pid());
    std::size_t count = 0;
    for (const std::string& file : files)
        count += open.count(file);
    return count;
}

const std::string info_request = R"({"id":1,"method":"daemon.info"})"
                                 "\n";

TEST(BridgeHandover, TheDaemonServesTheClientsPipesWhileTheBridgeIsStopped) {
    TestDaemon daemon;
    daemon.start();
    PipedProcess bridge(bridge_args(daemon.socket_path()), bridge_env(daemon));
    bridge.write(info_request);
    ASSERT_TRUE(bridge.read_line()) << bridge.err();

    ASSERT_TRUE(stop_process(bridge.pid()));
    bridge.write(R"({"id":2,"method":"session.list"})"
                 "\n");
    EXPECT_EQ(bridge.read_line(), R"({"id":2,"result":[]})");
    ASSERT_EQ(::kill(bridge.pid(), SIGCONT), 0);

    bridge.close_stdin();
    EXPECT_EQ(bridge.read_to_end(), "");
    EXPECT_EQ(bridge.wait_exit(), 0);
    EXPECT_EQ(bridge.err(), "");
}

TEST(BridgeHandover, AKilledBridgeEndsItsClientsConnectionAndTheDaemonServesOthers) {
    TestDaemon daemon;
    daemon.start();
    PipedProcess bridge(bridge_args(daemon.socket_path()), bridge_env(daemon));
    bridge.write(info_request);
    ASSERT_TRUE(bridge.read_line()) << bridge.err();
    const std::vector<std::string> pipes = {open_file(bridge.pid(), 0), open_file(bridge.pid(), 1)};
    EXPECT_EQ(held(daemon, pipes), 2u) << "the daemon serves the pipes itself";

    ASSERT_EQ(::kill(bridge.pid(), SIGKILL), 0);
    EXPECT_EQ(bridge.wait_exit(), 128 + SIGKILL);
    // The end of the output comes once the daemon has closed its end of the pipe too.
    EXPECT_EQ(bridge.read_to_end(), "");
    EXPECT_TRUE(eventually([&] { return held(daemon, pipes) == 0; }));
    Client other(daemon.socket_path());
    EXPECT_EQ(other.result("daemon.info")["pid"], daemon.pid());
}

// What a connection sends as its first line, with which descriptors, and what the daemon answers
// (a reply's "result", or the start of its error's message). Every descriptor sent is closed,
// and the connection goes on.
TEST(BridgeHandover, DescriptorsNotTakenOverAreClosedAndTheConnectionGoesOn) {
    enum class Kind { Pipes, OnePipe, ThreePipes, Files, None };
    struct Row {
        const char* name;
        std::vector<std::string> lines;  // the descriptors go with the last line
        Kind kind;
        std::string answer;  // "" for a result
    };
    const std::string adopt = R"({"id":1,"method":"bridge.adopt"})";
    const std::vector<Row> rows = {
        {"another request", {R"({"id":1,"method":"session.list"})"}, Kind::Pipes, ""},
        {"one descriptor", {adopt}, Kind::OnePipe, "bridge.adopt carries two descriptors"},
        {"three descriptors", {adopt}, Kind::ThreePipes, "bridge.adopt carries two descriptors"},
        {"regular files", {adopt}, Kind::Files, "bridge.adopt takes pipes and sockets only"},
        {"no descriptors", {adopt}, Kind::None, "bridge.adopt carries two descriptors"},
        {"a later request",
         {R"({"id":0,"method":"session.list"})", adopt},
         Kind::Pipes,
         "bridge.adopt is taken only as the first request"},
    };
    TestDaemon daemon;
    daemon.start();
    TempDir files;
    write_file(files.path() / "a", "");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Result<UniqueFd> connected = connect_control_socket(daemon.socket_path());
        ASSERT_TRUE(connected.ok());
        UniqueFd connection = std::move(*connected);
        FdReader reader;
        for (std::size_t i = 0; i + 1 < row.lines.size(); ++i) {
            const std::string line = row.lines[i] + "\n";
            ASSERT_EQ(::send(connection.get(), line.data(), line.size(), MSG_NOSIGNAL),
                      static_cast<ssize_t>(line.size()));
            ASSERT_TRUE(reader.next_line(connection.get(), kPatience));
        }
        std::vector<UniqueFd> sent;
        if (row.kind == Kind::Pipes || row.kind == Kind::OnePipe || row.kind == Kind::ThreePipes) {
            int ends[2];
            ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
            sent.emplace_back(ends[0]);
            sent.emplace_back(ends[1]);
            if (row.kind == Kind::OnePipe)
                sent.pop_back();
            if (row.kind == Kind::ThreePipes)
                sent.emplace_back(::dup(ends[1]));
        } else if (row.kind == Kind::Files) {
            for (int i = 0; i < 2; ++i)
                sent.emplace_back(::open((files.path() / "a").c_str(), O_RDWR | O_CLOEXEC));
        }
        std::vector<int> numbers;
        std::vector<std::string> files_sent;
        for (const UniqueFd& fd : sent) {
            numbers.push_back(fd.get());
            files_sent.push_back(open_file(fd.get()));
        }
        ASSERT_TRUE(send_with_descriptors(connection.get(), row.lines.back() + "\n", numbers));
        sent.clear();

        std::optional<std::string> line = reader.next_line(connection.get(), kPatience);
        ASSERT_TRUE(line);
        Json reply = Json::parse(*line);
        if (row.answer.empty()) {
            EXPECT_TRUE(reply.contains("result")) << *line;
        } else {
            EXPECT_EQ(reply["error"]["code"], -32602) << *line;
            EXPECT_EQ(reply["error"]["message"].get<std::string>().rfind(row.answer, 0), 0u)
                << *line;
        }
        const std::string next = R"({"id":9,"method":"session.list"})"
                                 "\n";
        ASSERT_EQ(::send(connection.get(), next.data(), next.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(next.size()));
        EXPECT_EQ(reader.next_line(connection.get(), kPatience), R"({"id":9,"result":[]})");
        EXPECT_TRUE(eventually([&] { return held(daemon, files_sent) == 0; }));
    }
}

// Once, a connection could send descriptors before its first line feed until the daemon ran out
// of them, and then nobody could connect, and no session could start. Beyond the two that a
// "bridge.adopt" carries they are closed as they come, and a connection that sends descriptors
// a second time before its first line is ended.
TEST(BridgeHandover, DescriptorsBeforeTheFirstLineAreBoundedAndAClientThatKeepsSendingIsCut) {
    TestDaemon daemon;
    daemon.start();
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    UniqueFd read_end(ends[0]), write_end(ends[1]);
    const std::vector<std::string> pipe = {open_file(read_end.get())};
    Result<UniqueFd> connected = connect_control_socket(daemon.socket_path());
    ASSERT_TRUE(connected.ok());
    UniqueFd connection = std::move(*connected);

    const int five[] = {read_end.get(), read_end.get(), read_end.get(), read_end.get(),
                        write_end.get()};
    ASSERT_TRUE(send_with_descriptors(connection.get(), "{", five));
    EXPECT_TRUE(eventually([&] { return held(daemon, pipe) == 2; }))
        << "the first two are kept for a bridge.adopt, the others closed";

    const int one[] = {read_end.get()};
    ASSERT_TRUE(send_with_descriptors(connection.get(), "\"", one));
    FdReader reader;
    EXPECT_EQ(reader.next_line(connection.get(), kPatience), std::nullopt);
    EXPECT_TRUE(reader.ended()) << "the daemon closed the connection";
    EXPECT_TRUE(eventually([&] { return held(daemon, pipe) == 0; }));
    EXPECT_NE(daemon.log_text().find("a client sent descriptors again before its first request"),
              std::string::npos);
    Client other(daemon.socket_path());
    EXPECT_EQ(other.result("daemon.info")["pid"], daemon.pid());
}

// A daemon that does not know "bridge.adopt" (an older one): it answers the request with an
// error after an event, then answers one request and closes the connection.
class OlderDaemon {
  public:
    explicit OlderDaemon(std::string path) : path_(std::move(path)) {
        listener_ = UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path_.c_str(), sizeof addr.sun_path - 1);
        if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_.get(), 4) != 0)
            throw std::runtime_error("cannot listen on " + path_);
        thread_ = std::thread([this] { serve(); });
    }
    ~OlderDaemon() { join(); }

    // Waits until its connection has closed.
    void join() {
        if (thread_.joinable())
            thread_.join();
    }

    // After `join`: the lines it read, and the descriptors that came with them.
    std::vector<std::string> lines;
    std::size_t descriptors = 0;

  private:
    void serve() {
        pollfd ready{listener_.get(), POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(kPatience.count())) <= 0)
            return;
        UniqueFd connection(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!connection)
            return;
        std::string input;
        for (;;) {
            pollfd readable{connection.get(), POLLIN, 0};
            if (::poll(&readable, 1, static_cast<int>(kPatience.count())) <= 0)
                return;
            char chunk[4096];
            std::vector<UniqueFd> fds;
            ssize_t n = receive_with_descriptors(connection.get(), chunk, sizeof chunk, fds);
            if (n <= 0)
                return;
            descriptors += fds.size();
            input.append(chunk, static_cast<std::size_t>(n));
            for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
                const std::string line = input.substr(0, end);
                input.erase(0, end + 1);
                lines.push_back(line);
                Json request = Json::parse(line);
                std::string answer;
                if (request["method"] == "bridge.adopt")
                    answer =
                        R"({"event":"sessions.changed","params":{}})"
                        "\n"
                        R"({"id":1,"error":{"code":-32601,"message":"unknown method bridge.adopt"}})"
                        "\n";
                else
                    answer = Json{{"id", request["id"]}, {"result", "older"}}.dump() + "\n";
                (void)::send(connection.get(), answer.data(), answer.size(), MSG_NOSIGNAL);
                if (request["method"] != "bridge.adopt")
                    return;  // closes the connection
            }
        }
    }

    std::string path_;
    UniqueFd listener_;
    std::thread thread_;
};

TEST(BridgeHandover, ABridgeWhoseDaemonDoesNotTakeItsStreamsRelaysThem) {
    struct Row {
        const char* name;
        bool pipes;  // else standard input is a regular file
        std::vector<std::string> lines_seen;
        std::size_t descriptors;
        std::string output;
    };
    const std::string adopt = R"({"id":1,"method":"bridge.adopt"})";
    const std::string request = R"({"id":5,"method":"daemon.info"})";
    const std::string reply = R"({"id":5,"result":"older"})"
                              "\n";
    const std::vector<Row> rows = {
        {"pipes",
         true,
         {adopt, request},
         2,
         R"({"event":"sessions.changed","params":{}})"
         "\n" +
             reply},
        {"a file as input", false, {request}, 0, reply},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string socket_path = (dir.path() / "older.sock").string();
        std::optional<PipedProcess> bridge;
        OlderDaemon older(socket_path);
        {
            std::vector<std::string> env = {"HOME=" + dir.path().string(), "PATH=/usr/bin:/bin"};
            if (row.pipes) {
                bridge.emplace(bridge_args(socket_path), env);
                bridge->write(request + "\n");
            } else {
                write_file(dir.path() / "input", request + "\n");
                std::string command;
                for (const std::string& arg : bridge_args(socket_path))
                    command += "'" + arg + "' ";
                bridge.emplace(std::vector<std::string>{"/bin/sh", "-c",
                                                        "exec " + command + "< '" +
                                                            (dir.path() / "input").string() + "'"},
                               env);
            }
            EXPECT_EQ(bridge->read_to_end(), row.output);
            EXPECT_EQ(bridge->wait_exit(), 0);
        }
        EXPECT_EQ(bridge->err(), "");
        older.join();
        EXPECT_EQ(older.lines, row.lines_seen);
        EXPECT_EQ(older.descriptors, row.descriptors);
    }
}

// A bridge run in a terminal (by hand, to try it) keeps relaying: a terminal is no pipe the
// daemon could wait on, and the daemon is not asked to take it.
TEST(BridgeHandover, ABridgeInATerminalRelays) {
    TempDir dir;
    const std::string socket_path = (dir.path() / "older.sock").string();
    OlderDaemon older(socket_path);
    pivra::testing::PtyProcess bridge(bridge_args(socket_path),
                                      {"HOME=" + dir.path().string(), "PATH=/usr/bin:/bin"},
                                      dir.path().string());
    const std::string request = R"({"id":5,"method":"daemon.info"})";
    bridge.type(request + "\n");
    EXPECT_TRUE(bridge.read_until_contains(R"({"id":5,"result":"older"})")) << bridge.drawn();
    EXPECT_EQ(bridge.wait_exit(), 0);
    older.join();
    EXPECT_EQ(older.lines, std::vector<std::string>{request});
    EXPECT_EQ(older.descriptors, 0u);
}

}  // namespace
}  // namespace pivrad::testing
