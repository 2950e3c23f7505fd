#include "Views/Diff/DiffTheme.hpp"

#include <QFontDatabase>

namespace DiffTheme {

namespace {

QFont systemFont(int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QFont monospaced(int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QColor pick(const QPalette& palette, const char* dark, const char* light) {
    return QColor(isDark(palette) ? dark : light);
}

}  // namespace

QFont sectionFont() {
    return systemFont(12, QFont::DemiBold);
}
QFont bodyFont() {
    return systemFont(13);
}
QFont metadataFont() {
    return systemFont(11);
}
QFont detailTitleFont() {
    return systemFont(15, QFont::DemiBold);
}
QFont technicalFont() {
    return monospaced(12);
}
QFont codeFont() {
    return monospaced(11);
}
QFont badgeFont() {
    return monospaced(10, QFont::Bold);
}

bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor green(const QPalette& p) {
    return pick(p, "#30D158", "#28A745");
}
QColor red(const QPalette& p) {
    return pick(p, "#FF453A", "#E0382E");
}
QColor orange(const QPalette& p) {
    return pick(p, "#FF9F0A", "#F08C00");
}
QColor blue(const QPalette& p) {
    return pick(p, "#0A84FF", "#007AFF");
}
QColor yellow(const QPalette& p) {
    return pick(p, "#FFD60A", "#FFCC00");
}
QColor accent(const QPalette& p) {
    return p.color(QPalette::Highlight);
}

QColor secondaryText(const QPalette& p) {
    return withAlpha(p.color(QPalette::WindowText), isDark(p) ? 0.55 : 0.5);
}

QColor tertiaryText(const QPalette& p) {
    return withAlpha(p.color(QPalette::WindowText), isDark(p) ? 0.3 : 0.28);
}

QColor textBackground(const QPalette& p) {
    return p.color(QPalette::Base);
}

QColor separator(const QPalette& p) {
    return withAlpha(p.color(QPalette::WindowText), isDark(p) ? 0.2 : 0.12);
}

QColor withAlpha(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor syntaxColor(int token, const QPalette& palette) {
    struct Row {
        const char* dark;
        const char* light;
    };
    static constexpr Row rows[] = {
        {"#C1A0E3", "#8550A4"},  // keyword
        {"#DFC180", "#8A650C"},  // string
        {"#7D8796", "#8C929C"},  // comment
        {"#D3B8ED", "#9561B4"},  // constant
        {"#7FC8D2", "#217782"},  // type
        {"#88AEEC", "#3564B0"},  // function
        {"#C1A0E3", "#8550A4"},  // heading
    };
    if (token < 1 || token > 7)
        return QColor();
    return pick(palette, rows[token - 1].dark, rows[token - 1].light);
}

}  // namespace DiffTheme
