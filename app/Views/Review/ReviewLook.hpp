// Small pieces the Changes window's views share: plain-text labels in a font and a colour role of
// their own, the divider line, symbol labels that follow the palette, and the colours of the
// window's bands and cards. Texts from outside (paths, matched lines, daemon messages) always go
// into plain-text labels. GUI thread.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

class QWidget;

namespace ReviewLook {

enum class Tone { Primary, Secondary, Orange, Green, Red, Accent };

// A plain-text label; `tone` is re-applied whenever the palette changes.
QLabel* label(const QString& text, const QFont& font, Tone tone, QWidget* parent);
// Sets a label's tone now and on every later palette change.
void setTone(QLabel* label, Tone tone);
QColor color(Tone tone, const QPalette& palette);

// A label that shows the symbol `name` at `size` in `tone`'s colour, following the palette.
QLabel* symbol(const QString& name, int size, Tone tone, QWidget* parent);
void setSymbol(QLabel* label, const QString& name);

// A one-pixel horizontal line in the separator colour.
QWidget* divider(QWidget* parent);

// The band colour of strips, banners and cards over a page.
QColor bandColor(const QPalette& palette);

}  // namespace ReviewLook
