// The session state files that belong to one session: its output log, and the banner that marks
// where replayed output ends. Blocking file work; callers run it on the blocking pool.
#pragma once

#include <string>

namespace pivrad {

// Bytes appended after a shell session's replayed output: mode resets (leaving the alternate
// screen first when the replay ended inside it) and a faint line saying the session was restored.
std::string restore_banner(bool alternate_screen);

}  // namespace pivrad
