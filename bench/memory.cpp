// Memory and idle cost: the daemon's and the tmux server's resident memory with 0, 1, 10, 100 and
// 500 idle sessions (each running `sleep`), the increment per session, and the CPU time both
// servers use over the idle window with 100 sessions (the daemon's status poller runs meanwhile).
// Only the server processes are counted: the sessions' own programs are the same for both.
#include <map>
#include <thread>

#include "bench_daemon.hpp"
#include "bench_tmux.hpp"
#include "measures.hpp"

namespace pivra_bench {

namespace {

constexpr auto kSettle = 1s;  // new programs start and the poller looks at them a few times
constexpr double kMiB = 1024.0 * 1024.0;

struct Servers {
    BenchDaemon& daemon;
    LineConn& conn;
    BenchTmux& tmux;
    pid_t tmux_pid;
    int sessions = 0;
    std::map<int, Resident> ours, theirs;

    void grow_to(int n) {
        for (; sessions < n; ++sessions) {
            create_session(conn, "sleep", {"100000"});
            tmux.new_session("idle" + std::to_string(sessions), "sleep 100000");
        }
        std::this_thread::sleep_for(kSettle);
        ours[n] = resident_memory(daemon.pid());
        theirs[n] = resident_memory(tmux_pid);
    }
};

Row memory_row(const Servers& s, int n) {
    std::string what =
        n == 0 ? "Resident memory, idle daemon without sessions"
               : "Resident memory, " + std::to_string(n) + " idle session" + (n > 1 ? "s" : "");
    Row row{what, "MiB", Cell::of(static_cast<double>(s.ours.at(n).rss) / kMiB),
            Cell::of(static_cast<double>(s.theirs.at(n).rss) / kMiB)};
    if (n == 0) {
        row.goal = "< 10 MiB";
        row.met = static_cast<double>(s.ours.at(0).rss) < 10 * kMiB;
    }
    return row;
}

double per_session_kib(const std::map<int, Resident>& m, int from, int to) {
    return (static_cast<double>(m.at(to).rss) - static_cast<double>(m.at(from).rss)) / (to - from) /
           1024;
}

}  // namespace

void measure_memory_and_idle(const Config& config, Report& report) {
    try {
        BenchDaemon daemon(config.pivrad);
        daemon.start();
        BenchTmux tmux;
        tmux.start();
        LineConn conn = daemon.connect();
        Servers s{daemon, conn, tmux, tmux.server_pid(), 0, {}, {}};
        s.grow_to(0);
        s.grow_to(1);
        s.grow_to(10);
        s.grow_to(100);

        // Both servers idle side by side over the same window.
        const ThreadTimes ours0 = thread_cpu_times_ns(daemon.pid());
        const ThreadTimes theirs0 = thread_cpu_times_ns(s.tmux_pid);
        auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(config.idle_seconds));
        double window = seconds_between(t0, Clock::now());
        double ours_pct =
            static_cast<double>(cpu_time_between_ns(ours0, thread_cpu_times_ns(daemon.pid()))) /
            (window * 1e9) * 100;
        double theirs_pct =
            static_cast<double>(cpu_time_between_ns(theirs0, thread_cpu_times_ns(s.tmux_pid))) /
            (window * 1e9) * 100;

        s.grow_to(500);
        for (int n : {0, 1, 10, 100, 500})
            report.add(memory_row(s, n));
        Row per{"Memory per idle session (1 → 500 sessions)", "KiB",
                Cell::of(per_session_kib(s.ours, 1, 500)),
                Cell::of(per_session_kib(s.theirs, 1, 500))};
        per.goal = "< 200 KiB";
        per.met = per.pivrad.value < 200;
        report.add(per);
        Row idle{"Idle CPU, 100 idle sessions over " + std::to_string(config.idle_seconds) + " s",
                 "% of a core", Cell::of(ours_pct), Cell::of(theirs_pct)};
        idle.goal = "< 1 %";
        idle.met = ours_pct < 1.0;
        report.add(idle);
        report.note("Memory: anonymous resident memory of the daemon " +
                    format_number(static_cast<double>(s.ours.at(0).anon) / kMiB) + " MiB idle, " +
                    format_number(static_cast<double>(s.ours.at(500).anon) / kMiB) +
                    " MiB with 500 sessions; tmux " +
                    format_number(static_cast<double>(s.theirs.at(0).anon) / kMiB) + " / " +
                    format_number(static_cast<double>(s.theirs.at(500).anon) / kMiB) + " MiB.");
    } catch (const BenchFailure& f) {
        report.add(failed_row("Memory and idle cost", "", f.message));
    }
}

}  // namespace pivra_bench
