// The modes a program sets that change what the keyboard and the mouse send, and the cursor look it
// asked for. libvterm 0.1.4 acts on most of them but exposes none, so `TerminalStreamFilter`
// reads them from the same bytes. Plain value.
#pragma once

#include <cstdint>
#include <optional>

#include "Model/Terminal/TerminalCell.hpp"

enum class MouseTracking : uint8_t { Off, Click, Drag, Move };     // ?1000, ?1002, ?1003
enum class MouseEncoding : uint8_t { Default, Utf8, Sgr, Urxvt };  // -, ?1005, ?1006, ?1015

struct TerminalModes {
    bool applicationKeypad = false;      // ESC = / ESC >
    bool applicationCursorKeys = false;  // ?1
    bool bracketedPaste = false;         // ?2004
    bool focusReporting = false;         // ?1004
    MouseTracking mouseTracking = MouseTracking::Off;
    MouseEncoding mouseEncoding = MouseEncoding::Default;
    // DECSCUSR: the shape and blink a program asked for; none follows the user's choice.
    std::optional<TerminalCursorShape> cursorShape;
    std::optional<bool> cursorBlink;

    bool operator==(const TerminalModes&) const = default;
};
