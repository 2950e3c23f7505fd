// The tmux server compared against: a private socket and configuration in a temporary folder,
// sized and configured like the daemon's sessions (120 x 36, no status line, a history that holds
// a full 2.5 MiB shell buffer), and a control-mode client (`tmux -C`) spoken through pipes.
#pragma once

#include <string>
#include <vector>

#include "bench_conn.hpp"
#include "bench_proc.hpp"

namespace pivra_bench {

class BenchTmux {
  public:
    BenchTmux();
    ~BenchTmux();
    BenchTmux(const BenchTmux&) = delete;
    BenchTmux& operator=(const BenchTmux&) = delete;

    // The argument vector of a tmux client on this server.
    std::vector<std::string> argv(const std::vector<std::string>& args) const;
    // Runs one tmux client command to completion; answers its standard output.
    std::string run(const std::vector<std::string>& args) const;
    // Starts the server with no session (it stays up while empty).
    void start();
    void stop();
    pid_t server_pid() const;
    // A detached session running `command` (through /bin/sh -c, as tmux runs commands).
    void new_session(const std::string& name, const std::string& command, uint16_t cols = 120,
                     uint16_t rows = 36) const;
    const Env& env() const { return env_; }
    const std::string& socket_path() const { return socket_; }

  private:
    TempRoot root_;
    std::string socket_;
    std::string config_;
    Env env_;
};

// `tmux -C attach -t <session>` on pipes.
class TmuxControl {
  public:
    TmuxControl(const BenchTmux& tmux, const std::string& session);
    ~TmuxControl();
    TmuxControl(const TmuxControl&) = delete;
    TmuxControl& operator=(const TmuxControl&) = delete;

    // Sends one command line and answers the output lines of its reply block.
    std::string command(const std::string& line, std::chrono::milliseconds limit = 10s);
    void send(const std::string& line) { conn_.send_line(line); }
    LineConn& conn() { return conn_; }

  private:
    pid_t pid_ = -1;
    LineConn conn_;
};

}  // namespace pivra_bench
