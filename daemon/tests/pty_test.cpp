/*
 * Tests the pseudo-terminal layer: opening a terminal, spawning one program on it, reading its
 * output from the master side until the end, and collecting its exit code. The helpers give each
 * test a fresh temporary folder and wrap Pty::open plus spawn into one Result. Every read and wait
 * is bounded by a 30-second deadline, so a broken case fails instead of hanging. The cases cover
 * exit codes, signal deaths, input and echo, hang-up through a killer, one shared watcher thread,
 * PATH lookup, and failures that leave no child. They also cover the working-folder fallback, the
 * exact environment, descriptor and signal hygiene, resizing, background reaping and a refused
 * second spawn.
 */
#include "pty.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "daemon_harness.hpp"
#include "disturbed_signals.hpp"
#include "started_daemon.hpp"

namespace pivrad {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
// Upper bound for every read, wait and polling loop below; a case that outlives it records a
// failure rather than blocking the test run.
constexpr auto kDeadline = std::chrono::seconds(30);

// A uniquely named folder under the system temporary directory, removed with everything inside
// when the object goes out of scope.
class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern has to be a writable
        // buffer, which data() on a non-const string gives.
        std::string pattern = (fs::temp_directory_path() / "pivrad-pty-XXXXXX").string();
        // canonical resolves any links in the temporary path, so paths a child prints with pwd -P
        // or $0 compare equal to ones built from path_.
        path_ = fs::canonical(::mkdtemp(pattern.data()));
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    // Joins a relative name below the folder and returns plain text, so tests can write dir /
    // "a/b" wherever a string is expected.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

void write_file(const std::string& path, const std::string& text, fs::perms mode) {
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
    // file closed before its permissions change.
    std::ofstream(path) << text;
    fs::permissions(path, mode);
}

// The terminal turns each written newline into CR LF; this drops a CR only when an LF follows it,
// so "a\r\nb" becomes "a\nb" while a lone "\r" stays.
std::string crlf_to_lf(std::string text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

// Reads until `done` holds for what was read, the output ends, or the deadline passes.
template <class Done>
std::string read_until(PtyMaster& master, Done done) {
    std::string out;
    auto deadline = Clock::now() + kDeadline;
    while (!done(out)) {
        // The time left is recomputed each round, so the deadline bounds the whole read and not
        // each single poll.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd pfd{master.fd(), POLLIN, 0};
        // A spent deadline or a poll that times out with nothing ready ends the loop with a
        // failure; any other wake-up, including a hang-up, falls through to the read.
        if (left.count() <= 0 || ::poll(&pfd, 1, static_cast<int>(left.count())) == 0) {
            ADD_FAILURE() << "no more output before the deadline; got: " << out;
            break;
        }
        char buf[4096];
        auto n = master.read(buf, sizeof buf);
        if (!n.ok()) {
            ADD_FAILURE() << n.error().full_text();
            break;
        }
        // A read of zero bytes is the end of output, which is how the loop ends when `done` never
        // holds.
        if (*n == 0)
            break;
        out.append(buf, *n);
    }
    return out;
}

std::string read_to_end(PtyMaster& master) {
    // A condition that never holds keeps reading until the child's side closes, so the result is
    // everything the program wrote, with CR LF turned back into LF.
    std::string out = read_until(master, [](const std::string&) { return false; });
    return crlf_to_lf(out);
}

std::string read_until_text(PtyMaster& master, const std::string& needle) {
    // Stops once the needle has appeared; the text comes back raw with CR LF kept, and can hold
    // more than the needle if it arrived in the same read.
    return read_until(
        master, [&](const std::string& out) { return out.find(needle) != std::string::npos; });
}

// Waits for the child's end; kills it when the deadline passes so that no test hangs.
int wait_with_deadline(PtyChild& child) {
    auto deadline = Clock::now() + kDeadline;
    while (Clock::now() < deadline) {
        // try_wait yields a code only once the child has ended, so the loop checks every 5 ms
        // until the deadline.
        if (auto code = child.try_wait())
            return *code;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "the child did not end before the deadline";
    ::kill(static_cast<pid_t>(*child.pid()), SIGKILL);
    // The child was sent SIGKILL, which it cannot catch, so this blocking wait has an ending
    // process to collect.
    return child.wait();
}

// The master side and the child of one started program, kept together so a test can read the
// output and then collect the code.
struct Running {
    PtyMaster master;
    PtyChild child;
};

// Passes the error of either step through unchanged; the master is moved out because the local Pty
// is destroyed when this returns.
Result<Running> start(PtyCommand command, uint16_t rows = 24, uint16_t cols = 80) {
    auto pty = Pty::open(rows, cols);
    if (!pty)
        return std::move(pty).error();
    auto child = pty->spawn(command);
    if (!child)
        return std::move(child).error();
    return Running{std::move(pty->master()), std::move(*child)};
}

EnvMap base_env(const TempDir& dir) {
    // A minimal environment, the system PATH and HOME set to the test folder, so nothing from the
    // test runner's own environment reaches the child.
    return {{"PATH", "/usr/bin:/bin"}, {"HOME", dir.path()}};
}

PtyCommand sh(const std::string& script, const TempDir& dir) {
    // /bin/sh is given by absolute path, so no PATH lookup takes part in these runs.
    return {"/bin/sh", {"-c", script}, dir.path(), base_env(dir)};
}

// The process ids of this thread's children, read from /proc.
std::set<std::string> children_of_this_thread() {
    // The kernel lists here the children forked by this thread, so comparing the list before and
    // after a failed start shows whether a process was left.
    std::ifstream in("/proc/self/task/" + std::to_string(::gettid()) + "/children");
    std::set<std::string> out;
    for (std::string pid; in >> pid;)
        out.insert(pid);
    return out;
}

TEST(Pty, OutputIsReadUntilTheEndAndTheExitCodeIsReported) {
    TempDir dir;
    auto run = start(sh("printf hi; exit 3", dir));
    ASSERT_TRUE(run.ok()) << run.error().full_text();
    // printf writes no newline, so "hi" is the whole output and no CR LF handling is involved.
    EXPECT_EQ(read_to_end(run->master), "hi");
    EXPECT_EQ(wait_with_deadline(run->child), 3);
    // The second wait returns the code already collected instead of waiting again.
    EXPECT_EQ(run->child.wait(), 3) << "a second wait repeats the code";
    char buf[16];
    // Once the end was seen, a further read still reports zero bytes rather than an error.
    auto again = run->master.read(buf, sizeof buf);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, 0u) << "the end of output stays the end";
}

TEST(Pty, AChildKilledBySignalReportsExitCodeOne) {
    TempDir dir;
    // The shell kills itself with SIGKILL, so it ends by a signal and has no exit status of its
    // own.
    auto run = start(sh("kill -9 $$", dir));
    ASSERT_TRUE(run.ok()) << run.error().full_text();
    read_to_end(run->master);
    // A death by signal is reported as code 1, not as the signal number.
    EXPECT_EQ(wait_with_deadline(run->child), 1);
}

TEST(Pty, InputReachesTheProgramAndTheKillerHangsItUp) {
    TempDir dir;
    auto run = start({"cat", {}, dir.path(), base_env(dir)});
    ASSERT_TRUE(run.ok()) << run.error().full_text();
    // Writes go through a second handle made by try_clone while reads stay on the original master.
    auto writer = run->master.try_clone();
    ASSERT_TRUE(writer.ok()) << writer.error().full_text();
    auto wrote = writer->write_some("ping\n");
    // write_some may take only part of the text; the test requires all five bytes of "ping\n".
    ASSERT_TRUE(wrote.ok() && *wrote == 5u);
    // The terminal echoes the line, then cat writes it back.
    EXPECT_EQ(read_until_text(run->master, "ping\r\nping\r\n"), "ping\r\nping\r\n");

    PtyKiller killer = run->child.killer();
    // ended() stays false while the child has not been collected.
    EXPECT_FALSE(killer.ended());
    // The hang-up ends cat, so both the read to the end and the wait below finish.
    ASSERT_TRUE(killer.hangup().ok());
    read_to_end(run->master);
    EXPECT_EQ(wait_with_deadline(run->child), 1);

    EXPECT_TRUE(killer.ended());
    // After the child has been collected, hangup signals nothing and returns the system's
    // no-such-process error.
    auto late = killer.hangup();
    ASSERT_FALSE(late.ok()) << "a reaped child's id may belong to another process now";
    EXPECT_EQ(late.error().full_text(), "No such process (os error 3)");
    // A default-built killer has no child, so its hangup does nothing and succeeds.
    EXPECT_TRUE(PtyKiller().hangup().ok()) << "a killer without a child does nothing";
}

// Every child is waited for by one shared thread, which reports each end as `wait` would: also
// for a child that ended before it was handed over, and in whatever order the children end.
TEST(Pty, OneThreadSeesEveryChildEndWithItsCode) {
    TempDir dir;
    // The sleeps make the first case end last and the fourth end after the second and third, so
    // the codes arrive in a different order than the cases are handed over.
    const std::vector<std::pair<std::string, int>> cases = {
        {"sleep 0.3; exit 7", 7},
        {"exit 3", 3},
        {"kill -9 $$", 1},
        {"sleep 0.1", 0},
    };
    std::vector<Running> runs;
    for (const auto& [script, code] : cases) {
        auto run = start(sh(script, dir));
        ASSERT_TRUE(run.ok()) << run.error().full_text();
        runs.push_back(std::move(*run));
    }
    // The second child has ended before it is handed over.
    const auto second = static_cast<pid_t>(*runs[1].child.pid());
    // Waits until the second child is reported ended, so watch_child receives one that has already
    // finished.
    ASSERT_TRUE(testing::eventually([&] { return testing::process_ended(second); }));

    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::size_t, int> codes;
    std::set<std::thread::id> threads;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Each callback records its code under the case index and the thread it ran on; i is
        // captured by value because the callbacks run after the loop has moved on.
        Status watched = watch_child(std::move(runs[i].child), [&, i](int code) {
            std::lock_guard lock(mutex);
            codes[i] = code;
            threads.insert(std::this_thread::get_id());
            changed.notify_all();
        });
        ASSERT_TRUE(watched.ok()) << watched.error().full_text();
    }
    std::unique_lock lock(mutex);
    // The predicate guards against spurious wake-ups; the wait ends once all four codes are in or
    // the deadline passes.
    ASSERT_TRUE(changed.wait_for(lock, kDeadline, [&] { return codes.size() == cases.size(); }));
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(codes[i], cases[i].second) << cases[i].first;
    // All four callbacks ran on a single thread, and that thread is not the test's own.
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(Pty, ProgramsAreFoundOnTheGivenPathSkippingWhatCannotRun) {
    TempDir dir;
    fs::create_directories(dir / "a/pivra-probe");  // a directory of that name
    fs::create_directories(dir / "b");
    fs::create_directories(dir / "c");
    // Readable but not executable, so the lookup has to pass over it.
    write_file(dir / "b/pivra-probe", "#!/bin/sh\nprintf wrong\n", fs::perms::owner_read);
    // The script prints $0, which shows the full path the program was started by.
    write_file(dir / "c/pivra-probe", "#!/bin/sh\nprintf \"found $0\"\n", fs::perms::owner_all);
    // The probe name must not already exist on the runner's own PATH, or the result below would
    // not show which entry was taken.
    ASSERT_FALSE(find_on_path({{"PATH", std::getenv("PATH")}}, "pivra-probe"));

    EnvMap env = base_env(dir);
    // Two empty entries, a directory of the name and a file that can't run come before c; the
    // working folder the empty entries could stand for holds no probe, so c's copy is the one run.
    env["PATH"] = "::" + (dir / "a") + ":" + (dir / "b") + ":" + (dir / "c") + ":/usr/bin:/bin";
    auto run = start({"pivra-probe", {}, dir.path(), env});
    ASSERT_TRUE(run.ok()) << run.error().full_text();
    EXPECT_EQ(read_to_end(run->master), "found " + (dir / "c/pivra-probe"));
    EXPECT_EQ(wait_with_deadline(run->child), 0);
}

TEST(Pty, AProgramThatCannotStartFailsSynchronouslyAndLeavesNoChild) {
    TempDir dir;
    fs::create_directories(dir / "bin");
    // Marked executable but not a runnable program, so exec refuses its format.
    write_file(dir / "bin/garbage",
               "\x7f"
               "ELF but not really",
               fs::perms::owner_all);
    struct Case {
        std::string name;
        PtyCommand command;
        std::string expected;
    };
    EnvMap nowhere = base_env(dir);
    // A PATH entry that does not exist.
    nowhere["PATH"] = dir / "nowhere";
    EnvMap with_bin = base_env(dir);
    with_bin["PATH"] = dir / "bin";
    // The working folder of this case and HOME are both missing, so the fallback to HOME fails
    // too.
    EnvMap no_home = {{"PATH", "/usr/bin:/bin"}, {"HOME", dir / "gone"}};
    // Each case pairs a command with the exact error text that start must return.
    const Case cases[] = {
        {"program missing from the PATH",
         {"pivra-missing", {}, dir.path(), nowhere},
         "failed to start `pivra-missing`: No such file or directory (os error 2)"},
        {"no PATH at all",
         {"sh", {}, dir.path(), {{"HOME", dir.path()}}},
         "failed to start `sh`: No such file or directory (os error 2)"},
        {"exec refuses the file",
         {"garbage", {}, dir.path(), with_bin},
         "failed to start `garbage`: Exec format error (os error 8)"},
        {"neither the folder nor HOME exists",
         {"/bin/sh", {}, dir / "gone", no_home},
         "failed to start `/bin/sh`: No such file or directory (os error 2)"},
        {"a bad environment name",
         {"/bin/sh", {}, dir.path(), {{"A=B", "c"}}},
         "failed to start `/bin/sh`: the environment variable name \"A=B\" is not valid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A process id present after the failed start but not before would be a child left behind.
        auto before = children_of_this_thread();
        auto run = start(c.command);
        ASSERT_FALSE(run.ok());
        EXPECT_EQ(run.error().full_text(), c.expected);
        for (const auto& pid : children_of_this_thread())
            EXPECT_TRUE(before.count(pid)) << pid;
    }
}

TEST(Pty, AMissingFolderFallsBackToHome) {
    TempDir dir;
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "work");
    EnvMap env = base_env(dir);
    env["HOME"] = dir / "home";
    // An existing folder is used as given; a missing one and an empty one both fall back to HOME.
    for (auto [cwd, expected] :
         {std::pair{dir / "work", dir / "work"}, std::pair{dir / "gone", dir / "home"},
          std::pair{std::string(), dir / "home"}}) {
        SCOPED_TRACE(cwd);
        // pwd -P prints the resolved folder, which matches because TempDir's path is canonical.
        auto run = start({"/bin/sh", {"-c", "pwd -P"}, cwd, env});
        ASSERT_TRUE(run.ok()) << run.error().full_text();
        EXPECT_EQ(read_to_end(run->master), expected + "\n");
        EXPECT_EQ(wait_with_deadline(run->child), 0);
    }
}

TEST(Pty, TheChildGetsExactlyTheGivenEnvironment) {
    TempDir dir;
    // A value holding a space and an equals sign, and an empty value, must both arrive exactly as
    // given.
    EnvMap env = {{"PATH", "/usr/bin:/bin"}, {"PIVRA_X", "a b=c"}, {"EMPTY", ""}};
    auto run = start({"env", {}, dir.path(), env});
    ASSERT_TRUE(run.ok()) << run.error().full_text();
    std::istringstream lines(read_to_end(run->master));
    std::set<std::string> seen;
    for (std::string line; std::getline(lines, line);)
        seen.insert(line);
    // The whole set is compared, so any extra variable such as HOME would fail the test.
    EXPECT_EQ(seen, (std::set<std::string>{"PATH=/usr/bin:/bin", "PIVRA_X=a b=c", "EMPTY="}));
    EXPECT_EQ(wait_with_deadline(run->child), 0);
}

TEST(Pty, TheTerminalIsTheControllingTerminalAndNoOtherDescriptorLeaks) {
    TempDir dir;
    // A descriptor the daemon opened without close-on-exec must still not reach the child.
    UniqueFd leaky(::open("/dev/null", O_RDONLY));
    ASSERT_TRUE(leaky.valid());
    auto pty = Pty::open(24, 80);
    ASSERT_TRUE(pty.ok()) << pty.error().full_text();
    char name[64];
    // ptsname_r gives the device name of the terminal's other side, which tty in the child must
    // print.
    ASSERT_EQ(::ptsname_r(pty->master().fd(), name, sizeof name), 0);
    // tty prints the terminal on standard input, writing to /dev/tty only works with a controlling
    // terminal, and ls lists the child's open descriptors.
    auto child = pty->spawn(sh("tty; echo ctty > /dev/tty; ls -1 /proc/self/fd", dir));
    ASSERT_TRUE(child.ok()) << child.error().full_text();
    EXPECT_TRUE(std::regex_match(name, std::regex("/dev/pts/[0-9]+")));
    // 0 to 2 are the terminal and 3 is the folder ls itself opens to list /proc/self/fd, so the
    // /dev/null descriptor must not appear.
    EXPECT_EQ(read_to_end(pty->master()), std::string(name) + "\nctty\n0\n1\n2\n3\n");
    EXPECT_EQ(wait_with_deadline(*child), 0);
}

TEST(Pty, TheChildStartsWithNoBlockedOrIgnoredSignals) {
    TempDir dir;
    // The daemon ignores SIGPIPE and its threads may block signals; neither may reach a child.
    auto run = [&] {
        // DisturbedSignals is held only while start runs, so the spawn happens with the signal
        // state disturbed.
        testing::DisturbedSignals disturbed;
        return start(
            {"grep", {"-E", "^Sig(Blk|Ign)", "/proc/self/status"}, dir.path(), base_env(dir)});
    }();
    ASSERT_TRUE(run.ok()) << run.error().full_text();
    // grep prints the masks of blocked and ignored signals from /proc; all zeros means none of
    // either.
    EXPECT_EQ(read_to_end(run->master), "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
    EXPECT_EQ(wait_with_deadline(run->child), 0);
}

TEST(Pty, ANewSizeReachesTheProgram) {
    TempDir dir;
    // The script prints the size, waits for a line, and then prints the size again.
    auto run = start(sh("stty size; read line; stty size", dir), 24, 80);
    ASSERT_TRUE(run.ok()) << run.error().full_text();
    // Reading only up to the first size leaves the script waiting in read before the resize
    // happens.
    std::string first = read_until_text(run->master, "24 80\r\n");
    EXPECT_EQ(first, "24 80\r\n");
    // The resize comes before the newline is sent, so the second stty sees the new size.
    ASSERT_TRUE(run->master.resize(30, 100).ok());
    auto wrote = run->master.write_some("\n");
    ASSERT_TRUE(wrote.ok() && *wrote == 1u);
    // The echoed newline comes first, then the new size.
    EXPECT_EQ(read_to_end(run->master), "\n30 100\n");
    EXPECT_EQ(wait_with_deadline(run->child), 0);
}

TEST(Pty, ADroppedChildIsReapedInTheBackground) {
    TempDir dir;
    std::string proc;
    {
        // The child still runs when it is dropped; closing the terminal afterwards hangs it up.
        auto run = start({"cat", {}, dir.path(), base_env(dir)});
        ASSERT_TRUE(run.ok()) << run.error().full_text();
        // The child's /proc entry is kept so it can be watched after the handle is gone.
        proc = "/proc/" + std::to_string(*run->child.pid());
        // This local is destroyed at the closing brace while cat still runs, before run and its
        // master go.
        PtyChild dropped = std::move(run->child);
    }
    // Once reaped, the process (a zombie until then) disappears from /proc.
    auto deadline = Clock::now() + kDeadline;
    // Collection happens in the background, so the loop polls until the entry disappears or the
    // deadline passes.
    while (fs::exists(proc) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(fs::exists(proc));
}

TEST(Pty, ASecondSpawnOnTheSameTerminalIsRefused) {
    TempDir dir;
    auto pty = Pty::open(24, 80);
    ASSERT_TRUE(pty.ok()) << pty.error().full_text();
    auto first = pty->spawn(sh("exit 0", dir));
    ASSERT_TRUE(first.ok()) << first.error().full_text();
    // One terminal runs one program; the refusal leaves the first child running.
    auto second = pty->spawn(sh("exit 0", dir));
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().full_text(),
              "failed to start `/bin/sh`: the terminal already runs a program");
    // The first child is still drained and collected so it does not outlive the test.
    read_to_end(pty->master());
    EXPECT_EQ(wait_with_deadline(*first), 0);
}

}  // namespace
}  // namespace pivrad
