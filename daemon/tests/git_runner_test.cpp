/*
 * These tests cover how git's standard error becomes the failure text, how a missing folder, a
 * missing git binary or a failed start is reported, and what environment and standard input git
 * receives. git_failure_message is checked on its own, and run_git is checked against real git
 * runs. Each test builds a GitFixture: its env() is the environment handed to git, and make_repo
 * creates a repository. Aliases starting with "!" run shell commands inside git, so the tests can
 * see exactly what git was given.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "repo/git.hpp"
#include "support/git_fixture.hpp"

namespace pivrad::testing {
namespace {

TEST(GitRunner, FailureMessagesComeFromGitsStandardErrorWithoutFatal) {
    struct Row {
        const char* name;
        std::string err;
        std::string expected;
    };
    // Only a leading "fatal: " is dropped; a "fatal:" on a later line stays. When only blanks
    // remain, the fallback is "git " plus the subcommand plus " failed", so "config" gives "git
    // config failed". An invalid byte becomes U+FFFD, encoded as EF BF BD.
    const std::vector<Row> rows = {
        {"fatal prefix is dropped", "fatal: not a git repository\n", "not a git repository"},
        {"fatal alone leaves nothing", "fatal: \n", "git config failed"},
        {"nothing at all", "", "git config failed"},
        {"blanks only", "  \n\t", "git config failed"},
        {"other lines stay whole", "error: one\nfatal: two\n", "error: one\nfatal: two"},
        {"invalid UTF-8 replaced", "bad \xff byte", "bad \xEF\xBF\xBD byte"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(git_failure_message(row.err, "config"), row.expected);
    }
}

TEST(GitRunner, AMissingFolderIsNamedAndAMissingGitSaysGitIsNotInstalled) {
    GitFixture fx;
    auto missing_dir = run_git(fx.env(), fx.path("nowhere"), {"status"});
    ASSERT_FALSE(missing_dir.ok());
    EXPECT_EQ(missing_dir.error().full_text(), fx.path("nowhere") + " doesn't exist.");

    Env no_git = fx.env();
    // PATH is narrowed to the fixture's bin folder, where no git is found. The start therefore
    // fails with the not-installed message instead of an OS error text.
    no_git["PATH"] = fx.path("bin");
    auto missing_git = run_git(no_git, fx.root().string(), {"status"});
    ASSERT_FALSE(missing_git.ok());
    EXPECT_EQ(missing_git.error().message(), "git isn't installed on this host");

    // An argument longer than the system passes to a program: git is there, it cannot start.
    const std::string huge_branch(200'000, 'b');
    // With one 200000-byte argument git exists but cannot be started, and the OS error text is
    // carried after "could not start git: ".
    auto too_long = run_git(fx.env(), fx.root().string(), {"check-ref-format", huge_branch});
    ASSERT_FALSE(too_long.ok());
    EXPECT_EQ(too_long.error().full_text(),
              "could not start git: Argument list too long (os error 7)");
}

TEST(GitRunner, AFailingRunCarriesGitsMessageAndASuccessIgnoresWarnings) {
    GitFixture fx;
    std::string repo = fx.make_repo("repo");
    // fx.root() lies outside any repository, so rev-parse fails. Its fatal line comes back without
    // the "fatal: " prefix.
    auto failed = run_git(fx.env(), fx.root().string(), {"rev-parse", "--show-toplevel"});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().full_text(),
              "not a git repository (or any of the parent directories): .git");
    // config --get on an unset key fails with nothing on standard error, so the fallback text is
    // used.
    auto unset = run_git(fx.env(), repo, {"config", "--get", "no.such"});
    ASSERT_FALSE(unset.ok());
    EXPECT_EQ(unset.error().message(), "git config failed");
    // An alias that writes to standard error and succeeds.
    auto warned = run_git(fx.env(), repo, {"-c", "alias.w=!echo out; echo warning >&2", "w"});
    ASSERT_TRUE(warned.ok()) << warned.error().full_text();
    // Only standard output is returned, and text on standard error does not turn a zero exit into
    // a failure.
    EXPECT_EQ(*warned, "out\n");
}

TEST(GitRunner, GitSeesOnlyTheLoginEnvironmentAndNoPrompt) {
    GitFixture fx;
    std::string repo = fx.make_repo("repo");
    ::setenv("PIVRA_DAEMON_ONLY", "leak", 1);
    auto env = run_git(fx.env(), repo, {"-c", "alias.e=!env", "e"});
    ::unsetenv("PIVRA_DAEMON_ONLY");
    ASSERT_TRUE(env.ok()) << env.error().full_text();
    EXPECT_NE(env->find("GIT_TERMINAL_PROMPT=0\n"), std::string::npos) << *env;
    EXPECT_NE(env->find("GIT_AUTHOR_NAME=Test Author\n"), std::string::npos) << *env;
    EXPECT_EQ(env->find("PIVRA_DAEMON_ONLY"), std::string::npos) << *env;
}

TEST(GitRunner, StandardInputIsTheNullDevice) {
    GitFixture fx;
    std::string repo = fx.make_repo("repo");
    // wc -c counts the bytes git's child reads from standard input. "0" shows the input was empty
    // and nothing waited on a terminal.
    auto read = run_git(fx.env(), repo, {"-c", "alias.r=!wc -c", "r"});
    ASSERT_TRUE(read.ok()) << read.error().full_text();
    EXPECT_EQ(*read, "0\n");
}

}  // namespace
}  // namespace pivrad::testing
