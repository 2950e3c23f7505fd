// Micro-benchmarks of the app's screen model (TerminalScreen over libvterm, with its scrollback):
// 16 KiB of each flood of terminal_payload.hpp fed into a 120 x 36 screen with a 10,000-line
// scrollback, as the app feeds a session's output; for profiling and before/after figures.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "Model/Terminal/TerminalScreen.hpp"
#include "terminal_payload.hpp"

namespace {

void feed_each_iteration(benchmark::State& state, const std::string& chunk) {
    TerminalScreen screen(36, 120, 10'000);
    for (auto _ : state) {
        screen.feed(chunk);
        benchmark::DoNotOptimize(screen.takeDamage());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(chunk.size()));
}

void screen_feed_coloured_lines(benchmark::State& state) {
    std::string chunk;
    std::mt19937 random(13);
    for (int line = 0; chunk.size() < 16'384; ++line)
        chunk += benchpayload::ascii_line(random, line) + "\r\n";
    feed_each_iteration(state, chunk);
}
BENCHMARK(screen_feed_coloured_lines);

void screen_feed_non_latin_lines(benchmark::State& state) {
    std::string chunk;
    std::mt19937 random(13);
    while (chunk.size() < 16'384)
        chunk += benchpayload::non_latin_line(random) + "\r\n";
    feed_each_iteration(state, chunk);
}
BENCHMARK(screen_feed_non_latin_lines);

// A line at a time, as an echoing shell or a slow program prints: no batch can form.
void screen_feed_one_line_at_a_time(benchmark::State& state) {
    std::vector<std::string> lines;
    std::mt19937 random(13);
    for (int line = 0; line < 200; ++line)
        lines.push_back(benchpayload::non_latin_line(random) + "\r\n");
    TerminalScreen screen(36, 120, 10'000);
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            screen.feed(line);
            bytes += line.size();
        }
        benchmark::DoNotOptimize(screen.takeDamage());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(screen_feed_one_line_at_a_time);

}  // namespace

BENCHMARK_MAIN();
