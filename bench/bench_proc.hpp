// Processes, pseudo-terminals and /proc readings for the benchmark driver.
//
// Every child is started with an explicit environment and argument vector (no shell unless the
// argument vector names one). The driver is single-threaded; nothing here is shared.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/unique_fd.hpp"

namespace pivra_bench {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Env = std::map<std::string, std::string>;
using pivrad::UniqueFd;

// Raised for a set-up failure that ends one measurement (not the whole run).
struct BenchFailure {
    std::string message;
};

[[noreturn]] void fail(const std::string& message);
[[noreturn]] void fail_errno(const std::string& what);

double ms_since(Clock::time_point t0);
double seconds_between(Clock::time_point t0, Clock::time_point t1);

// A private folder under TMPDIR, removed with everything in it when the object goes away.
class TempRoot {
  public:
    explicit TempRoot(const std::string& prefix);
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

struct Stdio {
    int in = -1;  // -1: the null device
    int out = -1;
    int err = -1;
};

// Starts `argv[0]` (looked up on PATH when it has no slash) with `env`; `new_session` detaches it
// from the driver's terminal and process group.
pid_t spawn_process(const std::vector<std::string>& argv, const Env& env, Stdio stdio = {},
                    bool new_session = false);

// A child on the slave side of a new pseudo-terminal of the given size.
struct PtyProcess {
    pid_t pid = -1;
    UniqueFd master;
};
PtyProcess spawn_in_pty(const std::vector<std::string>& argv, const Env& env, uint16_t cols,
                        uint16_t rows);

// Waits for a child of ours; its exit code (128+signal when killed), or nullopt after `limit`.
std::optional<int> wait_child(pid_t pid, std::chrono::milliseconds limit);
// SIGKILL and reap; for a child that must not outlive a measurement.
void kill_child(pid_t pid);
// Waits until a process that is not our child is gone (it was reparented when its parent left).
bool wait_gone(pid_t pid, std::chrono::milliseconds limit);

// Runs a command to completion and answers its standard output; fails on a non-zero exit.
std::string run_capture(const std::vector<std::string>& argv, const Env& env,
                        std::chrono::milliseconds limit = 20s);

// Resident set (VmRSS) and its anonymous part (RssAnon) of a process, in bytes.
struct Resident {
    uint64_t rss = 0;
    uint64_t anon = 0;
    uint64_t peak = 0;  // the most the process has held (VmHWM)
};
Resident resident_memory(pid_t pid);
// CPU time of each thread of a process so far, in nanoseconds (scheduler statistics), by thread.
using ThreadTimes = std::map<pid_t, uint64_t>;
ThreadTimes thread_cpu_times_ns(pid_t pid);
// The CPU time the threads spent between two readings, thread by thread: a thread that ended in
// between takes its time out of the total, which would make a plain difference of sums go
// negative (and wrap around); its last moments are not counted.
uint64_t cpu_time_between_ns(const ThreadTimes& before, const ThreadTimes& after);

// Reads everything available on `fd` until `deadline`; false on end of file or error.
bool wait_readable(int fd, Clock::time_point deadline);
// Drains `fd` until it stays quiet for `quiet` (or `limit` passes); answers the bytes read.
std::string drain_quiet(int fd, std::chrono::milliseconds quiet, std::chrono::milliseconds limit);
void write_all(int fd, std::string_view bytes);

std::string read_text_file(const std::string& path);
void write_text_file(const std::string& path, std::string_view data);
std::string find_program(const std::string& name);  // the full path, or "" when not on PATH

}  // namespace pivra_bench
