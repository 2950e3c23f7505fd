// Keystroke echo latency: one byte goes to a `cat` in raw mode and the time until the byte comes
// back is taken, 2,000 times after a warm-up. The daemon is reached on its socket and through the
// bridge (or, until `pivrad bridge` works, through a stand-in relay of the same shape); tmux
// through a control-mode client (send-keys, %output) and through an attached client's terminal;
// the bare pseudo-terminal is written and read directly.
#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <thread>

#include "bench_daemon.hpp"
#include "bench_tmux.hpp"
#include "measures.hpp"

namespace pivra_bench {

namespace {

constexpr int kWarmup = 50;
constexpr auto kTripLimit = 5s;
const std::string kEchoScript = "stty raw -echo; echo READY; exec cat";

char key_of(int trip) { return static_cast<char>('a' + trip % 26); }

// Times `trips` round trips after the warm-up; `send` sends the key, `await` returns once it is
// back (or fails at the deadline).
template <class Send, class Await>
std::vector<double> time_trips(int trips, Send send, Await await) {
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(trips));
    for (int i = 0; i < kWarmup + trips; ++i) {
        char key = key_of(i);
        auto t0 = Clock::now();
        send(i, key);
        await(key, t0 + kTripLimit);
        if (i >= kWarmup) samples.push_back(ms_since(t0));
    }
    return samples;
}

// Reads a raw terminal until `key` shows up.
void await_raw(int fd, char key, Clock::time_point deadline) {
    char buf[4096];
    for (;;) {
        if (!wait_readable(fd, deadline)) fail("an echo did not arrive in time");
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) fail("the terminal ended");
        if (std::string_view(buf, static_cast<size_t>(n)).find(key) != std::string_view::npos) return;
    }
}

void await_text(int fd, std::string_view text, std::chrono::milliseconds limit) {
    std::string seen;
    auto deadline = Clock::now() + limit;
    char buf[4096];
    while (seen.find(text) == std::string::npos) {
        if (!wait_readable(fd, deadline)) fail(std::string(text) + " did not appear");
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) fail("the terminal ended");
        seen.append(buf, static_cast<size_t>(n));
    }
}

std::vector<double> bare_trips(int trips) {
    PtyProcess p = spawn_in_pty({"/bin/sh", "-c", kEchoScript}, {{"PATH", "/usr/bin:/bin"}}, 120, 36);
    await_text(p.master.get(), "READY", 5s);
    auto samples = time_trips(
        trips, [&](int, char key) { write_all(p.master.get(), std::string_view(&key, 1)); },
        [&](char key, Clock::time_point deadline) { await_raw(p.master.get(), key, deadline); });
    kill_child(p.pid);
    return samples;
}

void await_pane_text(const BenchTmux& tmux, const std::string& session, const std::string& text) {
    auto deadline = Clock::now() + 5s;
    while (tmux.run({"capture-pane", "-p", "-t", session}).find(text) == std::string::npos) {
        if (Clock::now() > deadline) fail(text + " did not appear in tmux session " + session);
        std::this_thread::sleep_for(5ms);
    }
}

std::vector<double> tmux_control_trips(const BenchTmux& tmux, int trips) {
    tmux.new_session("echo-control", kEchoScript);
    await_pane_text(tmux, "echo-control", "READY");
    TmuxControl control(tmux, "echo-control");
    LineConn& conn = control.conn();
    return time_trips(
        trips,
        [&](int, char key) { control.send(std::string("send-keys -t echo-control -l ") + key); },
        [&](char key, Clock::time_point deadline) {
            for (;;) {
                auto line = conn.next_line(deadline);
                if (!line) fail("an echo did not arrive in time");
                if (line->rfind("%output ", 0) == 0 && line->back() == key) return;
            }
        });
}

std::vector<double> tmux_attached_trips(const BenchTmux& tmux, int trips) {
    tmux.new_session("echo-attached", kEchoScript);
    await_pane_text(tmux, "echo-attached", "READY");
    PtyProcess client = spawn_in_pty(tmux.argv({"attach", "-t", "echo-attached"}), tmux.env(), 120, 36);
    drain_quiet(client.master.get(), 300ms, 5s);
    auto samples = time_trips(
        trips, [&](int, char key) { write_all(client.master.get(), std::string_view(&key, 1)); },
        [&](char key, Clock::time_point deadline) { await_raw(client.master.get(), key, deadline); });
    kill_child(client.pid);
    return samples;
}

std::vector<double> daemon_trips(LineConn& conn, const std::string& id, int trips) {
    // Requests are made before the clock runs, as an app has its keystroke ready when it sends.
    std::vector<std::string> requests;
    for (int k = 0; k < 26; ++k) {
        Json params = {{"id", id}, {"data", base64_encode(std::string(1, key_of(k)))}};
        requests.push_back(Json{{"id", 1000 + k}, {"method", "session.write"}, {"params", params}}.dump());
    }
    std::string bytes;
    return time_trips(
        trips, [&](int trip, char) { conn.send_line(requests[static_cast<size_t>(trip % 26)]); },
        [&](char key, Clock::time_point deadline) {
            for (;;) {
                auto line = conn.next_line(deadline);
                if (!line) fail("an echo did not arrive in time");
                bytes.clear();
                if (decode_output_event(*line, bytes) && bytes.find(key) != std::string::npos) return;
            }
        });
}

std::string ready_session(LineConn& conn) {
    std::string id = create_session(conn, "/bin/sh", {"-c", kEchoScript});
    auto deadline = Clock::now() + 5s;
    while (conn.call("session.screen", {{"id", id}}).at("text").get<std::string>().find("READY") ==
           std::string::npos) {
        if (Clock::now() > deadline) fail("the echo session did not start");
        std::this_thread::sleep_for(5ms);
    }
    conn.call("session.subscribe", {{"id", id}});
    return id;
}

// A relay between pipes and the socket: `pivrad bridge` when it answers, else the stand-in.
struct Relay {
    pid_t pid = -1;
    std::optional<LineConn> conn;
    bool real_bridge = false;
    ~Relay() {
        conn.reset();
        if (pid > 0 && !wait_child(pid, 2s)) kill_child(pid);
    }
};

void start_relay(Relay& relay, const std::vector<std::string>& argv) {
    int to_child[2], from_child[2];
    if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0) fail_errno("pipe");
    UniqueFd to_r(to_child[0]), to_w(to_child[1]), from_r(from_child[0]), from_w(from_child[1]);
    relay.pid = spawn_process(argv, {{"PATH", "/usr/bin:/bin"}, {"HOME", "/nonexistent"}},
                              Stdio{to_r.get(), from_w.get(), -1});
    relay.conn.emplace(std::move(from_r), std::move(to_w));
}

void open_relay(Relay& relay, const Config& config, const BenchDaemon& daemon) {
    start_relay(relay, {config.pivrad, "--socket", daemon.socket_path(), "bridge"});
    try {
        relay.conn->call("daemon.info", Json::object(), 3s);
        relay.real_bridge = true;
        return;
    } catch (const BenchFailure&) {
        relay.conn.reset();
        if (!wait_child(relay.pid, 2s)) kill_child(relay.pid);
    }
    start_relay(relay, {config.relay, daemon.socket_path()});
    relay.conn->call("daemon.info", Json::object(), 3s);
}

Row latency_row(const std::string& measure, double pct, const std::vector<double>& ours,
                const std::vector<double>& mux, const std::vector<double>& bare) {
    Row row{measure, "ms", Cell::of(percentile(ours, pct)), Cell::of(percentile(mux, pct)),
            Cell::of(percentile(bare, pct))};
    row.goal = "≤ tmux";
    row.met = percentile(ours, pct) <= percentile(mux, pct);
    return row;
}

}  // namespace

void measure_echo(const Config& config, Report& report) {
    try {
        BenchDaemon daemon(config.pivrad);
        daemon.start();
        BenchTmux tmux;
        tmux.start();
        const int n = config.echo_trips;

        std::vector<double> bare = bare_trips(n);
        std::vector<double> control = tmux_control_trips(tmux, n);
        std::vector<double> attached = tmux_attached_trips(tmux, n);
        LineConn conn = daemon.connect();
        std::string id = ready_session(conn);
        std::vector<double> direct = daemon_trips(conn, id, n);

        Relay relay;
        open_relay(relay, config, daemon);
        std::string relay_id = ready_session(*relay.conn);
        std::vector<double> bridged = daemon_trips(*relay.conn, relay_id, n);
        std::string via = relay.real_bridge ? "through `pivrad bridge`"
                                            : "through a stand-in relay (bridge pending)";

        std::string trips = std::to_string(n);
        report.add(latency_row("Echo p50, socket ↔ tmux -C", 50, direct, control, bare));
        report.add(latency_row("Echo p99, socket ↔ tmux -C", 99, direct, control, bare));
        report.add(latency_row("Echo p50, " + via + " ↔ attached tmux client", 50, bridged, attached, bare));
        report.add(latency_row("Echo p99, " + via + " ↔ attached tmux client", 99, bridged, attached, bare));
        report.note("Echo (" + trips + " round trips each, ms): p50/p99 pivrad socket " +
                    format_number(percentile(direct, 50)) + "/" + format_number(percentile(direct, 99)) +
                    ", pivrad " + via + " " + format_number(percentile(bridged, 50)) + "/" +
                    format_number(percentile(bridged, 99)) + ", tmux -C " +
                    format_number(percentile(control, 50)) + "/" + format_number(percentile(control, 99)) +
                    ", tmux attached " + format_number(percentile(attached, 50)) + "/" +
                    format_number(percentile(attached, 99)) + ", bare " + format_number(percentile(bare, 50)) +
                    "/" + format_number(percentile(bare, 99)) + ".");
    } catch (const BenchFailure& f) {
        report.add(failed_row("Echo latency", "ms", f.message));
    }
}

}  // namespace pivra_bench
