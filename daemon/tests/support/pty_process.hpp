// A program run on a pseudo-terminal that the test holds, as a user would run `pivra` in a
// terminal window: it reads what the program draws, types into it and resizes the window.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "base/unique_fd.hpp"
#include "proc/child_run.hpp"
#include "support/fd_reader.hpp"

namespace pivra::testing {

using namespace std::chrono_literals;

class PtyProcess {
  public:
    // Starts `argv` (argv[0] an absolute path) in `folder` with exactly `env`, in a session of its
    // own whose controlling terminal is a new pty of `cols` x `rows`.
    PtyProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::string& folder, unsigned short cols = 80, unsigned short rows = 24);
    ~PtyProcess();  // kills the program if it still runs
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;

    void type(const std::string& keys);
    void resize(unsigned short cols, unsigned short rows);
    // Sends `sig` to the program while it runs.
    void signal(int sig) const { child_.signal(sig); }
    // The terminal's current settings (the program's raw mode shows here).
    termios settings() const;

    // Reads until everything drawn so far satisfies `done`; false at the deadline or the end.
    bool read_until(const std::function<bool(const std::string&)>& done,
                    std::chrono::milliseconds limit = 30s);
    bool read_until_contains(const std::string& text, std::chrono::milliseconds limit = 30s) {
        return read_until([&](const std::string& s) { return s.find(text) != std::string::npos; },
                          limit);
    }
    // Everything drawn so far, with the terminal's "\r\n" line ends turned into "\n".
    std::string drawn() const;
    // Everything drawn so far, byte for byte, for a terminal emulator to replay.
    const std::string& written() const { return output_.text(); }

    // Waits for the exit, reading what is still drawn; the status, 128 + signal, or -1.
    int wait_exit(std::chrono::milliseconds limit = 30s);

  private:
    pivrad::UniqueFd master_;
    pivrad::testing::FdReader output_;
    pivrad::ChildProcess child_;  // last, so that it is killed before its terminal closes
};

}  // namespace pivra::testing
