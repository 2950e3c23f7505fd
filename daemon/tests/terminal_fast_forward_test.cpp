// Plain lines that scroll off within one feed are skipped by the model: the screen must be the
// same as when every byte is fed on its own (which never skips), whatever came before or after.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/terminal_test_support.hpp"
#include "terminal/terminal.hpp"

namespace pivrad {
namespace {

std::string plain_lines(std::mt19937& random) {
    std::string out;
    const size_t count = random() % 40 + 1;
    const bool crlf = random() % 4 != 0;
    for (size_t i = 0; i < count; ++i) {
        out += std::string(random() % 30, static_cast<char>('a' + i % 26));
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
                         : plain_lines(random);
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
