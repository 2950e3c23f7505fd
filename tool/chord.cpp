/*
 * Scans keyboard bytes one at a time, forwarding them to the session and holding a Ctrl-] in
 * prefix_pending_ across calls until the next key decides.
 */
#include "chord.hpp"

namespace pivra {
namespace {

constexpr char prefix = 0x1d;  // Ctrl-]

}  // namespace

DetachChord::Step DetachChord::feed(std::string_view keys) {
    Step step;
    for (char key : keys) {
        if (!prefix_pending_) {
            if (key == prefix)
                prefix_pending_ = true;
            else
                step.to_session.push_back(key);
            continue;
        }
        prefix_pending_ = false;
        if (key == 'd' || key == 'D') {
            step.detach = true;
            // Returns at once, so bytes after the chord are dropped.
            return step;
        }
        step.to_session.push_back(prefix);
        if (key != prefix)
            step.to_session.push_back(key);
    }
    return step;
}

}  // namespace pivra
