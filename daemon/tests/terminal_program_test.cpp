// Real full-screen programs in a pseudo-terminal: their output fed to the model, and the
// model's snapshot fed to a fresh one, give the same screen.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "terminal.hpp"
#include "terminal_test_support.hpp"

namespace pivrad {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One program on the child side of a pseudo-terminal; killed and reaped on destruction.
class PtyProgram {
  public:
    // Builds null-terminated argv and envp arrays of pointers into the caller's strings before
    // forking, so the child only has to call execve. The child gets a terminal of rows by cols,
    // and the parent keeps the controlling side in fd_.
    PtyProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               uint16_t rows, uint16_t cols) {
        // Everything the child needs is built before the fork.
        std::vector<char*> args;
        for (const std::string& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        args.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env) {
            envp.push_back(const_cast<char*>(e.c_str()));
        }
        envp.push_back(nullptr);
        winsize size{};
        size.ws_row = rows;
        size.ws_col = cols;
        // forkpty returns -1 on failure, which leaves pid_ at -1 so started() is false. It returns
        // 0 in the child and the child's pid in the parent.
        pid_ = forkpty(&fd_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            // execve does no PATH search, so args[0] must be a full path. If execve returns,
            // _exit(127) ends the child without running the parent's destructors or exit handlers.
            execve(args[0], args.data(), envp.data());
            _exit(127);
        }
    }
    ~PtyProgram() {
        if (pid_ > 0) {
            // SIGKILL cannot be caught or ignored, so the waitpid that follows does not hang on a
            // program that is still running, and it reaps the child.
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    // A copy would kill, reap and close the same child and descriptor a second time.
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    bool started() const { return pid_ > 0 && fd_ >= 0; }

    // Loops because write may take only part of the bytes. On an error or a zero write it gives up
    // silently, so output to a child that has exited is dropped.
    void write_all(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n <= 0) {
                return;
            }
            bytes.remove_prefix(static_cast<size_t>(n));
        }
    }

    // Feeds the output to `terminal`, answering its queries, until `done` holds or `limit`
    // has passed; every byte read is also appended to `log`.
    bool read_until(Terminal& terminal, std::string& log,
                    const std::function<bool(const Terminal&)>& done, Clock::duration limit) {
        // The deadline is fixed once, so each poll waits only for the time left and repeated
        // wakeups never stretch the total past `limit`.
        const auto deadline = Clock::now() + limit;
        while (!done(terminal)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // The cast rounds down, so less than a millisecond left counts as expired and poll
            // never gets a timeout of zero.
            if (left <= 0ms) {
                return false;
            }
            pollfd p{fd_, POLLIN, 0};
            // A timeout or an interrupted poll goes round the loop again, which checks `done` and
            // the deadline once more.
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char buffer[16384];
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            // Once the child side is closed the read fails or returns 0, and nothing more can
            // arrive. The result is then whether `done` already holds.
            if (n <= 0) {
                return done(terminal);
            }
            log.append(buffer, static_cast<size_t>(n));
            terminal.feed(std::string_view(buffer, static_cast<size_t>(n)));
            // Answers go back after every chunk, because a program that queries the terminal may
            // wait for the reply before drawing more.
            write_all(terminal.take_replies());
        }
        return true;
    }

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

class TerminalProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array and not
        // a string literal.
        char pattern[] = "/tmp/pivrad-terminal-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A fixed environment makes the programs draw the same way on every machine. HOME is the
    // test's own directory, which TearDown removes.
    std::vector<std::string> environment() const {
        return {"TERM=xterm-256color", "HOME=" + dir_.string(), "PATH=/usr/bin:/bin",
                "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
    }

    // The model fed the whole output, one fed it a byte at a time, and one fed the first
    // one's snapshot all show the same screen.
    static void expect_reproduced(const Terminal& a, const std::string& log) {
        // Feeding one byte at a time cuts every character and sequence in the log at every
        // possible point.
        Terminal bytewise(a.rows(), a.cols());
        for (char byte : log) {
            bytewise.feed(std::string_view(&byte, 1));
        }
        testing::expect_same_screen(a, bytewise);
        const Terminal b = testing::fed(a.rows(), a.cols(), a.snapshot());
        testing::expect_same_screen(a, b);
    }

    // True if any cell has a non-default foreground, bold or reverse video. The background is not
    // looked at.
    static bool has_colour(const Terminal& t) {
        for (uint16_t row = 0; row < t.rows(); ++row) {
            for (uint16_t col = 0; col < t.cols(); ++col) {
                const CellStyle style = t.cell(row, col).style;
                if (!(style.fg == TerminalColour{}) || style.bold || style.reverse) {
                    return true;
                }
            }
        }
        return false;
    }

    std::filesystem::path dir_;
};

// Captures the text by value, so the predicate stays valid after the caller's string is gone.
auto shows(const std::string& text) {
    return [text](const Terminal& t) { return t.screen_text().find(text) != std::string::npos; };
}

TEST_F(TerminalProgram, AViScreenIsReproducedFromTheSnapshot) {
    if (access("/usr/bin/vi", X_OK) != 0) {
        GTEST_SKIP() << "/usr/bin/vi is not installed";
    }
    // Writes a comment line with multibyte characters, a short program and a line of more than 150
    // characters. The long line must wrap across two 80-column rows.
    const std::filesystem::path file = dir_ / "sample.c";
    std::ofstream(file) << "/* \xe6\xbc\xa2\xe5\xad\x97 caf\xc3\xa9 */\n"
                        << "int main(void) {\n    return 0;\n}\n"
                        << "// " << std::string(150, 'w') << " end of the long line\n";
    // The flags skip the startup and state files and the swap file, and they turn on syntax
    // colouring and a status line. The screen then depends only on the file and the window size.
    PtyProgram vi({"/usr/bin/vi", "-u", "NONE", "-i", "NONE", "-N", "-n", "-c", "syntax on", "-c",
                   "set laststatus=2", file.string()},
                  environment(), 24, 80);
    ASSERT_TRUE(vi.started());
    Terminal a(24, 80);
    std::string log;
    // The program may draw in several writes, so the test first waits for the file name and then
    // for the end of the long line.
    ASSERT_TRUE(vi.read_until(a, log, shows("sample.c"), 30s)) << a.screen_text();
    ASSERT_TRUE(vi.read_until(a, log, shows("end of the long line"), 30s)) << a.screen_text();
    EXPECT_TRUE(a.alternate_screen());
    EXPECT_NE(a.screen_text().find("    return 0;"), std::string::npos);
    // vi lets the terminal wrap the long line: its rows read as one line again.
    EXPECT_NE(a.screen_text().find("\n// " + std::string(150, 'w') + " end of the long line\n"),
              std::string::npos);
    expect_reproduced(a, log);

    // G moves to the last line and o opens a new line below it in insert mode. The typed text
    // includes a wide character.
    vi.write_all("Goinserted \xe6\xbc\xa2 text");
    ASSERT_TRUE(vi.read_until(a, log, shows("inserted \xe6\xbc\xa2 text"), 30s)) << a.screen_text();
    ASSERT_TRUE(vi.read_until(a, log, shows("-- INSERT --"), 30s)) << a.screen_text();
    expect_reproduced(a, log);
    EXPECT_TRUE(has_colour(a));
}

TEST_F(TerminalProgram, ATopScreenIsReproducedFromTheSnapshot) {
    if (access("/usr/bin/top", X_OK) != 0) {
        GTEST_SKIP() << "/usr/bin/top is not installed";
    }
    // A refresh every 0.3 seconds keeps output arriving, so the model is fed partial redraws as
    // well as the first screen.
    PtyProgram top({"/usr/bin/top", "-d", "0.3"}, environment(), 24, 80);
    ASSERT_TRUE(top.started());
    Terminal a(24, 80);
    std::string log;
    // The second wait may already be satisfied by the first screen, in which case read_until
    // returns at once.
    ASSERT_TRUE(top.read_until(a, log, shows("COMMAND"), 30s)) << a.screen_text();
    ASSERT_TRUE(top.read_until(a, log, shows("top"), 30s)) << a.screen_text();
    EXPECT_TRUE(has_colour(a));
    expect_reproduced(a, log);
}

}  // namespace
}  // namespace pivrad
