#include "Views/Sidebar/SidebarStyle.hpp"

#include <QApplication>
#include <QStyle>

#include "Views/Components/Symbols.hpp"

namespace SidebarStyle {

namespace {

QFont sized(int pixels, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

}  // namespace

QFont sectionFont() {
    return sized(12, QFont::DemiBold);
}

QFont metadataFont() {
    return sized(11, QFont::Normal);
}

QFont nameFont(bool emphasised) {
    return sized(13, emphasised ? QFont::DemiBold : QFont::Medium);
}

QFont pillFont() {
    return sized(10, QFont::Bold);
}

bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor secondary(const QPalette& palette) {
    return palette.color(QPalette::PlaceholderText);
}

QColor primary(const QPalette& palette, qreal opacity) {
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(opacity);
    return color;
}

QColor orange(const QPalette& palette) {
    return isDark(palette) ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xFF, 0x95, 0x00);
}

QColor green(const QPalette& palette) {
    return isDark(palette) ? QColor(0x30, 0xD1, 0x58) : QColor(0x28, 0xA7, 0x45);
}

QColor red(const QPalette& palette) {
    return isDark(palette) ? QColor(0xFF, 0x45, 0x3A) : QColor(0xFF, 0x3B, 0x30);
}

QIcon symbol(const QString& name, const QColor& tint) {
    return Symbols::icon(
        name, tint.isValid() ? tint : QApplication::palette().color(QPalette::WindowText));
}

QIcon glyph(const QString& name, const QPalette& palette) {
    return symbol(name, secondary(palette));
}

}  // namespace SidebarStyle
