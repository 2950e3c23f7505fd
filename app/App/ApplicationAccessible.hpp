// The app as screen readers find it: Qt's application interface lists the top-level windows but
// leaves out popups, so an open menu or popover (the session header's More menu, the Changes
// window's comments) could be seen but not found in the accessibility tree. This one lists the
// visible popup widgets after the windows.
//
// GUI thread. Installed as an accessibility factory before the application object is made.
#pragma once

#include <QAccessibleObject>

class ApplicationAccessible : public QAccessibleApplication {
  public:
    // The factory for `QAccessible::installFactory`: this interface for the application object.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* child(int index) const override;

  private:
    static QObjectList popups();
};
