/*
 * Builds the banner that follows replayed session output; its first sequence is added only when
 * the replay ended in the alternate screen.
 */
#include "history.hpp"

namespace pivrad {

std::string restore_banner(bool alternate_screen) {
    std::string out;
    if (alternate_screen)
        out += "\x1b[?1049l";
    out += "\x1b[?1l\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?2004l\x1b[?25h\x1b[0m";
    out += "\r\n\x1b[2m\u2500\u2500 Restored after Pivra restarted \u2500\u2500\x1b[0m\r\n";
    return out;
}

}  // namespace pivrad
