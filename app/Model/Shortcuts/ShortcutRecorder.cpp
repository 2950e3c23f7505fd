/*
 * Implements the recorder's state changes: `start` and `stop` both clear the hint, and `press`
 * applies its checks in order (Escape, then the character-key chord, then the named-key modifier).
 * Recording ends only on Cancelled or Recorded.
 */
#include "Model/Shortcuts/ShortcutRecorder.hpp"

#include <QCoreApplication>

void ShortcutRecorder::start() {
    m_recording = true;
    m_hint.reset();
}

void ShortcutRecorder::stop() {
    m_recording = false;
    m_hint.reset();
}

ShortcutRecorder::Outcome ShortcutRecorder::press(const std::optional<KeyCombo>& combo) {
    if (!m_recording || !combo)
        return Outcome::Ignored;
    if (*combo == KeyCombo::special(KeyCombo::SpecialKey::escape)) {
        stop();
        return Outcome::Cancelled;
    }
    constexpr qint64 kChordKeys = KeyCombo::command | KeyCombo::control | KeyCombo::option;
    // Shift does not count as a chord key here: Shift+A is refused, while Ctrl+A passes.
    if (!combo->isSpecial() && (combo->modifiers() & kChordKeys) == 0) {
        m_hint = QCoreApplication::translate("ShortcutRecorder", "Add Ctrl, Super or Alt");
        return Outcome::Refused;
    }
    // A named key with any modifier, Shift included, passes; Shift+Tab is recorded.
    if (combo->isSpecial() && combo->modifiers() == 0) {
        m_hint = QCoreApplication::translate("ShortcutRecorder", "Add a modifier key");
        return Outcome::Refused;
    }
    stop();
    return Outcome::Recorded;
}
