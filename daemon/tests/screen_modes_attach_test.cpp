// A program that keeps a screen mode (a scroll region under which a bar stays, origin mode,
// auto-wrap off, insert mode, line drawing shifted in) goes on printing after a client attached,
// with the real binary: the client that rebuilds the screen from its subscribe, and the one that
// fell behind and was sent the screen afresh, show what session.screen shows after the output that
// follows, in a login shell (raw output replayed, then the redraw) and in a program run directly.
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

// Waits for the file `name` in the session's folder.
std::string wait_for(const char* name) {
    return std::string("while [ ! -e ") + name + " ]; do sleep 0.05; done; ";
}

// Many more lines than a client that does not read is sent before it falls behind: its output
// bus and its connection's share of the daemon's memory both overflow.
constexpr const char* kFlood =
    "seq -f 'flood %06.0f ..........................................................' 1 400000; ";

class ScreenModesAttach : public SessionTest {
  protected:
    // Whether `receiver` comes to show what session.screen shows, `mark` among it.
    ::testing::AssertionResult shows_session(ScreenViewer& receiver, const std::string& id,
                                             const std::string& mark) {
        std::string shown;
        std::string expected;
        const bool same = eventually([&] {
            receiver.take();
            shown = receiver.screen().screen_text();
            expected = screen(id);
            return shown.find(mark) != std::string::npos && shown == expected;
        });
        if (same)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "client:\n" << shown << "\nsession:\n" << expected;
    }
};

TEST_F(ScreenModesAttach, OutputAfterAnAttachOrACatchUpLandsAsItDoesInTheDaemon) {
    struct Case {
        const char* name;
        bool login_shell;   // typed into a login shell; else run by /bin/sh -c
        std::string setup;  // printf format: sets the mode, shows "SET-UP" once done
        std::string more;   // printf format: what the program prints after the attach
        std::string mark;   // shown once it is all in
    };
    std::string log_lines;
    for (int i = 0; i < 30; ++i)
        log_lines += "\\nlog line " + std::to_string(i);
    // "SET\055UP" prints as "SET-UP", which the echo of the typed script does not hold.
    const Case cases[] = {
        {"a scroll region with a progress bar kept below it", true,
         R"(\033[H\033[2J\033[1;23r\033[24;1H[####      ] SET\055UP\033[23;1Hfetching)",
         log_lines + R"(\0337\033[24;1H[##########] all done\0338)", "all done"},
        {"a chat-like screen: a title, messages scrolling between, an input row", false,
         R"(\033[H\033[2J chat title\033[24;1H> SET\055UP\033[2;23r\033[23;1Hhello)",
         log_lines + R"(\0337\033[24;3Htyped text\0338)", "typed text"},
        {"auto-wrap off", true, R"(\033[H\033[2J\033[?7lSET\055UP\r\n)",
         std::string(100, 'w') + R"(\r\nnext line)", "next line"},
        {"origin mode in a scroll region", false,
         R"(\033[H\033[2JSET\055UP\033[5;20r\033[?6h\033[3;1Hthird of the region)",
         R"(\033[1;1Hfirst of the region\033[16;1Hbottom of the region\nscrolled)", "scrolled"},
        {"insert mode", false, R"(\033[H\033[2Jhello world SET\055UP\033[1;7H\033[4h)", "big ",
         "big world"},
        {"line drawing in G1, shifted in", true, R"(\033[H\033[2J\033)0SET\055UP\r\n\016)",
         R"(lqqqk\r\nx   x\r\nmqqqj\017 plain)", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = home() + "/" + std::to_string(&c - cases);
        std::filesystem::create_directories(dir);
        const std::string script = wait_for("go") + kFlood + "printf '" + c.setup + "'; " +
                                   wait_for("more") + "printf '" + c.more + "'; exec sleep 600";
        Json params = {{"cwd", dir}, {"cols", kCols}, {"rows", kRows}};
        if (c.login_shell) {
            params["command"] = "";
        } else {
            params["command"] = "/bin/sh";
            params["args"] = {"-c", script};
        }
        const std::string id = create(params)["id"];
        // Subscribed before the flood and reading nothing until the mode is set: it falls behind.
        ScreenViewer behind(daemon.socket_path(), id, kRows, kCols);
        if (c.login_shell)
            write(id, script + "\n");
        write_file(dir + "/go", "");
        ASSERT_TRUE(screen_becomes(id, [](const std::string& s) {
            return s.find("SET-UP") != std::string::npos;
        })) << screen(id);

        ScreenViewer fresh(daemon.socket_path(), id, kRows, kCols);
        behind.take();
        write_file(dir + "/more", "");
        EXPECT_TRUE(shows_session(fresh, id, c.mark)) << "subscribed";
        EXPECT_TRUE(shows_session(behind, id, c.mark)) << "caught up";
        EXPECT_GE(behind.snapshots(), 1) << "the client never fell behind";
    }
}

}  // namespace
}  // namespace pivrad::testing
