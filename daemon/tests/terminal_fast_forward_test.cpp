// Plain lines that scroll off within one feed are skipped by the model: the screen must be the
// same as when every byte is fed on its own (which never skips), whatever came before or after.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "terminal.hpp"
#include "terminal_test_support.hpp"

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
        SCOPED_TRACE(::testing::PrintToString(input));
        Terminal whole(5, 12);
        const size_t cut = random() % (input.size() + 1);
        whole.feed(input.substr(0, cut));
        whole.feed(input.substr(cut));
        Terminal bytewise(5, 12);
        for (char c : input)
            bytewise.feed(std::string_view(&c, 1));
        testing::expect_same_screen(bytewise, whole);
    }
}

}  // namespace
}  // namespace pivrad
