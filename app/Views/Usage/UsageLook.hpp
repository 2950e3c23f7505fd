// The usage views' shared looks: the secondary, track and accent colours of the
// current appearance, the colours by level of use (red from 90 percent, orange from 75), and
// plain-text labels in those. Pure functions; GUI thread.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QLabel;
class QWidget;

namespace UsageLook {

QColor secondary(const QPalette& palette);
QColor primary(const QPalette& palette);
QColor accent(const QPalette& palette);
// The empty part of a bar: the text colour, faint.
QColor track(const QPalette& palette);
QColor orange(const QPalette& palette);
// Red from 90 percent, orange from 75, `below` otherwise (the unrounded value decides).
QColor levelColor(double percent, const QPalette& palette, const QColor& below);
// The same levels for a number written in them: shades that read as text on the window.
QColor levelTextColor(double percent, const QPalette& palette, const QColor& below);

// A plain-text label (outside text is never rich text) in `font` and `color`.
QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent);
void setTextColor(QWidget* widget, const QColor& color);

}  // namespace UsageLook
