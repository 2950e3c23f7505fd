// Keeps the keyboard focus on a button that disables itself while its work runs (Refresh while a
// load is under way). Qt hands the focus of a control that is disabled to the next one in the
// window, so a keyboard user would find the focus moved at each load, and a Space meant for the
// button would toggle whatever came next. Instead, while the button is disabled its focus is parked
// on the button's parent, which does nothing with a key, and it comes back to the button as it is
// enabled again, unless the user has put the focus somewhere else meanwhile.
//
// Owned by the button (a child of it). GUI thread.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class BusyButtonFocus : public QObject {
    Q_OBJECT
  public:
    // Made once per button; `button` must have a parent.
    explicit BusyButtonFocus(QWidget* button);

    // Enables or disables the button, keeping its focus as above.
    void setEnabled(bool enabled);

  private:
    QWidget* m_button;
    QPointer<QWidget> m_parked;  // where the focus waits while the button is disabled
};
