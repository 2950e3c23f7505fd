// Start: the time from `pivrad serve` to the first answered "daemon.info", with no saved session
// and with 100 saved sessions, against the time from `tmux start-server` to its answer. hyperfine
// times one command per start: `pivra_bench start-probe` (starts the daemon, polls its socket
// every millisecond, asks daemon.info, leaves the daemon running) and `tmux start-server`; its
// prepare step (`pivra_bench start-reset`) ends the previous server and lays the state out anew,
// so every run is a cold start of the server on a warm page cache.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/process_util.hpp"
#include "bench_daemon.hpp"
#include "measures.hpp"
#include "wire/records.hpp"

namespace pivra_bench {

namespace {

namespace fs = std::filesystem;

// Turning exit-empty off keeps the tmux server alive with no sessions, so `start-server` leaves a
// running server behind for end_previous_tmux to find and end.
constexpr const char* kTmuxConfig = "set -g exit-empty off\n";

// start_probe writes the spawned daemon's pid here, and the next start-reset reads it back to end
// that daemon.
std::string pid_file(const std::string& root) {
    return root + "/daemon.pid";
}

void end_previous_daemon(const std::string& root) {
    std::ifstream in(pid_file(root));
    pid_t pid = 0;
    // A missing file, unreadable text or a pid of zero or less means there is no earlier daemon to
    // end, as on the first run of a folder.
    if (!(in >> pid) || pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    // Waiting until the process is gone keeps the folder's removal in start_reset from racing a
    // daemon that still holds its socket and files.
    wait_gone(pid, 5s);
}

void end_previous_tmux(const std::string& root) {
    std::string socket = root + "/tmux.sock";
    if (!fs::exists(socket))
        return;
    // The tmux server is found only through its socket file, so a folder with no socket has
    // nothing to end.
    Env env = {{"PATH", "/usr/bin:/bin"}, {"HOME", root}};
    try {
        std::string out =
            run_capture({"tmux", "-S", socket, "display-message", "-p", "#{pid}"}, env);
        pid_t pid = static_cast<pid_t>(std::stol(out));
        run_capture({"tmux", "-S", socket, "kill-server"}, env);
        wait_gone(pid, 5s);
    } catch (const BenchFailure&) {
    }
    fs::remove(socket);
}

// The sessions file of `count` shell sessions, as the daemon writes it.
std::string saved_sessions(const std::string& root, int count) {
    pivrad::SessionsFile file;
    for (int i = 0; i < count; ++i) {
        pivrad::SavedSession s;
        s.id = pivrad::new_session_id();
        // Creation times rise with the index, from `count` units before now for session 0 to one
        // unit before now for the last, so the saved order is oldest first.
        s.created_at = pivrad::unix_now() - static_cast<uint64_t>(count - i);
        s.params.cwd = root + "/home";
        s.params.name = "shell " + std::to_string(i + 1);
        s.resume.kind = pivrad::Resume::Kind::Shell;
        s.dir = root + "/home";
        file.sessions.push_back(std::move(s));
    }
    return pivrad::encode_sessions_file(file);
}

struct Timed {
    std::string name;
    double median_ms = 0;
};

// hyperfine's CSV: command,mean,stddev,median,user,system,min,max (seconds).
std::vector<Timed> read_hyperfine_csv(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    // The first line is hyperfine's header and is dropped.
    std::getline(in, line);
    std::vector<Timed> out;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string f;
        while (std::getline(ss, f, ','))
            fields.push_back(f);
        if (fields.size() < 4)
            fail("hyperfine wrote an unexpected line: " + line);
        // Field 3 is the median in seconds; times 1000 gives milliseconds, so 0.0123 becomes 12.3.
        out.push_back({fields[0], std::stod(fields[3]) * 1000});
    }
    return out;
}

}  // namespace

// The exit code is what hyperfine sees. The daemon is left running so the timing ends at the first
// answer; each connect or call that fails is retried after 1 ms until the 15 s deadline.
int start_probe(const std::string& pivrad, const std::string& root) {
    try {
        std::string socket = root + "/sock/pivrad.sock";
        pid_t pid =
            spawn_process({pivrad, "--socket", socket, "serve"}, daemon_env(root), {}, true);
        // The pid must be on disk before polling starts, so that a failed probe still leaves a
        // daemon the next reset can end.
        write_text_file(pid_file(root), std::to_string(pid));
        auto deadline = Clock::now() + 15s;
        while (Clock::now() < deadline) {
            try {
                LineConn conn = LineConn::connect_unix(socket);
                conn.call("daemon.info", Json::object(), 10s);
                return 0;
            } catch (const BenchFailure&) {
                std::this_thread::sleep_for(1ms);
            }
        }
        fail("no answer within 15 s");
    } catch (const BenchFailure& f) {
        std::fprintf(stderr, "start-probe: %s\n", f.message.c_str());
        return 1;
    }
}

int start_reset(const std::string& root, int saved_sessions_count) {
    try {
        // A negative count selects the tmux folder; zero or more means a pivrad folder, which is
        // ended, wiped and laid out again.
        if (saved_sessions_count < 0) {  // the tmux folder
            end_previous_tmux(root);
            write_text_file(root + "/tmux.conf", kTmuxConfig);
            return 0;
        }
        end_previous_daemon(root);
        fs::remove_all(root);
        prepare_daemon_root(root);
        // With a count of zero no sessions file is written, which gives the no-saved-session case.
        if (saved_sessions_count > 0)
            write_text_file(sessions_file_path(root), saved_sessions(root, saved_sessions_count));
        return 0;
    } catch (const BenchFailure& f) {
        std::fprintf(stderr, "start-reset: %s\n", f.message.c_str());
        return 1;
    }
}

void measure_start(const Config& config, Report& report) {
    try {
        std::string hyperfine = find_program("hyperfine");
        if (hyperfine.empty())
            fail("hyperfine is not installed (`make bench` installs it)");
        TempRoot root("pivra-bench-start");
        std::string zero = root.path() + "/zero", hundred = root.path() + "/hundred",
                    mux = root.path() + "/tmux";
        fs::create_directories(mux);
        std::string csv = root.path() + "/start.csv";
        std::string runs = std::to_string(config.start_runs);
        // The three --prepare steps, the three --command-name values and the three commands pair
        // up by position, so their order must stay the same; -N runs each command without a shell.
        std::vector<std::string> argv = {
            hyperfine,
            "-N",
            "--style",
            "none",
            "--runs",
            runs,
            "--warmup",
            "2",
            "--export-csv",
            csv,
            "--prepare",
            config.self + " start-reset " + zero + " 0",
            "--prepare",
            config.self + " start-reset " + hundred + " 100",
            "--prepare",
            config.self + " start-reset " + mux + " -1",
            "--command-name",
            "pivrad-0",
            "--command-name",
            "pivrad-100",
            "--command-name",
            "tmux",
            config.self + " start-probe " + config.pivrad + " " + zero,
            config.self + " start-probe " + config.pivrad + " " + hundred,
            "tmux -S " + mux + "/tmux.sock -f " + mux + "/tmux.conf start-server"};
        Env env = {{"PATH", "/usr/local/bin:/usr/bin:/bin"}, {"HOME", root.path()}};
        std::string log;
        try {
            log = run_capture(argv, env, 300s);
        } catch (const BenchFailure&) {
            // Resetting each folder with count 0 ends the daemons and tmux server that the last
            // runs left running. This is also done before the failure is rethrown.
            start_reset(zero, 0), start_reset(hundred, 0), start_reset(mux, -1);
            throw;
        }
        // The folders are cleared before the CSV is read, so no server outlives the measure even
        // if parsing fails.
        start_reset(zero, 0), start_reset(hundred, 0), start_reset(mux, -1);
        std::map<std::string, double> ms;
        for (const Timed& t : read_hyperfine_csv(csv))
            ms[t.name] = t.median_ms;
        Row none{"Start to first daemon.info, no saved session", "ms", Cell::of(ms.at("pivrad-0")),
                 Cell::of(ms.at("tmux"))};
        Row saved{"Start to first daemon.info, 100 saved sessions", "ms",
                  Cell::of(ms.at("pivrad-100")), Cell::none("n/a (tmux restores nothing)")};
        report.add(none);
        report.add(saved);
        report.note("Start: hyperfine medians of " + runs +
                    " runs each (a cold server, a warm page cache); "
                    "the tmux column is `tmux start-server` to its answer. The 100 saved shell "
                    "sessions are "
                    "a sessions file written with `encode_sessions_file`, each started again (a "
                    "login shell "
                    "and the replay of its output) before the first answer.");
    } catch (const BenchFailure& f) {
        // Any BenchFailure in the measure becomes a failed row, so the rest of the report is still
        // written.
        report.add(failed_row("Start to first daemon.info", "ms", f.message));
    }
}

}  // namespace pivra_bench
