/*
 * Tests the doctor checks. `in_login_scope` reads cgroup text, `parse_kill_user_processes` reads
 * logind configuration texts, and `survives_logout_check` combines both into a `DoctorCheck` with
 * status, title, detail and remedy text. `check_claude_path` searches a given PATH, and
 * `read_existing_files` and `logind_config_paths` gather the configuration texts in order. The
 * last group runs the built daemon with a chosen environment and compares its printed report with
 * `encode_doctor_report` of the expected checks.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "host/doctor.hpp"
#include "support/run_pivrad.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

TEST(LoginScope, OnlyASessionScopeCounts) {
    // A path part ending in a "session-….scope" component counts, on a unified ("0::") line or a
    // named systemd line; a user service or empty text does not.
    EXPECT_TRUE(in_login_scope("0::/user.slice/user-1000.slice/session-42.scope\n"));
    EXPECT_TRUE(in_login_scope("1:name=systemd:/user.slice/session-c2.scope/x\n"));
    EXPECT_FALSE(in_login_scope(
        "0::/user.slice/user-1000.slice/user@1000.service/app.slice/pivrad.service\n"));
    EXPECT_FALSE(in_login_scope(""));
}

TEST(LogindConfig, TheLastKillUserProcessesOfALoginSectionWins) {
    struct Row {
        const char* name;
        std::vector<std::string> texts;
        bool expected;
    };
    // Later texts override earlier ones, as a drop-in overrides the main file. The key is
    // case-sensitive, while the value ignores case, blanks and CR, and "1" means true. Only the
    // [Login] section counts, a section line may carry trailing blanks, and "#" lines are
    // comments.
    const std::vector<Row> rows = {
        {"nothing", {}, false},
        {"yes", {"[Login]\nKillUserProcesses=yes\n"}, true},
        {"blanks and capitals", {"[Login]\r\n  KillUserProcesses =  TRUE \r\n"}, true},
        {"drop-in says no",
         {"[Login]\nKillUserProcesses=yes\n", "[Login]\nKillUserProcesses=no\n"},
         false},
        {"other section", {"[Other]\nKillUserProcesses=yes\n"}, false},
        {"comment", {"[Login]\n#KillUserProcesses=yes\n"}, false},
        {"blanks around a section line", {"[Login] \nKillUserProcesses=1\n"}, true},
        {"lower-case key", {"[Login]\nkilluserprocesses=yes\n"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parse_kill_user_processes(row.texts), row.expected);
    }
}

// Running outside a login is Ok whatever the configuration says. Inside a session scope, it is Ok
// unless KillUserProcesses is on, which gives Fail.
TEST(SurvivesLogout, EachOutcomeHasItsSentences) {
    auto outside = survives_logout_check("0::/system.slice/x.service\n", {});
    EXPECT_EQ(outside.status, CheckStatus::Ok);
    EXPECT_EQ(outside.detail, "The background service runs outside your login.");
    auto kept = survives_logout_check("0::/user.slice/session-3.scope\n", {});
    EXPECT_EQ(kept.status, CheckStatus::Ok);
    EXPECT_EQ(kept.detail,
              "The background service runs in your login, and logind keeps its processes at "
              "logout.");
    auto killed = survives_logout_check("0::/user.slice/session-3.scope\n",
                                        {"[Login]\nKillUserProcesses=yes\n"});
    EXPECT_EQ(killed.status, CheckStatus::Fail);
    EXPECT_EQ(killed.title, "Sessions keep running after you disconnect");
    EXPECT_EQ(killed.fix,
              "Run `loginctl enable-linger` on this server (with sudo if it asks), then restart "
              "Pivra's background service. It then runs outside your login.");
}

TEST(ClaudePath, TheLoginEnvironmentsPathIsSearched) {
    TempDir tmp;
    fs::create_directories(tmp.path() / "bin");
    write_file(tmp.path() / "bin" / "claude", "#!/bin/sh\n");
    ::chmod((tmp.path() / "bin" / "claude").c_str(), 0755);
    // The first PATH folder does not exist, so the search must go on to the second.
    auto found = check_claude_path({{"PATH", "/nowhere:" + (tmp.path() / "bin").string()}});
    EXPECT_EQ(found.status, CheckStatus::Ok);
    EXPECT_EQ(found.detail, (tmp.path() / "bin" / "claude").string());
    EXPECT_EQ(found.fix, std::nullopt);
    // A missing program is only a warning, and the detail names the PATH the search used.
    auto missing = check_claude_path({{"PATH", "/nowhere"}});
    EXPECT_EQ(missing.status, CheckStatus::Warn);
    EXPECT_EQ(missing.detail, "`claude` not found in the session PATH");
    EXPECT_EQ(missing.fix,
              "Install Claude Code or add its directory to PATH in your shell profile.");
}

// `pivrad doctor` captures the login environment (the profile adds a folder with `claude`) and
// prints the three checks.
TEST(PivradDoctor, PrintsTheReportAsIndentedJson) {
    TempDir tmp;
    fs::path home = tmp.path() / "home";
    fs::create_directories(home / "bin");
    write_file(home / ".profile", "PATH=\"$HOME/bin:$PATH\"; export PATH\n");
    write_file(home / "bin" / "claude", "#!/bin/sh\n");
    ::chmod((home / "bin" / "claude").c_str(), 0755);
    // The daemon gets only these variables. Its PATH lacks $HOME/bin, so the program can be found
    // only through the login profile.
    std::vector<std::string> env{"HOME=" + home.string(),
                                 "XDG_RUNTIME_DIR=" + (tmp.path() / "run").string(),
                                 "PATH=/usr/bin:/bin", "SHELL=/bin/sh"};
    std::string credentials = (home / ".claude/.credentials.json").string();
    // The logout check depends on the cgroup this process runs in, so its expected value is
    // computed here rather than written out.
    DoctorCheck logout = check_survives_logout();  // the child shares this process's cgroup

    RunResult missing = run_pivrad({{"doctor"}, env});
    EXPECT_EQ(missing.status, 0) << missing.err;
    EXPECT_EQ(missing.err, "");
    // The checks come in a fixed order: program path, credentials file, logout.
    DoctorReport expected{
        {{"claude-path", "Claude Code on PATH", CheckStatus::Ok, (home / "bin" / "claude").string(),
          std::nullopt},
         {"claude-credentials", "Claude Code credentials file", CheckStatus::Warn,
          credentials + " missing", "Run `claude` on this host and complete /login once."},
         logout}};
    EXPECT_EQ(missing.out, encode_doctor_report(expected) + "\n");
    // The report is printed with two-space indentation, one key per line.
    EXPECT_NE(missing.out.find("\n  \"checks\": [\n    {\n      \"id\": \"claude-path\",\n"),
              std::string::npos)
        << missing.out;

    // Any file at the credentials path, even "{}", makes the check Ok, and its detail drops "
    // missing".
    fs::create_directories(home / ".claude");
    write_file(credentials, "{}");
    RunResult present = run_pivrad({{"doctor"}, env});
    expected.checks[1] = {"claude-credentials", "Claude Code credentials file", CheckStatus::Ok,
                          credentials, std::nullopt};
    EXPECT_EQ(present.out, encode_doctor_report(expected) + "\n");
}

TEST(ReadExistingFilesTest, LeavesOutMissingUnreadableAndNonUtf8Files) {
    TempDir dir;
    write_file(dir.path() / "good", "KillUserProcesses=no\n");
    write_file(dir.path() / "bad", "caf\xe9");
    write_file(dir.path() / "empty", "");
    fs::create_directory(dir.path() / "folder");
    const auto p = [&](const char* name) { return (dir.path() / name).string(); };
    // A missing file, a non-UTF-8 file and a folder are left out; the empty file stays as "". The
    // remaining texts keep their input order.
    EXPECT_EQ(read_existing_files({p("missing"), p("good"), p("bad"), p("folder"), p("empty")}),
              (std::vector<std::string>{"KillUserProcesses=no\n", ""}));
}

TEST(LogindConfigTest, MainFileThenEachDropInFolderInItsOwnByteOrder) {
    TempDir root;
    write_file(root.path() / "etc/systemd/logind.conf.d/10-a.conf", "");
    write_file(root.path() / "etc/systemd/logind.conf.d/9-b.conf", "");
    write_file(root.path() / "etc/systemd/logind.conf.d/notes.txt", "");
    fs::create_directories(root.path().string() + "/etc/systemd/logind.conf.d/folder.conf");
    write_file(root.path() / "usr/lib/systemd/logind.conf.d/99-z.conf", "");
    const std::string r = root.path().string();
    // The main file comes first, then the /usr/lib drop-ins, then the /etc drop-ins. Within a
    // folder the order is by bytes, so "10-a" precedes "9-b". Only regular ".conf" files count, so
    // notes.txt and the folder named folder.conf are skipped.
    EXPECT_EQ(logind_config_paths(r), (std::vector<std::string>{
                                          r + "/etc/systemd/logind.conf",
                                          r + "/usr/lib/systemd/logind.conf.d/99-z.conf",
                                          r + "/etc/systemd/logind.conf.d/10-a.conf",
                                          r + "/etc/systemd/logind.conf.d/9-b.conf",
                                      }));
}

TEST(LogindConfigTest, WithoutDropInFoldersOnlyTheMainFileIsListed) {
    TempDir root;
    EXPECT_EQ(logind_config_paths(root.path().string()),
              std::vector<std::string>{root.path().string() + "/etc/systemd/logind.conf"});
    // The main file is listed even when absent; with no root given, paths start at "/".
    EXPECT_EQ(logind_config_paths().front(), "/etc/systemd/logind.conf");
}

}  // namespace
}  // namespace pivrad::testing
