// The pure parts of `pivra`: the detach chord, the alternate-screen tracker, the session table
// and the command line.
#include <gtest/gtest.h>

#include <sstream>

#include "attach.hpp"
#include "chord.hpp"
#include "session_table.hpp"
#include "tool_cli.hpp"

namespace pivra::testing {
namespace {

// A Ctrl-] is held until the next key: d or D detaches, a second Ctrl-] is sent as one, any other
// key goes out after the held prefix.
TEST(DetachChord, PassesKeysThroughAndDetachesOnlyOnCtrlBracketThenD) {
    struct Row {
        const char* name;
        std::string keys;
        std::string to_session;
        bool detach;
    };
    const std::vector<Row> rows = {
        {"plain keys", "ls -l\r", "ls -l\r", false},
        {"the chord",
         "\x1d"
         "d",
         "", true},
        {"a capital D",
         "\x1d"
         "D",
         "", true},
        {"keys before the chord pass, keys after it are dropped",
         "ab\x1d"
         "dcd",
         "ab", true},
        {"a doubled prefix is one Ctrl-]", "\x1d\x1dx", "\x1dx", false},
        {"the prefix before another key sends both", "\x1dq", "\x1dq", false},
        {"a d alone is a d", "dd", "dd", false},
        {"a doubled prefix then d is Ctrl-] and d",
         "\x1d\x1d"
         "d",
         "\x1d"
         "d",
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The same keys must mean the same whatever reads they arrive in.
        for (size_t cut = 0; cut <= row.keys.size(); ++cut) {
            SCOPED_TRACE(cut);
            DetachChord chord;
            DetachChord::Step first = chord.feed(std::string_view(row.keys).substr(0, cut));
            std::string sent = first.to_session;
            bool detached = first.detach;
            // After a detach the rest is never fed, so keys that follow the chord are dropped at
            // any cut.
            if (!detached) {
                DetachChord::Step second = chord.feed(std::string_view(row.keys).substr(cut));
                sent += second.to_session;
                detached = second.detach;
            }
            EXPECT_EQ(sent, row.to_session);
            EXPECT_EQ(detached, row.detach);
        }
    }
}

// Only the last switch among private modes 1049, 1047 and 47 decides; 'h' turns it on, 'l' off,
// and other private modes are ignored.
TEST(AlternateScreenTracker, FollowsTheLastSwitchAlsoWhenItIsCutBetweenChunks) {
    struct Row {
        const char* name;
        std::string output;
        bool active;
    };
    const std::vector<Row> rows = {
        {"nothing", "plain text\r\n", false},
        {"1049 on", "x\x1b[?1049hy", true},
        {"1049 on and off", "\x1b[?1049h vi \x1b[?1049l", false},
        {"off then on", "\x1b[?1049l\x1b[?1047h", true},
        {"47 on", "\x1b[?47h", true},
        {"another private mode", "\x1b[?1000h\x1b[?25l", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh tracker for each cut must reach the same answer however the output is split, so
        // partial sequences carry over between feeds.
        for (size_t cut = 0; cut <= row.output.size(); ++cut) {
            SCOPED_TRACE(cut);
            AlternateScreenTracker tracker;
            tracker.feed(std::string_view(row.output).substr(0, cut));
            tracker.feed(std::string_view(row.output).substr(cut));
            EXPECT_EQ(tracker.active(), row.active);
        }
    }
    // A chunk without switches leaves the state from earlier chunks unchanged.
    AlternateScreenTracker tracker;
    tracker.feed("\x1b[?1049h");
    tracker.feed("more output without switches");
    EXPECT_TRUE(tracker.active()) << "a switch is not forgotten when later output has none";
}

TEST(SessionTable, PadsColumnsByCharactersAndShowsControlCharactersAsQuestionMarks) {
    auto list = pivrad::json::parse(
        R"([{"id":"0a1b2c3d","status":"working","name":"Grüße","cwd":"/src/a"},)"
        R"({"id":"99887766","status":"idle","name":"evil\u001b[2Jname\u0085","cwd":"/tmp/\u0007x"}])");
    ASSERT_TRUE(list);
    auto rows = session_rows(*list);
    ASSERT_TRUE(rows);
    // NAME is 15 wide: the 13 characters of "evil?[2Jname?" plus two spaces, so the 5-character
    // "Grüße" gets 10 spaces despite its extra bytes. Each control character, ESC, U+0085 and BEL,
    // becomes one '?'.
    EXPECT_EQ(format_session_table(*rows),
              "ID        STATUS   NAME           FOLDER\n"
              "0a1b2c3d  working  Grüße          /src/a\n"
              "99887766  idle     evil?[2Jname?  /tmp/?x\n");
    EXPECT_EQ(format_session_table({}), "ID  STATUS  NAME  FOLDER\n");
    auto not_a_list = pivrad::json::parse(R"({"id":"x"})");
    ASSERT_TRUE(not_a_list);
    // A JSON object instead of a list yields no rows.
    EXPECT_FALSE(session_rows(*not_a_list));
}

TEST(ToolCommandLine, ReadsTheSubcommandsTheirOptionsAndTheCommandAfterDashes) {
    // argv[0] is added before parsing; help and error text go to discarded streams.
    auto parse = [](std::vector<const char*> argv) {
        argv.insert(argv.begin(), "pivra");
        std::ostringstream out;
        std::ostringstream err;
        return parse_tool_command_line(static_cast<int>(argv.size()), argv.data(), out, err);
    };
    // After "--" every word is the program's, even "echo --x".
    ToolParse created = parse({"new", "--name", "n", "--", "sh", "-c", "echo --x"});
    ASSERT_TRUE(created.args);
    EXPECT_EQ(created.args->command, ToolCommand::create);
    EXPECT_EQ(created.args->name, "n");
    EXPECT_EQ(created.args->program, (std::vector<std::string>{"sh", "-c", "echo --x"}));

    // The socket option may follow the positional id.
    ToolParse attached = parse({"attach", "1234abcd", "--socket", "/s"});
    ASSERT_TRUE(attached.args);
    EXPECT_EQ(attached.args->command, ToolCommand::attach);
    EXPECT_EQ(attached.args->id, "1234abcd");
    EXPECT_EQ(attached.args->socket, "/s");

    // Without "--socket" the socket stays unset, and a command other than new has no program.
    ToolParse listed = parse({"list"});
    ASSERT_TRUE(listed.args);
    EXPECT_EQ(listed.args->program, std::vector<std::string>{});
    EXPECT_EQ(listed.args->socket, std::nullopt);

    // Missing subcommand, missing id and an unknown subcommand each fail with status 2; --help
    // gives status 0.
    for (std::vector<const char*> bad : {std::vector<const char*>{}, {"attach"}, {"frob"}}) {
        ToolParse failed = parse(bad);
        EXPECT_FALSE(failed.args);
        EXPECT_EQ(failed.exit_status, 2);
    }
    EXPECT_EQ(parse({"--help"}).exit_status, 0);
}

}  // namespace
}  // namespace pivra::testing
