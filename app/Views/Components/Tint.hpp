// Colours that follow the appearance. A widget given a colour of its own through `setPalette`
// keeps that colour when the appearance switches, so a grey computed for a light window stays on
// the dark one. These helpers keep the rule that made the colour instead: they apply it now, and
// again on every palette change the widget sees (the application's palette switching reaches every
// widget as one), against the palette around the widget, never its own stale one.
//
// Text tinted here also stays readable: it is moved toward the palette's text colour just far
// enough to reach 4.5:1 against the background the widget paints on. A label inside a button
// paints in the button's text colour, so the text colour is set for every text role.
//
// GUI thread.
#pragma once

#include <QColor>
#include <QPalette>

#include <functional>

class QWidget;

namespace Tint {

using Rule = std::function<QColor(const QPalette&)>;

// The sheets' secondary text colour in `palette`: the window text, faded just so far that it still
// reads at 4.5:1 on the window and on a button.
QColor secondary(const QPalette& palette);
// The accent as text: the link colour, which reads on the window in both appearances (the
// selection colour is too dark for that in the dark one).
QColor accent(const QPalette& palette);

// The palette the widget would have without colours of its own: its parent's, or the
// application's for a window.
QPalette surrounding(const QWidget* widget);

// Paints the widget's text in `rule`'s colour of the palette around it, readable against its
// background (at least `minimum`: 4.5 for text, 3 for large text and glyphs).
void text(QWidget* widget, Rule rule, double minimum = 4.5);
// The text in `secondary` or `accent`.
void secondaryText(QWidget* widget);
void accentText(QWidget* widget);
// Gives `role` of the widget's palette `rule`'s colour, as it is (backgrounds, lines).
void role(QWidget* widget, QPalette::ColorRole role, Rule rule);
// Calls `apply` now and after each later palette or style change of the widget, except those
// `apply` makes itself (a symbol's pixmap in the palette's colours, a style sheet).
void follow(QWidget* widget, std::function<void()> apply);
// Applies the widget's rules and calls its `follow` functions again (what they read changed).
void refresh(QWidget* widget);
// Forgets the rules `text` and `role` gave the widget (the colours stay until it is tinted again).
void clear(QWidget* widget);

// `colour` as text on `background`: moved toward `toward` as far as it takes to reach `minimum`.
QColor readable(const QColor& colour, const QColor& background, const QColor& toward,
                double minimum);

}  // namespace Tint
