// The looks only the sheets share (the app's text fonts and named colours are `Theme`'s, its
// symbols `Symbols`'): the headline font, the secondary, accent, separator and control colours of
// the current palette, and the few labels every sheet builds the same way.
//
// Pure helpers over the application's palette and fonts; GUI thread.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace SheetLook {

QFont headlineFont();

QColor secondaryText(const QWidget* widget);
QColor accent(const QWidget* widget);
QColor separator(const QWidget* widget);
QColor controlBackground(const QWidget* widget);

// The body of a sheet `width` pixels wide: the dialog keeps the body's size, growing and
// shrinking in height with what the body shows. Lay the sheet out on the returned widget.
QWidget* sheetBody(QWidget* dialog, int width);

// A sheet's title in the sheet-title font.
QLabel* titleLabel(const QString& text, QWidget* parent);
// Wrapping text in the secondary colour.
QLabel* secondaryLabel(const QString& text, QWidget* parent);
}  // namespace SheetLook
