/*
 * Helpers that turn a palette into the sidebar's fonts, text colours, focus-ring colour and tinted
 * icons. They keep no state, so a row gets new colours only when it calls them again.
 */
#include "Views/Sidebar/SidebarStyle.hpp"

#include <QStyle>

#include "Design/Theme.hpp"
#include "Views/Components/Symbols.hpp"

namespace SidebarStyle {

QFont nameFont(bool emphasised) {
    return Theme::systemFont(13, emphasised ? QFont::DemiBold : QFont::Medium);
}

QFont pillFont() {
    return Theme::systemFont(10, QFont::Bold);
}

QColor secondary(const QPalette& palette) {
    return palette.color(QPalette::PlaceholderText);
}

QColor primary(const QPalette& palette, qreal opacity) {
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(opacity);
    return color;
}

// On the selection the ring takes the highlighted text, because the theme's focus colour may equal
// the highlight and so would vanish there.
QColor focusRing(const QPalette& palette, bool onSelection) {
    return onSelection ? palette.color(QPalette::HighlightedText)
                       : Theme::focusRing(Theme::isDark(palette));
}

QIcon symbol(const QString& name, const QColor& tint) {
    // The default, invalid tint leads to the palette-role overload instead of a fixed colour.
    return tint.isValid() ? Symbols::icon(name, tint) : Symbols::icon(name, QPalette::WindowText);
}

QIcon glyph(const QString& name, const QPalette& palette) {
    return symbol(name, secondary(palette));
}

}  // namespace SidebarStyle
