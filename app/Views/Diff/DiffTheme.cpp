/*
 * Derives the diff views' fonts and colours from the palette and `Theme`. Most colours are a
 * palette or `Theme` colour whose alpha is scaled by `withAlpha`. `over` composites such colours
 * onto an opaque background and `contrast` measures the result. `readable` combines the two to
 * push a text colour toward another until it reaches a contrast target.
 * `darkestChangedWordBackground` stacks the same fills the rows paint, so text can be checked
 * against the most extreme background.
 */
#include "Views/Diff/DiffTheme.hpp"

#include <QFontDatabase>

#include <cmath>

#include "Design/Theme.hpp"
#include "Views/Components/Tint.hpp"

namespace DiffTheme {

namespace {

QFont monospaced(int pixels, QFont::Weight weight = QFont::Normal) {
    // Starts from the system's fixed-width font so the family follows the platform, then overrides
    // only size and weight.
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
    // Faded only so far that it still reads at 4.5:1 on the window and on a card (at half strength
    // it read at 3:1 in the light appearance).
    return Tint::secondary(p);
}

QColor tertiaryText(const QPalette& p) {
    return Theme::tertiaryTextColor(Theme::isDark(p));
}

QColor textBackground(const QPalette& p) {
    return p.color(QPalette::Base);
}

QColor separator(const QPalette& p) {
    return withAlpha(p.color(QPalette::WindowText), Theme::isDark(p) ? 0.2 : 0.12);
}

QColor withAlpha(QColor color, double opacity) {
    // Scales the existing alpha rather than replacing it: a colour at alpha 0.5 with opacity 0.2
    // ends at 0.1.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor over(const QColor& top, const QColor& bottom) {
    const float a = top.alphaF();
    // A per-channel alpha blend whose result is opaque and ignores `bottom`'s own alpha. For
    // example, pure red at alpha 0.25 over white gives (1, 0.75, 0.75).
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a),
                            top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}

double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            // The sRGB channel linearisation and relative luminance of the WCAG contrast formula.
            // The 0.05 added to each luminance keeps black on black at 1 instead of dividing by
            // zero, and gives 1.05/0.05 = 21 for white on black.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double x = luminance(a) + 0.05;
    const double y = luminance(b) + 0.05;
    // The larger value is divided by the smaller, so the result is at least 1 whichever argument
    // is lighter.
    return std::max(x, y) / std::min(x, y);
}

QColor readable(const QColor& color, const QColor& background, const QColor& toward,
                double minimum) {
    QColor mixed = color;
    // Tries blends of `toward` over the original `color` in tenths, from 10% to 100%, and stops at
    // the first that meets `minimum`. Each step starts again from `color`, not from the previous
    // result. With an opaque `toward`, step 10 is `toward` itself, so an unreachable target ends
    // there.
    for (int step = 1; step <= 10 && contrast(mixed, background) < minimum; ++step)
        mixed = over(withAlpha(toward, step / 10.0), color);
    return mixed;
}

QColor onSelection(const QColor& color, const QPalette& p) {
    return readable(color, p.color(QPalette::Highlight), p.color(QPalette::HighlightedText),
                    kCodeTextContrast);
}

QColor lineTint(const QPalette& p, bool added) {
    return withAlpha(added ? Theme::green(p) : Theme::red(p), 0.14);
}

QColor pickedFill(const QPalette& p) {
    return withAlpha(accent(p), 0.12);
}

QColor extendingFill(const QPalette& p) {
    return withAlpha(accent(p), 0.10);
}

QColor pickedMark(const QPalette& p) {
    // The focus colour: the selection colour reads at only 2.7:1 on the dark background.
    return Theme::focusRing(Theme::isDark(p));
}

QColor changedWordTint(const QPalette& p, bool added) {
    return withAlpha(added ? Theme::green(p) : Theme::red(p), Theme::isDark(p) ? 0.2 : 0.25);
}

QColor darkestChangedWordBackground(const QPalette& p, bool added) {
    // The stack follows the painting order: text background, picked fill, extending fill, line
    // tint, then word tint. The result is opaque.
    const QColor filled = over(extendingFill(p), over(pickedFill(p), textBackground(p)));
    return over(changedWordTint(p, added), over(lineTint(p, added), filled));
}

QColor syntaxColor(int token, const QPalette& palette) {
    // Tokens outside 1 to 7 give an invalid `QColor`.
    if (token < 1 || token > 7)
        return QColor();
    // Subtracting one maps token 1 onto the first `SyntaxKind`.
    return Theme::syntaxColor(static_cast<Theme::SyntaxKind>(token - 1), Theme::isDark(palette));
}

}  // namespace DiffTheme
