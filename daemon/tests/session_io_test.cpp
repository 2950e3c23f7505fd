// Sessions over the control socket with the real binary: creating them, watching their output
// from a snapshot on, typing, pasting, resizing, clearing and reading their screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "session/session.hpp"
#include "support/session_fixture.hpp"
#include "support/started_daemon.hpp"
#include "support/terminal_test_support.hpp"
#include "terminal/terminal.hpp"

namespace pivrad::testing {
namespace {

using Clock = std::chrono::steady_clock;

TEST_F(SessionTest, CreateStartsTheProgramAsRequestedOrTheLoginShell) {
    struct Case {
        const char* name;
        Json params;
        std::string command;
        std::string shown_name;
        Json args;
        bool resumable;
        std::string input;   // typed into the session; "{id}" stands for the session id
        std::string output;  // then expected in its output
    };
    const Case cases[] = {
        {"sh",
         {{"command", "/bin/sh"}},
         "/bin/sh",
         "sh",
         Json::array(),
         false,
         "echo id=$PIVRA_SESSION_ID\n",
         "id={id}"},
        {"cat from the login PATH",
         {{"command", "cat"}},
         "cat",
         "cat",
         Json::array(),
         false,
         "hello\n",
         "hello\r\nhello\r\n"},
        {"login shell",
         {{"command", ""}, {"args", {"-x"}}},
         "/bin/sh",
         "sh",
         {"-l"},
         true,
         "echo id=$PIVRA_SESSION_ID TERM=$TERM\n",
         "id={id} TERM=xterm-256color"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json info = create(c.params);
        std::string id = info["id"];
        EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}"))) << id;
        EXPECT_EQ(info["command"], c.command);
        EXPECT_EQ(info["args"], c.args);
        EXPECT_EQ(info["name"], c.shown_name);
        EXPECT_EQ(info["cwd"], home());
        EXPECT_EQ(info["status"], "starting");
        EXPECT_EQ(info["resumable"], c.resumable);
        EXPECT_EQ(info["agent"], nullptr);
        EXPECT_EQ(info["exit_code"], nullptr);
        EXPECT_EQ(info["cols"], 80);
        EXPECT_EQ(info["rows"], 24);
        EXPECT_GT(info["pid"].get<int>(), 0);
        EXPECT_EQ(updated(id, [](const Json&) { return true; })["pid"], info["pid"]);

        subscribe(id);
        write(id, c.input);
        std::string expected = std::regex_replace(c.output, std::regex("\\{id\\}"), id);
        EXPECT_NO_THROW(output_containing(id, expected));
    }
    EXPECT_EQ(list().size(), 3u);
}

TEST_F(SessionTest, AProgramThatIsNotOnTheLoginPathIsRefusedAndNothingIsCreated) {
    Json r = client->call("session.create", {{"cwd", home()}, {"command", "no-such-program-here"}});
    EXPECT_EQ(r["error"], (Json{{"code", -32603},
                                {"message",
                                 "`no-such-program-here` isn't on the PATH of your login shell; "
                                 "check that a new Terminal window finds it"}}));
    EXPECT_EQ(list(), Json::array());
}

// A bad environment entry or folder is refused naming the field; a program that cannot start
// gives the system's reason, and nothing is created either way.
TEST_F(SessionTest, BadEntriesAreRefusedAndAStartFailureSaysWhy) {
    const std::string garbage = home() + "/garbage";
    write_file(garbage, std::string("\x01\x02\x03\x04", 4));
    ::chmod(garbage.c_str(), 0755);
    const std::string nul("\0", 1);
    struct Case {
        const char* name;
        Json params;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"a variable name with =",
         {{"command", "sleep"}, {"env", Json::array({Json::array({"A=B", "1"})})}},
         -32602,
         "`env` holds a variable name with \"=\""},
        {"a line break in a variable name",
         {{"command", "sleep"}, {"env", Json::array({Json::array({"A\nB", "1"})})}},
         -32602,
         "`env` holds a variable name with a line break"},
        {"an empty variable name",
         {{"command", "sleep"}, {"env", Json::array({Json::array({"", "1"})})}},
         -32602,
         "`env` holds a variable without a name"},
        {"a NUL in a variable",
         {{"command", "sleep"}, {"env", Json::array({Json::array({"A" + nul, "1"})})}},
         -32602,
         "`env` holds a NUL byte"},
        {"a NUL in the folder",
         {{"command", "sleep"}, {"cwd", home() + nul + "x"}},
         -32602,
         "`cwd` holds a NUL byte"},
        {"a NUL in the command",
         {{"command", "sleep" + nul}},
         -32602,
         "`command` holds a NUL byte"},
        {"a program the system cannot run",
         {{"command", garbage}},
         -32603,
         "failed to start `" + garbage + "`: Exec format error (os error 8)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json params = c.params;
        if (!params.contains("cwd"))
            params["cwd"] = home();
        Json r = client->call("session.create", params);
        EXPECT_EQ(r["error"], (Json{{"code", c.code}, {"message", c.message}}));
    }
    EXPECT_EQ(list(), Json::array());
}

// The numbers of the lines "line<N>\r\n" in `text`, in order.
std::vector<long> line_numbers(const std::string& text) {
    std::vector<long> out;
    for (std::size_t at = text.find("line"); at != std::string::npos;
         at = text.find("line", at + 1)) {
        std::size_t digits = at + 4;
        std::size_t end = digits;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end > digits && text.compare(end, 2, "\r\n") == 0)
            out.push_back(std::stol(text.substr(digits, end - digits)));
    }
    return out;
}

// Whether `numbers` run from some start up to `last` in steps of one.
::testing::AssertionResult consecutive_up_to(const std::vector<long>& numbers, long last) {
    if (numbers.empty())
        return ::testing::AssertionFailure() << "no lines";
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        if (numbers[i] != numbers[i - 1] + 1)
            return ::testing::AssertionFailure()
                   << "line " << numbers[i] << " follows line " << numbers[i - 1];
    }
    if (numbers.back() != last)
        return ::testing::AssertionFailure() << "last line " << numbers.back();
    return ::testing::AssertionSuccess();
}

TEST_F(SessionTest, ASnapshotFollowedByTheLiveOutputLosesAndRepeatsNothing) {
    std::string id = create({{"command", ""}})["id"];
    // Prints numbered lines until the test makes the file "stop": the first 30000 in a few large
    // writes (more than a snapshot's 256 KiB tail), the next 500 as fast as the shell goes, then
    // slowly; at the end, the number of the last line. Nobody reads the first 30000 live: a
    // subscriber more than the bus's 1024 chunks behind loses output by design, and a test client
    // on a loaded machine can fall that far behind the terminal's small reads.
    write(id,
          "seq -f line%g 0 29999 | cat; : > printed; i=30000; while [ ! -e stop ]; do "
          "echo line$i; i=$((i+1)); [ $i -lt 30500 ] || sleep 0.05; done; "
          "echo E$((1+1))ND $((i-1)).\n");
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(home() + "/printed"); }, 120s));
    // Subscribes while the loop prints, and stops it once a line has followed the snapshot.
    std::string snapshot = subscribe(id);
    std::string live =
        client->output_until(id, [&](const std::string& s) { return !line_numbers(s).empty(); });
    write_file(home() + "/stop", "");
    const std::regex end("E2ND ([0-9]+)\\.");
    live += client->output_until(
        id, [&](const std::string& s) { return std::regex_search(live + s, end); });
    std::smatch last;
    ASSERT_TRUE(std::regex_search(live, last, end));

    ASSERT_EQ(snapshot.substr(0, 2),
              "\x1b"
              "c");
    // The raw output goes on where the redraw of the screen begins.
    const std::string replayed = snapshot.substr(2, snapshot.rfind(kRedrawOverReplay) - 2);
    std::vector<long> seen = line_numbers(replayed + live);
    EXPECT_TRUE(consecutive_up_to(seen, std::stol(last[1])));
    EXPECT_GT(seen.front(), 0) << "the snapshot starts at a line of its 256 KiB tail";
    EXPECT_LE(replayed.size(), kAttachTail);
}

// Output is delivered by the session's reader as soon as it is read; a new subscriber must still
// get the reply with its snapshot before the first chunk that follows it.
TEST_F(SessionTest, TheSubscribeReplyComesBeforeAnyOutputWhileTheProgramPrints) {
    // Small chunks, which the reader delivers itself, one line at a time.
    std::string id =
        create({{"command", "sh"}, {"args", {"-c", "while :; do echo 0123456789; done"}}})["id"];
    Client raw(daemon.socket_path());
    for (uint64_t round = 1; round <= 200; ++round) {
        raw.send_line(
            Json{{"id", round}, {"method", "session.subscribe"}, {"params", {{"id", id}}}}.dump());
        // Daemon-wide events (status changes) may come first; this session's output may not.
        for (;;) {
            auto line = raw.next_line();
            ASSERT_TRUE(line);
            Json message = Json::parse(*line);
            ASSERT_NE(message.value("event", ""), "session.output") << "before the reply";
            if (message.value("id", Json()) == round)
                break;
        }
        // Some output follows, then the subscription ends; what is still on its way is read
        // past on the next round.
        for (;;) {
            auto next = raw.next_line();
            ASSERT_TRUE(next);
            if (Json::parse(*next).value("event", "") == "session.output")
                break;
        }
        raw.send_line(
            Json{{"id", 1000 + round}, {"method", "session.unsubscribe"}, {"params", {{"id", id}}}}
                .dump());
        for (;;) {
            auto line = raw.next_line();
            ASSERT_TRUE(line);
            if (Json::parse(*line).value("id", Json()) == 1000 + round)
                break;
        }
    }
}

TEST_F(SessionTest, SubscribingTwiceGivesOneStreamAndUnsubscribingAnyIdIsFine) {
    std::string id = create({{"command", "cat"}})["id"];
    subscribe(id);
    subscribe(id);
    // The terminal echoes each line, then cat prints it; a second stream would repeat chunks.
    for (std::string word : {"one", "two", "three"}) {
        write(id, word + "\n");
        std::string line = word + "\r\n";
        EXPECT_EQ(output_containing(id, line + line), line + line);
    }
    for (const char* unknown : {"nosuchid", ""})
        EXPECT_EQ(client->result("session.unsubscribe", {{"id", unknown}}), Json::object());
    EXPECT_EQ(client->result("session.unsubscribe", {{"id", id}}), Json::object());
}

TEST_F(SessionTest, AWorktreeThatCannotBeMadeIsRefusedAndNothingIsCreated) {
    Json r =
        client->call("session.create",
                     {{"cwd", home()}, {"command", "cat"}, {"worktree", {{"branch", "task"}}}});
    EXPECT_EQ(r["error"]["code"], -32602) << r;
    EXPECT_EQ(list(), Json::array());
}

TEST_F(SessionTest, WriteSendsTheDecodedBytesAndRefusesTextThatIsNotBase64) {
    std::string id = create({{"command", "cat"}})["id"];
    subscribe(id);
    write(id, "caf\xc3\xa9\n");
    EXPECT_NO_THROW(output_containing(id, "caf\xc3\xa9\r\ncaf\xc3\xa9\r\n"));
    Json r = client->call("session.write", {{"id", "nosuchid"}, {"data", "%%%%"}});
    EXPECT_EQ(r["error"], (Json{{"code", -32602}, {"message", "Invalid symbol 37, offset 0."}}));
    r = client->call("session.write", {{"id", "nosuchid"}, {"data", ""}});
    EXPECT_EQ(r["error"], (Json{{"code", 404}, {"message", "no session nosuchid"}}));
}

// Once the program and everything that held its terminal have ended, nothing reads its input any
// more: a write that does not fit what the terminal still takes fails instead of waiting for good,
// and the connection goes on serving.
// However small the write, and also while something the program started still holds its
// terminal.
TEST_F(SessionTest, WritingToAnEndedProgramFails) {
    const Json io_error = {{"code", -32603}, {"message", "Input/output error (os error 5)"}};
    struct Case {
        const char* name;
        std::string script;
    };
    const Case cases[] = {
        {"nothing holds the terminal", "exit 0"},
        {"a background job holds the terminal", "sleep 5 & exit 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string id = create({{"command", "/bin/sh"}, {"args", {"-c", c.script}}})["id"];
        Json waited = client->call("session.wait", {{"id", id}, {"until", {"exited"}}});
        ASSERT_FALSE(waited.contains("error")) << waited;
        for (size_t size : {size_t{1}, size_t{5000}, size_t{1} << 20}) {
            SCOPED_TRACE(size);
            Json r = client->call("session.write",
                                  {{"id", id}, {"data", base64::encode(std::string(size, 'x'))}});
            EXPECT_EQ(r["error"], io_error);
        }
        EXPECT_NE(info_of(id), nullptr);
    }
}

// Programs that read no input hold up only the writes to them: more such writes than the daemon
// has threads leave it answering everyone else, and each write is answered once its program ends.
TEST_F(SessionTest, WritesToProgramsThatReadNothingHoldUpNoOtherRequest) {
    const unsigned writers = std::thread::hardware_concurrency() + 2;
    std::string lines;
    while (lines.size() < (256u << 10))
        lines += std::string(63, 'x') + "\n";
    std::vector<std::string> ids;
    for (unsigned i = 0; i < writers; ++i)
        ids.push_back(create({{"command", "sleep"}, {"args", {"60"}}})["id"]);
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<uint64_t> writes;
    // A daemon that waits on a thread per such write stops reading requests once it has no
    // thread left: the list below then waits too, until the programs end a minute later.
    for (const std::string& id : ids) {
        clients.push_back(std::make_unique<Client>(daemon.socket_path()));
        writes.push_back(
            clients.back()->send("session.write", {{"id", id}, {"data", base64::encode(lines)}}));
    }
    for (const std::string& id : ids)
        ASSERT_TRUE(eventually([&] { return input_waits(daemon.pid(), id); })) << id;
    Client other(daemon.socket_path());
    EXPECT_EQ(other.result("session.list", nullptr, 30s).size(), writers);

    for (const std::string& id : ids)
        other.result("session.kill", {{"id", id}});
    for (unsigned i = 0; i < writers; ++i) {
        Json r = clients[i]->reply(writes[i]);
        EXPECT_EQ(r["error"],
                  (Json{{"code", -32603}, {"message", "Input/output error (os error 5)"}}));
    }
}

// A program that shows what it receives: raw input, each byte made visible by cat -v.
Json echoing_program(bool paste_mode) {
    std::string script = std::string("stty raw -echo; printf '") +
                         (paste_mode ? "\\033[?2004h" : "") + "READY'; exec cat -v";
    return {{"command", "/bin/sh"}, {"args", {"-c", script}}};
}

TEST_F(SessionTest, SendWrapsTextInOneBracketedPasteWhenTheProgramAskedAndTypesEnterApart) {
    struct Case {
        const char* name;
        bool paste_mode;
        std::string text;
        bool enter;
        std::string shown;
        bool pause;  // the Enter comes 150 ms after the text
    };
    const Case cases[] = {
        {"paste mode", true, "ls", true, "^[[200~ls^[[201~^M", true},
        {"no paste mode", false, "ls", true, "ls^M", true},
        {"text without enter", true, "ls", false, "^[[200~ls^[[201~", false},
        {"enter alone", true, "", true, "^M", false},
        {"nothing", false, "", false, "", false},
        // A paste end inside the text would type what follows it as keys (a CR approving a
        // tool call): every one goes, also one that taking out another one forms.
        {"paste end in the text", true, "a\x1b[201~\rb\x1b[20\x1b[201~1~c", true,
         "^[[200~a^Mbc^[[201~^M", true},
        {"paste end without paste mode", false, "a\x1b[201~", false, "a^[[201~", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string id = create(echoing_program(c.paste_mode))["id"];
        ASSERT_TRUE(screen_becomes(id, [](const std::string& s) { return s == "READY"; }));
        subscribe(id);
        auto start = Clock::now();
        EXPECT_EQ(
            client->result("session.send", {{"id", id}, {"text", c.text}, {"enter", c.enter}}),
            Json::object());
        auto took = Clock::now() - start;
        if (c.pause) {
            EXPECT_GE(took, std::chrono::milliseconds(150));
        }
        write(id, "|");
        EXPECT_NO_THROW(output_containing(id, c.shown + "|"));
    }
}

TEST_F(SessionTest, ResizeReachesTheProgramAndTheSessionInfo) {
    std::string id = create({{"command", "/bin/sh"}})["id"];
    subscribe(id);
    EXPECT_EQ(client->result("session.resize", {{"id", id}, {"cols", 100}, {"rows", 30}}),
              Json::object());
    write(id, "stty size\n");
    EXPECT_NO_THROW(output_containing(id, "30 100\r\n"));
    Json info = info_of(id);
    EXPECT_EQ(info["cols"], 100);
    EXPECT_EQ(info["rows"], 30);
    Json r = client->call("session.resize", {{"id", "nosuchid"}, {"cols", 1}, {"rows", 1}});
    EXPECT_EQ(r["error"]["code"], 404);
}

// A program redraws as soon as its terminal has a new size; the screen model has the new size by
// then, so the redraw lands where the program put it, however fast it comes.
TEST_F(SessionTest, TheRedrawThatAResizeSetsOffFillsTheNewSize) {
    // On each size change, the program writes "mark<N>" on its terminal's last row.
    std::string id = create({{"command", "/bin/sh"},
                             {"args",
                              {"-c",
                               "n=0; trap 'n=$((n+1)); printf \"\\033[999;1H\\033[2Kmark$n\"' "
                               "WINCH; printf '\\033[2J\\033[Htop'; while :; do read x; done"}},
                             {"cols", 40},
                             {"rows", 10}})["id"];
    ASSERT_TRUE(screen_becomes(id, [](const std::string& text) { return text == "top"; }));
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        const int rows = 10 + n;
        client->result("session.resize", {{"id", id}, {"cols", 40}, {"rows", rows}});
        const std::string mark = "mark" + std::to_string(n);
        ASSERT_TRUE(screen_becomes(
            id, [&](const std::string& text) { return text.find(mark) != std::string::npos; }));
        const std::string text = screen(id);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), rows - 1)
            << "the mark is not on the last row: " << text;
    }
}

// Output and sizes that crashed the daemon (every session with it) or hung a session's reader
// inside the terminal library: the daemon keeps answering, and the program saw its own size.
TEST_F(SessionTest, NoOutputOrSizeBreaksTheDaemon) {
    struct Case {
        const char* name;
        int cols, rows;
        std::string script;  // run by sh; it prints "ready", then waits for a line
        int resize_rows;     // the size the session gets then (0: none)
    };
    const Case cases[] = {
        {"a wide character on one column", 1, 24, "printf '\\344\\270\\255ready'", 0},
        {"an emoji on no column", 0, 24, "printf '\\360\\237\\230\\200ready'", 0},
        {"line feeds below a scroll region the screen lost", 80, 40,
         "printf '\\033[20;40r\\033[40Hready'", 10},
        {"a repeat of nothing", 80, 24, "printf '\\033[bready'", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = c.script +
                             "; read x; for i in 1 2 3 4 5 6 7 8 9 10 11 12; do echo; done"
                             "; printf '\\344\\270\\255'; echo size=$(stty size); read x";
        std::string id = create({{"command", "/bin/sh"},
                                 {"args", {"-c", script}},
                                 {"cols", c.cols},
                                 {"rows", c.rows}})["id"];
        ASSERT_TRUE(screen_becomes(
            id, [](const std::string& text) { return text.find("ready") != std::string::npos; }));
        subscribe(id);
        int rows = c.rows;
        if (c.resize_rows != 0) {
            rows = c.resize_rows;
            client->result("session.resize", {{"id", id}, {"cols", c.cols}, {"rows", rows}});
        }
        write(id, "\n");
        EXPECT_NO_THROW(
            output_containing(id, "size=" + std::to_string(rows) + " " + std::to_string(c.cols)));
        EXPECT_NE(screen(id), "");
        EXPECT_EQ(client->result("daemon.info")["pid"], daemon.pid());
        Json info = info_of(id);
        EXPECT_EQ(info["cols"], c.cols);
        EXPECT_EQ(info["rows"], rows);
        client->result("session.kill", {{"id", id}});
    }
}

TEST_F(SessionTest, ScreenShowsTheVisibleTextAndClearEmptiesIt) {
    std::string id = create(
        {{"command", "/bin/sh"}, {"args", {"-c", "printf 'hello\\n  world'; exec cat"}}})["id"];
    EXPECT_TRUE(screen_becomes(id, [](const std::string& s) { return s == "hello\n  world"; }));
    EXPECT_EQ(client->result("session.clear", {{"id", id}}), Json::object());
    EXPECT_EQ(screen(id), "");
    Terminal fresh(24, 80);
    fresh.feed(subscribe(id));
    EXPECT_EQ(fresh.screen_text(), "");
}

TEST_F(SessionTest, ScreenKeepsTheSpaceWhereALineWrapsSoWordsStayApart) {
    // 48 columns: the space after "reviewed" is the first row's last cell.
    const std::string line = std::string(37, '.') + "I reviewed your changes";
    std::string id = create({{"command", "/bin/sh"},
                             {"args", {"-c", "printf '%s' '" + line + "'; exec cat"}},
                             {"cols", 48}})["id"];
    EXPECT_TRUE(screen_becomes(id, [&](const std::string& s) { return s == line; })) << screen(id);
}

TEST_F(SessionTest, AClearedShellSessionAttachesWithAResetAndNoOldOutput) {
    std::string id = create({{"command", ""}})["id"];
    subscribe(id);
    // The shell is idle at its prompt before the clear, so nothing it prints comes after.
    write(id, "PS1='ready> '; echo fi$((6*7))ve\n");
    output_containing(id, "fi42ve\r\nready> ");
    std::string before = subscribe(id);
    EXPECT_EQ(before.substr(0, 2),
              "\x1b"
              "c");
    EXPECT_NE(before.find("fi42ve"), std::string::npos);
    client->result("session.clear", {{"id", id}});
    const std::string after = subscribe(id);
    EXPECT_EQ(after.substr(0, 2 + kRedrawOverReplay.size()),
              "\x1b"
              "c" +
                  std::string(kRedrawOverReplay));
    EXPECT_EQ(after.find("fi42ve"), std::string::npos);
    Terminal fresh(24, 80);
    fresh.feed(after);
    EXPECT_EQ(fresh.screen_text(), "");
    EXPECT_EQ(screen(id), "");
}

// Feeds what `c` receives of `id` into `model` until `done` holds.
void follow(Client& c, const std::string& id, Terminal& model, const std::function<bool()>& done) {
    std::size_t fed = 0;
    c.output_until(id, [&](const std::string& s) {
        model.feed(std::string_view(s).substr(fed));
        fed = s.size();
        return done();
    });
}

bool same_screen(const Terminal& a, const Terminal& b) {
    for (uint16_t row = 0; row < a.rows(); ++row)
        for (uint16_t col = 0; col < a.cols(); ++col)
            if (!same_cell(a.cell(row, col), b.cell(row, col)))
                return false;
    return a.cursor() == b.cursor() && a.input_modes() == b.input_modes();
}

// vi draws a full screen; a snapshot of it, fed into a fresh model, shows what a model fed with
// everything vi wrote shows.
TEST_F(SessionTest, AFullScreenProgramsSnapshotRedrawsItsScreen) {
    write_file(home() + "/notes.txt", "first line\n\tsecond line\nthird \xe2\x94\x80 line\n");
    std::string id =
        create({{"command", "/bin/sh"}, {"args", {"-c", "read go; exec vi notes.txt"}}})["id"];
    Client watcher(daemon.socket_path());
    subscribe(id, &watcher);
    write(id, "\n");
    ASSERT_TRUE(screen_becomes(id, [](const std::string& s) {
        return s.find("first line") != std::string::npos &&
               s.find("\"notes.txt\"") != std::string::npos;
    })) << screen(id);

    Terminal everything(24, 80);
    follow(watcher, id, everything, [&] { return everything.screen_text() == screen(id); });
    Terminal redrawn(24, 80);
    redrawn.feed(subscribe(id));
    // vi is idle now; the model of its whole output catches up with the snapshot.
    follow(watcher, id, everything, [&] { return same_screen(everything, redrawn); });
    expect_same_screen(everything, redrawn);
    EXPECT_EQ(redrawn.screen_text(), screen(id));
    EXPECT_TRUE(everything.alternate_screen());
}

}  // namespace
}  // namespace pivrad::testing
