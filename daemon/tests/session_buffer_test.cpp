// The cuts of a shell session's raw output: the buffer limit and the tail sent to a new
// subscriber; and the state paths named after the control socket.
#include <gtest/gtest.h>

#include <string>

#include "session/session.hpp"
#include "state/persistence.hpp"
#include "state/state_files.hpp"

namespace pivrad {
namespace {

// `size` bytes of 'a' with a newline at each of `newlines`.
std::string bytes_with_newlines(std::size_t size, std::initializer_list<std::size_t> newlines) {
    std::string s(size, 'a');
    for (std::size_t at : newlines)
        s[at] = '\n';
    return s;
}

TEST(OutputLimit, CutsABufferOverTheLimitAfterTheFirstNewlineOfItsTail) {
    constexpr std::size_t kCutPoint = 3'000'000 - kOutputKeep;  // 902,848
    struct Case {
        const char* name;
        std::string buffer;
        std::size_t kept;
    };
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
        std::string buffer = c.buffer;
        limit_output(buffer);
        EXPECT_EQ(buffer.size(), c.kept);
        EXPECT_EQ(std::string_view(c.buffer).substr(c.buffer.size() - c.kept), buffer);
    }
}

TEST(AttachTail, SendsAtMost256KiBStartingAfterANewline) {
    struct Case {
        const char* name;
        std::string output;
        std::size_t sent;
    };
    const Case cases[] = {
        {"300,000 bytes, first newline after the tail start at 37,900",
         bytes_with_newlines(300'000, {37'000, 37'900, 40'000}), 262'099},
        {"exactly 262,144 bytes", bytes_with_newlines(kAttachTail, {5}), kAttachTail},
        {"one byte more and no newline", std::string(kAttachTail + 1, 'a'), kAttachTail},
        {"newline on the tail start", bytes_with_newlines(kAttachTail + 100, {100}),
         kAttachTail - 1},
        {"newline as the last byte", bytes_with_newlines(kAttachTail + 100, {kAttachTail + 99}), 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string_view tail = attach_tail(c.output);
        EXPECT_EQ(tail.size(), c.sent);
        EXPECT_EQ(std::string_view(c.output).substr(c.output.size() - c.sent), tail);
    }
}

TEST(SiblingWithExtension, ReplacesTheExtensionOfTheSocketsFileName) {
    struct Case {
        std::string socket;
        std::string ext;
        std::string expected;
    };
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
