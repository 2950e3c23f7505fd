// The sidebar's looks: its fonts, the named colours of the light and dark appearance, and its
// symbols (the names of the app's symbol set, drawn from the desktop's icon theme and tinted
// where a control is coloured). Pure functions; GUI thread (fonts and icons need the app).
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QString>

namespace SidebarStyle {

QFont sectionFont();              // 12 px semibold: headers
QFont metadataFont();             // 11 px: secondary lines
QFont nameFont(bool emphasised);  // 13 px, semibold when emphasised, medium otherwise
QFont pillFont();                 // 10 px bold: attention pills

bool isDark(const QPalette& palette);
QColor secondary(const QPalette& palette);
QColor primary(const QPalette& palette, qreal opacity = 1.0);
QColor orange(const QPalette& palette);
QColor green(const QPalette& palette);
QColor red(const QPalette& palette);

// The app's symbol `name` ("folder", "plus", "server.rack", ...) in `tint`, or in the text colour
// when `tint` is not valid.
QIcon symbol(const QString& name, const QColor& tint = QColor());
// A one-colour symbol in the secondary text colour of `palette` (readable in light and dark).
QIcon glyph(const QString& name, const QPalette& palette);

}  // namespace SidebarStyle
