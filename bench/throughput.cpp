// Output throughput: a program writes 200 MB of 76-column base64 lines into its terminal while one
// reader takes every byte: the daemon's subscribed client decoding each "session.output" event,
// an attached tmux client whose terminal is drained, and a reader of the bare pseudo-terminal.
// The program waits for a key first, so the clock starts when the reader is in place.
#include <filesystem>

#include "bench_daemon.hpp"
#include "bench_tmux.hpp"
#include "measures.hpp"

namespace pivra_bench {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarker = "PIVRA-BENCH-END";
constexpr auto kRunLimit = 120s;
constexpr std::size_t kReadSize = 16'384;  // the daemon's own read size

std::string program_script(const std::string& input) {
    return "read _; base64 '" + input + "'; echo " + std::string(kMarker);
}

// Lines the program writes: base64 text in lines of 76 characters.
uint64_t written_lines(uint64_t input_bytes) {
    return ((input_bytes + 2) / 3 * 4 + 75) / 76;
}
// Bytes the program writes: the text and a line feed for each line.
uint64_t written_bytes(uint64_t input_bytes) {
    return (input_bytes + 2) / 3 * 4 + written_lines(input_bytes);
}

// Reads raw terminal bytes from `fd` until the marker has passed; answers the seconds taken
// from `t0`.
double read_until_marker(int fd, Clock::time_point t0) {
    std::string tail;
    std::string buf(kReadSize, '\0');
    auto deadline = t0 + kRunLimit;
    for (;;) {
        if (!wait_readable(fd, deadline))
            fail("the marker did not arrive in time");
        ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n <= 0)
            fail("the terminal ended before the marker (last bytes: " + tail + ")");
        if (seen_across(tail, std::string_view(buf.data(), static_cast<size_t>(n)), kMarker))
            return seconds_between(t0, Clock::now());
    }
}

double run_bare(const std::string& input) {
    PtyProcess p = spawn_in_pty({"/bin/sh", "-c", program_script(input)},
                                {{"PATH", "/usr/bin:/bin"}}, 120, 36);
    auto t0 = Clock::now();
    write_all(p.master.get(), "\r");
    double seconds = read_until_marker(p.master.get(), t0);
    drain_quiet(p.master.get(), 1000ms, 5s);
    if (!wait_child(p.pid, 5s))
        kill_child(p.pid);
    return seconds;
}

double run_tmux(const BenchTmux& tmux, const std::string& input, int round) {
    std::string name = "tp" + std::to_string(round);
    tmux.new_session(name, program_script(input));
    PtyProcess client = spawn_in_pty(tmux.argv({"attach", "-t", name}), tmux.env(), 120, 36);
    drain_quiet(client.master.get(), 300ms, 5s);  // the first redraw
    auto t0 = Clock::now();
    write_all(client.master.get(), "\r");
    double seconds = read_until_marker(client.master.get(), t0);
    kill_child(client.pid);
    tmux.run({"kill-session", "-t", name});
    return seconds;
}

struct DaemonRun {
    double seconds = 0;
    uint64_t received = 0;
};

DaemonRun run_pivrad(const BenchDaemon& daemon, const std::string& input) {
    LineConn conn = daemon.connect();
    std::string id = create_session(conn, "/bin/sh", {"-c", program_script(input)});
    conn.call("session.subscribe", {{"id", id}});
    std::string bytes;
    std::string tail;
    DaemonRun run;
    auto t0 = Clock::now();
    conn.send("session.write", {{"id", id}, {"data", base64_encode("\r")}});
    auto deadline = t0 + kRunLimit;
    for (;;) {
        auto line = conn.next_line(deadline);
        if (!line)
            fail("the marker did not arrive in time");
        bytes.clear();
        if (!decode_output_event(*line, bytes))
            continue;
        run.received += bytes.size();
        if (seen_across(tail, bytes, kMarker))
            break;
    }
    run.seconds = seconds_between(t0, Clock::now());
    remove_session(conn, id);
    return run;
}

}  // namespace

std::string fixed_input_file(const Config& config) {
    fs::create_directories(config.data_dir);
    std::string path = config.data_dir + "/input-" + std::to_string(config.input_bytes) + ".bin";
    std::error_code ec;
    if (fs::file_size(path, ec) == config.input_bytes)
        return path;
    std::string data(config.input_bytes, '\0');
    uint64_t x = 0x9E3779B97F4A7C15ull;  // xorshift64: the same bytes on every machine
    for (std::size_t i = 0; i < data.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        data[i] = static_cast<char>(x >> 56);
    }
    write_text_file(path + ".tmp", data);
    fs::rename(path + ".tmp", path);
    return path;
}

void measure_throughput(const Config& config, Report& report) {
    const std::string measure = "Output throughput, " +
                                std::to_string(written_bytes(config.input_bytes) / 1'000'000) +
                                " MB of 76-column lines";
    try {
        std::string input = fixed_input_file(config);
        BenchDaemon daemon(config.pivrad);
        daemon.start();
        BenchTmux tmux;
        tmux.start();
        std::vector<double> bare, mux, ours;
        uint64_t lost = 0;
        const double mb = static_cast<double>(written_bytes(config.input_bytes)) / 1e6;
        for (int round = 0; round < config.runs; ++round) {
            // The order turns each round, so a drift of the machine's load hits all three alike.
            for (int k = 0; k < 3; ++k) {
                switch ((round + k) % 3) {
                    case 0:
                        bare.push_back(mb / run_bare(input));
                        break;
                    case 1:
                        mux.push_back(mb / run_tmux(tmux, input, round));
                        break;
                    case 2: {
                        DaemonRun run = run_pivrad(daemon, input);
                        ours.push_back(mb / run.seconds);
                        // The terminal turns each line feed into CR LF.
                        uint64_t expected =
                            written_bytes(config.input_bytes) + written_lines(config.input_bytes);
                        if (run.received < expected)
                            lost += expected - run.received;
                    }
                }
            }
        }
        Row row{measure, "MB/s", Cell::of(median(ours)), Cell::of(median(mux)),
                Cell::of(median(bare))};
        row.goal = "≥ tmux and ≥ ½ bare pty";
        row.met = median(ours) >= median(mux) && median(ours) >= median(bare) / 2;
        if (lost > 0) {
            row.met = false;
            report.note("Throughput: the daemon's subscriber missed " + std::to_string(lost) +
                        " bytes over " + std::to_string(config.runs) +
                        " runs (chunks dropped as lagged).");
        }
        report.add(row);
        report.note("Throughput runs (MB/s, in round order): pivrad " + join(ours) + "; tmux " +
                    join(mux) + "; bare " + join(bare) + ".");
    } catch (const BenchFailure& f) {
        report.add(failed_row(measure, "MB/s", f.message));
    }
}

}  // namespace pivra_bench
