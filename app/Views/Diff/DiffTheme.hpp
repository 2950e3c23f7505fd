// The looks the diff views share: the app's text styles (sizes in the points of the design, taken
// as pixels), the system colours they tint rows with, and the appearance-following colours of
// syntax tokens. Until the app-wide theme carries these, the diff views read them here.
//
// GUI thread (fonts and palettes).
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

namespace DiffTheme {

QFont sectionFont();      // 12, semibold
QFont bodyFont();         // 13
QFont metadataFont();     // 11
QFont detailTitleFont();  // 15, semibold
QFont technicalFont();    // 12, monospaced
QFont codeFont();         // 11, monospaced: the patch rows
QFont badgeFont();        // 10, bold, monospaced

// Whether `palette` is closer to the dark appearance than to the light one.
bool isDark(const QPalette& palette);

// System colours in both appearances.
QColor green(const QPalette& palette);
QColor red(const QPalette& palette);
QColor orange(const QPalette& palette);
QColor blue(const QPalette& palette);
QColor yellow(const QPalette& palette);
QColor accent(const QPalette& palette);

// Text styles: the primary text colour at the system's secondary and tertiary strengths.
QColor secondaryText(const QPalette& palette);
QColor tertiaryText(const QPalette& palette);
// The background of text areas ("text background" of the system).
QColor textBackground(const QPalette& palette);
QColor separator(const QPalette& palette);

QColor withAlpha(QColor color, double opacity);

// The colour of a syntax token by its raw value (1 keyword, 2 string, 3 comment, 4 constant,
// 5 type, 6 function, 7 heading); invalid for anything else.
QColor syntaxColor(int token, const QPalette& palette);

}  // namespace DiffTheme
