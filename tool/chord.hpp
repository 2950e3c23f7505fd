// The key chord that detaches `pivra attach` from a session: Ctrl-] followed by d.
//
// Everything else typed goes to the session unchanged; Ctrl-] twice sends one Ctrl-], and Ctrl-]
// followed by any other key sends both. A plain value used by the attach loop only.
#pragma once

#include <string>
#include <string_view>

namespace pivra {

inline constexpr std::string_view detach_chord_text = "Ctrl-] then d";

class DetachChord {
  public:
    struct Step {
        std::string to_session;  // bytes to write to the session
        bool detach = false;     // the chord was completed; bytes after it are dropped
    };

    // Feeds the bytes read from the keyboard; a Ctrl-] at the end is held until the next feed.
    Step feed(std::string_view keys);

  private:
    bool prefix_pending_ = false;
};

}  // namespace pivra
