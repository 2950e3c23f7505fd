// A push button that disables itself while its work runs ("Trust and Continue" while it connects,
// "Install and Continue" while it installs) and keeps the keyboard focus meanwhile, as
// `BusyToolButton` does for tool buttons: Qt would hand the focus of the disabled button to the
// next control, where the next Space would act on something else. Tab still moves on; hidden, it
// hands the focus on as any control does. GUI thread.
#pragma once

#include <QPushButton>

class BusyPushButton : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;

  protected:
    bool focusNextPrevChild(bool next) override;
};
