// The sidebar's looks: the fonts and text colours only its rows use, and its symbols (the names of
// the app's symbol set, drawn from the desktop's icon theme and tinted where a control is
// coloured). Pure functions; GUI thread (fonts and icons need the app).
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QString>

namespace SidebarStyle {

QFont nameFont(bool emphasised);  // 13 px, semibold when emphasised, medium otherwise
QFont pillFont();                 // 10 px bold: attention pills

QColor secondary(const QPalette& palette);
QColor primary(const QPalette& palette, qreal opacity = 1.0);
// The ring of the keyboard's row: the theme's focus colour on the list, the selection's text
// colour on the selection (which the focus colour may match); either stands out at least 3:1
// from what lies around it, light and dark.
QColor focusRing(const QPalette& palette, bool onSelection);

// The app's symbol `name` ("folder", "plus", "server.rack", ...) in `tint`, or, when `tint` is
// not valid, in the text colour of the appearance in use whenever it is drawn.
QIcon symbol(const QString& name, const QColor& tint = QColor());
// A one-colour symbol in the secondary text colour of `palette` (readable in light and dark).
QIcon glyph(const QString& name, const QPalette& palette);

}  // namespace SidebarStyle
