// Runs the real `pivrad` binary with a controlled environment and collects what it prints.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pivrad::testing {

enum class StderrTo { Pipe, Terminal };

// How a shell reports a child's end: the exit status, or 128 + the signal that ended it; 0 for a
// child that someone else reaped (no status).
int shell_status(std::optional<int> wait_status);

struct RunOptions {
    std::vector<std::string> args;  // after the program name
    std::vector<std::string> env;   // "NAME=value" entries; nothing else is inherited
    StderrTo stderr_to = StderrTo::Pipe;
};

struct RunResult {
    bool exited = false;  // false: ended by a signal
    int status = -1;      // the exit status, or the signal number
    std::string out;
    std::string err;  // from a terminal: line ends as the terminal wrote them ("\r\n")
};

// Waits for the process to end, killing it after a generous deadline (the run then fails).
RunResult run_pivrad(const RunOptions& options);

// Like `run_pivrad`, with standard output on a pipe whose reading end is already closed.
RunResult run_pivrad_with_broken_stdout(const RunOptions& options);

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
// Creates the missing folders above `path` first.
void write_file(const std::filesystem::path& path, const std::string& bytes);

}  // namespace pivrad::testing
