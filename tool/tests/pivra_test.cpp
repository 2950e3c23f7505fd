// `pivra` run for real in a terminal against a real daemon: listing, creating and attaching, and
// the errors a user sees.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "host/daemon_start.hpp"
#include "support/daemon_harness.hpp"
#include "support/other_user.hpp"
#include "support/piped_process.hpp"
#include "support/pty_process.hpp"
#include "support/started_daemon.hpp"
#include "terminal/terminal.hpp"

namespace pivra::testing {
namespace {

namespace fs = std::filesystem;
using pivrad::testing::Client;
using pivrad::testing::eventually;
using pivrad::testing::Json;
using pivrad::testing::PipedProcess;
using pivrad::testing::TempDir;
using pivrad::testing::TestDaemon;

// The environment for a `pivra` child: the daemon's own variables, then the socket to use, a
// terminal type and a linger folder under the daemon's root. The socket is a parameter so error
// tests can point `pivra` at a path where no daemon, or someone else's, listens.
std::vector<std::string> tool_env(const TestDaemon& daemon, const std::string& socket) {
    std::vector<std::string> env;
    for (const auto& [name, value] : daemon.env())
        env.push_back(name + "=" + value);
    env.push_back("PIVRA_SOCKET=" + socket);
    env.push_back("TERM=xterm-256color");
    env.push_back(std::string(pivrad::linger_folder_override) + "=" + daemon.root() + "/linger");
    return env;
}

std::vector<std::string> tool_env(const TestDaemon& daemon) {
    return tool_env(daemon, daemon.socket_path());
}

// Looks the id up in a fresh session.list and returns a null Json when no session has it, which
// callers test with is_null().
Json session_named(Client& client, const std::string& id) {
    Json listed = client.call("session.list");
    for (const Json& session : listed["result"]) {
        if (session["id"] == id)
            return session;
    }
    return nullptr;
}

// The cwd defaults to the daemon's root; `extra` is merged over it and adds command, name, args or
// size.
std::string create_session(Client& client, const TestDaemon& daemon, const Json& extra) {
    Json params = {{"cwd", daemon.root()}};
    params.update(extra);
    Json reply = client.call("session.create", params);
    return reply["result"]["id"];
}

TEST(PivraList, PrintsEverySessionWithItsStatusNameAndFolderInTheDaemonsOrder) {
    TestDaemon daemon;
    daemon.start();
    Client client(daemon.socket_path());
    for (const char* name : {"first", "second one"}) {
        std::string id = create_session(client, daemon, {{"command", "true"}, {"name", name}});
        // Waiting for each session to exit makes every row's status "exited", so the expected
        // table cannot race the commands.
        client.call("session.wait", {{"id", id}, {"until", {"exited"}}});
    }
    std::string expected = "ID        STATUS  NAME        FOLDER\n";
    Json listed = client.call("session.list");
    for (const Json& session : listed["result"]) {
        std::string name = session["name"];
        // NAME is 12 wide: the longest name "second one" (10 characters) plus two spaces, so
        // "first" gets 12 - 5 = 7 spaces.
        expected += std::string(session["id"]) + "  exited  " + name +
                    std::string(12 - name.size(), ' ') + daemon.root() + "\n";
    }

    // Run in a pseudo-terminal so `pivra` sees a terminal; drawn() turns the terminal's "\r\n"
    // back into "\n" before comparing.
    PtyProcess pivra({PIVRA_BIN, "list"}, tool_env(daemon), daemon.root());
    EXPECT_EQ(pivra.wait_exit(), 0);
    EXPECT_EQ(pivra.drawn(), expected);
}

TEST(PivraNew, StartsASessionInTheCurrentFolderAtTheTerminalsSizeAndPrintsItsId) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string command;
        Json command_args;
        std::string session_name;
    };
    const std::vector<Row> rows = {
        {"no command runs the login shell", {"new"}, "/bin/sh", {"-l"}, "sh"},
        {"a named command after --",
         {"new", "--name", "builder", "--", "sh", "-c", "exec cat"},
         "sh",
         {"-c", "exec cat"},
         "builder"},
    };
    TestDaemon daemon;
    daemon.start();
    Client client(daemon.socket_path());
    const std::string folder = daemon.root() + "/home";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> argv = {PIVRA_BIN};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        // The terminal is 91 columns by 27 rows, and both numbers must reach the new session
        // unchanged.
        PtyProcess pivra(argv, tool_env(daemon), folder, 91, 27);
        ASSERT_EQ(pivra.wait_exit(), 0) << pivra.drawn();
        std::string printed = pivra.drawn();
        // Nine characters: the eight-character id and its newline.
        ASSERT_EQ(printed.size(), 9u) << printed;
        Json session = session_named(client, printed.substr(0, 8));
        ASSERT_FALSE(session.is_null()) << printed;
        EXPECT_EQ(session["cwd"], folder);
        EXPECT_EQ(session["command"], row.command);
        EXPECT_EQ(session["args"], row.command_args);
        EXPECT_EQ(session["name"], row.session_name);
        EXPECT_EQ(session["cols"], 91);
        EXPECT_EQ(session["rows"], 27);
    }
}

// False also when no session has the id, since the null Json's fields then match no number.
bool has_size(Client& client, const std::string& id, int cols, int rows) {
    Json session = session_named(client, id);
    return session["cols"] == cols && session["rows"] == rows;
}

TEST(PivraAttach, DrawsTheSessionRelaysBothWaysFollowsTheSizeAndDetachesOnTheChord) {
    TestDaemon daemon;
    daemon.start();
    Client client(daemon.socket_path());
    const std::string id = create_session(client, daemon, {{"command", "cat"}});
    // Under cat the line appears twice, once echoed by the session's terminal and once as cat
    // writes it back, which is what the search below waits for.
    client.call("session.send", {{"id", id}, {"text", "drawn-before"}, {"enter", true}});
    ASSERT_TRUE(eventually([&] {
        return std::string(client.call("session.screen", {{"id", id}})["result"]["text"])
                   .find("drawn-before\ndrawn-before") != std::string::npos;
    }));

    PtyProcess pivra({PIVRA_BIN, "attach", id}, tool_env(daemon), daemon.root(), 100, 30);
    ASSERT_TRUE(
        pivra.read_until_contains("[pivra] attached to " + id + "; detach with Ctrl-] then d\n"))
        << pivra.drawn();
    ASSERT_TRUE(pivra.read_until_contains("drawn-before")) << pivra.drawn();
    // settings() reads the termios of the shared pseudo-terminal, so it shows the mode `pivra` set
    // on its end.
    EXPECT_FALSE(pivra.settings().c_lflag & ICANON) << "the terminal is in raw mode";
    EXPECT_TRUE(eventually([&] { return has_size(client, id, 100, 30); }));

    pivra.type("typed-here\r");
    EXPECT_TRUE(pivra.read_until_contains("typed-here")) << pivra.drawn();
    EXPECT_TRUE(eventually([&] {
        return std::string(client.call("session.screen", {{"id", id}})["result"]["text"])
                   .find("typed-here\ntyped-here") != std::string::npos;
    }));

    // Setting the size on the master signals the terminal's foreground process with SIGWINCH,
    // which `pivra` must pass on to the session.
    pivra.resize(120, 40);
    EXPECT_TRUE(eventually([&] { return has_size(client, id, 120, 40); }));

    // The chord's two keys may come in two reads; a doubled Ctrl-] is typed as one.
    pivra.type("\x1d\x1d");
    // The first write sends one literal Ctrl-] to the session; the chord then comes in two writes,
    // so detaching must work across reads.
    pivra.type("\x1d");
    pivra.type("d");
    EXPECT_EQ(pivra.wait_exit(), 0);
    EXPECT_NE(pivra.drawn().find("[pivra] detached from " + id + "; the session keeps running\n"),
              std::string::npos)
        << pivra.drawn();
    EXPECT_TRUE(pivra.settings().c_lflag & ICANON) << "the terminal's mode is restored";
    Json session = session_named(client, id);
    // Detaching leaves the session running; only the attached view ends.
    EXPECT_NE(session["status"], "exited");
    // The session's terminal echoes the one Ctrl-] it got as "^]".
    auto screen = [&] {
        return std::string(client.call("session.screen", {{"id", id}})["result"]["text"]);
    };
    EXPECT_TRUE(eventually([&] { return screen().find("typed-here\n^]") != std::string::npos; }))
        << screen();
    // No "^]^]" proves the doubled prefix went through as one key and the chord's own prefix was
    // never forwarded.
    EXPECT_EQ(screen().find("^]^]"), std::string::npos) << screen();
}

// The session is killed from outside while attached; `pivra` must notice, say so and exit with
// status 0.
TEST(PivraAttach, EndsWhenTheSessionExits) {
    TestDaemon daemon;
    daemon.start();
    Client client(daemon.socket_path());
    const std::string id = create_session(client, daemon, {{"command", "cat"}});
    PtyProcess pivra({PIVRA_BIN, "attach", id}, tool_env(daemon), daemon.root());
    ASSERT_TRUE(pivra.read_until_contains("[pivra] attached to " + id)) << pivra.drawn();
    client.call("session.kill", {{"id", id}});
    EXPECT_EQ(pivra.wait_exit(), 0);
    EXPECT_NE(pivra.drawn().find("[pivra] session " + id + " has exited\n"), std::string::npos)
        << pivra.drawn();
}

// The screen modes as one line, so that a failure names every mode that differs.
std::string describe(const pivrad::ScreenModes& m) {
    // Every field goes into one string, so a single EXPECT_EQ shows all modes that differ rather
    // than stopping at the first.
    std::ostringstream out;
    out << "region " << m.region_top << "-" << m.region_end << (m.origin ? " origin" : "")
        << (m.autowrap ? "" : " no-autowrap") << (m.insert ? " insert" : "")
        << (m.newline ? " newline" : "") << (m.reverse_video ? " reverse" : "") << " charsets "
        << std::string(m.charsets, 4) << " shift " << static_cast<int>(m.shift);
    return out.str();
}

// Row `row` of the terminal's screen, trailing blanks left out.
std::string row_text(const pivrad::Terminal& terminal, uint16_t row) {
    // A wide character's tail cell is skipped so the character counts once, and an empty cell
    // reads as a blank.
    std::string text;
    for (uint16_t col = 0; col < terminal.cols(); ++col) {
        pivrad::TerminalCell cell = terminal.cell(row, col);
        if (!cell.wide_tail)
            text += cell.text.empty() ? " " : cell.text;
    }
    // For a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole text is
    // erased and the row reads as "".
    return text.erase(text.find_last_not_of(' ') + 1);
}

// However `pivra attach` ends, the user's terminal is left as a shell expects it, whatever modes
// the session's program set: its drawing stays, the farewell lands below it, and the shell's lines
// after it scroll the whole screen and print as typed.
TEST(PivraAttach, LeavesTheTerminalAsAShellExpectsItOnEveryWayOut) {
    constexpr uint16_t kRows = 24;
    constexpr uint16_t kCols = 80;
    // The modes a shell does not expect: insert and newline mode, no auto-wrap, reverse video,
    // line drawing in G0 and G1 with G1 shifted in. Upper-case letters print the same in it.
    const std::string modes = R"(\033[4h\033[20h\033[?7l\033[?5h\033(0\033)0\016)";
    struct Program {
        const char* name;
        std::string draws;  // printf format; shows "READY" last
        // Where the farewell lands, and by how many rows the session's drawing has scrolled up.
        uint16_t farewell_row;
        int scrolled;
    };
    // In the first program READY sits on the region's third row, screen row 7, with the bar on row
    // 22; the farewell must go below the bar, so it lands on row kRows - 2 = 22 after the screen
    // scrolls up by 2. In the second, READY ends on row 2 and the farewell takes row 3 with no
    // scrolling.
    const std::vector<Program> programs = {
        // Under a region, or in origin mode, the cursor's row does not tell what the program drew
        // below it (the bar here), so the farewell goes below everything.
        {"a scroll region with a bar below it, in origin mode",
         R"(\033[H\033[2JTITLE\033[22;1HSTATUS BAR\033[5;20r\033[?6h\033[1;1HFIRST OF THE REGION)" +
             modes + R"(\033[3;1HREADY)",
         kRows - 2, 2},
        {"modes on the whole screen keep the cursor's row",
         R"(\033[H\033[2JFIRST LINE\r\nSECOND LINE)" + modes + R"(\r\nREADY)", 3, 0},
    };
    struct Ending {
        const char* name;
        std::function<void(TestDaemon&, Client&, PtyProcess&, const std::string& id)> end;
        int status;
        // How the farewell starts, "ID" standing for the session's id: the words after a failure
        // depend on how the system saw the link go (an end of input or a reset).
        std::string farewell;
    };
    // Four ways out: the chord, the session killed, SIGTERM to `pivra`, and the daemon killed
    // outright, where `pivra` fails with status 1 and only the "pivra: " prefix of its message is
    // checked.
    const std::vector<Ending> endings = {
        {"the detach chord",
         [](TestDaemon&, Client&, PtyProcess& pivra, const std::string&) { pivra.type("\035d"); },
         0, "[pivra] detached from ID; the session keeps running"},
        {"the session's end",
         [](TestDaemon&, Client& client, PtyProcess&, const std::string& id) {
             client.call("session.kill", {{"id", id}});
         },
         0, "[pivra] session ID has exited"},
        {"a signal",
         [](TestDaemon&, Client&, PtyProcess& pivra, const std::string&) { pivra.signal(SIGTERM); },
         0, "[pivra] detached from ID; the session keeps running"},
        {"a dropped link",
         [](TestDaemon& daemon, Client&, PtyProcess&, const std::string&) {
             // The ending runs once per attached program against one shared daemon; the pid check
             // keeps the calls after the first from stopping it again.
             if (daemon.pid() > 0)
                 daemon.stop(SIGKILL);
         },
         1, "pivra: "},
    };
    // What a shell prints next: more lines than the screen holds, one too long for a row, and a
    // line it types over.
    std::string shell;
    // Thirty lines overflow 24 rows and force scrolling, 100 'w's need autowrap across 80 columns,
    // "lqqk" prints as letters only if line drawing is gone, and "\rX" must overwrite rather than
    // insert.
    for (int i = 1; i <= 30; ++i)
        shell += "shell line " + std::to_string(i) + "\r\n";
    shell += std::string(100, 'w') + "\r\nlqqk abc\rX";
    // A fresh terminal fed the same text; matching it means the modes the program left behind no
    // longer show.
    pivrad::Terminal expected(kRows, kCols);
    expected.feed(shell);

    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        TestDaemon daemon;
        daemon.start();
        Client client(daemon.socket_path());
        std::vector<std::string> ids;
        std::vector<std::string> drawn;
        std::vector<std::unique_ptr<PtyProcess>> attached;
        for (const Program& program : programs) {
            SCOPED_TRACE(program.name);
            const std::string id =
                create_session(client, daemon,
                               {{"command", "/bin/sh"},
                                {"args", {"-c", "printf '" + program.draws + "'; exec sleep 600"}},
                                {"cols", kCols},
                                {"rows", kRows}});
            std::string screen;
            // Waiting for READY on the session's own screen makes the saved `screen` the full
            // drawing before `pivra` attaches.
            ASSERT_TRUE(eventually([&] {
                screen = client.call("session.screen", {{"id", id}})["result"]["text"];
                return screen.find("READY") != std::string::npos;
            })) << screen;
            attached.push_back(
                std::make_unique<PtyProcess>(std::vector<std::string>{PIVRA_BIN, "attach", id},
                                             tool_env(daemon), daemon.root(), kCols, kRows));
            ASSERT_TRUE(attached.back()->read_until_contains("READY")) << attached.back()->drawn();
            ids.push_back(id);
            drawn.push_back(screen);
        }
        // Every ending is started before any wait, so a dropped link reaches both attached
        // `pivra`s while they are still running.
        for (size_t i = 0; i < programs.size(); ++i)
            ending.end(daemon, client, *attached[i], ids[i]);
        for (size_t i = 0; i < programs.size(); ++i) {
            const Program& program = programs[i];
            SCOPED_TRACE(program.name);
            PtyProcess& pivra = *attached[i];
            ASSERT_EQ(pivra.wait_exit(), ending.status) << pivra.drawn();
            pivrad::Terminal user(kRows, kCols);
            // written() holds every byte `pivra` sent to its terminal; a model terminal of the
            // same size replays it to show what the user now sees.
            user.feed(pivra.written());
            EXPECT_EQ(describe(user.screen_modes()), describe(pivrad::ScreenModes{}));

            std::istringstream session_rows(drawn[i]);
            std::string line;
            for (int row = 0; std::getline(session_rows, line); ++row) {
                // Rows that scrolled off the top (row < scrolled) are skipped, and each other
                // non-empty session row must appear `scrolled` rows higher.
                if (!line.empty() && row >= program.scrolled) {
                    EXPECT_EQ(row_text(user, static_cast<uint16_t>(row - program.scrolled)), line)
                        << "the session's row " << row << " stays";
                }
            }
            std::string farewell = ending.farewell;
            if (size_t at = farewell.find("ID"); at != std::string::npos)
                farewell.replace(at, 2, ids[i]);
            EXPECT_TRUE(row_text(user, program.farewell_row).starts_with(farewell))
                << row_text(user, program.farewell_row);

            // The shell's text is fed after the farewell; the result must equal the fresh terminal
            // in text and cursor.
            user.feed(shell);
            EXPECT_EQ(user.screen_text(), expected.screen_text());
            EXPECT_EQ(user.cursor(), expected.cursor());
        }
    }
}

TEST(PivraErrors, AnUnknownIdOrAnUnreachableDaemonIsToldPlainly) {
    TestDaemon daemon;
    daemon.start();
    // Closing stdin keeps `pivra` from waiting on input that never comes.
    PipedProcess unknown({PIVRA_BIN, "attach", "0badc0de"}, tool_env(daemon));
    unknown.close_stdin();
    EXPECT_EQ(unknown.wait_exit(), 1);
    EXPECT_EQ(unknown.err(), "pivra: no session 0badc0de\n");

    // A `pivra` without its `pivrad` cannot start a daemon.
    TempDir alone;
    // A copy of `pivra` alone in a temporary folder has no `pivrad` beside it, so it cannot start
    // a daemon for the unused socket.
    fs::copy_file(PIVRA_BIN, alone.path() / "pivra");
    const std::string nowhere = (alone.path() / "nobody.sock").string();
    PipedProcess lonely({(alone.path() / "pivra").string(), "list"}, tool_env(daemon, nowhere));
    lonely.close_stdin();
    EXPECT_EQ(lonely.wait_exit(), 1);
    EXPECT_EQ(lonely.err(), "pivra: cannot reach the daemon on " + nowhere +
                                ": pivrad was not found beside " +
                                (alone.path() / "pivra").string() + "\n");

    // A daemon that cannot claim its socket in time never comes up.
    const std::string blocked = (alone.path() / "blocked" / "pivrad.sock").string();
    // Holding the socket's claim keeps any daemon `pivra` starts on that path from coming up, so
    // `pivra` gives up when its wait ends.
    std::optional<pivrad::testing::HeldLock> claim = pivrad::testing::hold_socket_claim(blocked);
    ASSERT_TRUE(claim);
    PipedProcess waiting({PIVRA_BIN, "list"}, tool_env(daemon, blocked));
    waiting.close_stdin();
    EXPECT_EQ(waiting.wait_exit(), 1);
    EXPECT_EQ(waiting.err(), "pivra: cannot reach the daemon on " + blocked +
                                 ": daemon did not come up on " + blocked + "\n");
    // The claim is released first so a daemon started meanwhile can come up and then be stopped,
    // leaving none behind the test.
    claim.reset();
    pivrad::testing::stop_daemon_on(blocked);
}

// Another user who bound the socket's path in a shared folder first gets nothing from `pivra`,
// which says whose socket it is.
TEST(PivraErrors, AnotherUsersSocketIsRefusedBeforeAnythingIsSent) {
    if (!pivrad::testing::can_act_as_other_user())
        GTEST_SKIP() << "needs root to act as another user";
    TestDaemon daemon;
    const std::string path =
        pivrad::testing::make_shared_sticky_folder(daemon.root()) + "/pivrad.sock";
    // The foreign server answers with a valid empty list; received() staying 0 shows `pivra`
    // checked the socket's owner before sending a request.
    pivrad::testing::ForeignServer other(path, "{\"id\":1,\"result\":[]}\n");
    PipedProcess pivra({PIVRA_BIN, "list"}, tool_env(daemon, path));
    pivra.close_stdin();
    EXPECT_EQ(pivra.wait_exit(), 1);
    EXPECT_EQ(pivra.err(), "pivra: cannot reach the daemon on " + path + ": the socket " + path +
                               " belongs to " + pivrad::other_user(pivrad::testing::kOtherUid) +
                               "\n");
    EXPECT_EQ(other.received(), 0u);
}

TEST(PivraStart, StartsThePivradBesideItWhenNoDaemonRuns) {
    TestDaemon daemon;  // its folders and socket path, but not started
    PipedProcess pivra({PIVRA_BIN, "list"}, tool_env(daemon));
    pivra.close_stdin();
    // With no daemon running, `pivra` starts one and prints the empty table's header.
    EXPECT_EQ(pivra.read_to_end(), "ID  STATUS  NAME  FOLDER\n");
    EXPECT_EQ(pivra.wait_exit(), 0) << pivra.err();
    // A positive pid shows a daemon was really running on the socket; stopping it leaves none
    // behind.
    pid_t pid = pivrad::testing::stop_daemon_on(daemon.socket_path());
    ASSERT_GT(pid, 0);
}

}  // namespace
}  // namespace pivra::testing
