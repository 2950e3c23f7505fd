/*
 * Tests how the daemon builds the environment for login shells. `is_inherited_var` and
 * `split_env_pair` filter and split its own entries, and `base_login_env` builds the starting set.
 * `capture_login_env` runs the user's shell, interactive first and then not, and
 * `parse_login_shell_output` reads the NUL-separated dump after a marker. `merge_login_env` lays
 * the daemon's terminal variables over the result. The `LoginShellCapture` fixture makes a
 * temporary home with fake shells that log their arguments and print chosen output, and records
 * warnings through the sources' `warn` callback.
 */
#include "env.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace pivrad {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The arguments a fake shell logs for the capture command: a script that prints a NUL-framed
// marker, then runs `env -0` so entries come NUL-separated.
const std::string capture_args_line = "-c printf '\\0__PIVRA_ENV__\\0'; /usr/bin/env -0";

// ---- the pure parts ----

TEST(IsInheritedVar, KeepsOnlyTheAllowListAndLocaleVariables) {
    // Any name beginning with "LC_" counts, even "LC_" alone.
    for (const char* name : {"HOME", "USER", "LANG", "SHELL", "TMPDIR", "LOGNAME", "SSH_AUTH_SOCK",
                             "__CF_USER_TEXT_ENCODING", "LC_ALL", "LC_CTYPE", "LC_"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(is_inherited_var(name));
    }
    // Matching is exact and case-sensitive: a trailing blank or lowercase fails, and PATH is not
    // inherited.
    for (const char* name : {"PATH", "EDITOR", "home", "lc_all", "LC", "LCX", "", "HOME ",
                             "XDG_RUNTIME_DIR", "TERM"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(is_inherited_var(name));
    }
}

TEST(SplitEnvPair, SplitsAtTheFirstEqualsSign) {
    using Pair = std::pair<std::string, std::string>;
    struct Row {
        const char* name;
        std::string entry;
        std::optional<Pair> expected;
    };
    // Only the first '=' splits, so later ones and line breaks stay in the value. Without any '='
    // there is no pair, and invalid UTF-8 on either side becomes U+FFFD.
    const std::vector<Row> rows = {
        {"plain", "A=b", Pair{"A", "b"}},
        {"value holding = and a line break", "A=b=c\nd", Pair{"A", "b=c\nd"}},
        {"empty value", "A=", Pair{"A", ""}},
        {"empty name", "=x", Pair{"", "x"}},
        {"no equals sign", "noequals", std::nullopt},
        {"empty entry", "", std::nullopt},
        {"invalid UTF-8 becomes U+FFFD", "N\xff=v\xc3", Pair{"N\uFFFD", "v\uFFFD"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(split_env_pair(row.entry), row.expected);
    }
}

TEST(ParseLoginShellOutput, TakesTheEntriesAfterTheFirstExactMarker) {
    using namespace std::string_literals;
    struct Row {
        const char* name;
        std::string output;
        Env expected;
    };
    // The marker counts only as a whole NUL-delimited entry, and what comes before it is ignored.
    // After it, a repeated marker is an entry without '=' and is dropped. The final entry needs no
    // trailing NUL, and a later name overrides an earlier one.
    const std::vector<Row> rows = {
        {"profile chatter before the marker is ignored",
         "Last login: Mon\nX=1\0\0__PIVRA_ENV__\0A=1\0B=2\0"s,
         {{"A", "1"}, {"B", "2"}}},
        {"a later name replaces an earlier one", "\0__PIVRA_ENV__\0A=1\0A=2\0"s, {{"A", "2"}}},
        {"no marker", "A=1\0B=2\0"s, {}},
        {"marker with bytes around it is no marker",
         "x__PIVRA_ENV__\0A=1\0__PIVRA_ENV__x\0B=2\0"s,
         {}},
        {"only the first marker counts",
         "\0__PIVRA_ENV__\0A=1\0__PIVRA_ENV__\0B=2"s,
         {{"A", "1"}, {"B", "2"}}},
        {"marker at the very end", "junk\0__PIVRA_ENV__"s, {}},
        {"empty output", "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parse_login_shell_output(row.output), row.expected);
    }
}

TEST(BaseLoginEnv, TakesAllowListedVariablesTheBasePathAndAShell) {
    struct Row {
        const char* name;
        std::vector<std::string> own_env;
        std::optional<std::string> passwd;
        Env expected;
    };
    const std::string base(base_path);
    // PATH is always `base_path`, never the daemon's own. SHELL comes from the own environment,
    // else from the password database, else /bin/zsh. Unlike `split_env_pair`, a value that is not
    // UTF-8 drops the whole entry here.
    const std::vector<Row> rows = {
        {"the daemon's PATH and other variables stay behind",
         {"PATH=/daemon/bin", "LC_ALL=C.UTF-8", "EDITOR=vim", "SSH_AUTH_SOCK=/tmp/agent",
          "SHELL=/bin/bash", "HOME=/home/u"},
         "/bin/dash",
         {{"HOME", "/home/u"},
          {"LC_ALL", "C.UTF-8"},
          {"PATH", base},
          {"SHELL", "/bin/bash"},
          {"SSH_AUTH_SOCK", "/tmp/agent"}}},
        {"the password database names the shell when SHELL is unset",
         {"USER=u"},
         "/usr/bin/fish",
         {{"PATH", base}, {"SHELL", "/usr/bin/fish"}, {"USER", "u"}}},
        {"zsh when neither names a shell",
         {},
         std::nullopt,
         {{"PATH", base}, {"SHELL", "/bin/zsh"}}},
        {"entries that are not UTF-8 or not pairs are left out",
         {"LANG=\xff", "LC_X", "TMPDIR=/t"},
         std::nullopt,
         {{"PATH", base}, {"SHELL", "/bin/zsh"}, {"TMPDIR", "/t"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoginEnvSources sources;
        sources.own_env = row.own_env;
        // The password lookup is a callback, so these rows need no real account.
        sources.passwd_shell = [&] { return row.passwd; };
        EXPECT_EQ(base_login_env(sources), row.expected);
    }
}

// Captured values override base ones (PATH). The terminal variables, PIVRA and the socket are set
// last, overriding what the shell printed (TERM "dumb", PIVRA "0"). PWD is dropped, and an invalid
// byte in the socket path becomes U+FFFD.
TEST(MergeLoginEnv, SetsTheTerminalVariablesLastAndKeepsTheSocketAsText) {
    Env merged = merge_login_env(
        {{"PATH", "/base"}, {"HOME", "/h"}},
        {{"PATH", "/user/bin"}, {"TERM", "dumb"}, {"PWD", "/x"}, {"PIVRA", "0"}}, "/run/s\xffock");
    const Env expected = {{"COLORTERM", "truecolor"},
                          {"HOME", "/h"},
                          {"PATH", "/user/bin"},
                          {"PIVRA", "1"},
                          {"PIVRA_SOCKET", "/run/s\uFFFDock"},
                          {"TERM", "xterm-256color"},
                          {"TERM_PROGRAM", "Pivra"},
                          {"TERM_PROGRAM_VERSION", PIVRAD_VERSION}};
    EXPECT_EQ(merged, expected);
}

// ---- capturing from real shells ----

bool gone_or_zombie(pid_t pid) {
    // Signal 0 only tests existence, and ESRCH means no such process; any other failure counts as
    // not gone.
    if (::kill(pid, 0) != 0)
        return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The state letter follows ") " after the last ')', searched from the end because a command
    // name may itself contain ')'. "Z" marks a zombie.
    size_t paren = text.rfind(')');
    return paren != std::string::npos && text.substr(paren + 2, 1) == "Z";
}

// Polls every 10 ms for up to 30 s, returning false if the process is still running then.
bool wait_until_gone(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!gone_or_zombie(pid)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A temporary home folder holding a fake login shell; the capture's warnings are recorded.
class LoginShellCapture : public ::testing::Test {
  protected:
    fs::path home;
    std::vector<std::string> warnings;
    // Only passed through; `fallback_env` expects it back unchanged.
    const std::string socket = "/run/user/1000/pivra/pivrad.sock";

    // mkdtemp replaces the XXXXXX with a unique suffix, and TearDown removes the whole folder.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "pivra-env-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        home = tmpl;
    }
    void TearDown() override { fs::remove_all(home); }

    std::string path(const char* name) const { return (home / name).string(); }

    void write_file(const char* name, const std::string& text, fs::perms perms) {
        std::ofstream(home / name, std::ios::binary) << text;
        fs::permissions(home / name, perms);
    }

    // A shell that logs its arguments, one line per try, then runs `body`; "$last" holds its
    // last argument (the capture command).
    std::string fake_shell(const std::string& body) {
        // The loop "for last; do :; done" leaves the final argument in $last. Each call appends
        // "$*" to args.log, one line per try.
        write_file(
            "shell",
            "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$HOME/args.log\"\nfor last; do :; done\n" +
                body + "\n",
            fs::perms::owner_all);
        return path("shell");
    }

    LoginEnvSources sources(const std::string& shell, std::vector<std::string> extra = {}) {
        LoginEnvSources s;
        s.own_env = {"HOME=" + home.string(), "SHELL=" + shell};
        s.own_env.insert(s.own_env.end(), extra.begin(), extra.end());
        // SHELL is always set in `own_env`, so this value must never show up in any result.
        s.passwd_shell = [] { return std::optional<std::string>("/not/asked"); };
        s.warn = [this](const std::string& line) { warnings.push_back(line); };
        return s;
    }

    std::vector<std::string> lines_of(const char* name) const {
        std::ifstream in(home / name);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The login environment when nothing was captured.
    Env fallback_env(const std::string& shell) const {
        // HOME and SHELL come from `own_env`, PATH is the base path, and the rest are the
        // variables the merge sets last.
        return {{"COLORTERM", "truecolor"},
                {"HOME", home.string()},
                {"PATH", std::string(base_path)},
                {"PIVRA", "1"},
                {"PIVRA_SOCKET", socket},
                {"SHELL", shell},
                {"TERM", "xterm-256color"},
                {"TERM_PROGRAM", "Pivra"},
                {"TERM_PROGRAM_VERSION", PIVRAD_VERSION}};
    }
};

// A real /bin/sh reads .profile. Its welcome line lands before the marker and is ignored. A value
// with blanks and '=' survives, PATH gains the prefix, the TERM values are overridden, and PWD and
// SHLVL are dropped.
TEST_F(LoginShellCapture, TakesWhatARealLoginShellsProfileExports) {
    write_file(".profile",
               "echo 'Welcome to the test profile'\n"
               "export FROM_PROFILE='yes, it = works'\n"
               "export PATH=\"$HOME/bin:$PATH\"\n"
               "export TERM=vt100 TERM_PROGRAM=Other\n",
               fs::perms::owner_read | fs::perms::owner_write);
    Env env = capture_login_env(socket, sources("/bin/sh"));
    EXPECT_THAT(warnings, IsEmpty());
    EXPECT_EQ(env["FROM_PROFILE"], "yes, it = works");
    EXPECT_TRUE(env["PATH"].starts_with(home.string() + "/bin:")) << env["PATH"];
    EXPECT_EQ(env["TERM"], "xterm-256color");
    EXPECT_EQ(env["TERM_PROGRAM"], "Pivra");
    EXPECT_EQ(env["HOME"], home.string());
    EXPECT_EQ(env["PIVRA_SOCKET"], socket);
    EXPECT_FALSE(env.contains("PWD"));
    EXPECT_FALSE(env.contains("SHLVL"));
}

// A common profile pattern: a job left in the background holds the shell's output. The capture
// ends with the shell, not with the last holder of its output (which would cost the whole time
// limit and the profile's PATH).
TEST_F(LoginShellCapture, AJobThatTheProfileLeftRunningDoesNotHoldTheCapture) {
    write_file(".profile",
               "export FROM_PROFILE=yes\n"
               "export PATH=\"$HOME/bin:$PATH\"\n"
               "sleep 60 &\n"
               "echo $! > \"$HOME/job.pid\"\n",
               fs::perms::owner_read | fs::perms::owner_write);
    Env env = capture_login_env(socket, sources("/bin/sh"));
    EXPECT_THAT(warnings, IsEmpty());
    EXPECT_EQ(env["FROM_PROFILE"], "yes");
    EXPECT_TRUE(env["PATH"].starts_with(home.string() + "/bin:")) << env["PATH"];
    // Ends the background job the profile left running.
    for (const std::string& pid : lines_of("job.pid"))
        ::kill(std::stoi(pid), SIGKILL);
}

// The fake shell execs /bin/sh with the capture command, so the printed environment is exactly
// what it was started with. PATH=/daemon/bin is replaced by the base, and EDITOR and lc_lower are
// left out.
TEST_F(LoginShellCapture, TheShellStartsWithOnlyTheAllowListedVariables) {
    std::string shell = fake_shell("exec /bin/sh -c \"$last\"");
    Env env = capture_login_env(socket,
                                sources(shell, {"PATH=/daemon/bin", "LC_ALL=C.UTF-8", "EDITOR=vim",
                                                "SSH_AUTH_SOCK=/tmp/agent.sock", "lc_lower=x"}));
    Env expected = fallback_env(shell);
    expected["LC_ALL"] = "C.UTF-8";
    expected["SSH_AUTH_SOCK"] = "/tmp/agent.sock";
    EXPECT_EQ(env, expected);
    // The first try passes "-i -l".
    EXPECT_THAT(lines_of("args.log"), ElementsAre("-i -l " + capture_args_line));
    EXPECT_THAT(warnings, IsEmpty());
}

// Text before the marker is ignored. A value may hold '=' and a line break, and the second DUP
// wins. Shell-state variables and TERM_SESSION_ID are dropped, SHELL is taken from the output, an
// invalid byte becomes U+FFFD, and an entry without '=' is dropped.
TEST_F(LoginShellCapture, MergesTheCapturedEntriesWithTheirEdgeCases) {
    std::string shell = fake_shell(
        "printf 'Last login: today\\n\\0'\n"
        "printf '\\0__PIVRA_ENV__\\0PATH=/custom/bin\\0A=b=c\\nd\\0DUP=first\\0DUP=second\\0'\n"
        "printf 'TERM=dumb\\0TERM_PROGRAM=Apple_Terminal\\0PWD=/x\\0SHLVL=3\\0_=/usr/bin/env\\0'\n"
        "printf 'OLDPWD=/y\\0TERM_SESSION_ID=w1\\0SHELL=/bin/fish\\0BAD=\\377\\0noequals\\0'\n"
        "exit 3");
    Env env = capture_login_env(socket, sources(shell));
    Env expected = fallback_env("/bin/fish");
    expected["PATH"] = "/custom/bin";
    expected["A"] = "b=c\nd";
    expected["DUP"] = "second";
    expected["BAD"] = "\uFFFD";
    EXPECT_EQ(env, expected);
    EXPECT_THAT(warnings, IsEmpty()) << "a non-zero exit after the environment is a success";
}

// The interactive try prints an environment without PATH, which counts as none. The "-l" try is
// then taken even though it also lacks PATH.
TEST_F(LoginShellCapture, RetriesWithoutInteractiveWhenTheFirstTryPrintsNoPath) {
    std::string shell = fake_shell(
        "[ \"$1\" = -i ] && { printf '\\0__PIVRA_ENV__\\0ONLY=interactive\\0'; exit 0; }\n"
        "printf '\\0__PIVRA_ENV__\\0FROM=second\\0'");
    Env env = capture_login_env(socket, sources(shell));
    Env expected = fallback_env(shell);
    expected["FROM"] = "second";
    EXPECT_EQ(env, expected) << "the second try is taken even without PATH";
    EXPECT_THAT(warnings, ElementsAre("interactive login shell printed no environment; retrying "
                                      "non-interactive"));
    EXPECT_THAT(lines_of("args.log"),
                ElementsAre("-i -l " + capture_args_line, "-l " + capture_args_line));
}

// Neither try finds an exact marker, and text on stderr does not count. Only the retry warning is
// recorded; the second empty try adds none.
TEST_F(LoginShellCapture, GarbageWithoutAMarkerLeavesTheBaseEnvironment) {
    std::string shell = fake_shell(
        "printf '\\377\\376garbage\\0x__PIVRA_ENV__\\0__PIVRA_ENV__x\\0PATH=/evil\\n'\n"
        "echo 'to stderr' >&2");
    Env env = capture_login_env(socket, sources(shell));
    EXPECT_EQ(env, fallback_env(shell));
    EXPECT_THAT(warnings, ElementsAre("interactive login shell printed no environment; retrying "
                                      "non-interactive"));
}

// Each try's shell waits on a 30 s sleep, so both tries hit the 3 s limit.
TEST_F(LoginShellCapture, AShellThatNeverFinishesIsKilledAtTheTimeLimit) {
    std::string shell = fake_shell(
        "echo $$ >> \"$HOME/pids\"\n"
        "sleep 30 &\n"
        "echo $! >> \"$HOME/pids\"\n"
        "wait");
    LoginEnvSources s = sources(shell);
    // Long enough for the shell to start and write its pids on a busy machine.
    s.time_limit = 3s;
    Env env = capture_login_env(socket, s);
    EXPECT_EQ(env, fallback_env(shell));
    EXPECT_THAT(warnings,
                ElementsAre("interactive login shell failed (login shell timed out); retrying "
                            "non-interactive",
                            "could not capture login shell environment: login shell timed out"));
    std::vector<std::string> pids = lines_of("pids");
    // Four pids, a shell and its sleep per try, must all end, so a timeout ends the children too.
    ASSERT_EQ(pids.size(), 4u) << "two tries, each a shell and its sleep";
    for (const std::string& pid : pids) {
        SCOPED_TRACE(pid);
        EXPECT_TRUE(wait_until_gone(std::stoi(pid)));
    }
}

TEST_F(LoginShellCapture, AShellThatCannotStartIsReportedByBothTries) {
    struct Row {
        const char* name;
        std::string shell;
        std::string error;
    };
    write_file("not-executable", "#!/bin/sh\n", fs::perms::owner_read);
    // The message gives the program, the system error text and its number. Each try records the
    // same error.
    const std::vector<Row> rows = {
        {"missing program", path("missing"),
         "failed to run " + path("missing") + ": No such file or directory (os error 2)"},
        {"not executable", path("not-executable"),
         "failed to run " + path("not-executable") + ": Permission denied (os error 13)"},
        {"name not on the base PATH", "no-such-shell-here",
         "failed to run no-such-shell-here: No such file or directory (os error 2)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        warnings.clear();
        EXPECT_EQ(capture_login_env(socket, sources(row.shell)), fallback_env(row.shell));
        EXPECT_THAT(warnings,
                    ElementsAre("interactive login shell failed (" + row.error +
                                    "); retrying non-interactive",
                                "could not capture login shell environment: " + row.error));
    }
}

// A bare name is looked up on the PATH of the environment given to the call.
TEST_F(LoginShellCapture, AShellNamedWithoutASlashIsFoundOnTheBasePath) {
    Result<Env> env = run_login_shell("sh", {"-l"}, {{"PATH", std::string(base_path)}});
    ASSERT_TRUE(env.ok()) << env.error().full_text();
    EXPECT_TRUE(env->contains("PATH"));
}

TEST_F(LoginShellCapture, TheShellGetsNullInputAndNoneOfOurDescriptors) {
    int leaked = ::open("/dev/null", O_RDONLY);  // deliberately without close-on-exec
    ASSERT_GE(leaked, 3);
    std::string shell = fake_shell(
        "readlink /proc/$$/fd/0 > \"$HOME/stdin\"\n"
        "[ -e /proc/$$/fd/" +
        std::to_string(leaked) +
        " ] && echo open > \"$HOME/leaked\"\n"
        "exec /bin/sh -c \"$last\"");
    Result<Env> env = run_login_shell(shell, {"-l"}, {{"HOME", home.string()}});
    ::close(leaked);
    ASSERT_TRUE(env.ok()) << env.error().full_text();
    // The shell's stdin is /dev/null, and the descriptor opened above without close-on-exec is not
    // open in it.
    EXPECT_THAT(lines_of("stdin"), ElementsAre("/dev/null"));
    EXPECT_FALSE(fs::exists(home / "leaked"));
}

TEST_F(LoginShellCapture, AFloodOfOutputFailsTheTry) {
    // 70,000,000 bytes exceed the 64 MiB (67,108,864-byte) output cap, and the 120 s limit leaves
    // time to reach it.
    std::string shell = fake_shell("head -c 70000000 /dev/zero");
    // Time enough to print 64 MiB on a busy machine: the cap, not the time limit, ends the try.
    Result<Env> env = run_login_shell(shell, {"-l"}, {{"HOME", home.string()}}, 120s);
    ASSERT_FALSE(env.ok());
    EXPECT_EQ(env.error().full_text(), "login shell printed too much output");
}

}  // namespace
}  // namespace pivrad
