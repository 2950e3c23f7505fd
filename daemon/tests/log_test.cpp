// The log: PIVRA_LOG directives, the line format, and where the real binary writes its events.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <regex>

#include "log/log_file.hpp"
#include "log/log_filter.hpp"
#include "log/log_format.hpp"
#include "support/run_pivrad.hpp"

namespace pivrad::log {
namespace {

// Each Check asks whether an event at level for target passes a filter, and gives the expected
// answer.
struct Check {
    Level level;
    const char* target;
    bool enabled;
};

TEST(LogFilter, PivraLogDirectivesDecideLevelAndTarget) {
    struct Row {
        const char* name;
        std::optional<std::string> value;  // none: unset
        std::vector<Check> checks;
    };
    // An unset variable means info everywhere, while a set but empty one enables nothing. Any
    // unparsable directive discards the whole list and falls back to info, so
    // "pivrad=debug,nonsense" does not give debug. A target matches itself and anything below it
    // after "::", never a mere text prefix such as "pivradx". The longest matching target wins,
    // and for the same target the later directive wins.
    const std::vector<Row> rows = {
        {"unset means info",
         std::nullopt,
         {{Level::Info, "pivrad", true},
          {Level::Debug, "pivrad", false},
          {Level::Info, "x", true}}},
        {"a level alone applies everywhere",
         "debug",
         {{Level::Debug, "pivrad::server", true}, {Level::Trace, "pivrad", false}}},
        {"levels are case-insensitive", "DeBuG", {{Level::Debug, "pivrad", true}}},
        {"set but empty enables nothing",
         "",
         {{Level::Error, "pivrad", false}, {Level::Error, "other", false}}},
        {"blank pieces are skipped",
         "warn,,",
         {{Level::Warn, "x", true}, {Level::Info, "x", false}}},
        {"garbage falls back to info",
         "loud",
         {{Level::Info, "pivrad", true}, {Level::Debug, "pivrad", false}}},
        {"one bad directive spoils the list",
         "pivrad=debug,nonsense",
         {{Level::Debug, "pivrad", false}, {Level::Info, "pivrad", true}}},
        {"target without level", "pivrad=", {{Level::Info, "pivrad", true}}},
        {"level without target", "=debug", {{Level::Debug, "pivrad", false}}},
        {"bad level after a target", "pivrad=loud", {{Level::Debug, "pivrad", false}}},
        {"not UTF-8 falls back to info", "debug\xff", {{Level::Debug, "pivrad", false}}},
        {"target directive covers its submodules",
         "pivrad=debug",
         {{Level::Debug, "pivrad", true},
          {Level::Debug, "pivrad::server", true},
          {Level::Debug, "pivrad::server::conn", true}}},
        {"prefixes match on module boundaries only",
         "pivrad=debug",
         {{Level::Error, "pivradx", false}, {Level::Error, "piv", false}}},
        {"the most specific prefix wins",
         "warn,pivrad=off,pivrad::server=trace",
         {{Level::Trace, "pivrad::server", true},
          {Level::Error, "pivrad", false},
          {Level::Error, "pivrad::session", false},
          {Level::Warn, "git", true},
          {Level::Info, "git", false}}},
        {"a later directive of the same target wins",
         "pivrad=debug,pivrad=error",
         {{Level::Warn, "pivrad", false}, {Level::Error, "pivrad", true}}},
        {"blanks around directives are ignored",
         " pivrad = info , error ",
         {{Level::Info, "pivrad", true}, {Level::Warn, "other", false}}},
        {"off silences", "off", {{Level::Error, "pivrad", false}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // nullptr stands for an unset variable, which the filter treats differently from an empty
        // string.
        Filter filter = filter_from_env(row.value ? row.value->c_str() : nullptr);
        for (const Check& check : row.checks) {
            SCOPED_TRACE(check.target);
            EXPECT_EQ(filter.enabled(check.level, check.target), check.enabled)
                << "level " << static_cast<int>(check.level);
        }
    }
}

TEST(LogFilter, MaxLevelIsTheMostVerboseDirective) {
    // max_level is the most verbose level any directive allows: Trace here, from pivrad::server,
    // though the default is warn. An empty value gives Off.
    EXPECT_EQ(filter_from_env("warn,pivrad::server=trace").max_level(), LevelFilter::Trace);
    EXPECT_EQ(filter_from_env(nullptr).max_level(), LevelFilter::Info);
    EXPECT_EQ(filter_from_env("").max_level(), LevelFilter::Off);
}

// This test process never sets up logging, like `doctor`.
TEST(LogApi, EventsBeforeSetUpGoNowhere) {
    EXPECT_FALSE(enabled(Level::Error, "pivrad"));
    // Before set-up, enabled reports false even at error level, and an event is simply dropped.
    error("pivrad", "dropped", {{"socket", "/x"}});  // must neither crash nor print
}

std::chrono::system_clock::time_point at_2024_03_05_06_07_08_000009() {
    // The time point is whole seconds since the Unix epoch plus 9 microseconds, so the fraction
    // prints as ".000009".
    return std::chrono::system_clock::time_point(std::chrono::seconds(1709618828) +
                                                 std::chrono::microseconds(9));
}

TEST(LogFormat, LineHoldsUtcTimeLevelTargetMessageAndFields) {
    // render_event joins the message and its fields, and format_line adds the UTC time, the level,
    // the target with a colon, and the newline. The level is right-aligned to five characters, so
    // "INFO" gains a space and looks like a double blank after the time.
    std::string line = format_line(
        at_2024_03_05_06_07_08_000009(), Level::Info, "pivrad::server",
        render_event("pivrad listening", {{"socket", "/run/user/7/pivra/pivrad.sock"}, {"n", 3}},
                     Colour::Off),
        Colour::Off);
    EXPECT_EQ(line,
              "2024-03-05T06:07:08.000009Z  INFO pivrad::server: pivrad listening "
              "socket=/run/user/7/pivra/pivrad.sock n=3\n");
}

TEST(LogFormat, ColoursMarkTheLevelAndFieldNames) {
    // With Colour::On the level is wrapped in red escape codes and each field name in italic ones,
    // while the message and the values stay plain.
    std::string line = format_line(
        at_2024_03_05_06_07_08_000009(), Level::Error, "pivrad",
        render_event("pivrad failed: x", {{"session", "ab12cd34"}}, Colour::On), Colour::On);
    EXPECT_EQ(line,
              "2024-03-05T06:07:08.000009Z \x1b[31mERROR\x1b[0m pivrad: pivrad failed: x "
              "\x1b[3msession\x1b[0m=ab12cd34\n");
}

TEST(LogFormat, OutsideTextCannotBreakTheLineOrForgeFields) {
    struct Row {
        const char* name;
        std::string message;
        std::string value;
        std::string rendered;
    };
    // A value is quoted when empty or when it holds a blank, quote, backslash or newline; inside
    // quotes, quote and backslash are escaped and a newline becomes \n. The message is never
    // quoted, but newlines and the escape character in it become \n and \x1b. That way outside
    // text cannot start a new line, colour the terminal or pass for a second field.
    const std::vector<Row> rows = {
        {"plain", "m", "v", "m f=v"},
        {"empty value is quoted", "m", "", "m f=\"\""},
        {"blank in value", "m", "a b", "m f=\"a b\""},
        {"forged field", "m", "x other=y", "m f=\"x other=y\""},
        {"quotes and backslashes", "m", "say \"hi\"\\", "m f=\"say \\\"hi\\\"\\\\\""},
        {"newline in value", "m", "a\nb", "m f=\"a\\nb\""},
        {"newline and escape in message", "one\ntwo\x1b[31m", "v", "one\\ntwo\\x1b[31m f=v"},
        {"bool and numbers", "m", "-", "m f=-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(render_event(row.message, {{"f", row.value}}, Colour::Off), row.rendered);
    }
    // Booleans and signed and unsigned numbers are written bare.
    EXPECT_EQ(render_event("m", {{"ok", true}, {"pid", -42}, {"size", uint64_t{7}}}, Colour::Off),
              "m ok=true pid=-42 size=7");
}

}  // namespace
}  // namespace pivrad::log

namespace pivrad::testing {
namespace {

// A `serve` whose socket folder cannot exist ends at once with an error, whatever its body, and
// logs "pivrad failed: ..." at error level on the way out.
class ServeLog : public ::testing::Test {
  protected:
    // The plain file "blocker" stands where the socket's folder must be, so every run ends with
    // status 1.
    void SetUp() override { write_file(dir_.path() / "blocker", ""); }

    RunResult serve(std::vector<std::string> extra_env = {}, StderrTo to = StderrTo::Pipe,
                    const char* command = "serve") {
        // HOME and the XDG folders point into the temporary folder, so the log lands under
        // state/pivra. extra_env is appended after these entries.
        std::vector<std::string> env = {"HOME=" + (dir_.path() / "home").string(),
                                        "XDG_RUNTIME_DIR=" + (dir_.path() / "run").string(),
                                        "XDG_STATE_HOME=" + (dir_.path() / "state").string()};
        env.insert(env.end(), extra_env.begin(), extra_env.end());
        return run_pivrad(
            {{command, "--socket", (dir_.path() / "blocker" / "s").string()}, env, to});
    }
    std::filesystem::path state() const { return dir_.path() / "state" / "pivra"; }
    std::filesystem::path log_file() const { return state() / "pivrad.log"; }
    std::string log() const { return read_file(log_file()); }

    TempDir dir_;
};

mode_t mode_of(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    // lstat does not follow a link, and the mask keeps the permission bits together with setuid,
    // setgid and sticky, dropping the file type.
    return st.st_mode & 07777;
}

TEST_F(ServeLog, EachEventIsOneLineWithTimeLevelTargetAndMessage) {
    RunResult r = serve();
    ASSERT_EQ(r.status, 1);
    // regex_match must cover the whole log, so the run must write exactly one line and nothing
    // else.
    std::regex line(
        R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}Z ERROR pivrad: pivrad failed: [^\n]+\n)");
    EXPECT_TRUE(std::regex_match(log(), line)) << log();
}

TEST_F(ServeLog, StateDirectoryAndLogFileArePrivateWhateverTheUmask) {
    // With umask 0, modes of 0700 and 0600 can only come from modes the code sets itself. The old
    // umask is restored before any assertion can end the test.
    mode_t old = ::umask(0);
    RunResult r = serve();
    ::umask(old);
    ASSERT_EQ(r.status, 1);
    EXPECT_EQ(mode_of(dir_.path() / "state"), 0700u) << "missing ancestors are private too";
    EXPECT_EQ(mode_of(state()), 0700u);
    EXPECT_EQ(mode_of(log_file()), 0600u);
}

TEST_F(ServeLog, ExistingLogIsAppendedToAcrossRuns) {
    // The earlier line must stay first and two failure lines must follow it, which shows that both
    // runs append instead of truncating.
    std::filesystem::create_directories(state());
    write_file(log_file(), "earlier line\n");
    ASSERT_EQ(serve().status, 1);
    ASSERT_EQ(serve().status, 1);
    std::string text = log();
    EXPECT_TRUE(text.starts_with("earlier line\n")) << text;
    size_t first = text.find("pivrad failed");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("pivrad failed", first + 1), std::string::npos) << text;
}

TEST_F(ServeLog, PivraLogChoosesWhatIsWritten) {
    struct Row {
        const char* name;
        std::vector<std::string> env;
        bool debug_line;
        bool error_line;
    };
    const std::vector<Row> rows = {
        {"unset logs info and above", {}, false, true},
        {"debug shows debug events", {"PIVRA_LOG=debug"}, true, true},
        {"unparsable falls back to info", {"PIVRA_LOG=chatty"}, false, true},
        {"set but empty logs nothing", {"PIVRA_LOG="}, false, false},
        {"off for the entry's target", {"PIVRA_LOG=debug,pivrad=off"}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The log is removed before each row so that the row reads only what its own run wrote.
        std::filesystem::remove(log_file());
        ASSERT_EQ(serve(row.env).status, 1);
        EXPECT_TRUE(std::filesystem::exists(log_file()));
        std::string text = log();
        EXPECT_EQ(text.find(" DEBUG pivrad: using control socket") != std::string::npos,
                  row.debug_line)
            << text;
        EXPECT_EQ(text.find(" ERROR pivrad: pivrad failed: ") != std::string::npos, row.error_line)
            << text;
    }
}

TEST_F(ServeLog, ServeOnATerminalLogsThereInColourUnlessNoColor) {
    struct Row {
        const char* name;
        std::vector<std::string> env;
        std::string level;
    };
    const std::vector<Row> rows = {
        {"colours by default", {}, "\x1b[31mERROR\x1b[0m"},
        {"empty NO_COLOR keeps colours", {"NO_COLOR="}, "\x1b[31mERROR\x1b[0m"},
        {"NO_COLOR turns them off", {"NO_COLOR=1"}, "ERROR"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // With standard error on a terminal, serve logs there instead of to a file. NO_COLOR turns
        // colours off only when it is not empty.
        RunResult r = serve(row.env, StderrTo::Terminal);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Z " + row.level + " pivrad: pivrad failed: "), std::string::npos)
            << r.err;
        // Only the coloured level string is longer than the five letters of "ERROR", so its length
        // tells whether any escape is expected anywhere in the output.
        EXPECT_EQ(r.err.find("\x1b") != std::string::npos, row.level.size() > 5);
    }
    EXPECT_FALSE(std::filesystem::exists(log_file())) << "a terminal serve writes no log file";
}

TEST_F(ServeLog, BridgeOnATerminalStillLogsToTheFile) {
    // The bridge keeps logging to the file even with a terminal on standard error, and its debug
    // line does not reach the terminal.
    RunResult r = serve({"PIVRA_LOG=debug"}, StderrTo::Terminal, "bridge");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find("using control socket"), std::string::npos) << r.err;
    EXPECT_NE(log().find(" DEBUG pivrad: using control socket "), std::string::npos) << log();
}

TEST_F(ServeLog, SymbolicLinkInPlaceOfTheLogIsNotFollowed) {
    std::filesystem::create_directories(state());
    const auto target = dir_.path() / "elsewhere";
    write_file(target, "keep\n");
    // The log name is a symbolic link to a file elsewhere. serve must fail with the link error
    // instead of writing through it, so the target keeps its text.
    std::filesystem::create_symlink(target, log_file());
    RunResult r = serve();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: Too many levels of symbolic links (os error 40)\n");
    EXPECT_EQ(read_file(target), "keep\n");
}

TEST_F(ServeLog, StateDirectoryOfAnotherUserIsRefused) {
    // Handing a folder to another user id needs root, so the test is skipped otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand a folder to another user";
    std::filesystem::create_directories(state());
    ASSERT_EQ(::chown(state().c_str(), 65534, 65534), 0);
    RunResult r = serve();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: state directory " + state().string() + " belongs to another user\n");
    EXPECT_FALSE(std::filesystem::exists(log_file()));
}

// The daemon and its bridges append to one file: whoever finds it past the limit rotates it, and
// the others follow to the new file. One previous file is kept, so the log stays within about
// twice the limit however much is written.
TEST(LogFile, IsRotatedAtItsLimitAndOnePreviousFileIsKept) {
    TempDir dir;
    const std::filesystem::path log = dir.path() / "pivrad.log";
    // The old file is 5001 bytes, already past the 1000-byte limit. After 400 appends of 100 bytes
    // it must have been rotated away completely.
    write_file(log, std::string(5000, 'o') + "\n");  // already past the limit
    // Two destinations on the same folder append in turn, as the daemon and a bridge do on one
    // log.
    auto daemon = log::LogDestination::file(dir.path(), 1000);
    auto bridge = log::LogDestination::file(dir.path(), 1000);
    ASSERT_TRUE(daemon.ok() && bridge.ok());
    const std::string line = std::string(99, 'x') + "\n";
    for (int i = 0; i < 200; ++i) {
        daemon->append(line);
        bridge->append(line);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"pivrad.log", "pivrad.log.1"}));
    for (const auto& file : {log, dir.path() / "pivrad.log.1"}) {
        SCOPED_TRACE(file);
        // The bound allows the limit plus two lines, one for each writer appending to a file the
        // other has just filled.
        EXPECT_LE(std::filesystem::file_size(file), 1000u + 2 * line.size());
        EXPECT_EQ(read_file(file).find('o'), std::string::npos) << "the old text is gone";
        // A size that is a multiple of 100 shows that no line was split or cut by a rotation.
        EXPECT_EQ(read_file(file).size() % line.size(), 0u) << "whole lines";
    }
    // The file created by rotation is still 0600.
    EXPECT_EQ(mode_of(log), 0600u);
}

}  // namespace
}  // namespace pivrad::testing
