// The cuts of a shell session's raw output: the buffer limit and the tail sent to a new
// subscriber for its scrollback; and the state paths named after the control socket.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "session/session.hpp"
#include "state/persistence.hpp"
#include "state/state_files.hpp"

namespace pivrad {
namespace {

// `size` bytes of 'a' with a newline at each of `newlines`.
std::string bytes_with_newlines(std::size_t size, std::initializer_list<std::size_t> newlines) {
    // Every byte starts as 'a', so a buffer holds a newline only at the offsets a case lists; each
    // offset must be below `size`.
    std::string s(size, 'a');
    for (std::size_t at : newlines)
        s[at] = '\n';
    return s;
}

TEST(OutputLimit, CutsABufferOverTheLimitAfterTheFirstNewlineOfItsTail) {
    // The offset where the kept tail would start when a 3,000,000-byte buffer is cut down to
    // kOutputKeep bytes.
    constexpr std::size_t kCutPoint = 3'000'000 - kOutputKeep;  // 902,848
    struct Case {
        const char* name;
        std::string buffer;
        std::size_t kept;
    };
    // Worked case: a newline at 902,858 makes the kept part start at 902,859, which leaves
    // 3,000,000 - 902,859 = 2,097,141 bytes. With no newline after the cut point, the whole
    // kOutputKeep tail stays.
    const Case cases[] = {
        {"newline 10 bytes past the cut point", bytes_with_newlines(3'000'000, {kCutPoint + 10}),
         2'097'141},
        {"newline at the cut point", bytes_with_newlines(3'000'000, {kCutPoint}), 2'097'151},
        {"the first of two newlines counts",
         bytes_with_newlines(3'000'000, {kCutPoint + 5, kCutPoint + 7}), 2'097'146},
        {"newline only before the cut point", bytes_with_newlines(3'000'000, {kCutPoint - 1}),
         kOutputKeep},
        {"no newline", std::string(kOutputLimit + 1, 'a'), kOutputKeep},
        {"exactly the limit", bytes_with_newlines(kOutputLimit, {kOutputLimit - 10}), kOutputLimit},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on a copy, because limit_output changes its buffer in place and the
        // original is needed for the check below.
        std::string buffer = c.buffer;
        limit_output(buffer);
        EXPECT_EQ(buffer.size(), c.kept);
        // The kept bytes must be exactly the end of the original buffer, not just the right number
        // of bytes.
        EXPECT_EQ(std::string_view(c.buffer).substr(c.buffer.size() - c.kept), buffer);
    }
}

// `count` copies of `piece`.
std::string repeated(std::string_view piece, std::size_t count) {
    std::string s;
    // Reserving once lets the appends below run without reallocating.
    s.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        s += piece;
    return s;
}

TEST(ScrollbackTail, SendsAtMost256KiBFromALineStartOrASequenceOfTheNormalScreen) {
    // A display drawn by cursor moves alone: no line feed in the last 256 KiB.
    const std::string addressed = repeated("\x1b[12;1Hbody 000187349\x1b[K", 20'000);
    // Each character takes two bytes starting at an even offset. With the trailing 'a' the output
    // is 300,001 bytes, so the tail start at 37,857 lands on a second byte and sending begins at
    // 37,858.
    const std::string accented = repeated("\xc3\xa9", 150'000);  // é: two bytes each
    // Shell lines, then a switch to the alternate screen. In the first case that uses it, this
    // switch lies before the 256 KiB tail, so the tail begins inside the program's display.
    const std::string before_vim = repeated("shell line\r\n", 40'000) + "\x1b[?1049h";
    const std::string vim = repeated("\x1b[5;1Hvim row\r\n", 40'000);
    struct Case {
        const char* name;
        std::string output;
        bool alternate_now;
        std::string sent;
    };
    // Worked case: the tail start is 300,000 - 262,144 = 37,856. The newline at 37,000 lies before
    // it, so sending begins after the newline at 37,900.
    const Case cases[] = {
        {"300,000 bytes, first newline after the tail start at 37,900",
         bytes_with_newlines(300'000, {37'000, 37'900, 40'000}), false,
         bytes_with_newlines(300'000, {37'000, 37'900, 40'000}).substr(37'901)},
        {"exactly 262,144 bytes", bytes_with_newlines(kAttachTail, {5}), false,
         bytes_with_newlines(kAttachTail, {5})},
        {"one byte more and no newline", std::string(kAttachTail + 1, 'a'), false,
         std::string(kAttachTail, 'a')},
        {"newline as the last byte", bytes_with_newlines(kAttachTail + 100, {kAttachTail + 99}),
         false, ""},
        {"no newline: from the first sequence after the tail start", addressed, false,
         addressed.substr(addressed.find('\x1b', addressed.size() - kAttachTail))},
        {"no newline and no sequence: from a character's first byte", accented + "a", false,
         accented.substr(accented.size() - kAttachTail + 2) + "a"},
        {"a program's display whose start was cut off", before_vim + vim + "\x1b[?1049lafter\r\n",
         false, "after\r\n"},
        {"a program's display inside the tail", "one\r\n\x1b[?1049hvim\x1b[?1049ltwo\r\n", false,
         "one\r\ntwo\r\n"},
        {"a program still on the alternate screen", "one\r\n\x1b[?1047hvim", true, "one\r\n"},
        {"a tail drawn wholly on the alternate screen", vim, true, ""},
        {"a tail drawn wholly on the normal screen", vim, false,
         vim.substr(vim.find('\n', vim.size() - kAttachTail) + 1)},
        {"empty", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `alternate_now` says whether the program is on the alternate screen at present, so
        // output of a display that has not ended yet is left out.
        const std::string tail = scrollback_tail(c.output, c.alternate_now);
        // Sizes are compared first, so a mismatch reports the two lengths.
        EXPECT_EQ(tail.size(), c.sent.size());
        EXPECT_TRUE(tail == c.sent);
    }
}

TEST(SiblingWithExtension, ReplacesTheExtensionOfTheSocketsFileName) {
    struct Case {
        std::string socket;
        std::string ext;
        std::string expected;
    };
    // Only the part of the file name after its last dot is replaced. A name's leading dot does not
    // start an extension, and dots in folder names are ignored.
    const Case cases[] = {
        {"/run/pivra/pivrad.sock", "sessions.json", "/run/pivra/pivrad.sessions.json"},
        {"/run/pivra/pivrad.sock", "history", "/run/pivra/pivrad.history"},
        {"/tmp/x/ctl", "sessions.json", "/tmp/x/ctl.sessions.json"},
        {"/tmp/x/ctl", "history", "/tmp/x/ctl.history"},
        {"/d/a.b.sock", "sessions.json", "/d/a.b.sessions.json"},
        {"/d/.hidden", "history", "/d/.hidden.history"},
        {"/d/.hidden.sock", "history", "/d/.hidden.history"},
        {"/folder.d/ctl", "history", "/folder.d/ctl.history"},
        {"pivrad.sock", "history", "pivrad.history"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.socket);
        EXPECT_EQ(sibling_with_extension(c.socket, c.ext), c.expected);
    }
}

}  // namespace
}  // namespace pivrad
