// Random mixes of text and control sequences (a fixed seed, so every run is the same): the
// model gives the same screen however the bytes are cut, and its snapshot reproduces it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/terminal_test_support.hpp"
#include "terminal/terminal.hpp"

namespace pivrad {
namespace {

std::string random_input(std::mt19937& random) {
    std::string input;
    const size_t count = random() % 120 + 1;
    for (size_t i = 0; i < count; ++i) {
        input += testing::random_pieces()[random() % testing::random_pieces().size()];
    }
    return input;
}

TEST(TerminalRandom, AnyCutAndTheSnapshotGiveTheSameScreen) {
    std::mt19937 random(20240601);
    for (int round = 0; round < 1500 && !::testing::Test::HasFailure(); ++round) {
        const std::string input = random_input(random);
        SCOPED_TRACE(::testing::PrintToString(input));
        const Terminal whole = testing::fed(5, 12, input);
        const size_t cut = random() % (input.size() + 1);
        Terminal split(5, 12);
        split.feed(input.substr(0, cut));
        split.feed(input.substr(cut));
        testing::expect_same_screen(whole, split);
        testing::expect_same_screen(whole, testing::fed(5, 12, whole.snapshot()));
    }
}

}  // namespace
}  // namespace pivrad
