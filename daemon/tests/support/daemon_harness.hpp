// Test harness that runs the real `pivrad serve` in a private folder and speaks to its socket.
//
// Each `TestDaemon` gets a fresh temporary folder holding HOME, the XDG folders and the socket;
// `Client` is one connection that sends request lines and waits, with a deadline, for the reply
// or event it expects. Used from the test thread only.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "proc/child_run.hpp"
#include "support/fd_reader.hpp"
#include "support/run_pivrad.hpp"

namespace pivrad::testing {

using namespace std::chrono_literals;
using Json = nlohmann::json;

// How long a test waits for what it expects (a reply, an event, a process, a condition) before it
// fails: long enough for a busy two-core machine, where a daemon's start alone may take seconds.
inline constexpr std::chrono::milliseconds kPatience = 30s;

class TestDaemon {
  public:
    // `root` is the folder that holds HOME, the XDG folders and the socket; a new temporary folder
    // when empty. Restarting on the same root finds the state of the earlier run.
    explicit TestDaemon(std::string root = "");
    ~TestDaemon();

    // Starts `pivrad --socket <socket> serve` and waits until it answers requests (it accepts
    // connections before it has captured the login environment and restored its sessions).
    void start(std::vector<std::string> extra_env = {});
    // Starts it without waiting for anything.
    void launch(std::vector<std::string> extra_env = {});
    // Sends SIGTERM (or the given signal) and waits for the process; returns its wait status.
    int stop(int sig = 15);
    // Waits for the process to end on its own; returns its wait status, or -1 on time-out.
    int wait_exit(std::chrono::milliseconds limit = kPatience);

    // Serves on `path` in place of "<root>/sock/pivrad.sock"; call before starting.
    void use_socket(std::string path) { socket_ = std::move(path); }
    // Starts the daemon with its stack limit (`ulimit -s`, which also sizes its threads' stacks)
    // set to `kib`; call before starting.
    void limit_stack(unsigned kib) { stack_kib_ = kib; }

    const std::string& root() const { return root_; }
    const std::string& socket_path() const { return socket_; }
    std::string log_text() const;  // the daemon's stderr so far
    // The daemon's pid while it runs (also as a zombie not yet waited for), else -1.
    pid_t pid() const { return daemon_.running() ? daemon_.pid() : -1; }
    std::map<std::string, std::string> env() const;

  private:
    std::optional<TempDir> owned_;
    std::string root_;
    std::string socket_;
    std::string stderr_path_;
    unsigned stack_kib_ = 0;
    ChildProcess daemon_;
};

class Client {
  public:
    explicit Client(const std::string& socket_path);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void send_line(const std::string& line);
    // Sends `bytes` as they are (no line feed added).
    void send_raw(const std::string& bytes);
    // Sends {"id":N,"method":M,"params":P} and returns N.
    uint64_t send(const std::string& method, const Json& params = nullptr);
    // Sends and waits for the reply's "result"; a reply with an error fails the call (throws).
    Json result(const std::string& method, const Json& params = nullptr,
                std::chrono::milliseconds limit = kPatience);
    // Sends and waits for the reply with that id.
    Json call(const std::string& method, const Json& params = nullptr,
              std::chrono::milliseconds limit = kPatience);
    // Waits for the reply with `id`; events that arrive meanwhile are kept for later.
    Json reply(uint64_t id, std::chrono::milliseconds limit = kPatience);
    // Waits for the first kept or new event that `match` accepts, and removes it.
    Json event(const std::function<bool(const Json&)>& match,
               std::chrono::milliseconds limit = kPatience);
    // Collects decoded "session.output" bytes of `id` until `done` holds for what was collected.
    std::string output_until(const std::string& id,
                             const std::function<bool(const std::string&)>& done,
                             std::chrono::milliseconds limit = kPatience);
    // Next raw line (reply or event), or nullopt at end of input or time-out.
    std::optional<std::string> next_line(std::chrono::milliseconds limit = kPatience);
    void shutdown_write();
    // True when the daemon closed the connection within the limit (all lines consumed).
    bool closed_by_peer(std::chrono::milliseconds limit = kPatience);
    std::vector<Json> take_events();

  private:
    // The first kept or new line that `match` accepts, removed; lines read meanwhile are kept.
    // Throws `missing` at the limit.
    Json take_first(const std::function<bool(const Json&)>& match, std::chrono::milliseconds limit,
                    const std::string& missing);

    int fd_ = -1;
    FdReader reader_;
    uint64_t next_id_ = 1;
    std::deque<Json> pending_;  // lines read while waiting for something else
};

// Waits until `cond` holds or the limit passes; true when it held.
bool eventually(const std::function<bool()>& cond, std::chrono::milliseconds limit = kPatience);

}  // namespace pivrad::testing
