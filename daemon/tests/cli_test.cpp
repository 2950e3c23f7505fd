// The command line of the real binary: help, version, errors, `--socket` and exit statuses.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/run_pivrad.hpp"
#include "support/started_daemon.hpp"

namespace pivrad::testing {
namespace {

// The exact output expected from both version flags.
const std::string version_text = "pivrad 1.4.1+14\n";

// Points home, runtime and state folders into the temporary folder, so the binary under test
// writes nothing outside it; PATH is fixed. Entries are NAME=value strings.
std::vector<std::string> plain_env(const TempDir& dir) {
    return {"HOME=" + (dir.path() / "home").string(),
            "XDG_RUNTIME_DIR=" + (dir.path() / "run").string(),
            "XDG_STATE_HOME=" + (dir.path() / "state").string(), "PATH=/usr/bin:/bin"};
}

// The exact standard error text of a command-line error: the message, a blank line, the usage
// line, and the hint to try --help.
std::string usage_error(const std::string& message, const std::string& usage) {
    return "error: " + message + "\n\nUsage: " + usage +
           "\n\nFor more information, try '--help'.\n";
}

TEST(PivradCommandLine, VersionFlagsPrintTheProgramNameAndVersion) {
    TempDir dir;
    for (std::string flag : {"--version", "-V"}) {
        SCOPED_TRACE(flag);
        // Version output goes to standard output, with exit status 0.
        RunResult r = run_pivrad({{flag}, plain_env(dir)});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, version_text);
        EXPECT_EQ(r.err, "");
    }
}

TEST(PivradCommandLine, HelpFlagsAndHelpSubcommandPrintTheTopLevelHelp) {
    TempDir dir;
    RunResult help = run_pivrad({{"--help"}, plain_env(dir)});
    ASSERT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // Only the start is compared exactly; the rest is checked piece by piece below.
    EXPECT_TRUE(
        help.out.starts_with("Background runtime for coding agents\n"
                             "Usage: pivrad [OPTIONS] <COMMAND>\n"))
        << help.out;
    const std::vector<std::string> in_order = {
        "-V,--version",
        "--socket <SOCKET>           Control socket (default: per-user state dir, or "
        "$PIVRA_SOCKET)",
        "serve                       Run the daemon in the foreground (this is what the "
        "login service runs)",
        "bridge                      Relay stdin/stdout to the daemon, starting it if needed. Used "
        "over SSH: `ssh host pivrad bridge`",
        "doctor                      Run the diagnostics locally and print them as JSON",
        "help ",
    };
    // Each search starts where the previous piece was found, which enforces the order. A missing
    // piece leaves the position unchanged, so the pieces after it are still checked.
    size_t at = 0;
    for (const std::string& piece : in_order) {
        size_t found = help.out.find(piece, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << piece;
        if (found != std::string::npos)
            at = found;
    }
    // `-h` and the `help` subcommand must print exactly what `--help` prints.
    for (std::vector<std::string> args : {std::vector<std::string>{"-h"}, {"help"}}) {
        SCOPED_TRACE(args[0]);
        RunResult same = run_pivrad({args, plain_env(dir)});
        EXPECT_EQ(same.status, 0);
        EXPECT_EQ(same.out, help.out);
    }
}

TEST(PivradCommandLine, SubcommandHelpShowsItsTextAndSocketButNoVersion) {
    TempDir dir;
    RunResult flag = run_pivrad({{"serve", "--help"}, plain_env(dir)});
    RunResult sub = run_pivrad({{"help", "serve"}, plain_env(dir)});
    ASSERT_EQ(flag.status, 0);
    ASSERT_EQ(sub.status, 0);
    // `serve --help` and `help serve` must give the same text.
    EXPECT_EQ(flag.out, sub.out);
    EXPECT_TRUE(flag.out.starts_with(
        "Run the daemon in the foreground (this is what the login service runs)\n"
        "Usage: pivrad serve [OPTIONS]\n"))
        << flag.out;
    // The global `--socket` option is listed for the subcommand, but `--version` is not.
    EXPECT_NE(flag.out.find("--socket <SOCKET>"), std::string::npos);
    EXPECT_EQ(flag.out.find("--version"), std::string::npos);
}

// Every parse error must end by a normal exit with status 2, print nothing on standard output, and
// print the exact usage error on standard error.
TEST(PivradCommandLine, CommandLineErrorsExitWithStatusTwoAndTheUsageLine) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    };
    const std::string top = "pivrad [OPTIONS] <COMMAND>";
    const std::vector<Row> rows = {
        {"no subcommand is an error, not the full help",
         {},
         usage_error("a subcommand is required but one was not provided", top)},
        {"version is not propagated to subcommands",
         {"serve", "--version"},
         usage_error("The following argument was not expected: --version",
                     "pivrad serve [OPTIONS]")},
        {"short version after the subcommand",
         {"doctor", "-V"},
         usage_error("The following argument was not expected: -V", "pivrad doctor [OPTIONS]")},
        {"unknown option",
         {"--bogus", "serve"},
         usage_error("The following argument was not expected: --bogus", top)},
        {"unknown option after the subcommand",
         {"serve", "--bogus"},
         usage_error("The following argument was not expected: --bogus", "pivrad serve [OPTIONS]")},
        {"unknown subcommand",
         {"frobnicate"},
         usage_error("The following argument was not expected: frobnicate", top)},
        {"socket without its value",
         {"--socket"},
         usage_error("--socket: 1 required <SOCKET> missing", top)},
        {"socket without its value after the subcommand",
         {"bridge", "--socket"},
         usage_error("--socket: 1 required <SOCKET> missing", "pivrad bridge [OPTIONS]")},
        {"subcommands take no arguments",
         {"serve", "extra"},
         usage_error("The following argument was not expected: extra", "pivrad serve [OPTIONS]")},
        {"only one subcommand",
         {"serve", "doctor"},
         usage_error("The following argument was not expected: doctor", "pivrad serve [OPTIONS]")},
        {"help for an unknown subcommand",
         {"help", "frobnicate"},
         usage_error("unrecognized subcommand 'frobnicate'", "pivrad help [COMMAND]...")},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RunResult r = run_pivrad({row.args, plain_env(dir)});
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, row.err);
    }
    // A parse error must fail before any state folder is created.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "state"))
        << "a parse error touched the state";
}

TEST(PivradCommandLine, SocketSettlesFromTheOptionAnywhereThenFromPivraSocket) {
    TempDir dir;
    // A socket folder that cannot exist makes any `serve` end at once, whatever its body.
    write_file(dir.path() / "blocker", "");
    // Both socket paths lie under a regular file, so creating their folder fails and `serve` exits
    // with status 1 right after logging its socket.
    const std::string chosen = (dir.path() / "blocker" / "chosen.sock").string();
    const std::string from_env = (dir.path() / "blocker" / "env.sock").string();
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> extra_env;
        std::string logged;
    };
    const std::vector<Row> rows = {
        {"option before the subcommand", {"--socket", chosen, "serve"}, {}, "socket=" + chosen},
        {"option after the subcommand", {"serve", "--socket", chosen}, {}, "socket=" + chosen},
        {"option joined with =", {"serve", "--socket=" + chosen}, {}, "socket=" + chosen},
        {"option wins over PIVRA_SOCKET",
         {"serve", "--socket", chosen},
         {"PIVRA_SOCKET=" + from_env},
         "socket=" + chosen},
        {"PIVRA_SOCKET without the option",
         {"serve"},
         {"PIVRA_SOCKET=" + from_env},
         "socket=" + from_env},
        {"empty PIVRA_SOCKET is the empty path", {"serve"}, {"PIVRA_SOCKET="}, "socket=\"\""},
    };
    const auto log_file = dir.path() / "state" / "pivra" / "pivrad.log";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row reads only the log line written by its own run.
        std::filesystem::remove(log_file);
        auto env = plain_env(dir);
        // Debug level makes the log record the chosen socket, which shows which source won.
        env.push_back("PIVRA_LOG=pivrad=debug");
        env.insert(env.end(), row.extra_env.begin(), row.extra_env.end());
        RunResult r = run_pivrad({row.args, env});
        EXPECT_EQ(r.status, 1);
        std::string log = read_file(log_file);
        EXPECT_NE(log.find(" DEBUG pivrad: using control socket " + row.logged + "\n"),
                  std::string::npos)
            << log;
    }
}

TEST(PivradCommandLine, FailingServeReportsTheErrorAndLogsPivradFailed) {
    TempDir dir;
    write_file(dir.path() / "blocker", "");
    RunResult r = run_pivrad(
        {{"serve", "--socket", (dir.path() / "blocker" / "s.sock").string()}, plain_env(dir)});
    EXPECT_EQ(r.status, 1);
    ASSERT_TRUE(r.err.starts_with("Error: ")) << r.err;
    // Takes the message after "Error: " (7 characters) up to the first newline; for example
    // "Error: X\n" has its newline at 8, giving length 1 and the text "X".
    std::string message = r.err.substr(7, r.err.find('\n') - 7);
    std::string log = read_file(dir.path() / "state" / "pivra" / "pivrad.log");
    // The same message must appear in the log after "pivrad failed:".
    EXPECT_NE(log.find(" ERROR pivrad: pivrad failed: " + message + "\n"), std::string::npos)
        << log;
}

// `doctor` prints its report (its texts are checked in doctor_test.cpp) and sets up no logging.
// The bridge half holds the lock under which a starting daemon claims its socket, so the daemon
// that the bridge starts cannot come up in time.
TEST(PivradCommandLine, DoctorPrintsWithoutLoggingAndAFailingBridgeReportsWithoutPivradFailed) {
    TempDir dir;
    const auto log_file = dir.path() / "state" / "pivra" / "pivrad.log";
    RunResult doctor = run_pivrad({{"doctor"}, plain_env(dir)});
    EXPECT_EQ(doctor.status, 0);
    // The report is JSON and starts with a "checks" array.
    EXPECT_TRUE(doctor.out.starts_with("{\n  \"checks\": [\n")) << doctor.out;
    EXPECT_EQ(doctor.err, "");
    EXPECT_FALSE(std::filesystem::exists(log_file)) << "doctor sets up no logging";

    const std::string socket = (dir.path() / "sock" / "pivrad.sock").string();
    // Holding the claim lock keeps the daemon that the bridge starts from taking the socket, so
    // the bridge gives up.
    std::optional<HeldLock> claim = hold_socket_claim(socket);
    ASSERT_TRUE(claim);
    auto env = plain_env(dir);
    env.push_back("PIVRAD_TEST_LINGER_DIR=" + (dir.path() / "linger").string());
    RunResult bridge = run_pivrad({{"--socket", socket, "bridge"}, env});
    EXPECT_EQ(bridge.status, 1);
    EXPECT_EQ(bridge.out, "");
    EXPECT_EQ(bridge.err, "Error: daemon did not come up on " + socket + "\n");
    ASSERT_TRUE(std::filesystem::exists(log_file)) << "bridge always logs to the file";
    // A failing bridge logs to the file, but never with the "pivrad failed" line.
    EXPECT_EQ(read_file(log_file).find("pivrad failed"), std::string::npos);
    claim.reset();
    // Once the claim is released, the daemon the bridge started may still come up, so it is
    // stopped on that socket.
    stop_daemon_on(socket);
}

// A daemon that cannot come up says why in its log alone; the bridge finds the cause itself.
TEST(PivradCommandLine, ABridgeWhoseDaemonCannotComeUpSaysWhy) {
    TempDir dir;
    // A file that is not a socket at the socket's path.
    const std::string file = (dir.path() / "sock" / "pivrad.sock").string();
    write_file(file, "not a socket");
    RunResult blocked = run_pivrad({{"--socket", file, "bridge"}, plain_env(dir)});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_EQ(blocked.err, "Error: daemon did not come up on " + file +
                               "\n\nCaused by:\n    a file that is not a socket stands at " + file +
                               "\n");
    // The bridge leaves the blocking file untouched.
    EXPECT_EQ(read_file(file), "not a socket");

    // The state of the default socket held by the daemon of another runtime folder, which
    // answers on the socket there.
    auto with_runtime_folder = [&dir](const std::string& name) {
        std::vector<std::string> env = plain_env(dir);
        for (std::string& entry : env)
            if (entry.starts_with("XDG_RUNTIME_DIR="))
                entry = "XDG_RUNTIME_DIR=" + (dir.path() / name).string();
        return env;
    };
    const std::vector<std::string> first = with_runtime_folder("run-first");
    const std::vector<std::string> second = with_runtime_folder("run-second");
    // The first bridge starts a daemon on the socket under run-first and succeeds.
    EXPECT_EQ(run_pivrad({{"bridge"}, first}).status, 0);
    RunResult held = run_pivrad({{"bridge"}, second});
    const std::string socket = (dir.path() / "run-second" / "pivra" / "pivrad.sock").string();
    // `stop_daemon_on` returns the pid of the daemon it stopped; that pid is part of the expected
    // cause, and stopping it before the checks keeps it from outliving a failed test.
    const pid_t holder =
        stop_daemon_on((dir.path() / "run-first" / "pivra" / "pivrad.sock").string());
    EXPECT_EQ(held.status, 1);
    // The second daemon finds the shared state held by the first one, which answers on another
    // socket, and the bridge names that daemon's pid in the cause.
    EXPECT_EQ(held.err, "Error: daemon did not come up on " + socket +
                            "\n\nCaused by:\n    another pivrad (pid " + std::to_string(holder) +
                            ") serves the sessions saved in " +
                            (dir.path() / "state" / "pivra").string() + ", but not on " + socket +
                            "\n");
}

TEST(PivradCommandLine, RegularFileInPlaceOfTheStateDirectoryFailsServeAndBridge) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "state");
    // A regular file where the state folder belongs.
    write_file(dir.path() / "state" / "pivra", "not a folder");
    for (std::string command : {"serve", "bridge"}) {
        SCOPED_TRACE(command);
        RunResult r = run_pivrad({{command}, plain_env(dir)});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // Both commands fail with ENOTDIR and print nothing on standard output.
        EXPECT_EQ(r.err, "Error: Not a directory (os error 20)\n");
    }
    // The file in the way must be left as it was.
    EXPECT_EQ(read_file(dir.path() / "state" / "pivra"), "not a folder");
}

TEST(PivradCommandLine, WritingToAClosedPipeFailsInsteadOfKillingTheProcess) {
    TempDir dir;
    RunResult r = run_pivrad_with_broken_stdout({{"--help"}, plain_env(dir)});
    // The binary must exit normally when writing help to a closed pipe; if a signal ended it,
    // `status` holds that signal's number and is printed.
    EXPECT_TRUE(r.exited) << "ended by signal " << r.status;
}

}  // namespace
}  // namespace pivrad::testing
