// Lines of text (plain or coloured, of any script) that scroll off within one feed are skipped by
// the model: the screen must be the same as when every byte is fed on its own (which never skips),
// whatever came before or after.
#include <gtest/gtest.h>

#include <algorithm>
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

// Characters of other scripts: narrow and wide ones the batch measures, and some it leaves to
// libvterm (a combining mark, a wide mark, half-width kana, an emoji among narrow symbols, a C1
// control, a cut character).
const char* const kCharacters[] = {
    "\u00e9", "\u0436", "\u03bb", "\u2500", "\u2713", "\u26a0", "\u2192",   "\u8a9e",   "\ud55c",
    "\u30c6", "\uff21", "\u0301", "\u3099", "\uff71", "\u26a1", "\xc2\x85", "\xe8\xaa",
};

// `odd`: also the characters the batch leaves to libvterm (the first 11 it measures).
std::string text_of(std::mt19937& random, size_t i, bool odd) {
    if (random() % 3 != 0)
        return std::string(random() % 30, static_cast<char>('a' + i % 26));
    std::string text;
    const size_t count = random() % 20;
    const size_t pool = odd ? std::size(kCharacters) : 11;
    for (size_t c = 0; c < count; ++c)
        text += random() % 3 == 0 ? std::string(1, 'a') : kCharacters[random() % pool];
    return text;
}

std::string lines_of_text(std::mt19937& random, bool odd) {
    std::string out;
    const size_t count = random() % 40 + 1;
    const bool crlf = random() % 4 != 0;
    const bool coloured = random() % 2 == 0;
    for (size_t i = 0; i < count; ++i) {
        const std::string text = text_of(random, i, odd);
        if (coloured && random() % 3 == 0) {
            // Between characters: one that a sequence splits is a case of its own (the feed that
            // holds its start back decides how it ends), not a batch's.
            size_t cut = random() % (text.size() + 1);
            while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
                ++cut;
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
        const bool odd = random() % 4 == 0;
        for (size_t i = 0; i < count; ++i)
            input += random() % 3 == 0
                         ? testing::random_pieces()[random() % testing::random_pieces().size()]
                         : lines_of_text(random, odd);
        // Narrow screens too: there a row's erase and a printed character look alike, and a
        // wide character meets the margin.
        const std::pair<uint16_t, uint16_t> sizes[] = {{5, 12}, {4, 2}, {2, 1}, {1, 30}, {6, 7}};
        const auto [rows, cols] = sizes[random() % std::size(sizes)];
        SCOPED_TRACE(::testing::PrintToString(input) + " at " + std::to_string(rows) + "x" +
                     std::to_string(cols));
        Terminal whole(rows, cols);
        const size_t cut = random() % (input.size() + 1);
        whole.feed(input.substr(0, cut));
        whole.feed(input.substr(cut));
        // Fed line by line no batch forms either; a combining mark or a cut character then meets
        // the same known limits of libvterm (a mark in a later feed than its base) as in `whole`,
        // which feeding byte by byte would not.
        Terminal linewise(rows, cols);
        for (size_t start = 0; start < input.size();) {
            size_t end = std::min(input.find('\n', start), input.size() - 1) + 1;
            if (start < cut && cut < end)
                end = cut;
            linewise.feed(std::string_view(input).substr(start, end - start));
            start = end;
        }
        testing::expect_same_screen(linewise, whole);
        if (odd)
            continue;
        Terminal bytewise(rows, cols);
        for (char c : input)
            bytewise.feed(std::string_view(&c, 1));
        testing::expect_same_screen(bytewise, whole);
    }
}

}  // namespace
}  // namespace pivrad
