// Lines of text (plain or coloured) that scroll off within one feed are skipped by the model: the
// screen must be the same as when every byte is fed on its own (which never skips), whatever came
// before or after.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/terminal_test_support.hpp"
#include "terminal/terminal.hpp"

namespace pivrad {
namespace {

// Colour as programs print it: mostly closed by a reset before the line ends, sometimes left on
// for the next line or reset along with something else.
const char* const kStyles[] = {
    "\x1b[31m", "\x1b[1;44m", "\x1b[38;5;200m", "\x1b[4:3m", "\x1b[7m", "\x1b[2m", "\x1b[8m",
};
const char* const kEnds[] = {"\x1b[0m", "\x1b[m",     "\x1b[0m", "\x1b[m",
                             "",        "\x1b[0;32m", "\x1b[39m"};

std::string lines_of_text(std::mt19937& random) {
    std::string out;
    const size_t count = random() % 40 + 1;
    const bool crlf = random() % 4 != 0;
    const bool coloured = random() % 2 == 0;
    for (size_t i = 0; i < count; ++i) {
        const std::string text(random() % 30, static_cast<char>('a' + i % 26));
        if (coloured && random() % 3 == 0) {
            const size_t cut = random() % (text.size() + 1);
            out += text.substr(0, cut) + kStyles[random() % std::size(kStyles)] + text.substr(cut) +
                   kEnds[random() % std::size(kEnds)];
        } else {
            out += text;
        }
        out += crlf ? "\r\n" : "\n";
    }
    return out;
}

TEST(TerminalFastForward, SkippedLinesLeaveTheScreenAsEveryByteWould) {
    std::mt19937 random(20261214);
    for (int round = 0; round < 3000 && !::testing::Test::HasFailure(); ++round) {
        std::string input;
        const size_t count = random() % 12 + 1;
        for (size_t i = 0; i < count; ++i)
            input += random() % 3 == 0
                         ? testing::random_pieces()[random() % testing::random_pieces().size()]
                         : lines_of_text(random);
        // Narrow screens too: there a row's erase and a printed character look alike.
        const std::pair<uint16_t, uint16_t> sizes[] = {{5, 12}, {4, 2}, {2, 1}, {1, 30}};
        const auto [rows, cols] = sizes[random() % std::size(sizes)];
        SCOPED_TRACE(::testing::PrintToString(input) + " at " + std::to_string(rows) + "x" +
                     std::to_string(cols));
        Terminal whole(rows, cols);
        const size_t cut = random() % (input.size() + 1);
        whole.feed(input.substr(0, cut));
        whole.feed(input.substr(cut));
        Terminal bytewise(rows, cols);
        for (char c : input)
            bytewise.feed(std::string_view(&c, 1));
        testing::expect_same_screen(bytewise, whole);
    }
}

}  // namespace
}  // namespace pivrad
