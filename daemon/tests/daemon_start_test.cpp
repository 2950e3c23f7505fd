// The rules of a daemon start that the real binary cannot show cheaply: the socket wait's
// attempts and pauses, the unit name, the lingering check and the variables passed to systemd.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <filesystem>

#include "host/daemon_start.hpp"
#include "support/run_pivrad.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Each pause is reported to the callback instead of slept, so the test sees them all at once. The
// count is the limit divided by 100 with integer division: 5000 ms gives 50 pauses, 3000 ms gives
// 30 and 150 ms gives only 1.
TEST(DaemonStart, SocketWaitTriesEveryHundredMillisecondsForItsWholeLimit) {
    TempDir dir;
    const std::string path = (dir.path() / "nobody.sock").string();
    for (milliseconds limit : {milliseconds(5000), milliseconds(3000), milliseconds(150)}) {
        SCOPED_TRACE(limit.count());
        std::vector<milliseconds> pauses;
        auto waited = wait_for_socket(path, limit, [&](milliseconds d) { pauses.push_back(d); });
        ASSERT_FALSE(waited);
        EXPECT_EQ(waited.error().full_text(), "daemon did not come up on " + path);
        // A failed wait leaves no trailing pause: the last attempt is followed by the error, not
        // by another 100 ms.
        EXPECT_EQ(pauses, std::vector<milliseconds>(limit.count() / 100, milliseconds(100)));
    }
}

TEST(DaemonStart, SocketWaitConnectsAtTheFirstAttemptAfterTheDaemonListens) {
    TempDir dir;
    const std::string path = (dir.path() / "late.sock").string();
    UniqueFd listener;
    int pauses = 0;
    // The pause callback starts listening during the third pause, so the attempt right after it
    // must connect and no fourth pause may happen.
    auto come_up_after_three = [&](milliseconds) {
        if (++pauses != 3)
            return;
        listener.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        // ASSERT inside a void lambda only returns from the lambda; a failed bind then shows up as
        // the wait failing below.
        ASSERT_EQ(::bind(listener.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::listen(listener.get(), 4), 0);
    };
    auto waited = wait_for_socket(path, milliseconds(5000), come_up_after_three);
    ASSERT_TRUE(waited) << waited.error().full_text();
    EXPECT_TRUE(waited->valid());
    EXPECT_EQ(pauses, 3);
}

TEST(DaemonStart, ConnectingToAPathTooLongForASocketAddressFails) {
    // Two hundred characters plus the prefix exceed the fixed size of sun_path, so the connect
    // fails with the system's ENAMETOOLONG text and never reaches a socket.
    auto connected = connect_control_socket("/tmp/" + std::string(200, 'x'));
    ASSERT_FALSE(connected);
    EXPECT_EQ(connected.error().full_text(), "File name too long (os error 36)");
}

TEST(DaemonStart, UnitNameIsTheLowTwentyFourBitsOfTheSocketPathsHash) {
    struct Row {
        std::string path;
        std::string unit;
    };
    // An empty path still gets a six-digit unit name, so the name never depends on the path being
    // usable.
    for (const Row& row : {Row{"/tmp/a.sock", "pivrad-000cbb"}, Row{"", "pivrad-222325"}}) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(unit_name(row.path), row.unit);
        // Calling again with a fresh copy of the same path must give the same name, since the
        // start and later checks name the unit separately.
        EXPECT_EQ(unit_name(row.path), unit_name(std::string(row.path)));
    }
    EXPECT_NE(unit_name("/tmp/a.sock"), unit_name("/tmp/b.sock"));
}

TEST(DaemonStart, LingeringNeedsAUserNameAndAMarkerFileThatResolves) {
    TempDir dir;
    write_file(dir.path() / "alice", "");
    fs::create_symlink(dir.path() / "alice", dir.path() / "link-to-alice");
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
    struct Row {
        const char* name;
        std::string user;
        bool lingering;
    };
    // The marker is looked up as a file named after the user inside the folder; links are
    // followed, so a dangling one counts as absent.
    const std::vector<Row> rows = {
        {"a marker file", "alice", true},
        {"no marker file", "bob", false},
        {"a link to a marker file", "link-to-alice", true},
        {"a dangling link", "dangling", false},
        {"no user name, even though the folder itself exists", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(has_linger(dir.path().string(), row.user), row.lingering);
    }
    // A folder that does not exist means no lingering for any user.
    EXPECT_FALSE(has_linger((dir.path() / "missing").string(), "alice"));
}

TEST(DaemonStart, SystemdGetsTheInheritedVariablesAndPivraLogInNameOrder) {
    const std::vector<std::string> entries = {
        "USER=alice",    "PATH=/usr/bin",      "PIVRA_LOG=debug",  "LC_TIME=C",     "HOME=/home/a",
        "LOGNAME=alice", "XDG_RUNTIME_DIR=/r", "SSH_AUTH_SOCK=/s", "LANG=\xff\xfe", "lc_all=lower",
        "NOEQUALS",      "HOME=/home/again",   "PIVRA_SOCKET=/x"};
    // PATH, LANG, XDG_RUNTIME_DIR, PIVRA_SOCKET, a lower-case name and an entry without '=' are
    // all dropped. The later HOME replaces the earlier one, and the rest come out sorted by name.
    EXPECT_EQ(setenv_arguments(entries),
              (std::vector<std::string>{"--setenv=HOME=/home/again", "--setenv=LC_TIME=C",
                                        "--setenv=LOGNAME=alice", "--setenv=PIVRA_LOG=debug",
                                        "--setenv=SSH_AUTH_SOCK=/s", "--setenv=USER=alice"}));
    // Extra entries are passed through unfiltered after the unit name. The unit name matches the
    // one computed above for the same path.
    EXPECT_EQ(systemd_run_command("/usr/bin/systemd-run", "/opt/pivrad", "/tmp/a.sock",
                                  {"LANG=C", "PATH=/bin"}),
              (std::vector<std::string>{"/usr/bin/systemd-run", "--user", "--quiet", "--collect",
                                        "--description=Pivra background service",
                                        "--unit=pivrad-000cbb", "--setenv=LANG=C", "/opt/pivrad",
                                        "--socket", "/tmp/a.sock", "serve"}));
}

}  // namespace
}  // namespace pivrad::testing
