// A subscriber that reads more slowly than its session prints, with the real binary: once it has
// fallen more than the output bus holds behind, the chunks it lost are not sent again, but it is
// sent the session's terminal afresh and the output goes on from there. So the screen it rebuilds
// is the session's, and no line made of two halves reaches it as output.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/session_fixture.hpp"
#include "terminal/terminal.hpp"

namespace pivrad::testing {
namespace {

// The programs below print in this many blocks of about this many bytes, and mark each block
// printed with a file "block-<k>" in their folder.
constexpr int kBlocks = 32;
constexpr std::size_t kBlockBytes = 1'000'000;
constexpr uint16_t kRows = 24;
constexpr uint16_t kCols = 80;

// Text without escape sequences and carriage returns.
std::string plain(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            i += 2;
            while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7e))
                ++i;
        } else if (c == '\x1b') {
            ++i;
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

// The rows of `t` down to its cursor's, as the output that follows goes on from them: without
// their trailing blanks, but the cursor's row at least up to the cursor. (Its row may hold a whole
// line with the cursor at its start: the output was cut between the carriage return and the line
// feed that end it.)
std::string shown_up_to_cursor(const Terminal& t) {
    const CursorState cursor = t.cursor();
    std::string out;
    for (int row = 0; row <= cursor.row; ++row) {
        std::string text;
        std::size_t keep = 0;
        for (int col = 0; col < kCols; ++col) {
            if (row == cursor.row && col == cursor.col)
                keep = text.size();
            const TerminalCell cell =
                t.cell(static_cast<uint16_t>(row), static_cast<uint16_t>(col));
            if (!cell.wide_tail)
                text += cell.text.empty() ? std::string(" ") : cell.text;
        }
        text.erase(std::max(keep, text.find_last_not_of(' ') + 1));
        out += row == 0 ? text : "\n" + text;
    }
    return out;
}

// What a client rebuilds of a session from what it is sent, as the app does: a terminal fed each
// chunk of output, started afresh from each snapshot; and each stretch of output that came without
// a gap, a snapshot's first (its text, or the raw output it replays), then the chunks as they came
// (a sequence may be split between two).
struct Rebuilt {
    explicit Rebuilt(const std::string& first) { start(first); }

    // One line the daemon sent; what is not output of `id` is passed over.
    void take(const std::string& line, const std::string& id) {
        const Json message = Json::parse(line);
        if (message.value("event", "") != "session.output" || message["params"]["id"] != id)
            return;
        auto bytes = base64::decode(message["params"]["data"].get<std::string>());
        ASSERT_TRUE(bytes.ok());
        if (message["params"].value("snapshot", false)) {
            ++snapshots;
            start(*bytes);
        } else {
            screen.feed(*bytes);
            stretches.back() += *bytes;
        }
    }

    void start(const std::string& snapshot) {
        screen = Terminal(kRows, kCols);
        screen.feed(snapshot);
        // One that starts with a reset replays the session's raw output, which goes on where the
        // redraw of its screens begins; another only redraws the screen, whose rows are its text,
        // and ends with what the output was in the middle of (a sequence, say), which the next
        // chunk finishes.
        stretches.push_back(snapshot.starts_with("\x1b"
                                                 "c")
                                ? snapshot.substr(0, snapshot.rfind(kRedrawOverReplay))
                                : shown_up_to_cursor(screen) + screen.pending_bytes());
    }

    Terminal screen{kRows, kCols};
    std::vector<std::string> stretches;
    int snapshots = 0;
};

// Whether every line "row <n>" of each stretch follows the one before it, and no other line holds
// "row" (a line of two halves): only a stretch's last line may be cut short, where a snapshot
// takes over.
::testing::AssertionResult whole_lines(const std::vector<std::string>& stretches) {
    static const std::regex numbered("row ([0-9]+)");
    std::size_t rows = 0;
    for (std::size_t s = 0; s < stretches.size(); ++s) {
        const std::string text = plain(stretches[s]);
        std::vector<std::string> lines;
        std::size_t from = 0;
        for (std::size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
            lines.push_back(text.substr(from, nl - from));
        lines.push_back(text.substr(from));
        long previous = -1;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.find("row") == std::string::npos)
                continue;
            const bool cut = i + 1 == lines.size() && s + 1 < stretches.size();
            if (cut && previous >= 0 && ("row " + std::to_string(previous + 1)).starts_with(line))
                continue;
            std::smatch m;
            if (!std::regex_match(line, m, numbered))
                return ::testing::AssertionFailure()
                       << "line \"" << line << "\" in stretch " << s << " of " << stretches.size();
            const long n = std::stol(m[1]);
            if (previous >= 0 && n != previous + 1)
                return ::testing::AssertionFailure()
                       << "row " << n << " follows row " << previous << " in stretch " << s
                       << " of " << stretches.size();
            previous = n;
            ++rows;
        }
    }
    if (rows == 0)
        return ::testing::AssertionFailure() << "no rows";
    return ::testing::AssertionSuccess();
}

// Blocks of output, then the end mark "E2ND" (written so that the echo of a typed command does not
// hold it). Each waits for a file "go" first, so that the test's subscriber is there before the
// output starts.
constexpr const char* kWaitForGo = "while [ ! -e go ]; do sleep 0.05; done; ";

// Numbered lines, typed into a login shell (whose subscribers get its raw output replayed): the
// echo of the command holds no "row", and the first line break keeps the first row off the line of
// the prompt, which comes after the echo when the command is typed ahead.
const std::string kPlainLines =
    std::string("p=ro; echo; ") + kWaitForGo +
    "k=0; while [ $k -lt 32 ]; do seq -f \"${p}w %.0f\" $((k*76923)) $((k*76923+76922)); "
    ": > block-$k; k=$((k+1)); done; echo E$((1+1))ND\n";

// Numbered lines in changing colours.
const std::string kColouredLines =
    std::string(kWaitForGo) + R"(k=0; while [ $k -lt 32 ]; do )"
                              R"(awk -v s=$((k*45000)) 'BEGIN { for (i = s; i < s + 45000; i++) )"
                              R"(printf "\033[3%dmrow %d\033[0m\n", i % 7 + 1, i }'; )"
                              R"(: > block-$k; k=$((k+1)); done; echo E2ND; exec sleep 600)";

// A program that draws by cursor position (`enter` first): a status line on the first row, which
// changes once a third of the way through, and the rows below it redrawn over and over; then the
// end mark on the bottom row, and `then`.
std::string drawing(const char* enter, const std::string& then) {
    return std::string("printf '") + enter + R"(\033[H\033[2JSTATUS-A'; )" + kWaitForGo +
           R"(k=0; while [ $k -lt 32 ]; do )"
           R"([ $k -eq 10 ] && printf '\033[1;1HSTATUS-B\033[K'; )"
           R"(awk -v k=$k 'BEGIN { for (i = 0; i < 40000; i++) )"
           R"(printf "\033[%d;1Hbody %d %d\033[K", 2 + i % 22, k, i }'; )"
           R"(: > block-$k; k=$((k+1)); done; printf '\033[24;1HE%dND\033[K' 2; )" +
           then;
}

// A full-screen program on the alternate screen.
const std::string kFullScreen = drawing(R"(\033[?1049h)", "exec sleep 600");
// The same typed into a login shell; it leaves the alternate screen once the file "leave" exists
// and prints the mark "D2NE".
const std::string kFullScreenThenShell = drawing(R"(\033[?1049h)",
                                                 "while [ ! -e leave ]; do sleep 0.05; done; "
                                                 "printf '\\033[?1049l'; echo D$((1+1))NE\n");
// Drawing on the normal screen, typed into a login shell: no line feed in the raw output replayed.
const std::string kDrawingInShell = drawing("", "\n");

class OutputLag : public SessionTest {};

TEST_F(OutputLag, ASubscriberFarBehindIsSentTheScreenAgainAndEndsWithTheSessionsScreen) {
    struct Case {
        const char* name;
        bool login_shell;  // the script is typed into a login shell; else run by /bin/sh -c
        const std::string& script;
        bool numbered;  // prints lines "row <n>", in order
        bool leaves;    // leaves the alternate screen once told
    };
    const Case cases[] = {
        {"plain lines", true, kPlainLines, true, false},
        {"coloured lines", false, kColouredLines, true, false},
        {"a full-screen program with a status line", false, kFullScreen, false, false},
        {"a full-screen program in a login shell, then the shell", true, kFullScreenThenShell,
         false, true},
        {"a program that draws by cursor position in a login shell", true, kDrawingInShell, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = home() + "/" + std::to_string(&c - cases);
        std::filesystem::create_directories(dir);
        Json params = {{"cwd", dir}, {"cols", kCols}, {"rows", kRows}};
        if (c.login_shell) {
            params["command"] = "";
        } else {
            params["command"] = "/bin/sh";
            params["args"] = {"-c", c.script};
        }
        const std::string id = create(params)["id"];
        Client reader(daemon.socket_path());
        Rebuilt rebuilt(subscribe(id, &reader));
        if (c.login_shell)
            write(id, c.script);
        write_file(dir + "/go", "");

        // Never more on the wire (base64) than a fifth of what the program has printed, until it
        // has printed everything.
        const auto deadline = std::chrono::steady_clock::now() + 8 * kPatience;
        int printed = 0;
        std::size_t taken = 0;
        while (printed < kBlocks) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << printed << " blocks printed";
            while (printed < kBlocks &&
                   std::filesystem::exists(dir + "/block-" + std::to_string(printed)))
                ++printed;
            if (taken * 5 * 3 >= printed * kBlockBytes * 4) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            if (auto line = reader.next_line(std::chrono::milliseconds(20))) {
                taken += line->size() + 1;
                ASSERT_NO_FATAL_FAILURE(rebuilt.take(*line, id));
            }
        }
        // Then as it comes, until the client shows the end, and what the session shows.
        const auto shows_session = [&](const char* mark) {
            std::string shown;
            std::string expected;
            EXPECT_TRUE(eventually(
                [&] {
                    while (auto line = reader.next_line(std::chrono::milliseconds(50)))
                        rebuilt.take(*line, id);
                    shown = rebuilt.screen.screen_text();
                    expected = screen(id);
                    return shown.find(mark) != std::string::npos && shown == expected;
                },
                4 * kPatience))
                << "client:\n"
                << shown << "\nsession:\n"
                << expected;
        };
        shows_session("E2ND");
        if (c.leaves) {
            // The shell's screen comes back as the session has it.
            write_file(dir + "/leave", "");
            shows_session("D2NE");
        }
        EXPECT_GE(rebuilt.snapshots, 1) << "the client never fell behind";
        if (c.numbered) {
            EXPECT_TRUE(whole_lines(rebuilt.stretches));
        }
    }
}

}  // namespace
}  // namespace pivrad::testing
