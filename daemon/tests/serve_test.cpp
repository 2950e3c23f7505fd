// `pivrad serve` start-up with the real binary: one daemon per socket, stale sockets, files that
// are not sockets, the modes of the socket and its folder, the start-up lock, peers of another
// user, and "daemon.info".
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>

#include "state/state_files.hpp"
#include "support/daemon_harness.hpp"
#include "support/other_user.hpp"
#include "support/piped_process.hpp"
#include "support/started_daemon.hpp"
#include "wire/base64.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> env_list(const TestDaemon& d) {
    std::vector<std::string> out;
    for (const auto& [k, v] : d.env())
        out.push_back(k + "=" + v);
    return out;
}

RunResult serve_once(const TestDaemon& d, const std::string& socket) {
    return run_pivrad({{"--socket", socket, "serve"}, env_list(d)});
}

// A listening socket at `path` that the test owns (a stand-in for another daemon).
int listen_at(const std::string& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0)
        throw std::runtime_error("cannot listen at " + path + ": " + std::strerror(errno));
    return fd;
}

// A socket file that nobody listens on any more, as a killed daemon leaves it.
void make_stale_socket(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    ::close(listen_at(path));
}

ino_t inode_of(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

mode_t mode_of(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

bool log_has(const TestDaemon& d, const std::string& text) {
    return eventually([&] { return d.log_text().find(text) != std::string::npos; });
}

TEST(Serve, ASecondServeOnTheSameSocketExitsAndLeavesTheFirstServing) {
    TestDaemon d;
    d.start();
    ino_t before = inode_of(d.socket_path());

    RunResult second = serve_once(d, d.socket_path());
    EXPECT_TRUE(second.exited);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(log_has(d, "another pivrad is already running; exiting"));

    EXPECT_EQ(inode_of(d.socket_path()), before);
    Client c(d.socket_path());
    EXPECT_EQ(c.result("daemon.info")["pid"], d.pid());
}

TEST(Serve, AStaleSocketIsReplacedByTheNewListeningSocket) {
    TestDaemon d;
    make_stale_socket(d.socket_path());
    d.start();
    Client c(d.socket_path());
    EXPECT_EQ(c.result("daemon.info")["pid"], d.pid());
}

// Only a socket is ever removed: whatever else lies at the path stays, and serve fails as a bind
// into an occupied path would.
TEST(Serve, AnythingButASocketAtThePathFailsToBindAndIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"regular file", [](const std::string& p) { write_file(p, "keep me"); }},
        {"folder", [](const std::string& p) { fs::create_directory(p); }},
        {"dangling symbolic link",
         [](const std::string& p) { fs::create_symlink(p + ".nowhere", p); }},
        {"symbolic link to a stale socket",
         [](const std::string& p) {
             make_stale_socket(p + ".real");
             fs::create_symlink(p + ".real", p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDaemon d;
        fs::create_directories(fs::path(d.socket_path()).parent_path());
        c.make(d.socket_path());
        ino_t before = inode_of(d.socket_path());

        RunResult r = serve_once(d, d.socket_path());
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Error: failed to bind " + d.socket_path() +
                             "\n\nCaused by:\n    Address already in use (os error 98)\n");
        EXPECT_EQ(inode_of(d.socket_path()), before);
    }
}

TEST(Serve, TheSocketIsPrivateAndSoIsItsFolderUnlessThatIsASharedStickyFolder) {
    struct Case {
        const char* name;
        mode_t folder_before;
        mode_t folder_after;
    };
    const Case cases[] = {
        {"own folder", 0755, 0700},
        {"sticky world-writable folder", 01777, 01777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDaemon d;
        std::string folder = d.root() + "/shared";
        fs::create_directory(folder);
        ::chmod(folder.c_str(), c.folder_before);
        d.use_socket(folder + "/pivrad.sock");
        d.start();
        EXPECT_EQ(mode_of(folder), c.folder_after);
        EXPECT_EQ(mode_of(d.socket_path()), 0600u);
        struct stat st {};
        ASSERT_EQ(::stat(d.socket_path().c_str(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
    }
}

TEST(Serve, AMissingSocketFolderIsCreatedPrivate) {
    TestDaemon d;
    d.use_socket(d.root() + "/a/b/pivrad.sock");
    d.start();
    EXPECT_EQ(mode_of(d.root() + "/a/b"), 0700u);
}

TEST(Serve, TwoDaemonsStartingAtOnceOverAStaleSocketLeaveExactlyOneServing) {
    TestDaemon a;
    TestDaemon b(a.root());
    make_stale_socket(a.socket_path());
    a.launch();
    b.launch();
    int code_a = -1, code_b = -1;
    ASSERT_TRUE(eventually([&] {
        code_a = a.wait_exit(0ms);
        if (code_a >= 0)
            return true;
        code_b = b.wait_exit(0ms);
        return code_b >= 0;
    }));
    TestDaemon& survivor = code_a >= 0 ? b : a;
    EXPECT_EQ(code_a >= 0 ? code_a : code_b, 0);
    Client c(survivor.socket_path());
    EXPECT_EQ(c.result("daemon.info")["pid"], survivor.pid());
    EXPECT_EQ(survivor.wait_exit(0ms), -1);
}

// Whether /proc/locks shows process `pid` blocked on a flock of the file with inode `ino`.
bool waits_for_flock(pid_t pid, ino_t ino) {
    std::ifstream locks("/proc/locks");
    std::string line;
    const std::string pid_text = " " + std::to_string(pid) + " ";
    const std::string ino_text = ":" + std::to_string(ino) + " ";
    while (std::getline(locks, line)) {
        if (line.find("-> FLOCK") != std::string::npos &&
            line.find(pid_text) != std::string::npos && line.find(ino_text) != std::string::npos)
            return true;
    }
    return false;
}

// The probe happens under the lock: a daemon that waited for it sees the socket as it is after
// the lock was released, not as it was when the daemon started.
TEST(Serve, TheProbeAndTheRemovalWaitForTheStartUpLock) {
    TestDaemon d;
    make_stale_socket(d.socket_path());
    std::string lock_path = d.socket_path() + ".lock";
    int lock = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);

    d.launch();
    ASSERT_TRUE(eventually([&] { return waits_for_flock(d.pid(), inode_of(lock_path)); }));

    EXPECT_TRUE(log_has(d, "waiting for the start-up lock, which another pivrad holds"));
    ::unlink(d.socket_path().c_str());
    int other = listen_at(d.socket_path());
    ino_t other_inode = inode_of(d.socket_path());
    ::close(lock);

    EXPECT_EQ(d.wait_exit(), 0);
    EXPECT_TRUE(log_has(d, "another pivrad is already running; exiting"));
    EXPECT_EQ(inode_of(d.socket_path()), other_inode);
    ::close(other);
}

// The pids of the processes that serve `socket` ("pivrad --socket <socket> serve"), zombies aside.
std::vector<pid_t> serving(const std::string& socket) {
    std::vector<pid_t> pids;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream cmdline(entry.path() / "cmdline");
        std::vector<std::string> argv;
        for (std::string arg; std::getline(cmdline, arg, '\0');)
            argv.push_back(arg);
        if (argv.size() == 4 && argv[1] == "--socket" && argv[2] == socket && argv[3] == "serve")
            pids.push_back(std::stoi(name));
    }
    return pids;
}

// With a daemon running, deleting its socket file once let the next bridges start a second
// daemon, which restored the same sessions (two agents resuming one conversation). The daemon
// binds its socket again, the daemons the bridges start find its state taken and end, and both
// bridges reach it.
TEST(Serve, AfterItsSocketFileIsRemovedTwoBridgesReachTheDaemonThatServesTheSessions) {
    TestDaemon d;
    d.start();
    Client c(d.socket_path());
    const std::string id =
        c.result("session.create", {{"cwd", d.root()}, {"command", "/bin/cat"}})["id"];
    ASSERT_EQ(::unlink(d.socket_path().c_str()), 0);

    std::vector<std::string> env = env_list(d);
    env.push_back("PIVRAD_TEST_LINGER_DIR=" + d.root() + "/no-linger");
    const std::string info = R"({"id":1,"method":"daemon.info"})"
                             "\n";
    PipedProcess first({PIVRAD_BIN, "--socket", d.socket_path(), "bridge"}, env);
    PipedProcess second({PIVRAD_BIN, "--socket", d.socket_path(), "bridge"}, env);
    for (PipedProcess* bridge : {&first, &second}) {
        bridge->write(info);
        std::optional<std::string> line = bridge->read_line();
        ASSERT_TRUE(line) << bridge->err() << d.log_text();
        EXPECT_EQ(Json::parse(*line)["result"]["pid"], d.pid());
    }
    EXPECT_TRUE(eventually([&] { return serving(d.socket_path()) == std::vector{d.pid()}; }));
    EXPECT_TRUE(log_has(d, "the socket file was removed or replaced; listening again"));
    Client again(d.socket_path());
    Json list = again.result("session.list");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["id"], id);
}

// The runtime folder of the default socket is emptied at logout and reboot, so the daemon keeps
// its sessions in the state folder; two runtime folders (a desktop login and an ssh login without
// one) may so meet on one state, and the second daemon is refused, saying why.
TEST(Serve, ASecondServeOnTheSameStateFailsSayingWhichDaemonHoldsIt) {
    TestDaemon d;
    d.use_socket(d.root() + "/run/pivra/pivrad.sock");
    d.start();
    std::vector<std::string> env = env_list(d);
    for (std::string& entry : env)
        if (entry.starts_with("XDG_RUNTIME_DIR="))
            entry = "XDG_RUNTIME_DIR=" + d.root() + "/other-run";
    fs::create_directories(d.root() + "/other-run");
    RunResult second =
        run_pivrad({{"--socket", d.root() + "/other-run/pivra/pivrad.sock", "serve"}, env});
    EXPECT_TRUE(second.exited);
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, "Error: another pivrad (pid " + std::to_string(d.pid()) +
                              ") already serves the sessions saved in " + d.root() +
                              "/state/pivra, but nobody answers on " + d.root() +
                              "/other-run/pivra/pivrad.sock\n");
    EXPECT_FALSE(fs::exists(d.root() + "/other-run/pivra/pivrad.sock"));
    Client c(d.socket_path());
    EXPECT_EQ(c.result("daemon.info")["pid"], d.pid());
}

// The runtime folder is emptied at logout and reboot: the default socket stays there, while its
// session list and output logs live in the state folder. What an older daemon left beside the
// socket is moved there once; later files there are left alone.
TEST(Serve, TheDefaultSocketsSessionsLiveInTheStateFolderWhereOldOnesAreMovedOnce) {
    TestDaemon d;
    const fs::path run = d.root() + "/run/pivra";
    const fs::path state = d.root() + "/state/pivra";
    d.use_socket((run / "pivrad.sock").string());
    auto saved = [&](const std::string& id) {
        SavedSession s;
        s.id = id;
        s.created_at = 1'700'000'000;
        s.params.cwd = d.root();
        s.resume = Resume{Resume::Kind::Shell, std::nullopt};
        return s;
    };
    fs::create_directories(run);
    ASSERT_TRUE(save_sessions_file((run / "pivrad.sessions.json").string(), {saved("01d5e55e")}));
    ASSERT_TRUE(
        write_history_log((run / "pivrad.history").string(), "01d5e55e", "from before\r\n"));

    d.start();
    Client c(d.socket_path());
    Json list = c.result("session.list");
    ASSERT_EQ(list.size(), 1u) << d.log_text();
    EXPECT_EQ(list[0]["id"], "01d5e55e");
    auto screen = base64::decode(
        c.result("session.subscribe", {{"id", "01d5e55e"}})["screen"].get<std::string>());
    ASSERT_TRUE(screen.ok());
    EXPECT_NE(screen->find("from before"), std::string::npos);
    EXPECT_TRUE(fs::exists(state / "pivrad.sessions.json"));
    EXPECT_FALSE(fs::exists(run / "pivrad.sessions.json"));
    EXPECT_FALSE(fs::exists(run / "pivrad.history"));
    EXPECT_EQ(mode_of(state.string()), 0700u);
    EXPECT_TRUE(fs::exists(run / "pivrad.sock"));

    d.stop();
    ASSERT_TRUE(save_sessions_file((run / "pivrad.sessions.json").string(), {saved("0e1a7e00")}));
    d.start();
    Client after(d.socket_path());
    list = after.result("session.list");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["id"], "01d5e55e") << "the state folder's list wins";
    EXPECT_TRUE(fs::exists(run / "pivrad.sessions.json")) << "and the later file stays";
}

// In a child: becomes user 65534 but keeps the right to open any file, so that only the daemon's
// own check can turn it away. Exits 0 when the daemon closed the connection without a word.
[[noreturn]] void connect_as_other_user(const std::string& socket_path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socket_path.c_str(), sizeof addr.sun_path - 1);
    const char request[] = "{\"id\":1,\"method\":\"daemon.info\"}\n";
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2]{};
    if (::prctl(PR_SET_KEEPCAPS, 1) != 0 || ::setgroups(0, nullptr) != 0 ||
        ::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
        ::_exit(10);
    if (::syscall(SYS_capget, &header, caps) != 0)
        ::_exit(11);
    caps[0].effective |= (1u << CAP_DAC_OVERRIDE);
    if (::syscall(SYS_capset, &header, caps) != 0)
        ::_exit(12);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        ::_exit(13);
    (void)::send(fd, request, sizeof request - 1, MSG_NOSIGNAL);
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 30000) <= 0)
        ::_exit(14);
    char buf[256];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    ::_exit(n <= 0 ? 0 : 15);
}

TEST(Serve, AConnectionFromAnotherUserIsClosedAtOnce) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    TestDaemon d;
    d.start();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        connect_as_other_user(d.socket_path());
    int ws = 0;
    ASSERT_EQ(::waitpid(child, &ws, 0), child);
    ASSERT_TRUE(WIFEXITED(ws));
    EXPECT_EQ(WEXITSTATUS(ws), 0)
        << "1x: setting up the user, 13: connect, 14: no answer, 15: served";
    EXPECT_TRUE(log_has(d, "refused a connection from another user"));
    Client own(d.socket_path());
    EXPECT_EQ(own.result("daemon.info")["pid"], d.pid());
}

// The threads of `pid` whose name starts with `prefix`.
std::ptrdiff_t threads_named(pid_t pid, const std::string& prefix) {
    return std::ranges::count_if(thread_names(pid),
                                 [&](const std::string& name) { return name.starts_with(prefix); });
}

// Each connection is served on a thread of its own, and a later connection takes a thread that
// an earlier one let go of: clients that come one after another add no threads.
TEST(Serve, ConnectionsHaveThreadsOfTheirOwnThatLaterConnectionsReuse) {
    TestDaemon d;
    d.start();
    {
        std::vector<std::unique_ptr<Client>> at_once;
        for (int i = 0; i < 5; ++i) {
            at_once.push_back(std::make_unique<Client>(d.socket_path()));
            EXPECT_EQ(at_once.back()->result("daemon.info")["pid"], d.pid());
        }
        EXPECT_GE(threads_named(d.pid(), "lane-"), 5);
    }
    const std::ptrdiff_t most = threads_named(d.pid(), "lane-");
    for (int i = 0; i < 100; ++i) {
        Client one(d.socket_path());
        EXPECT_EQ(one.result("daemon.info")["pid"], d.pid());
    }
    // A connection may still be ending when the next one comes, which then takes another lane;
    // a new lane for each would have made dozens.
    EXPECT_LE(threads_named(d.pid(), "lane-"), most + 5);
}

std::string nobody() {
    const passwd* entry = ::getpwuid(kOtherUid);
    return "another user (" + std::string(entry ? entry->pw_name : "?") + ", uid " +
           std::to_string(kOtherUid) + ")";
}

// Another user who binds the socket's path in a shared folder first is not "another pivrad":
// serve and the bridge refuse that socket, naming the path and the owner, and the bridge sends it
// nothing (the request below would have typed into a session). Also when the file looks like
// ours but the process behind it is not.
TEST(Serve, AnotherUsersSocketIsRefusedByServeAndTheBridgeBeforeAnythingIsSent) {
    if (!can_act_as_other_user())
        GTEST_SKIP() << "needs root to act as another user";
    struct Case {
        const char* name;
        bool file_looks_ours;
        std::string expected;  // {path} stands for the socket's path
    };
    const Case cases[] = {
        {"the socket file is theirs", false, "the socket {path} belongs to " + nobody()},
        {"the process behind it is theirs", true, "the daemon on {path} runs as " + nobody()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDaemon d;
        const std::string path = make_shared_sticky_folder(d.root()) + "/pivrad.sock";
        ForeignServer other(path, "{\"id\":1,\"result\":{\"forged\":true}}\n");
        if (c.file_looks_ours) {
            ASSERT_EQ(::lchown(path.c_str(), ::geteuid(), ::getegid()), 0);
        }
        const std::string expected = std::regex_replace(c.expected, std::regex("\\{path\\}"), path);

        RunResult served = serve_once(d, path);
        EXPECT_TRUE(served.exited && served.status == 1) << served.status;
        EXPECT_NE(served.err.find(expected), std::string::npos) << served.err;

        PipedProcess bridge({PIVRAD_BIN, "--socket", path, "bridge"}, env_list(d));
        bridge.write(R"({"id":1,"method":"session.send","params":{"id":"x","text":"secret"}})"
                     "\n");
        EXPECT_EQ(bridge.read_to_end(), "");
        EXPECT_EQ(bridge.wait_exit(), 1);
        EXPECT_NE(bridge.err().find(expected), std::string::npos) << bridge.err();
        EXPECT_EQ(other.received(), 0u);
    }
}

// A start-up lock that another user holds (or planted as a link) would keep every start of this
// user's daemon waiting for good, with nothing said.
TEST(Serve, AStartUpLockThatIsNotOursIsRefused) {
    if (!can_act_as_other_user())
        GTEST_SKIP() << "needs root to act as another user";
    TestDaemon d;
    const std::string shared = make_shared_sticky_folder(d.root());
    {
        const std::string path = shared + "/held.sock";
        ForeignLock lock(path + ".lock");
        RunResult served = serve_once(d, path);
        EXPECT_TRUE(served.exited && served.status == 1) << served.status;
        EXPECT_NE(served.err.find("the lock file " + path + ".lock belongs to " + nobody()),
                  std::string::npos)
            << served.err;
    }
    const std::string linked = shared + "/linked.sock";
    fs::create_symlink(d.root() + "/elsewhere", linked + ".lock");
    RunResult served = serve_once(d, linked);
    EXPECT_TRUE(served.exited && served.status == 1) << served.status;
    EXPECT_NE(served.err.find("the lock file " + linked + ".lock is a symbolic link"),
              std::string::npos)
        << served.err;
    EXPECT_FALSE(fs::exists(d.root() + "/elsewhere"));
}

// "Max open files" of /proc/<pid>/limits: the soft and the hard limit.
std::pair<std::string, std::string> descriptor_limits(pid_t pid) {
    std::istringstream in(read_file("/proc/" + std::to_string(pid) + "/limits"));
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("Max open files"))
            continue;
        std::istringstream fields(line.substr(14));
        std::string soft, hard;
        fields >> soft >> hard;
        return {soft, hard};
    }
    return {};
}

// About a thousand idle clients would lock out every new one at the usual soft limit of 1024; the
// daemon takes the hard limit, while the programs it starts keep the usual one.
TEST(Serve, TheDaemonTakesTheHardDescriptorLimitAndItsProgramsKeepTheSoftOne) {
    rlimit mine{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &mine), 0);
    if (mine.rlim_max != RLIM_INFINITY && mine.rlim_max <= 512)
        GTEST_SKIP() << "the hard limit leaves nothing to raise";
    rlimit lowered{512, mine.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    TestDaemon d;
    d.start();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &mine), 0);
    auto [soft, hard] = descriptor_limits(d.pid());
    EXPECT_EQ(soft, hard);
    EXPECT_NE(soft, "512");
    Client c(d.socket_path());
    std::string id =
        c.result("session.create", {{"cwd", d.root()},
                                    {"command", "/bin/sh"},
                                    {"args", {"-c", "echo limit=$(ulimit -n); exec cat"}}})["id"];
    EXPECT_TRUE(eventually([&] {
        return c.result("session.screen", {{"id", id}})["text"] == "limit=512";
    }));
}

// The processor the binary was built for, from its ELF header, by the names the app's installer
// uses; nothing for another.
std::optional<std::string> elf_architecture(const std::string& path) {
    const std::string header = read_file(path).substr(0, 20);
    if (header.size() < 20 || header.compare(0, 4,
                                             "\x7f"
                                             "ELF") != 0)
        return std::nullopt;
    const unsigned machine =
        static_cast<unsigned char>(header[18]) | static_cast<unsigned char>(header[19]) << 8;
    switch (machine) {
        case 62:
            return "x86_64";  // EM_X86_64
        case 183:
            return "aarch64";  // EM_AARCH64
        case 3:
            return "x86";  // EM_386
        case 40:
            return "arm";  // EM_ARM
        default:
            return std::nullopt;
    }
}

TEST(Serve, DaemonInfoDescribesTheDaemonWhateverItsParams) {
    TestDaemon d;
    d.start();
    Client c(d.socket_path());
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    utsname system{};
    ASSERT_EQ(::uname(&system), 0);
    ASSERT_STREQ(system.sysname, "Linux");
    const std::optional<std::string> arch = elf_architecture(PIVRAD_BIN);
    ASSERT_TRUE(arch) << "the daemon was built for a processor this test does not know";
    const Json expected = {
        {"version", "1.4.1+14"}, {"protocol", 1},  {"hostname", host},        {"os", "linux"},
        {"arch", *arch},         {"pid", d.pid()}, {"session_type", nullptr},
    };
    for (const Json& params : {Json(nullptr), Json(42), Json::object(), Json{{"x", 1}}}) {
        SCOPED_TRACE(params.dump());
        EXPECT_EQ(c.result("daemon.info", params), expected);
    }
}

}  // namespace
}  // namespace pivrad::testing
