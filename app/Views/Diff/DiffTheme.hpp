// The looks only the diff views use: the code and badge fonts, the text strengths, separators and
// tints over the palette, and the theme's syntax colours by the highlighter's raw token values.
// The app's text fonts and named colours are `Theme`'s.
//
// GUI thread (fonts and palettes).
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

namespace DiffTheme {

QFont codeFont();   // 11, monospaced: the patch rows
QFont badgeFont();  // 10, bold, monospaced

QColor accent(const QPalette& palette);

// Text styles: the primary text colour at the secondary strength (readable, as `Tint::secondary`)
// and the tertiary one.
QColor secondaryText(const QPalette& palette);
QColor tertiaryText(const QPalette& palette);
// The background of text areas ("text background" of the system).
QColor textBackground(const QPalette& palette);
QColor separator(const QPalette& palette);

QColor withAlpha(QColor color, double opacity);
// `top` painted over the opaque `bottom`.
QColor over(const QColor& top, const QColor& bottom);
// The luminance contrast of two opaque colours, from 1 to 21.
double contrast(const QColor& a, const QColor& b);
// `color`, moved toward `toward` just as far as it takes to reach `minimum` contrast on
// `background` (all the way when even `toward` does not).
QColor readable(const QColor& color, const QColor& background, const QColor& toward,
                double minimum);
// A coloured text (a count, a change letter) on a selected row: `color` moved toward the
// selection's text until it reads as text against the selection.
QColor onSelection(const QColor& color, const QPalette& palette);
// The tint of an added or removed line's row.
QColor lineTint(const QPalette& palette, bool added);
// The fill under the lines picked for a comment, the one under the lines Shift is adding to the
// pick, and the bar at the leading edge that marks a picked line (3:1 on every row's background).
// The fills stay faint: the line's own colours must still read on them.
QColor pickedFill(const QPalette& palette);
QColor extendingFill(const QPalette& palette);
QColor pickedMark(const QPalette& palette);
// The tint behind a changed word, over its line's tint.
QColor changedWordTint(const QPalette& palette, bool added);
// The darkest (light appearance) or lightest (dark) background a changed word of an added or
// removed line can sit on: its tint over the line's, over a picked and extending fill.
QColor darkestChangedWordBackground(const QPalette& palette, bool added);
// The contrast the diff aims its small code text at: above the 4.5:1 of the guidelines, since
// anti-aliased 11-pixel strokes reach the eye paler than the colour they are drawn in.
inline constexpr double kCodeTextContrast = 5.4;

// The colour of a syntax token by its raw value (1 keyword, 2 string, 3 comment, 4 constant,
// 5 type, 6 function, 7 heading) in the palette's appearance; invalid for anything else.
QColor syntaxColor(int token, const QPalette& palette);

}  // namespace DiffTheme
