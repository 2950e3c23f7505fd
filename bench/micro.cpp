// Micro-benchmarks of the daemon's per-chunk output path, to find and compare hot spots:
// the screen model's feed of 76-column lines (plain, mixed with coloured ones, and non-Latin), the
// base64 of a read chunk, and the snapshot a subscriber of a full-screen session gets.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "terminal/terminal.hpp"
#include "terminal_payload.hpp"
#include "wire/base64.hpp"

namespace {

std::string base64_lines(std::size_t bytes) {
    std::string out;
    uint64_t x = 0x9E3779B97F4A7C15ull;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    while (out.size() < bytes) {
        for (int i = 0; i < 76; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            out.push_back(alphabet[x >> 58]);
        }
        out += "\r\n";
    }
    out.resize(bytes);
    return out;
}

// Feeds `fed` to a model of 120 columns once per iteration; counts `counted` bytes for each.
void feed_each_iteration(benchmark::State& state, const std::string& fed, std::size_t counted,
                         int rows = 36) {
    pivrad::Terminal term(static_cast<uint16_t>(rows), 120);
    for (auto _ : state) {
        term.feed(fed);
        benchmark::DoNotOptimize(term.take_replies());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(counted));
}

void terminal_feed_lines(benchmark::State& state) {
    const std::string chunk = base64_lines(16'384);
    feed_each_iteration(state, chunk, chunk.size());
}
BENCHMARK(terminal_feed_lines);

// The terminal benchmark's floods (terminal_payload.hpp): the ASCII mix, and the non-Latin one.
void terminal_feed_coloured_lines(benchmark::State& state) {
    std::string chunk;
    std::mt19937 random(13);
    for (int line = 0; chunk.size() < 16'384; ++line)
        chunk += benchpayload::ascii_line(random, line) + "\r\n";
    feed_each_iteration(state, chunk, chunk.size());
}
BENCHMARK(terminal_feed_coloured_lines);

void terminal_feed_non_latin_lines(benchmark::State& state) {
    std::string chunk;
    std::mt19937 random(13);
    while (chunk.size() < 16'384)
        chunk += benchpayload::non_latin_line(random) + "\r\n";
    feed_each_iteration(state, chunk, chunk.size());
}
BENCHMARK(terminal_feed_non_latin_lines);

// What the same chunk would cost if the model skipped the plain lines that scroll off within the
// chunk: the cursor goes to the bottom row, then only the last rows + 1 lines are fed (the screen
// that results is the same): the bound of any batching of scrolled lines (README.md, change 1).
void terminal_feed_lines_fast_forward(benchmark::State& state) {
    std::string chunk = base64_lines(16'384);
    const int rows = 36;
    std::size_t cut = chunk.size();
    for (int lf = 0; lf <= rows && cut != std::string::npos && cut > 0; ++lf)
        cut = chunk.rfind('\n', cut - 1);
    const std::string tail = "\x1b[" + std::to_string(rows) + ";1H" + chunk.substr(cut + 1);
    feed_each_iteration(state, tail, chunk.size(), rows);
}
BENCHMARK(terminal_feed_lines_fast_forward);

void base64_encode_chunk(benchmark::State& state) {
    std::string chunk = base64_lines(16'384);
    for (auto _ : state)
        benchmark::DoNotOptimize(pivrad::base64::encode(chunk));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(chunk.size()));
}
BENCHMARK(base64_encode_chunk);

void snapshot_full_screen(benchmark::State& state) {
    pivrad::Terminal term(80, 250);
    std::string screen = "\x1b[?1049h";
    for (int row = 0; row < 80; ++row) {
        screen += "\x1b[" + std::to_string(row + 1) + ";1H";
        for (int col = 0; col < 250; ++col) {
            if (col % 7 == 0)
                screen += "\x1b[0;38;5;" + std::to_string((row * 250 + col) % 256) + "m";
            screen.push_back(static_cast<char>('a' + (row + col) % 26));
        }
    }
    term.feed(screen);
    for (auto _ : state)
        benchmark::DoNotOptimize(term.snapshot());
}
BENCHMARK(snapshot_full_screen);

}  // namespace

BENCHMARK_MAIN();
