// The looks the sheets share: their fonts (sizes in pixels as the design gives them in points),
// the secondary, accent, red and green colours of the current palette, the small symbols they show
// (painted here, in the colour asked for), and the few labels every sheet builds the same way.
//
// Pure helpers over the application's palette and fonts; GUI thread.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

namespace SheetLook {

QFont sheetTitleFont();
QFont detailTitleFont();
QFont bodyFont();
QFont metadataFont();
QFont technicalFont();
QFont headlineFont();

bool isDark(const QWidget* widget);
QColor secondaryText(const QWidget* widget);
QColor accent(const QWidget* widget);
QColor red(const QWidget* widget);
QColor green(const QWidget* widget);
QColor separator(const QWidget* widget);
QColor controlBackground(const QWidget* widget);

// The symbols the sheets use, by their design names ("folder", "chevron.up", "house",
// "arrow.triangle.branch", "xmark.circle.fill", "checkmark.circle.fill",
// "exclamationmark.triangle.fill", "clock.arrow.circlepath", "laptopcomputer", "server.rack",
// "folder.badge.plus", "folder.badge.questionmark", "arrow.down.circle", "command"), painted in
// `color` at `size` pixels; an unknown name paints nothing.
QIcon symbol(const QString& name, const QColor& color, int size = 16);

// The body of a sheet `width` pixels wide: the dialog keeps the body's size, growing and
// shrinking in height with what the body shows. Lay the sheet out on the returned widget.
QWidget* sheetBody(QWidget* dialog, int width);

// A sheet's title in the sheet-title font.
QLabel* titleLabel(const QString& text, QWidget* parent);
// Wrapping text in the secondary colour.
QLabel* secondaryLabel(const QString& text, QWidget* parent);
}  // namespace SheetLook
