// The user's terminal settings as one value that a terminal pane applies to its view: font,
// theme, cursor, which Alt key acts as Meta, scrollback and key map. Built from the app settings
// by the pane's owner; compared as a whole, so an unchanged value costs one comparison.
// Plain value; any thread.
#pragma once

#include <QString>

#include "Design/Theme.hpp"
#include "Views/Terminal/TerminalCell.hpp"
#include "Views/TerminalKeymap.hpp"

struct TerminalConfig {
    // Which Alt (the design's Option) key acts as Meta.
    enum class OptionKey { Off, Left, Right, Both };

    QString fontFamily = QStringLiteral("SF Mono");
    double fontSize = 13;
    Theme::TerminalTheme theme = Theme::TerminalTheme::FollowAppearance;
    bool isDark = false;
    TerminalCursorShape cursorStyle = TerminalCursorShape::Block;
    bool cursorBlink = false;
    OptionKey optionKey = OptionKey::Off;
    int scrollback = 10000;
    TerminalKeymap keymap = TerminalKeymap::defaults();

    // The terminal palette this configuration paints with.
    const TerminalPalette& palette() const { return Theme::terminalPalette(theme, isDark); }

    bool operator==(const TerminalConfig&) const = default;
};
