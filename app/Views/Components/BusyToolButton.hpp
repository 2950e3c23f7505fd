// A flat tool button that disables itself while its work runs (Refresh while a load is under way)
// and keeps the keyboard focus meanwhile. Qt hands the focus of a control that is disabled to the
// next one in the window, so a keyboard user would find the focus moved at each load, a screen
// reader would announce the move, and a Space meant for the button would toggle whatever came
// next. This button holds on to the focus while it is disabled: a key pressed meanwhile does
// nothing (a disabled control takes no key, and its parents have no use for it), Tab still moves
// on, and once enabled it takes a press again. Hidden, it hands the focus on as any control does.
// GUI thread.
#pragma once

#include <QToolButton>

class BusyToolButton : public QToolButton {
    Q_OBJECT
  public:
    using QToolButton::QToolButton;

  protected:
    bool focusNextPrevChild(bool next) override;
};
