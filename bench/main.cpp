// pivra_bench: runs the daemon's benchmarks side by side with tmux and the bare pseudo-terminal
// and prints the results table (Markdown). `make bench` builds it in Release and runs `all`.
//
//   pivra_bench [all|throughput|echo|memory|attach|start|requests]... [--runs N] [--input-mb N]
//               [--non-latin-mb N] [--echo-trips N] [--idle-seconds N] [--attach-trips N]
//               [--start-runs N] [--data-dir DIR] [--pivrad BINARY] [--out FILE]
//
// `--pivrad` measures another build of the daemon (a before/after comparison of a change).
// `start-probe PIVRAD ROOT` and `start-reset ROOT SAVED` are the halves of the start measurement
// that hyperfine runs.
#include <signal.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "bench_proc.hpp"
#include "measures.hpp"

namespace {

using namespace pivra_bench;

// Returns the text after ": " on the first "model name" line, or a fixed phrase if none is found.
std::string cpu_model() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0)
            return line.substr(line.find(':') + 2);
    return "unknown processor";
}

// The first field of /proc/loadavg, the one-minute average; it stays 0 if the read fails.
std::string load_average() {
    std::ifstream in("/proc/loadavg");
    double one = 0;
    in >> one;
    return format_number(one);
}

// One line of run context, followed by a blank line, placed before the table.
std::string header(const Config& config) {
    utsname u{};
    ::uname(&u);
    char date[64];
    std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", std::localtime(&now));
    return std::string("Run of ") + date + " on " +
           std::to_string(std::thread::hardware_concurrency()) + " cores (" + cpu_model() +
           "), Linux " + u.release + ", load average " + load_average() + " at start; pivrad " +
           config.pivrad + "; tmux " +
           [] {
               // If `tmux -V` cannot run, the version reads "missing" and the header is still
               // written.
               try {
                   std::string v = run_capture({"tmux", "-V"}, {{"PATH", "/usr/bin:/bin"}});
                   return v.substr(0, v.find('\n'));
               } catch (const BenchFailure&) {
                   return std::string("missing");
               }
           }() +
           "; " + std::to_string(config.runs) + " throughput rounds.\n\n";
}

// Exit status 2 for bad arguments, apart from 1, which means a measurement failed.
int usage() {
    std::fprintf(
        stderr,
        "usage: pivra_bench [all|throughput|echo|memory|attach|start|requests]... [--runs N] "
        "[--input-mb N] [--non-latin-mb N] [--echo-trips N] [--idle-seconds N] [--attach-trips N] "
        "[--start-runs N] [--data-dir DIR] [--pivrad BINARY] [--out FILE]\n");
    return 2;
}

}  // namespace

// SIGPIPE is ignored, so a write to a closed pipe returns an error and does not end the process.
int main(int argc, char** argv) {
    ::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    // The two hyperfine halves are taken only as exactly three arguments and skip all option
    // parsing.
    if (args.size() == 3 && args[0] == "start-probe")
        return start_probe(args[1], args[2]);
    if (args.size() == 3 && args[0] == "start-reset")
        return start_reset(args[1], std::stoi(args[2]));

    Config config;
    config.pivrad = PIVRA_BENCH_PIVRAD;
    config.fullscreen = PIVRA_BENCH_FULLSCREEN;
    // Data files sit in "data" beside the resolved binary unless `--data-dir` says otherwise.
    config.self = std::filesystem::canonical("/proc/self/exe").string();
    config.data_dir = std::filesystem::path(config.self).parent_path().string() + "/data";
    std::string out_file;
    std::vector<std::string> selected;
    // Each option takes the next argument as its value; "MB" means 1,000,000 bytes, so `--input-mb
    // 3` gives 3,000,000.
    const std::map<std::string, std::function<void(const std::string&)>> options = {
        {"--runs", [&](const std::string& v) { config.runs = std::stoi(v); }},
        {"--input-mb",
         [&](const std::string& v) { config.input_bytes = std::stoull(v) * 1'000'000; }},
        {"--non-latin-mb",
         [&](const std::string& v) { config.non_latin_bytes = std::stoull(v) * 1'000'000; }},
        {"--echo-trips", [&](const std::string& v) { config.echo_trips = std::stoi(v); }},
        {"--idle-seconds", [&](const std::string& v) { config.idle_seconds = std::stoi(v); }},
        {"--attach-trips", [&](const std::string& v) { config.attach_trips = std::stoi(v); }},
        {"--start-runs", [&](const std::string& v) { config.start_runs = std::stoi(v); }},
        {"--data-dir", [&](const std::string& v) { config.data_dir = v; }},
        {"--pivrad",
         [&](const std::string& v) { config.pivrad = std::filesystem::absolute(v).string(); }},
        {"--out", [&](const std::string& v) { out_file = v; }},
    };
    // A value that is missing or fails to convert, or an unknown "--" word, gives usage; other
    // words name measurements.
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto opt = options.find(args[i]);
        if (opt != options.end()) {
            if (i + 1 >= args.size())
                return usage();
            try {
                opt->second(args[++i]);
            } catch (const std::exception&) {
                return usage();
            }
        } else if (args[i].rfind("--", 0) == 0) {
            return usage();
        } else {
            selected.push_back(args[i]);
        }
    }
    if (selected.empty())
        selected.push_back("all");

    // Measurements run in this fixed order whatever order they were named in, and a name given
    // twice runs once.
    const std::vector<std::pair<std::string, void (*)(const Config&, Report&)>> measures = {
        {"throughput", measure_throughput},
        {"echo", measure_echo},
        {"memory", measure_memory_and_idle},
        {"attach", measure_attach},
        {"start", measure_start},
        {"requests", measure_large_requests},
    };
    // Every name is checked before anything runs, so a typo stops the run at once.
    for (const std::string& s : selected) {
        bool known = s == "all";
        for (const auto& m : measures)
            known = known || m.first == s;
        if (!known)
            return usage();
    }
    std::string text = header(config);
    Report report;
    for (const auto& [name, run] : measures) {
        bool wanted = false;
        for (const std::string& s : selected)
            wanted = wanted || s == "all" || s == name;
        if (!wanted)
            continue;
        std::fprintf(stderr, "pivra_bench: %s...\n", name.c_str());
        auto t0 = Clock::now();
        run(config, report);
        // `ms_since` gives milliseconds; dividing by 1000 gives the seconds printed.
        std::fprintf(stderr, "pivra_bench: %s took %.0f s\n", name.c_str(), ms_since(t0) / 1000);
    }
    text += report.markdown();
    std::fputs(text.c_str(), stdout);
    // The file gets the same text as standard output.
    if (!out_file.empty())
        write_text_file(out_file, text);
    bool any_failed = false;
    // The exit status is 1 if any row's daemon cell text begins with "failed".
    for (const Row& r : report.rows())
        any_failed = any_failed || r.pivrad.text.rfind("failed", 0) == 0;
    return any_failed ? 1 : 0;
}
