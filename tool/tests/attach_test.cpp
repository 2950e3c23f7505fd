// What `pivra attach` tracks of the session's screen between chunks of output.
#include "attach.hpp"

#include <gtest/gtest.h>

namespace pivra::testing {
namespace {

TEST(AlternateScreenTracker, FollowsTheLastSwitchAlsoWhenItIsCutBetweenChunks) {
    struct Row {
        const char* name;
        std::string output;
        bool active;
    };
    const std::vector<Row> rows = {
        {"nothing", "plain text\r\n", false},
        {"1049 on", "x\x1b[?1049hy", true},
        {"1049 on and off", "\x1b[?1049h vi \x1b[?1049l", false},
        {"off then on", "\x1b[?1049l\x1b[?1047h", true},
        {"47 on", "\x1b[?47h", true},
        {"another private mode", "\x1b[?1000h\x1b[?25l", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (size_t cut = 0; cut <= row.output.size(); ++cut) {
            SCOPED_TRACE(cut);
            AlternateScreenTracker tracker;
            tracker.feed(std::string_view(row.output).substr(0, cut));
            tracker.feed(std::string_view(row.output).substr(cut));
            EXPECT_EQ(tracker.active(), row.active);
        }
    }
    AlternateScreenTracker tracker;
    tracker.feed("\x1b[?1049h");
    tracker.feed("more output without switches");
    EXPECT_TRUE(tracker.active()) << "a switch is not forgotten when later output has none";
}

}  // namespace
}  // namespace pivra::testing
