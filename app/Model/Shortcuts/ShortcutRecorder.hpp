// The rules of recording a key combination for a shortcut: while recording, each key press either
// ends the recording without a change (Escape alone, also with Caps Lock), is ignored (a key that
// makes no combination, such as a modifier alone), is refused with a hint that stays in the
// recorder's label (a character key without Ctrl, Super or Alt: Shift alone is not enough; a named
// key without any modifier), or is recorded, which ends the recording.
//
// Only the rules: the view that records feeds it the combinations of the key presses it catches.
// Hints are translated when they are produced. A plain value; GUI thread.
#pragma once

#include <QString>

#include <optional>

#include "Model/Shortcuts/KeyCombo.hpp"

class ShortcutRecorder {
  public:
    enum class Outcome { Cancelled, Ignored, Refused, Recorded };

    bool isRecording() const { return m_recording; }
    // The hint of the last refused key while recording; none otherwise.
    const std::optional<QString>& hint() const { return m_hint; }

    void start();
    void stop();
    // One key press while recording (none: the key makes no combination). Outside a recording
    // every press is ignored.
    Outcome press(const std::optional<KeyCombo>& combo);

  private:
    bool m_recording = false;
    std::optional<QString> m_hint;
};
