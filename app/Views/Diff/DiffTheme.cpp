#include "Views/Diff/DiffTheme.hpp"

#include <QFontDatabase>

#include "Design/Theme.hpp"

namespace DiffTheme {

namespace {

QFont monospaced(int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

}  // namespace

QFont codeFont() {
    return monospaced(11);
}
QFont badgeFont() {
    return monospaced(10, QFont::Bold);
}

QColor accent(const QPalette& p) {
    return p.color(QPalette::Highlight);
}

QColor secondaryText(const QPalette& p) {
    return withAlpha(p.color(QPalette::WindowText), Theme::isDark(p) ? 0.55 : 0.5);
}

QColor tertiaryText(const QPalette& p) {
    return withAlpha(p.color(QPalette::WindowText), Theme::isDark(p) ? 0.3 : 0.28);
}

QColor textBackground(const QPalette& p) {
    return p.color(QPalette::Base);
}

QColor separator(const QPalette& p) {
    return withAlpha(p.color(QPalette::WindowText), Theme::isDark(p) ? 0.2 : 0.12);
}

QColor withAlpha(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor syntaxColor(int token, const QPalette& palette) {
    if (token < 1 || token > 7)
        return QColor();
    return Theme::syntaxColor(static_cast<Theme::SyntaxKind>(token - 1), Theme::isDark(palette));
}

}  // namespace DiffTheme
