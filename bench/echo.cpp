// Keystroke echo latency: one byte goes to a `cat` in raw mode and the time until the byte comes
// back is taken, 2,000 times after a warm-up. The daemon is reached on its socket and through
// `pivrad bridge`, as the app talks to it; tmux through a control-mode client (send-keys, %output)
// and through an attached client's terminal; the bare pseudo-terminal is written and read directly.
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "bench_daemon.hpp"
#include "bench_tmux.hpp"
#include "measures.hpp"

namespace pivra_bench {

namespace {

// Warm-up trips per channel; they use the same keys and time limit as timed trips but add no
// samples.
constexpr int kWarmup = 50;
// Each trip, warm-up or timed, gets this long for its echo; a miss fails the whole echo
// measurement.
constexpr auto kTripLimit = 5s;
// Raw mode hands each byte to `cat` without waiting for a newline, and `-echo` stops the
// terminal's own echo so the byte comes back once, from `cat`; READY tells callers the setup is
// done.
const std::string kEchoScript = "stty raw -echo; echo READY; exec cat";

// Keys cycle through 'a' to 'z', e.g. trip 27 gives 'b', so a trip's key differs from the one
// before it.
char key_of(int trip) {
    return static_cast<char>('a' + trip % 26);
}

// One way of sending a key to a `cat` in raw mode and taking its echo back.
struct Channel {
    // The trip number lets the daemon channel pick a prepared request; the other channels ignore
    // it.
    std::function<void(int trip, char key)> send;
    // Blocks until `key` is seen or fails once `deadline` passes.
    std::function<void(char key, Clock::time_point deadline)> await;
    // Milliseconds per timed trip, filled by `time_trips`.
    std::vector<double> samples;
};

// Times `trips` round trips per channel after a warm-up, in blocks that take turns, so a change
// of the machine's load (other work, processors going idle) hits every channel alike.
void time_trips(std::vector<Channel*> channels, int trips) {
    // With 2,000 trips there are 20 rounds, and in each round every channel runs 100 trips before
    // the next channel starts.
    constexpr int kBlock = 100;
    // Warm-ups run channel by channel before any timing, so no warm-up falls between timed blocks.
    for (Channel* c : channels) {
        c->samples.reserve(static_cast<size_t>(trips));
        for (int i = 0; i < kWarmup; ++i) {
            c->send(i, key_of(i));
            c->await(key_of(i), Clock::now() + kTripLimit);
        }
    }
    // The last block is cut short by `std::min`: with 250 trips the blocks cover 0–99, 100–199 and
    // 200–249.
    for (int done = 0; done < trips; done += kBlock) {
        for (Channel* c : channels) {
            for (int i = done; i < std::min(trips, done + kBlock); ++i) {
                char key = key_of(i);
                // The clock starts before the send, so each sample covers both sending the key and
                // waiting for it.
                auto t0 = Clock::now();
                c->send(i, key);
                c->await(key, t0 + kTripLimit);
                c->samples.push_back(ms_since(t0));
            }
        }
    }
}

// Reads a raw terminal until `key` shows up.
void await_raw(int fd, char key, Clock::time_point deadline) {
    char buf[4096];
    for (;;) {
        if (!wait_readable(fd, deadline))
            fail("an echo did not arrive in time");
        // Each read is searched on its own: any occurrence of `key` in it ends the wait, and reads
        // without `key` are dropped.
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            fail("the terminal ended");
        if (std::string_view(buf, static_cast<size_t>(n)).find(key) != std::string_view::npos)
            return;
    }
}

// Unlike `await_raw`, the bytes pile up in `seen`, so text split across reads is still found.
void await_text(int fd, std::string_view text, std::chrono::milliseconds limit) {
    std::string seen;
    auto deadline = Clock::now() + limit;
    char buf[4096];
    while (seen.find(text) == std::string::npos) {
        if (!wait_readable(fd, deadline))
            fail(std::string(text) + " did not appear");
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            fail("the terminal ended");
        seen.append(buf, static_cast<size_t>(n));
    }
}

// A terminal written and read directly: the bare pseudo-terminal, or an attached tmux client's.
Channel raw_channel(int fd) {
    // Writes the single key byte; the trip number is not needed.
    return Channel{[fd](int, char key) { write_all(fd, std::string_view(&key, 1)); },
                   [fd](char key, Clock::time_point deadline) { await_raw(fd, key, deadline); },
                   {}};
}

// Polls the pane's text every 5 ms, each poll a separate tmux command, and fails after 5 s.
void await_pane_text(const BenchTmux& tmux, const std::string& session, const std::string& text) {
    auto deadline = Clock::now() + 5s;
    while (tmux.run({"capture-pane", "-p", "-t", session}).find(text) == std::string::npos) {
        if (Clock::now() > deadline)
            fail(text + " did not appear in tmux session " + session);
        std::this_thread::sleep_for(5ms);
    }
}

Channel tmux_control_channel(TmuxControl& control) {
    // `-l` sends the key literally; the lambdas hold `control` by reference, so the channel must
    // not outlive it.
    return Channel{[&control](int, char key) {
                       control.send(std::string("send-keys -t echo-control -l ") + key);
                   },
                   [&control](char key, Clock::time_point deadline) {
                       for (;;) {
                           auto line = control.conn().next_line(deadline);
                           if (!line)
                               fail("an echo did not arrive in time");
                           // A prefix test for `%output` lines that end with the key. The
                           // short-circuit keeps `back()` off empty lines, and other lines, such
                           // as command replies, are skipped.
                           if (line->rfind("%output ", 0) == 0 && line->back() == key)
                               return;
                       }
                   },
                   {}};
}

// All 26 requests are built here, with ids 1000 to 1025. `trip % 26` picks the request whose data
// is `key_of(trip)`, because both use the same modulus.
Channel daemon_channel(LineConn& conn, const std::string& id) {
    // Requests are made before the clock runs, as an app has its keystroke ready when it sends.
    auto requests = std::make_shared<std::vector<std::string>>();
    for (int k = 0; k < 26; ++k) {
        Json params = {{"id", id}, {"data", base64_encode(std::string(1, key_of(k)))}};
        requests->push_back(
            Json{{"id", 1000 + k}, {"method", "session.write"}, {"params", params}}.dump());
    }
    // A buffer shared by the waits and cleared before each decode, so bytes from an earlier line
    // cannot match.
    auto bytes = std::make_shared<std::string>();
    return Channel{
        [&conn, requests](int trip, char) {
            conn.send_line((*requests)[static_cast<size_t>(trip % 26)]);
        },
        [&conn, bytes](char key, Clock::time_point deadline) {
            for (;;) {
                // Lines that are not output events, such as the replies to `session.write`, fail
                // to decode and are skipped.
                auto line = conn.next_line(deadline);
                if (!line)
                    fail("an echo did not arrive in time");
                bytes->clear();
                if (decode_output_event(*line, *bytes) && bytes->find(key) != std::string::npos)
                    return;
            }
        },
        {}};
}

// Creates a session running the echo script and polls its screen every 5 ms, for up to 5 s, until
// READY shows. It subscribes only after that, then returns the session id.
std::string ready_session(LineConn& conn) {
    std::string id = create_session(conn, "/bin/sh", {"-c", kEchoScript});
    auto deadline = Clock::now() + 5s;
    while (conn.call("session.screen", {{"id", id}}).at("text").get<std::string>().find("READY") ==
           std::string::npos) {
        if (Clock::now() > deadline)
            fail("the echo session did not start");
        std::this_thread::sleep_for(5ms);
    }
    conn.call("session.subscribe", {{"id", id}});
    return id;
}

// `pivrad bridge` between pipes and the socket, as the app runs it.
struct Bridge {
    pid_t pid = -1;
    std::optional<LineConn> conn;
    // The connection goes first, which drops the pipe ends it holds, before the bridge gets up to
    // 2 s to exit and is then killed.
    ~Bridge() {
        conn.reset();
        if (pid > 0 && !wait_child(pid, 2s))
            kill_child(pid);
    }
};

void open_bridge(Bridge& bridge, const Config& config, const BenchDaemon& daemon) {
    // O_CLOEXEC keeps these pipes out of other children. The parent's copies of the child's ends
    // (`to_r`, `from_w`) close when their `UniqueFd`s leave scope on return.
    int to_child[2], from_child[2];
    if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0)
        fail_errno("pipe");
    UniqueFd to_r(to_child[0]), to_w(to_child[1]), from_r(from_child[0]), from_w(from_child[1]);
    bridge.pid = spawn_process({config.pivrad, "--socket", daemon.socket_path(), "bridge"},
                               {{"PATH", "/usr/bin:/bin"}, {"HOME", "/nonexistent"}},
                               Stdio{to_r.get(), from_w.get(), -1});
    bridge.conn.emplace(std::move(from_r), std::move(to_w));
    // One round trip with a 3 s limit shows the bridge reaches the daemon before any timing
    // starts.
    bridge.conn->call("daemon.info", Json::object(), 3s);
}

// Holds the three percentiles; the goal is met when the daemon's value is at most tmux's, and the
// bare figure is shown only for reference.
Row latency_row(const std::string& measure, double pct, const std::vector<double>& ours,
                const std::vector<double>& mux, const std::vector<double>& bare) {
    Row row{measure, "ms", Cell::of(percentile(ours, pct)), Cell::of(percentile(mux, pct)),
            Cell::of(percentile(bare, pct))};
    row.goal = "≤ tmux";
    row.met = percentile(ours, pct) <= percentile(mux, pct);
    return row;
}

}  // namespace

// Every channel is set up and past READY before `time_trips` runs them all together. Any
// `BenchFailure` yields a single failed row in place of the four latency rows.
void measure_echo(const Config& config, Report& report) {
    try {
        BenchDaemon daemon(config.pivrad);
        daemon.start();
        BenchTmux tmux;
        tmux.start();

        PtyProcess bare_pty =
            spawn_in_pty({"/bin/sh", "-c", kEchoScript}, {{"PATH", "/usr/bin:/bin"}}, 120, 36);
        await_text(bare_pty.master.get(), "READY", 5s);
        Channel bare = raw_channel(bare_pty.master.get());

        tmux.new_session("echo-control", kEchoScript);
        await_pane_text(tmux, "echo-control", "READY");
        TmuxControl control_client(tmux, "echo-control");
        Channel control = tmux_control_channel(control_client);

        tmux.new_session("echo-attached", kEchoScript);
        await_pane_text(tmux, "echo-attached", "READY");
        PtyProcess client =
            spawn_in_pty(tmux.argv({"attach", "-t", "echo-attached"}), tmux.env(), 120, 36);
        // Clears what the attach draws on the client's terminal, because `await_raw` would take
        // any matching letter in it as an echo.
        drain_quiet(client.master.get(), 300ms, 5s);
        Channel attached = raw_channel(client.master.get());

        LineConn conn = daemon.connect();
        // `ready_session` runs on the same connection the channel uses, so its subscription
        // delivers the output events that connection waits for.
        Channel direct = daemon_channel(conn, ready_session(conn));
        Bridge bridge;
        open_bridge(bridge, config, daemon);
        Channel bridged = daemon_channel(*bridge.conn, ready_session(*bridge.conn));
        const std::string via = "through `pivrad bridge`";

        // The order here is the order the channels take within each block.
        time_trips({&bare, &control, &attached, &direct, &bridged}, config.echo_trips);
        kill_child(bare_pty.pid);
        kill_child(client.pid);

        auto p = [](const Channel& c, double pct) {
            return format_number(percentile(c.samples, pct));
        };
        // The socket is paired with tmux control mode, and the bridge with an attached client;
        // each pair is scored at p50 and p99.
        report.add(latency_row("Echo p50, socket ↔ tmux -C", 50, direct.samples, control.samples,
                               bare.samples));
        report.add(latency_row("Echo p99, socket ↔ tmux -C", 99, direct.samples, control.samples,
                               bare.samples));
        report.add(latency_row("Echo p50, " + via + " ↔ attached tmux client", 50, bridged.samples,
                               attached.samples, bare.samples));
        report.add(latency_row("Echo p99, " + via + " ↔ attached tmux client", 99, bridged.samples,
                               attached.samples, bare.samples));
        report.note("Echo (" + std::to_string(config.echo_trips) +
                    " round trips each, taking turns in blocks " +
                    "of 100; ms): p50/p99 pivrad socket " + p(direct, 50) + "/" + p(direct, 99) +
                    ", pivrad " + via + " " + p(bridged, 50) + "/" + p(bridged, 99) + ", tmux -C " +
                    p(control, 50) + "/" + p(control, 99) + ", tmux attached " + p(attached, 50) +
                    "/" + p(attached, 99) + ", bare " + p(bare, 50) + "/" + p(bare, 99) + ".");
    } catch (const BenchFailure& f) {
        report.add(failed_row("Echo latency", "ms", f.message));
    }
}

}  // namespace pivra_bench
