// Box-drawing characters (U+2500-U+257F) and block elements (U+2580-U+259F) drawn as shapes that
// fill their cell, so lines and blocks join across cells whatever the font's glyphs look like
// (fonts draw them shorter than the line height, and often not at all). GUI thread.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace TerminalBoxDrawing {

bool handles(char32_t c);
// Draws `c` into `cell` in `color`; false (and nothing drawn) for a character it does not know.
bool paint(QPainter& painter, const QRect& cell, char32_t c, const QColor& color);

}  // namespace TerminalBoxDrawing
