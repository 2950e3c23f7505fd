// Output throughput: a program writes 200 MB of 76-column base64 lines into its terminal, and then
// the non-Latin flood of terminal_payload.hpp, while one reader takes every byte: the daemon's
// subscribed client decoding each "session.output" event, an attached tmux client whose terminal is
// drained, and a reader of the bare pseudo-terminal. The program waits for a key first, so the
// clock starts when the reader is in place.
#include <filesystem>
#include <fstream>
#include <random>

#include "bench_daemon.hpp"
#include "bench_tmux.hpp"
#include "measures.hpp"
#include "terminal_payload.hpp"

namespace pivra_bench {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarker = "PIVRA-BENCH-END";
constexpr auto kRunLimit = 120s;
constexpr std::size_t kReadSize = 16'384;  // the daemon's own read size

// What the program prints, after a key: `command`, then the marker; it then waits for another
// key. A program that ended at once would race its own end: an attached tmux client that is
// behind is sent a redraw of the dead pane, in which the marker's line can be missing.
std::string program_script(const std::string& command) {
    return "read _; " + command + "; echo " + std::string(kMarker) + "; read _";
}

// One kind of output: the command that prints it, its size, and the bytes the reader gets
// (the terminal turns each line feed into CR LF).
struct Payload {
    std::string name;
    std::string command;
    uint64_t bytes = 0;
    uint64_t expected = 0;
};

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

double run_bare(const std::string& command) {
    PtyProcess p = spawn_in_pty({"/bin/sh", "-c", program_script(command)},
                                {{"PATH", "/usr/bin:/bin"}}, 120, 36);
    auto t0 = Clock::now();
    write_all(p.master.get(), "\r");
    double seconds = read_until_marker(p.master.get(), t0);
    write_all(p.master.get(), "\r");
    drain_quiet(p.master.get(), 1000ms, 5s);
    if (!wait_child(p.pid, 5s))
        kill_child(p.pid);
    return seconds;
}

double run_tmux(const BenchTmux& tmux, const std::string& command, int round) {
    std::string name = "tp" + std::to_string(round);
    tmux.new_session(name, program_script(command));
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

DaemonRun run_pivrad(const BenchDaemon& daemon, const std::string& command) {
    LineConn conn = daemon.connect();
    std::string id = create_session(conn, "/bin/sh", {"-c", program_script(command)});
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

namespace {

// The non-Latin flood, as large as the base64 text, made once and kept beside the input file.
Payload non_latin_payload(const Config& config, uint64_t bytes) {
    const std::string path =
        config.data_dir + "/non-latin-" + std::to_string(bytes / 1'000'000) + "mb.txt";
    Payload payload{"non-Latin lines", "cat '" + path + "'", 0, 0};
    std::error_code ec;
    if (const auto size = fs::file_size(path, ec); ec || size < bytes) {
        std::ofstream out(path + ".tmp", std::ios::binary | std::ios::trunc);
        std::mt19937 random(13);
        for (uint64_t written = 0; written < bytes;) {
            const std::string line = benchpayload::non_latin_line(random) + "\n";
            out << line;
            written += line.size();
        }
        out.close();
        fs::rename(path + ".tmp", path);
    }
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    payload.bytes = data.size();
    payload.expected =
        data.size() + static_cast<uint64_t>(std::count(data.begin(), data.end(), '\n'));
    return payload;
}

void measure_payload(const Config& config, Report& report, const BenchDaemon& daemon,
                     const BenchTmux& tmux, const Payload& payload, double* daemon_rate) {
    const std::string measure = "Output throughput, " + std::to_string(payload.bytes / 1'000'000) +
                                " MB of " + payload.name;
    try {
        std::vector<double> bare, mux, ours;
        uint64_t lost = 0;
        const double mb = static_cast<double>(payload.bytes) / 1e6;
        for (int round = 0; round < config.runs; ++round) {
            // The order turns each round, so a drift of the machine's load hits all three alike.
            for (int k = 0; k < 3; ++k) {
                switch ((round + k) % 3) {
                    case 0:
                        bare.push_back(mb / run_bare(payload.command));
                        break;
                    case 1:
                        mux.push_back(mb / run_tmux(tmux, payload.command, round));
                        break;
                    case 2: {
                        DaemonRun run = run_pivrad(daemon, payload.command);
                        ours.push_back(mb / run.seconds);
                        if (run.received < payload.expected)
                            lost += payload.expected - run.received;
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
            report.note("Throughput, " + payload.name + ": the daemon's subscriber missed " +
                        std::to_string(lost) + " bytes over " + std::to_string(config.runs) +
                        " runs (chunks dropped as lagged).");
        }
        report.add(row);
        report.note("Throughput runs, " + payload.name + " (MB/s, in round order): pivrad " +
                    join(ours) + "; tmux " + join(mux) + "; bare " + join(bare) + ".");
        if (daemon_rate)
            *daemon_rate = median(ours);
    } catch (const BenchFailure& f) {
        report.add(failed_row(measure, "MB/s", f.message));
    }
}

}  // namespace

void measure_throughput(const Config& config, Report& report) {
    try {
        std::string input = fixed_input_file(config);
        BenchDaemon daemon(config.pivrad);
        daemon.start();
        BenchTmux tmux;
        tmux.start();
        const Payload base64{"76-column lines", "base64 '" + input + "'",
                             written_bytes(config.input_bytes),
                             written_bytes(config.input_bytes) + written_lines(config.input_bytes)};
        double ascii_rate = 0, non_latin_rate = 0;
        measure_payload(config, report, daemon, tmux, base64, &ascii_rate);
        measure_payload(config, report, daemon, tmux,
                        non_latin_payload(config, config.non_latin_bytes), &non_latin_rate);
        if (ascii_rate > 0 && non_latin_rate > 0)
            report.note("Throughput per byte: the daemon takes " +
                        format_number(ascii_rate / non_latin_rate) +
                        "× as long for a byte of non-Latin lines as for one of base64 lines "
                        "(goal: within 1.5×).");
    } catch (const BenchFailure& f) {
        report.add(failed_row("Output throughput", "MB/s", f.message));
    }
}

}  // namespace pivra_bench
