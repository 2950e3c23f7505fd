// The daemon under measurement: `pivrad --socket <root>/sock/pivrad.sock serve` in a private
// folder (HOME, XDG folders, TMPDIR), with /bin/sh as the login shell, as the tests run it.
#pragma once

#include <string>
#include <vector>

#include "bench_conn.hpp"
#include "bench_proc.hpp"

namespace pivra_bench {

// Where the daemon keeps its sessions file, for a root laid out as BenchDaemon lays it out.
std::string sessions_file_path(const std::string& root);
// The environment the daemon is started with, for a root laid out as BenchDaemon lays it out.
Env daemon_env(const std::string& root);
// Creates the folders under `root` that daemon_env points at.
void prepare_daemon_root(const std::string& root);

class BenchDaemon {
  public:
    explicit BenchDaemon(std::string pivrad);
    ~BenchDaemon();
    BenchDaemon(const BenchDaemon&) = delete;
    BenchDaemon& operator=(const BenchDaemon&) = delete;

    // Starts the daemon and waits until daemon.info is answered.
    void start();
    void stop();
    pid_t pid() const { return pid_; }
    const std::string& socket_path() const { return socket_; }
    LineConn connect() const { return LineConn::connect_unix(socket_); }

  private:
    std::string pivrad_;
    TempRoot root_;
    std::string socket_;
    pid_t pid_ = -1;
};

// session.create of `command args` in the folder of the daemon's HOME; answers the session id.
std::string create_session(LineConn& conn, const std::string& command,
                           const std::vector<std::string>& args, uint16_t cols = 120,
                           uint16_t rows = 36);
// Kills the session's program and then removes the session from the daemon.
void remove_session(LineConn& conn, const std::string& id);

}  // namespace pivra_bench
