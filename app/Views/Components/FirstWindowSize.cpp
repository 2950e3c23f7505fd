/*
 * Caps the wanted size at 90% of the screen's free area, then raises it back to the minimum; e.g.
 * 1600×1000 wanted on a free 1280×800 gives 1152×720, unless the minimum is larger.
 */
#include "Views/Components/FirstWindowSize.hpp"

#include <QGuiApplication>
#include <QScreen>

namespace FirstWindowSize {

QSize fitted(const QSize& wanted, const QSize& minimum, const QSize& available) {
    return wanted.boundedTo(available * 0.9).expandedTo(minimum);
}

QSize onPrimaryScreen(const QSize& wanted, const QSize& minimum) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? fitted(wanted, minimum, screen->availableSize()) : wanted;
}

}  // namespace FirstWindowSize
