// The pieces that the terminal model's random tests and its fuzz driver build their inputs from.
// Kept free of the test framework, so that the fuzz driver (a program of its own) shares them.
#pragma once

#include <string>
#include <vector>

namespace pivrad::testing {

// Bytes that random inputs are made of: text, line ends, cursor moves, erasures, modes, strings.
// Wide characters and combining marks are left out: libvterm 0.1.4 loses a combining mark
// that comes in a later write than a base character in the last column, and an overwritten
// half of a wide character cannot be drawn again; both have their own tests.
inline const std::vector<std::string>& random_pieces() {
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

}  // namespace pivrad::testing
