// The app's symbols: line icons compiled in under :/symbols (app/icons), named as the app's code
// names them ("terminal", "arrow.triangle.branch", "exclamationmark.triangle.fill", ...), drawn in
// one colour at any size and pixel ratio. A name ending in ".fill" is the filled form: its outline
// takes the colour and its inner marks are cut out, so they show the surface behind.
//
// Pure functions over the compiled-in files; rendered pixmaps are kept in Qt's pixmap cache.
// GUI thread (pixmaps need the application).
#pragma once

#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QString>

namespace Symbols {

// Whether the app carries a symbol of that name; any text may be asked about.
bool contains(const QString& name);

// The symbol drawn in `color` on a transparent square of `size` logical pixels at `pixelRatio`;
// a null pixmap for a name the app does not carry (logged once per name).
QPixmap pixmap(const QString& name, const QColor& color, int size, qreal pixelRatio = 1.0);

// The symbol in `color` as an icon, crisp at the usual sizes of buttons, menus and labels.
QIcon icon(const QString& name, const QColor& color);
// The symbol in the application palette's `role` as it is when the icon is drawn: it follows the
// appearance (light, dark, a live switch) without being made again. Disabled, it is dimmed.
QIcon icon(const QString& name, QPalette::ColorRole role);

}  // namespace Symbols
