// A flat tool button that shows the keyboard focus as a ring in the theme's focus colour
// (`Theme::focusRing`), which stands out at least 3:1 from a light and a dark window: the style's
// own cue on a flat button all but vanishes on a dark one. Otherwise a plain QToolButton.
// A button that paints itself draws the same ring with `paintFocusRing`. GUI thread.
#pragma once

#include <QToolButton>

class FocusRingButton : public QToolButton {
    Q_OBJECT
  public:
    using QToolButton::QToolButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
    // The ring around `around` while the button has the focus, in the colour of the palette the
    // button shows now.
    void paintFocusRing(QPainter& painter, const QRectF& around) const;
};
