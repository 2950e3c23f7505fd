// Large requests: the daemon's peak memory while two connections each send a request line of
// about 70 MB at once, for the largest upload it takes and for a method it does not know. The
// lines arrive together, so both are held, decoded and answered side by side; the row is the
// growth of the daemon's peak resident memory (VmHWM) over what it held before.
#include <thread>

#include "bench_daemon.hpp"
#include "bench_proc.hpp"
#include "measures.hpp"
#include "state/uploads.hpp"
#include "wire/base64.hpp"

namespace pivra_bench {

namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kGoalMiB = 320;  // two lines of 70 MB held about once each, and little more

// The daemon's peak growth while two connections send `line` (a request with id 1) at once.
double peak_growth_mib(const Config& config, const std::string& line) {
    BenchDaemon daemon(config.pivrad);
    daemon.start();
    const Resident before = resident_memory(daemon.pid());
    LineConn first = daemon.connect();
    LineConn second = daemon.connect();
    std::thread sending([&] { first.send_line(line); });
    second.send_line(line);
    sending.join();
    for (LineConn* conn : {&first, &second}) {
        const auto deadline = Clock::now() + 120s;
        for (;;) {
            auto got = conn->next_line(deadline);
            if (!got)
                fail("no reply to a request of 70 MB within 120 s");
            if (got->starts_with(R"({"id":1,)"))
                break;
        }
    }
    const Resident after = resident_memory(daemon.pid());
    return static_cast<double>(after.peak - before.rss) / kMiB;
}

void add_row(Report& report, const std::string& what, double mib) {
    Row row{"Peak memory growth, two requests of 70 MB at once: " + what, "MiB", Cell::of(mib)};
    row.goal = "< " + format_number(kGoalMiB) + " MiB";
    row.met = mib < kGoalMiB;
    report.add(row);
}

}  // namespace

void measure_large_requests(const Config& config, Report& report) {
    struct Kind {
        std::string what;
        std::function<std::string()> line;
    };
    const std::vector<Kind> kinds = {
        {"the largest upload",
         [] {
             std::string bytes(pivrad::kMaxUploadBytes, '\0');
             for (std::size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>((i * 7) ^ (i >> 9));
             return R"({"id":1,"method":"file.upload","params":{"name":"big.bin","data":")" +
                    pivrad::base64::encode(bytes) + "\"}}";
         }},
        {"an unknown method",
         [] { return R"({"id":1,"method":")" + std::string(70'000'000, 'm') + "\"}"; }},
    };
    for (const Kind& kind : kinds) {
        try {
            add_row(report, kind.what, peak_growth_mib(config, kind.line()));
        } catch (const BenchFailure& f) {
            report.add(failed_row("Peak memory growth, two requests of 70 MB at once: " + kind.what,
                                  "MiB", f.message));
        }
    }
}

}  // namespace pivra_bench
