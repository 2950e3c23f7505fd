// What `pivra attach` tracks of the session's screen between chunks of output.
#include "attach.hpp"

#include <gtest/gtest.h>

namespace pivra::testing {
namespace {

// Each row is fed in two pieces at every cut from 0 to its full length, so a switch split
// anywhere, even between ESC and '[' or inside "1049", must still count; the tracker therefore has
// to keep a partial sequence between feed calls.
TEST(AlternateScreenTracker, FollowsTheLastSwitchAlsoWhenItIsCutBetweenChunks) {
    struct Row {
        const char* name;
        std::string output;
        bool active;
    };
    // The expected value follows the last alternate-screen switch: private modes 1049, 1047 and 47
    // set with 'h' turn it on and with 'l' turn it off, while other private modes such as 1000 and
    // 25 never change it.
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
    // A fresh tracker shows that active() is state carried across feeds: a later chunk with no
    // switch in it leaves the earlier answer as it was.
    AlternateScreenTracker tracker;
    tracker.feed("\x1b[?1049h");
    tracker.feed("more output without switches");
    EXPECT_TRUE(tracker.active()) << "a switch is not forgotten when later output has none";
}

// The answer errs toward "may be on": a region ends only with a bare "ESC [ r" or a full reset
// (ESC c), while origin mode, once seen, stays counted until a reset even after "6l". Look-alikes
// must not count: non-private 6h, a private or space-qualified 'r', and a charset choice. A CAN
// byte (0x18) cancels a half-read sequence, but a line feed inside one does not end it.
TEST(RegionTracker, TellsWhetherARegionOrOriginModeMayBeOnAlsoWhenCutBetweenChunks) {
    struct Row {
        const char* name;
        std::string output;
        bool region_or_origin;
    };
    const std::vector<Row> rows = {
        {"nothing", "plain text\r\n\x1b[1;31mred\x1b[m", false},
        {"a region", "\x1b[5;20r", true},
        {"a region ended by the whole screen", "\x1b[5;20rlog\x1b[r", false},
        {"a region with its bottom left out", "\x1b[5r", true},
        {"origin mode among other modes", "\x1b[?7;6h", true},
        {"origin mode stays counted once off", "\x1b[?6h\x1b[?6l", true},
        {"a reset ends both", "\x1b[5;20r\x1b[?6h\033c", false},
        {"other modes and commands", "\x1b[?16h\x1b[6h\x1b[?6r\x1b[5;20 r\x1b(0", false},
        {"a cancelled sequence", "\x1b[5;2\x18;20r", false},
        {"a line feed inside a sequence", "\x1b[5;\n20r", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (size_t cut = 0; cut <= row.output.size(); ++cut) {
            SCOPED_TRACE(cut);
            // A new tracker for each cut, so no state from an earlier cut leaks into this one.
            RegionTracker tracker;
            tracker.feed(std::string_view(row.output).substr(0, cut));
            tracker.feed(std::string_view(row.output).substr(cut));
            EXPECT_EQ(tracker.region_or_origin(), row.region_or_origin);
        }
    }
}

}  // namespace
}  // namespace pivra::testing
