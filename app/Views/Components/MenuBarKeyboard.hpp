// The keyboard's way in and out of a window's menu bar, as on Linux desktops: F10 opens the first
// menu (the way in from a terminal, which keeps Alt with a letter for its program), and Escape in
// one of the bar's menus, or on the bar itself, closes it and gives the keyboard back to the
// widget that had it before the menu bar took it. An Escape in a submenu closes that submenu only.
//
// A child of the menu bar; follows menus added to the bar later. When a menu closes, a screen
// reader is told the widget that has the keyboard again. GUI thread.
#pragma once

#include <QObject>
#include <QPointer>

class QMenuBar;
class QWidget;

class MenuBarKeyboard : public QObject {
    Q_OBJECT

  public:
    // Adds F10 to `window`'s actions (so a terminal there hands the key over) for `bar`.
    static MenuBarKeyboard* install(QWidget& window, QMenuBar& bar);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    MenuBarKeyboard(QWidget& window, QMenuBar& bar);

    void openFirstMenu();
    void watchMenus();
    // Ends the bar's hold on the keyboard: closes an open menu, gives the focus back.
    void leave();
    // Tells a screen reader where the keyboard is once a menu has closed: the focus often never
    // left the widget (so Qt says nothing), and a closing menu still reports its last item.
    void announceFocusSoon();

    QMenuBar& m_bar;
    // The last widget of the window outside the menu bar that had the focus.
    QPointer<QWidget> m_returnTo;
};
