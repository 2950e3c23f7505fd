// The detach chord of `pivra attach`.
#include "chord.hpp"

#include <gtest/gtest.h>

namespace pivra::testing {
namespace {

TEST(DetachChord, PassesKeysThroughAndDetachesOnlyOnCtrlBracketThenD) {
    struct Row {
        const char* name;
        std::string keys;
        std::string to_session;
        bool detach;
    };
    // Ctrl-] (0x1d) is held back until the next key decides: d or D detaches and sends none of the
    // chord, a second Ctrl-] sends one literal Ctrl-], and any other key sends the held prefix
    // followed by that key. Keys after a completed chord never reach the session.
    const std::vector<Row> rows = {
        {"plain keys", "ls -l\r", "ls -l\r", false},
        {"the chord",
         "\x1d"
         "d",
         "", true},
        {"a capital D",
         "\x1d"
         "D",
         "", true},
        {"keys before the chord pass, keys after it are dropped",
         "ab\x1d"
         "dcd",
         "ab", true},
        {"a doubled prefix is one Ctrl-]", "\x1d\x1dx", "\x1dx", false},
        {"the prefix before another key sends both", "\x1dq", "\x1dq", false},
        {"a d alone is a d", "dd", "dd", false},
        {"a doubled prefix then d is Ctrl-] and d",
         "\x1d\x1d"
         "d",
         "\x1d"
         "d",
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The same keys must mean the same whatever reads they arrive in.
        for (size_t cut = 0; cut <= row.keys.size(); ++cut) {
            SCOPED_TRACE(cut);
            DetachChord chord;
            DetachChord::Step first = chord.feed(std::string_view(row.keys).substr(0, cut));
            std::string sent = first.to_session;
            bool detached = first.detach;
            // Once the first piece detaches, the second is never fed, as the attach loop stops
            // reading at a detach; with the "ab\x1d" "dcd" row this is why the trailing "cd" is
            // never sent at any cut.
            if (!detached) {
                DetachChord::Step second = chord.feed(std::string_view(row.keys).substr(cut));
                sent += second.to_session;
                detached = second.detach;
            }
            EXPECT_EQ(sent, row.to_session);
            EXPECT_EQ(detached, row.detach);
        }
    }
}

}  // namespace
}  // namespace pivra::testing
