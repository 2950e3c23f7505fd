// The colours a terminal view paints with: its background, text, selection and cursor, and the
// 16 ANSI colours; the 240 further colours of the 256-colour palette are xterm's cube and grey
// ramp. Plain value; any thread.
#pragma once

#include <QColor>

#include <array>

#include "Model/Terminal/TerminalCell.hpp"

struct TerminalPalette {
    QColor background{0xff, 0xff, 0xff};
    QColor foreground{0x00, 0x00, 0x00};
    QColor selection{0xb5, 0xd5, 0xff};
    QColor cursor{0x00, 0x00, 0x00};
    std::array<QColor, 16> ansi{};

    // xterm's defaults, for views nobody gave colours to.
    static TerminalPalette standard();

    // The colour of palette entry `index` (0-255).
    QColor indexed(int index) const;
    // The colour a cell's colour stands for; `foreground` picks the default of the two.
    QColor resolve(const TerminalColor& color, bool foreground) const;

    bool operator==(const TerminalPalette&) const = default;
};
