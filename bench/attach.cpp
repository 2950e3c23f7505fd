// Attach: the time from sending "session.subscribe" until its whole reply has arrived, for a
// shell session whose output buffer is full (about 2.5 MiB of lines, of which the reply carries
// the last 256 KiB) and for a full-screen program at 250 x 80 (the reply carries a formatted
// snapshot of the screen). tmux has no such request; its nearest is a control-mode
// `capture-pane -e` of the same content (the same history tail, the same screen), timed alike.
#include <thread>

#include "bench_daemon.hpp"
#include "bench_tmux.hpp"
#include "measures.hpp"

namespace pivra_bench {

namespace {

constexpr int kWarmup = 10;
constexpr int kShellLines = 33'000;  // 33,000 lines of 78 bytes: just under the 2.5 MiB cap
constexpr int kTailLines = 3'361;    // the lines in the 256 KiB tail a subscriber gets
const std::string kReadyCommand = "echo ATTACH-$((1+1))-READY";  // the echo shows the command
const std::string kReady = "ATTACH-2-READY";

std::string fill_command(const std::string& input) {
    return "base64 '" + input + "' | head -n " + std::to_string(kShellLines) + "; " + kReadyCommand;
}

template <class Once>
std::vector<double> time_each(int trips, Once once) {
    std::vector<double> samples;
    for (int i = 0; i < kWarmup + trips; ++i) {
        auto t0 = Clock::now();
        once();
        if (i >= kWarmup)
            samples.push_back(ms_since(t0));
    }
    return samples;
}

void await_screen(LineConn& conn, const std::string& id, const std::string& text) {
    auto deadline = Clock::now() + 30s;
    while (conn.call("session.screen", {{"id", id}}).at("text").get<std::string>().find(text) ==
           std::string::npos) {
        if (Clock::now() > deadline)
            fail("\"" + text + "\" did not appear in session " + id);
        std::this_thread::sleep_for(20ms);
    }
}

// One subscribe timed to the end of its reply line, then an unsubscribe outside the clock.
std::vector<double> subscribe_trips(LineConn& conn, const std::string& id, int trips) {
    Json subscribe = {{"id", id}};
    std::size_t reply_size = 0;
    auto samples = time_each(trips, [&] {
        uint64_t n = conn.send("session.subscribe", subscribe);
        const std::string head = "{\"id\":" + std::to_string(n) + ",";
        for (;;) {
            auto line = conn.next_line(Clock::now() + 10s);
            if (!line)
                fail("no reply to session.subscribe");
            if (line->rfind(head, 0) != 0)
                continue;
            if (line->find("\"screen\"") == std::string_view::npos)
                fail("session.subscribe failed");
            reply_size = line->size();
            break;
        }
    });
    (void)reply_size;
    conn.call("session.unsubscribe", subscribe);
    return samples;
}

std::vector<double> pivrad_shell(LineConn& conn, const std::string& input, int trips) {
    std::string id = create_session(conn, "", {});
    conn.call("session.write", {{"id", id}, {"data", base64_encode(fill_command(input) + "\r")}});
    await_screen(conn, id, kReady);
    auto samples = subscribe_trips(conn, id, trips);
    return samples;
}

std::vector<double> pivrad_fullscreen(LineConn& conn, const Config& config, int trips) {
    std::string id = create_session(conn, config.fullscreen, {}, 250, 80);
    await_screen(conn, id, "lazy dog");
    return subscribe_trips(conn, id, trips);
}

void await_pane(const BenchTmux& tmux, const std::string& session, const std::string& text) {
    auto deadline = Clock::now() + 30s;
    while (tmux.run({"capture-pane", "-p", "-t", session}).find(text) == std::string::npos) {
        if (Clock::now() > deadline)
            fail("\"" + text + "\" did not appear in tmux session " + session);
        std::this_thread::sleep_for(20ms);
    }
}

std::vector<double> tmux_capture(const BenchTmux& tmux, const std::string& session,
                                 const std::string& command, int trips) {
    TmuxControl control(tmux, session);
    return time_each(trips, [&] { control.command(command); });
}

}  // namespace

void measure_attach(const Config& config, Report& report) {
    try {
        std::string input = fixed_input_file(config);
        BenchDaemon daemon(config.pivrad);
        daemon.start();
        BenchTmux tmux;
        tmux.start();
        LineConn conn = daemon.connect();
        const int n = config.attach_trips;

        auto ours_shell = pivrad_shell(conn, input, n);
        auto ours_full = pivrad_fullscreen(conn, config, n);

        tmux.new_session("shell", "/bin/sh");
        tmux.run({"send-keys", "-t", "shell", fill_command(input), "Enter"});
        await_pane(tmux, "shell", kReady);
        auto theirs_shell = tmux_capture(
            tmux, "shell", "capture-pane -p -e -J -S -" + std::to_string(kTailLines) + " -t shell",
            n);
        tmux.new_session("full", config.fullscreen, 250, 80);
        await_pane(tmux, "full", "lazy dog");
        auto theirs_full = tmux_capture(tmux, "full", "capture-pane -p -e -t full", n);

        auto row = [&](const std::string& what, const std::vector<double>& ours,
                       const std::vector<double>& theirs) {
            Row r{what, "ms", Cell::of(median(ours)), Cell::of(median(theirs))};
            r.goal = "< 5 ms";
            r.met = median(ours) < 5.0;
            return r;
        };
        report.add(row("Attach p50, shell with a full 2.5 MiB buffer", ours_shell, theirs_shell));
        report.add(row("Attach p50, full-screen program at 250×80", ours_full, theirs_full));
        report.note("Attach (" + std::to_string(n) + " subscribes each, ms): p50/p99 shell " +
                    format_number(median(ours_shell)) + "/" +
                    format_number(percentile(ours_shell, 99)) + ", full screen " +
                    format_number(median(ours_full)) + "/" +
                    format_number(percentile(ours_full, 99)) +
                    "; tmux column: `capture-pane -e` of the same " +
                    "content over a control-mode client (" + std::to_string(kTailLines) +
                    " history lines ≈ the 256 KiB tail; the 250×80 screen).");
    } catch (const BenchFailure& f) {
        report.add(failed_row("Attach", "ms", f.message));
    }
}

}  // namespace pivra_bench
