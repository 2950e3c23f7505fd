// The keyboard-focus ring around a widget that draws none of its own, such as a scrolling text
// that takes the keys to scroll: a transparent layer over the widget, in the theme's focus colour
// (`Theme::focusRing`, as `FocusRingButton` draws it), shown while the widget has the focus.
// A child of the widget it outlines; GUI thread.
#pragma once

#include <QWidget>

class FocusOutline : public QWidget {
  public:
    explicit FocusOutline(QWidget* target);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* m_target;
};
