// The size a window opens at before it has a place of its own: the size it wants, or less where
// the screen's free area has no room for it with a margin, never below its minimum. A window wider
// than a small screen would open with its edge and its buttons off the screen. GUI thread.
#pragma once

#include <QSize>

namespace FirstWindowSize {

QSize fitted(const QSize& wanted, const QSize& minimum, const QSize& available);
// `fitted` on the primary screen (`wanted` where there is none).
QSize onPrimaryScreen(const QSize& wanted, const QSize& minimum);

}  // namespace FirstWindowSize
