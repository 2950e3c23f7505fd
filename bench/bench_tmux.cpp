/*
 * Runs a private tmux server for the benchmarks and talks to it in two ways. The constructor
 * writes the configuration and environment into a temporary folder. Every one-off request is a
 * separate `tmux -S <socket> -f <config>` client run to completion. TmuxControl keeps one
 * control-mode client alive on pipes and picks its own replies out of the stream by their
 * `%begin`/`%end` blocks. `stop` reads the server's pid before `kill-server`, because afterwards
 * nothing can answer.
 */
#include "bench_tmux.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <thread>

namespace pivra_bench {

namespace {

// `exit-empty off` keeps the server up with no session, which `start` depends on.
constexpr const char* kConfig =
    "set -g exit-empty off\n"
    "set -g status off\n"
    "set -g default-size 120x36\n"
    "set -g history-limit 50000\n"
    "set -g escape-time 0\n"
    // A pane that closed at once would take its last screen along before the client drew it.
    "set -g remain-on-exit on\n";

// Both ends carry O_CLOEXEC, so they are closed across exec in every child; the UniqueFd pair
// closes them in the parent when dropped.
std::pair<UniqueFd, UniqueFd> make_pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        fail_errno("pipe");
    return {UniqueFd(fds[0]), UniqueFd(fds[1])};
}

}  // namespace

BenchTmux::BenchTmux() : root_("pivra-bench-tmux") {
    socket_ = root_.path() + "/tmux.sock";
    config_ = root_.path() + "/tmux.conf";
    write_text_file(config_, kConfig);
    // HOME and TMPDIR point at the temporary folder, so files the server or its shells write there
    // are removed along with it.
    env_ = {
        {"HOME", root_.path()},     {"PATH", "/usr/local/bin:/usr/bin:/bin"},
        {"SHELL", "/bin/sh"},       {"LANG", "C.UTF-8"},
        {"TERM", "xterm-256color"}, {"TMPDIR", root_.path()},
    };
}

BenchTmux::~BenchTmux() {
    stop();
}

std::vector<std::string> BenchTmux::argv(const std::vector<std::string>& args) const {
    std::vector<std::string> out = {"tmux", "-S", socket_, "-f", config_};
    out.insert(out.end(), args.begin(), args.end());
    return out;
}

std::string BenchTmux::run(const std::vector<std::string>& args) const {
    return run_capture(argv(args), env_);
}

void BenchTmux::start() {
    run({"start-server"});
}

void BenchTmux::stop() {
    // With no socket, no server is up, so a second call (the destructor after an explicit stop)
    // does nothing.
    if (::access(socket_.c_str(), F_OK) != 0)
        return;
    pid_t server = -1;
    try {
        server = server_pid();
        run({"kill-server"});
    } catch (const BenchFailure&) {
    }
    if (server > 0)
        wait_gone(server, 5s);
    ::unlink(socket_.c_str());
}

pid_t BenchTmux::server_pid() const {
    std::string out = run({"display-message", "-p", "#{pid}"});
    // std::stol stops at the trailing newline of the output.
    return static_cast<pid_t>(std::stol(out));
}

void BenchTmux::new_session(const std::string& name, const std::string& command, uint16_t cols,
                            uint16_t rows) const {
    run({"new-session", "-d", "-s", name, "-x", std::to_string(cols), "-y", std::to_string(rows),
         command});
}

TmuxControl::TmuxControl(const BenchTmux& tmux, const std::string& session)
    : conn_([&] {
          // `pid_` is declared before `conn_`, so it is already -1 when this lambda assigns it.
          // The child's pipe ends are closed in the parent when the lambda returns, so the parent
          // sees end of file once the client exits.
          auto [to_child_r, to_child_w] = make_pipe();
          auto [from_child_r, from_child_w] = make_pipe();
          pid_ = spawn_process(tmux.argv({"-C", "attach", "-t", session}), tmux.env(),
                               Stdio{to_child_r.get(), from_child_w.get(), -1});
          return LineConn(std::move(from_child_r), std::move(to_child_w));
      }()) {
    // A missing reply within 10 s raises BenchFailure from the constructor.
    command("display-message -p attached");  // answered once the client is in place
}

TmuxControl::~TmuxControl() {
    if (pid_ > 0)
        kill_child(pid_);
}

// Notification lines before the reply block are skipped. For example, "%begin 100 7 1",
// "attached", "%end 100 7 1" yields "attached\n". An `%error` line raises BenchFailure carrying
// the lines collected so far.
std::string TmuxControl::command(const std::string& line, std::chrono::milliseconds limit) {
    conn_.send_line(line);
    auto deadline = Clock::now() + limit;
    bool in_block = false;
    std::string out;
    for (;;) {
        auto next = conn_.next_line(deadline);
        if (!next)
            fail("tmux control client: no reply to " + line);
        std::string_view l = *next;
        if (!in_block) {
            // Blocks that answer this client's own commands carry flag 1.
            in_block = l.rfind("%begin ", 0) == 0 && l.substr(l.size() - 2) == " 1";
            continue;
        }
        if (l.rfind("%end ", 0) == 0)
            return out;
        if (l.rfind("%error ", 0) == 0)
            fail("tmux " + line + ": " + out);
        out.append(l);
        out.push_back('\n');
    }
}

}  // namespace pivra_bench
