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

const std::vector<std::string>& pieces() {
    static const std::vector<std::string> all = {
        "a",
        "xyz",
        "hello world ",
        " ",
        "\r\n",
        "\n",
        "\r",
        "\b",
        "\t",
        "0123456789",
        "abcdefghijklmnopqrstuvwxyz",
        "\xe2\x94\x80",
        "caf\xc3\xa9",
        "\x1b[1m",
        "\x1b[2m",
        "\x1b[22m",
        "\x1b[m",
        "\x1b[7m",
        "\x1b[8m",
        "\x1b[28m",
        "\x1b[31m",
        "\x1b[44m",
        "\x1b[38;5;200m",
        "\x1b[48;2;1;2;3m",
        "\x1b[4:3m",
        "\x1b[21m",
        "\x1b[9m",
        "\x1b[K",
        "\x1b[1K",
        "\x1b[2K",
        "\x1b[J",
        "\x1b[1J",
        "\x1b[2J",
        "\x1b[H",
        "\x1b[3;5H",
        "\x1b[5;1H",
        "\x1b[A",
        "\x1b[B",
        "\x1b[C",
        "\x1b[D",
        "\x1b[2X",
        "\x1b[2@",
        "\x1b[2P",
        "\x1b[L",
        "\x1b[M",
        "\x1b[S",
        "\x1b[T",
        "\x1b[2;4r",
        "\x1b[r",
        "\x1bM",
        "\x1b"
        "D",
        "\x1b"
        "E",
        "\x1b"
        "7",
        "\x1b"
        "8",
        "\x1b[?1049h",
        "\x1b[?1049l",
        "\x1b[?25l",
        "\x1b[?25h",
        "\x1b[?2004h",
        "\x1b[?2004l",
        "\x1b=",
        "\x1b>",
        "\x1b[?1h",
        "\x1b[?7l",
        "\x1b[?7h",
        "\x1b[4h",
        "\x1b[4l",
        "\x1b[?1006h",
        "\x1b[?1002h",
        "\x1b[?1000l",
        "\x1b"
        "c",
        "\x1b]0;title\x07",
    };
    return all;
}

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
            input += random() % 3 == 0 ? pieces()[random() % pieces().size()] : plain_lines(random);
        SCOPED_TRACE(::testing::PrintToString(input));
        Terminal whole(5, 12);
        const size_t cut = random() % (input.size() + 1);
        whole.feed(input.substr(0, cut));
        whole.feed(input.substr(cut));
        Terminal bytewise(5, 12);
        for (char c : input) bytewise.feed(std::string_view(&c, 1));
        testing::expect_same_screen(bytewise, whole);
    }
}

}  // namespace
}  // namespace pivrad
