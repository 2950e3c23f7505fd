// The few symbols the diff views draw (refresh, open in window, check mark, branch, fold chevrons,
// document, speech bubble, cross, warning), as small line drawings tinted with a given colour, so
// they follow the appearance. GUI thread.
#pragma once

#include <QColor>
#include <QIcon>

namespace DiffIcons {

enum class Symbol {
    Refresh,      // "arrow.clockwise"
    Window,       // "macwindow"
    CheckCircle,  // "checkmark.circle"
    Branch,       // "arrow.triangle.branch"
    UpDown,       // "chevron.up.chevron.down"
    Document,     // "doc"
    Bubble,       // "text.bubble"
    Cross,        // "xmark"
    Warning,      // "exclamationmark.triangle"
};

// The symbol drawn in `color`, crisp at 16 and 32 pixels and at the screen's pixel ratio.
QIcon icon(Symbol symbol, const QColor& color);
// The symbol as a pixmap of `size` logical pixels.
QPixmap pixmap(Symbol symbol, const QColor& color, int size, qreal pixelRatio);

}  // namespace DiffIcons
