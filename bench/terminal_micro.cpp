// Micro-benchmarks of the app's screen model (TerminalScreen over libvterm, with its scrollback):
// 16 KiB of each flood of terminal_payload.hpp fed into a 120 x 36 screen with a 10,000-line
// scrollback, as the app feeds a session's output, the same with the text a screen reader reads
// following it frame by frame, and the scrollback's line encoder alone; for profiling and
// before/after figures.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include <vterm.h>

#include "Model/Terminal/TerminalLineCodec.hpp"
#include "Model/Terminal/TerminalScreen.hpp"
#include "Views/Terminal/TerminalAccessibleText.hpp"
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

// What a listening screen reader adds to a flood: after each chunk (a frame's worth of output),
// the accessible text takes the screen's changes, the lines that left the scrollback and the new
// lines, and tells them.
void accessible_text_follows_coloured_lines(benchmark::State& state) {
    std::string chunk;
    std::mt19937 random(13);
    for (int line = 0; chunk.size() < 16'384; ++line)
        chunk += benchpayload::ascii_line(random, line) + "\r\n";
    TerminalScreen screen(36, 120, 10'000);
    TerminalAccessibleText text;
    benchmark::DoNotOptimize(text.update(screen));
    for (auto _ : state) {
        screen.feed(chunk);
        benchmark::DoNotOptimize(text.update(screen, screen.takeDamage()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(chunk.size()));
}
BENCHMARK(accessible_text_follows_coloured_lines);

// The line encoder alone, on the rows of a 120 x 36 screen of each flood's lines: what the
// scrollback pays for every line that leaves the screen through libvterm.
void encode_rows(benchmark::State& state, const std::string& output) {
    constexpr int kRows = 36, kCols = 120;
    VTerm* vt = vterm_new(kRows, kCols);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    vterm_input_write(vt, output.data(), output.size());
    std::vector<VTermScreenCell> cells(static_cast<size_t>(kRows * kCols));
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col)
            vterm_screen_get_cell(screen, VTermPos{row, col},
                                  &cells[static_cast<size_t>(row * kCols + col)]);
    vterm_free(vt);
    std::string scratch;
    for (auto _ : state) {
        for (int row = 0; row < kRows; ++row) {
            std::string_view line = TerminalLineCodec::encode(
                &cells[static_cast<size_t>(row * kCols)], kCols, false, scratch);
            benchmark::DoNotOptimize(line.data());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRows);
}

void line_encode_coloured_lines(benchmark::State& state) {
    std::string output;
    std::mt19937 random(13);
    for (int line = 0; line < 36; ++line)
        output += benchpayload::ascii_line(random, line) + "\r\n";
    encode_rows(state, output);
}
BENCHMARK(line_encode_coloured_lines);

void line_encode_non_latin_lines(benchmark::State& state) {
    std::string output;
    std::mt19937 random(13);
    for (int line = 0; line < 36; ++line)
        output += benchpayload::non_latin_line(random) + "\r\n";
    encode_rows(state, output);
}
BENCHMARK(line_encode_non_latin_lines);

}  // namespace

BENCHMARK_MAIN();
