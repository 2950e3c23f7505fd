// A login shell's subscriber rebuilds the session's screen from what the daemon sends, with the
// real binary and real programs: after a full-screen program (vim, less) or one that draws by
// cursor position printed far more than the raw output the daemon replays, while the program
// runs and after it ends, for a subscriber that came before and for one that comes after.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/run_pivrad.hpp"
#include "support/screen_viewer.hpp"
#include "support/session_fixture.hpp"
#include "terminal/terminal.hpp"

namespace pivrad::testing {
namespace {

using namespace std::chrono_literals;

constexpr uint16_t kRows = 24;
constexpr uint16_t kCols = 80;
// Well over the 256 KiB of raw output a new subscriber is sent.
constexpr std::size_t kFarMoreThanTheTail = 400 * 1024;

class ShellScreen : public SessionTest {
  protected:
    // Whether `viewer` comes to show what session.screen shows.
    ::testing::AssertionResult rebuilds(ScreenViewer& viewer, const std::string& id) {
        std::string shown;
        std::string expected;
        const bool same = eventually([&] {
            viewer.take();
            shown = viewer.screen().screen_text();
            expected = screen(id);
            return shown == expected;
        });
        if (same)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "client:\n" << shown << "\nsession:\n" << expected;
    }
};

// A text file of 20,000 numbered lines of 79 characters: each page a pager or an editor shows
// is about 2 KB of output.
std::string numbered_file() {
    std::string text;
    for (int i = 0; i < 20'000; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "line %06d ", i);
        text += number + std::string(67, static_cast<char>('a' + i % 26)) + "\n";
    }
    return text;
}

TEST_F(ShellScreen, ASubscriberRebuildsTheScreenAfterAProgramPrintedMoreThanTheReplayedTail) {
    struct Case {
        const char* name;
        std::string command;  // typed into the shell after "echo BEFORE-PROGRAM; "
        std::string ready;    // the screen shows it once the program has started (or printed all)
        std::string key;      // typed over and over until the program printed enough
        std::string quit;     // typed to end the program
    };
    const Case cases[] = {
        {"vim, paged through, then quit", "vim -u NONE -N big.txt", "line 000000", "\x06",
         "\x1b:q!\r"},
        {"less, paged through, then quit", "less big.txt", "line 000000", " ", "q"},
        {"a program that draws by cursor position, its status line changed once early on",
         R"(awk 'BEGIN { printf "\033[H\033[2JSTATUS-A"; for (i = 0; i < 24000; i++) { )"
         R"(if (i == 100) printf "\033[1;1HSTATUS-B\033[K"; )"
         R"(printf "\033[%d;1Hbody %06d\033[K", 2 + i % 21, i } )"
         R"(printf "\033[24;1H%s", "DONE-PRO" "GRAM" }')",
         "DONE-PROGRAM", "", ""},
        {"plain lines", "seq -f 'plain %06.0f' 0 40000; echo DONE-PRO''GRAM", "DONE-PROGRAM", "",
         ""},
        {"coloured lines",
         R"(awk 'BEGIN { for (i = 0; i < 30000; i++) printf "\033[3%dmrow %d\033[0m\n", )"
         R"(i % 7 + 1, i; print "DONE-PRO" "GRAM" }')",
         "DONE-PROGRAM", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = home() + "/" + std::to_string(&c - cases);
        write_file(dir + "/big.txt", numbered_file());
        const std::string id = create({{"cwd", dir}, {"command", ""}})["id"];
        ScreenViewer before(daemon.socket_path(), id, kRows, kCols);
        write(id, "echo BEFORE-PROGRAM; " + c.command + "\n");
        ASSERT_TRUE(screen_becomes(
            id, [&](const std::string& s) { return s.find(c.ready) != std::string::npos; }));

        // The program prints; keys go in one at a time, each once the one before drew something.
        const auto deadline = std::chrono::steady_clock::now() + 4 * kPatience;
        while (before.output() < kFarMoreThanTheTail) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << before.output() << " bytes";
            const std::size_t taken = before.output();
            if (!c.key.empty())
                write(id, c.key);
            eventually([&] {
                before.take();
                return before.output() > taken;
            });
        }
        EXPECT_TRUE(rebuilds(before, id));
        ScreenViewer during(daemon.socket_path(), id, kRows, kCols);
        EXPECT_TRUE(rebuilds(during, id));

        if (!c.quit.empty()) {
            // What is typed before the program has gone may be read by it.
            write(id, c.quit);
            ASSERT_TRUE(screen_becomes(id, [](const std::string& s) {
                return s.find("BEFORE-PROGRAM\n") != std::string::npos;
            })) << screen(id);
        }
        write(id, "echo AFTER-PRO''GRAM\n");
        ASSERT_TRUE(screen_becomes(id, [](const std::string& s) {
            return s.find("AFTER-PROGRAM\n") != std::string::npos;
        }));
        EXPECT_TRUE(rebuilds(before, id));
        EXPECT_TRUE(rebuilds(during, id));
        ScreenViewer after(daemon.socket_path(), id, kRows, kCols);
        EXPECT_TRUE(rebuilds(after, id));
    }
}

}  // namespace
}  // namespace pivrad::testing
