// Scrolls every scroll area the keyboard focus lands in so that the focused control is on
// screen, however focus got there: Tab from outside the area (from a settings window's tabs, say)
// does not pass through the area's own scrolling, and would leave the control scrolled away.
// Installed once on the application; GUI thread.
#pragma once

#include <QObject>

class QWidget;

class FocusKeptInView : public QObject {
  public:
    explicit FocusKeptInView(QObject* parent = nullptr);

  private:
    static void bringIntoView(QWidget* focus);
};
