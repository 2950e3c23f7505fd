// A child process whose standard input, output and error are pipes held by the test: how a
// client runs `pivrad bridge` (directly, or through ssh). Reads wait with a deadline.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "child_run.hpp"
#include "fd_reader.hpp"
#include "unique_fd.hpp"

namespace pivrad::testing {

using namespace std::chrono_literals;

class PipedProcess {
  public:
    // Starts `argv` (argv[0] an absolute path) with exactly `env` ("NAME=value" entries).
    PipedProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env);
    ~PipedProcess();  // kills the process if it still runs
    PipedProcess(const PipedProcess&) = delete;
    PipedProcess& operator=(const PipedProcess&) = delete;

    pid_t pid() const { return child_.pid(); }

    void write(const std::string& bytes);
    void close_stdin();
    // Closes our reading end of its standard output: its next write there fails.
    void close_stdout();

    // The next line of standard output (without the line feed); nothing at its end or time-out.
    std::optional<std::string> read_line(std::chrono::milliseconds limit = 30s);
    // The next line that is a reply, skipping the daemon's events ({"event":...} lines).
    std::optional<std::string> read_reply(std::chrono::milliseconds limit = 30s);
    // Everything on standard output until it ends; nothing on time-out.
    std::optional<std::string> read_to_end(std::chrono::milliseconds limit = 30s);

    // Waits for the exit; the exit status, 128 + signal, or -1 on time-out. Collects stderr.
    int wait_exit(std::chrono::milliseconds limit = 30s);
    const std::string& err() const { return err_; }

  private:
    void drain_err();

    UniqueFd in_;
    UniqueFd out_;
    UniqueFd errfd_;
    FdReader out_reader_;
    std::string err_;
    int status_ = -1;
    ChildProcess child_;  // last, so that it is killed before its pipes close
};

}  // namespace pivrad::testing
