/*
 * Runs the daemon under test inside a throwaway folder tree and offers helpers that create and
 * remove sessions over a LineConn. The constructor lays out the tree and fixes the socket path;
 * start spawns `serve` in a new session and polls until daemon.info is answered; stop and the
 * destructor kill it. daemon_env points the home, XDG and temporary folders into the tree so the
 * daemon keeps its files there.
 */
#include "bench_daemon.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <thread>

namespace pivra_bench {

namespace fs = std::filesystem;

std::string sessions_file_path(const std::string& root) {
    return root + "/sock/pivrad.sessions.json";
}

Env daemon_env(const std::string& root) {
    return {
        {"HOME", root + "/home"},
        {"XDG_RUNTIME_DIR", root + "/run"},
        {"XDG_STATE_HOME", root + "/state"},
        {"XDG_CONFIG_HOME", root + "/config"},
        {"TMPDIR", root + "/tmp"},
        {"PATH", "/usr/local/bin:/usr/bin:/bin"},
        {"SHELL", "/bin/sh"},
        {"LANG", "C.UTF-8"},
        {"PIVRA_LOG", "info"},
    };
}

void prepare_daemon_root(const std::string& root) {
    for (const char* sub : {"home", "run", "state", "config", "tmp", "sock"})
        fs::create_directories(root + "/" + sub);
    ::chmod((root + "/run").c_str(), 0700);
    ::chmod((root + "/sock").c_str(), 0700);
}

BenchDaemon::BenchDaemon(std::string pivrad) : pivrad_(std::move(pivrad)), root_("pivra-bench") {
    prepare_daemon_root(root_.path());
    socket_ = root_.path() + "/sock/pivrad.sock";
}

BenchDaemon::~BenchDaemon() {
    stop();
}

void BenchDaemon::start() {
    pid_ =
        spawn_process({pivrad_, "--socket", socket_, "serve"}, daemon_env(root_.path()), {}, true);
    auto deadline = Clock::now() + 15s;
    // Each attempt opens a fresh connection while the socket is not yet there or not answering;
    // failures retry every 2 ms, but a child that has already exited ends the wait at once rather
    // than after the full 15 s.
    while (Clock::now() < deadline) {
        try {
            LineConn conn = connect();
            conn.call("daemon.info", Json::object(), 5s);
            return;
        } catch (const BenchFailure&) {
            if (wait_child(pid_, 0ms)) {
                pid_ = -1;
                fail("pivrad serve ended at start");
            }
            std::this_thread::sleep_for(2ms);
        }
    }
    fail("pivrad serve did not answer within 15 s");
}

void BenchDaemon::stop() {
    if (pid_ <= 0)
        return;
    // SIGKILL: the daemon's own shutdown path is not what is measured, and the sessions' programs
    // end on the hang-up of their terminals.
    kill_child(pid_);
    pid_ = -1;
}

std::string create_session(LineConn& conn, const std::string& command,
                           const std::vector<std::string>& args, uint16_t cols, uint16_t rows) {
    Json params = {
        {"cwd", "~"}, {"command", command}, {"args", args}, {"cols", cols}, {"rows", rows}};
    Json info = conn.call("session.create", params);
    return info.at("id").get<std::string>();
}

void remove_session(LineConn& conn, const std::string& id) {
    // session.kill ends a running program, and removes a session whose program has ended.
    auto deadline = Clock::now() + 10s;
    bool killed = false;
    while (Clock::now() < deadline) {
        std::optional<std::string> status;
        for (const Json& s : conn.call("session.list", Json::object()))
            if (s.at("id") == id)
                status = s.at("status").get<std::string>();
        if (!status)
            return;
        // The first pass kills once; later passes wait 20 ms while the program still runs and kill
        // again once its status is exited, which removes the session; the loop returns as soon as
        // the id is no longer listed.
        if (*status == "exited" || !killed) {
            conn.call("session.kill", {{"id", id}});
            killed = true;
            continue;
        }
        std::this_thread::sleep_for(20ms);
    }
    fail("session " + id + " did not end after session.kill");
}

}  // namespace pivra_bench
