#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "child_run.hpp"
#include "daemon_harness.hpp"
#include "disturbed_signals.hpp"
#include "launch.hpp"
#include "run_pivrad.hpp"
#include "started_daemon.hpp"
#include "unique_fd.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

ChildOptions sh(const std::string& script) {
    ChildOptions options;
    options.program = "/bin/sh";
    options.argv = {"sh", "-c", script};
    options.env = std::map<std::string, std::string>{{"PATH", "/usr/bin:/bin"}};
    options.name = "stand-in";
    return options;
}

// The pid a script wrote into `path`, once it is there.
pid_t pid_in(const fs::path& path) {
    // Stays at or below zero until the file holds a whole number, so polling goes on until the
    // script has written its pid.
    pid_t pid = -1;
    eventually([&] {
        std::ifstream(path) >> pid;
        return pid > 0;
    });
    return pid;
}

// For a normal exit, `exited` is true and `status` is the exit code. For a signal, `exited` is
// false and `status` is the signal number, and the output printed before the kill ("half", with no
// newline) is still collected.
TEST(ChildRun, ReportsTheExitStatusOrSignalAndBothOutputs) {
    struct Row {
        const char* name;
        std::string script;
        bool exited;
        int status;
        std::string out;
        std::string err;
    };
    const std::vector<Row> rows = {
        {"exit status", "echo out; echo err >&2; exit 3", true, 3, "out\n", "err\n"},
        {"signal", "printf half; kill -TERM $$", false, SIGTERM, "half", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Result<ChildOutput> ran = run_child(sh(row.script));
        ASSERT_TRUE(ran.ok()) << ran.error().full_text();
        EXPECT_EQ(ran->exited, row.exited);
        EXPECT_EQ(ran->status, row.status);
        EXPECT_EQ(ran->out, row.out);
        EXPECT_EQ(ran->err, row.err);
    }
}

TEST(ChildRun, TheChildStartsWithDefaultSignalsNullInputAndNoneOfOurDescriptors) {
    // The daemon ignores SIGPIPE and its threads may block signals; glibc also keeps two
    // real-time signals of its own. None of that may reach a child.
    UniqueFd leaky(::open("/dev/null", O_RDONLY));  // deliberately without close-on-exec
    // Run inside a lambda so that `disturbed` ends before the second run.
    Result<ChildOutput> ran = [] {
        DisturbedSignals disturbed;
        return run_child(sh("exec grep -E '^Sig(Blk|Ign)' /proc/self/status"));
    }();
    ASSERT_TRUE(ran.ok()) << ran.error().full_text();
    // All-zero masks mean the child, after exec, blocks and ignores no signal.
    EXPECT_EQ(ran->out, "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");

    ran = run_child(sh("readlink /proc/self/fd/0; exec ls -1 /proc/self/fd"));
    ASSERT_TRUE(ran.ok()) << ran.error().full_text();
    // Descriptor 3 is the one `ls` opens to read the folder itself.
    EXPECT_EQ(ran->out, "/dev/null\n0\n1\n2\n3\n");
}

TEST(ChildRun, StartsAlsoWhenTheDaemonsStandardStreamsAreClosed) {
    // Descriptors 0, 1 and 2 are then the first ones that /dev/null and the pipes get.
    int saved[3];
    for (int fd = 0; fd < 3; ++fd) {
        // Copies are made at 3 or above with close-on-exec, so they neither take 0 to 2 again nor
        // reach the child.
        saved[fd] = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ASSERT_GE(saved[fd], 3);
    }
    for (int fd = 0; fd < 3; ++fd)
        ::close(fd);
    Result<ChildOutput> ran = run_child(sh("readlink /proc/self/fd/0; echo err >&2"));
    // With no pipes, /dev/null and the failure report get 0, 1 and 2.
    ChildSpec missing;
    missing.program = "/nonexistent/program";
    missing.argv = {"program"};
    // A start failure must still be reported when its report channel lands on a low descriptor.
    Result<pid_t> failed = start_child(missing);
    // The streams are restored before any assertion, so test output and early returns from ASSERT
    // find them open.
    for (int fd = 0; fd < 3; ++fd) {
        ::dup2(saved[fd], fd);
        ::close(saved[fd]);
    }
    ASSERT_TRUE(ran.ok()) << ran.error().full_text();
    EXPECT_EQ(ran->out, "/dev/null\n");
    EXPECT_EQ(ran->err, "err\n");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().full_text(), "No such file or directory (os error 2)");
}

TEST(ChildRun, AtTheTimeLimitTheWholeGroupIsKilled) {
    TempDir dir;
    struct Row {
        const char* name;
        std::string script;
    };
    // The second leaves before the limit, while what it started still holds the pipe.
    const std::vector<Row> rows = {
        {"still running", "sleep 60 & echo $! > helper; wait"},
        {"gone, helper holds the pipe", "sleep 60 & echo $! > helper"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the previous row's pid file, so `pid_in` waits for this row's helper.
        fs::remove(dir.path() / "helper");
        ChildOptions options = sh(row.script);
        options.dir = dir.path().string();
        // Its own process group lets the time limit kill the shell and its helper together.
        options.group = ChildGroup::own_group;
        // Collecting until the output ends would wait for the helper in the second row, so only
        // the limit can end that run.
        options.until = CollectUntil::output_end;
        // Long enough for the shell to start its helper on a busy machine.
        options.time_limit = std::chrono::seconds(3);
        Result<ChildOutput> ran = run_child(options);
        ASSERT_FALSE(ran.ok());
        EXPECT_EQ(ran.error().full_text(), "stand-in timed out");
        pid_t helper = pid_in(dir.path() / "helper");
        // The helper, a member of the killed group, must end too.
        EXPECT_TRUE(eventually([&] { return process_ended(helper); }));
    }
}

// With the default collection mode the run ends when the shell exits, though the backgrounded
// sleep still holds the output pipe.
TEST(ChildRun, CollectingUntilTheExitIsNotHeldByAHelperThatKeepsThePipe) {
    TempDir dir;
    ChildOptions options = sh("echo done; sleep 60 & echo $! > helper");
    options.dir = dir.path().string();
    Result<ChildOutput> ran = run_child(options);
    pid_t helper = pid_in(dir.path() / "helper");
    ::kill(helper, SIGKILL);
    ASSERT_TRUE(ran.ok()) << ran.error().full_text();
    EXPECT_TRUE(ran->success());
    EXPECT_EQ(ran->out, "done\n");
}

TEST(ChildRun, CollectedOutputPastTheCapFailsTheRunAndDroppedOutputDoesNotCount) {
    // 200000 bytes on standard output exceed the cap of 100000.
    ChildOptions flood = sh("head -c 200000 /dev/zero; echo ok");
    flood.output_cap = 100000;
    Result<ChildOutput> ran = run_child(flood);
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(ran.error().full_text(), "stand-in printed too much output");

    ChildOptions dropped = sh("head -c 200000 /dev/zero >&2; echo ok");
    dropped.output_cap = 100000;
    // The same amount on standard error is dropped, so it is not counted against the cap and `err`
    // stays empty.
    dropped.err = OutputTo::drop;
    ran = run_child(dropped);
    ASSERT_TRUE(ran.ok()) << ran.error().full_text();
    EXPECT_EQ(ran->out, "ok\n");
    EXPECT_EQ(ran->err, "");
}

// Each failure text is `start_context`, then a colon, then the OS error. The missing folder fails
// with ENOENT although /bin/sh exists.
TEST(ChildRun, AProgramThatCannotStartFailsTheCallAndLeavesNoChild) {
    TempDir dir;
    write_file(dir.path() / "plain", "not a program\n");
    struct Row {
        const char* name;
        std::string program;
        std::string folder;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"missing program", (dir.path() / "missing").string(), dir.path().string(),
         "failed to run x: No such file or directory (os error 2)"},
        {"not executable", (dir.path() / "plain").string(), dir.path().string(),
         "failed to run x: Permission denied (os error 13)"},
        {"missing folder", "/bin/sh", (dir.path() / "gone").string(),
         "failed to run x: No such file or directory (os error 2)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto before = children_of(::getpid());
        ChildOptions options = sh("exit 0");
        options.program = row.program;
        options.dir = row.folder;
        options.start_context = "failed to run x";
        Result<ChildOutput> ran = run_child(options);
        ASSERT_FALSE(ran.ok());
        EXPECT_EQ(ran.error().full_text(), row.expected);
        // Every child present after the failed start was already present before it, so the failed
        // start left no child behind.
        auto after = children_of(::getpid());
        for (pid_t pid : after)
            EXPECT_NE(std::count(before.begin(), before.end(), pid), 0) << pid;
    }
}

TEST(ChildLaunch, ARunWithALimitReportsTheExitOrIsKilledAtTheLimit) {
    struct Row {
        const char* name;
        std::vector<std::string> argv;
        std::chrono::milliseconds limit;
        RunOutcome outcome;
        int exit_status;
    };
    // A program that ends gets all the time a busy machine may need; one that does not is cut
    // short.
    const std::vector<Row> rows = {
        {"exit status", {"/bin/sh", "-c", "exit 4"}, kPatience, RunOutcome::exited, 4},
        {"signal",
         {"/bin/sh", "-c", "kill -KILL $$"},
         kPatience,
         RunOutcome::exited,
         128 + SIGKILL},
        {"too slow", {"/bin/sleep", "60"}, 300ms, RunOutcome::timed_out, -1},
        {"missing program", {"/nonexistent/program"}, kPatience, RunOutcome::not_started, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LimitedRun run = run_with_limit(row.argv, row.limit);
        EXPECT_EQ(run.outcome, row.outcome);
        EXPECT_EQ(run.exit_status, row.exit_status);
    }
}

TEST(ChildLaunch, AReleasedProgramRunsInASessionOfItsOwnUnderNoParentOfOurs) {
    TempDir dir;
    std::string script = "echo $$ > " + (dir.path() / "pid").string();
    // `exec` keeps the pid the script wrote, so that pid is the sleep that the test kills later.
    script += "; exec sleep 60";
    ASSERT_TRUE(spawn_released({"/bin/sh", "-c", script}, "stand-in").ok());
    pid_t released = pid_in(dir.path() / "pid");
    ASSERT_GT(released, 0);
    // A released program is neither our child nor in our session.
    EXPECT_NE(parent_of(released), ::getpid());
    EXPECT_NE(::getsid(released), ::getsid(0));
    ::kill(released, SIGKILL);

    // A failed spawn is an error prefixed by "failed to spawn" and the given name.
    Status missing = spawn_released({"/nonexistent/program"}, "stand-in");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().full_text(),
              "failed to spawn stand-in: No such file or directory (os error 2)");
}

}  // namespace
}  // namespace pivrad::testing
