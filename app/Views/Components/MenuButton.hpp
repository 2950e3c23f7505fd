// A tool button that opens its menu at once (a click, Space, or an assistive tool's action), such
// as a header's "More". Qt offers such a button's menu to assistive tools as a "ShowMenu" action
// that opens nothing; this button's "ShowMenu" and "Press" actions open the menu, after the
// action's call has returned, as a click does.
// GUI thread.
#pragma once

#include <QToolButton>

class MenuButton : public QToolButton {
    Q_OBJECT

  public:
    explicit MenuButton(QWidget* parent = nullptr);
};
