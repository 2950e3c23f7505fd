// What keys and the mouse send to a program, as xterm sends them: the bytes of a key press under
// the program's modes (cursor keys, keypad), and mouse reports in the tracking mode and coordinate
// encoding the program asked for.
//
// Modifiers come as the keyboard model's four bits (control, option, shift, command). On Linux
// the Ctrl key is `command` and makes control characters, Alt is `option` and acts as Meta only
// when the view says so, and Super is `control`, which the terminal leaves alone.
//
// Pure functions; any thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

#include "Model/Terminal/TerminalModes.hpp"

namespace TerminalInput {

// The keyboard model's modifier bits.
enum Modifier : uint8_t { Control = 1, Option = 2, Shift = 4, Command = 8 };

// Qt's modifiers as the four bits.
uint8_t modifiersFromQt(Qt::KeyboardModifiers modifiers);

struct KeyPress {
    int key = 0;            // Qt::Key
    QString text;           // what the keyboard layout typed
    uint8_t modifiers = 0;  // Modifier bits
    bool keypad = false;    // a key of the numeric keypad
    bool meta = false;      // Alt acts as Meta for this press
};

// The bytes the key sends; empty when it sends nothing (a lone modifier, an unknown key).
QByteArray encodeKey(const KeyPress& press, const TerminalModes& modes);

enum class MouseEvent : uint8_t { Press, Release, Motion, WheelUp, WheelDown };

struct MouseReport {
    MouseEvent event = MouseEvent::Press;
    int button = 0;  // 0 left, 1 middle, 2 right; for motion the button held, or 3 for none
    int row = 0;     // 0-based cell of the screen
    int col = 0;
    uint8_t modifiers = 0;  // Modifier bits
};

// The report for the program's mouse mode; empty when the mode does not report this event or
// the position cannot be encoded.
QByteArray encodeMouse(const MouseReport& report, const TerminalModes& modes);

// Focus reporting (?1004): CSI I and CSI O.
QByteArray focusReport(bool focused);

}  // namespace TerminalInput
