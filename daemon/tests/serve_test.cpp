// `pivrad serve` start-up with the real binary: one daemon per socket, stale sockets, files that
// are not sockets, the modes of the socket and its folder, the start-up lock, peers of another
// user, and "daemon.info".
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/daemon_harness.hpp"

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
    return eventually([&] { return d.log_text().find(text) != std::string::npos; }, 5s);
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

    ::unlink(d.socket_path().c_str());
    int other = listen_at(d.socket_path());
    ino_t other_inode = inode_of(d.socket_path());
    ::close(lock);

    EXPECT_EQ(d.wait_exit(10s), 0);
    EXPECT_TRUE(log_has(d, "another pivrad is already running; exiting"));
    EXPECT_EQ(inode_of(d.socket_path()), other_inode);
    ::close(other);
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
    if (::poll(&p, 1, 10000) <= 0)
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

TEST(Serve, DaemonInfoDescribesTheDaemonWhateverItsParams) {
    TestDaemon d;
    d.start();
    Client c(d.socket_path());
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const Json expected = {
        {"version", "1.4.1+14"}, {"protocol", 1},  {"hostname", host},        {"os", "linux"},
        {"arch", "x86_64"},      {"pid", d.pid()}, {"session_type", nullptr},
    };
    for (const Json& params : {Json(nullptr), Json(42), Json::object(), Json{{"x", 1}}}) {
        SCOPED_TRACE(params.dump());
        EXPECT_EQ(c.result("daemon.info", params), expected);
    }
}

}  // namespace
}  // namespace pivrad::testing
