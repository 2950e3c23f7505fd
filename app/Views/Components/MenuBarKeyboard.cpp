/*
 * Gives a menu bar a keyboard way in and out. The object is a child of the bar; a window-wide F10
 * action opens the first usable menu, a focus-change listener remembers the last widget of the
 * bar's window outside the bar and its menus, and an event filter on the bar and its menus turns a
 * plain Escape into leaving: the open popup hides and the focus goes back there. Each menu's
 * closing also schedules a screen-reader focus announcement for after the event loop's current
 * work.
 */
#include "Views/Components/MenuBarKeyboard.hpp"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>

MenuBarKeyboard* MenuBarKeyboard::install(QWidget& window, QMenuBar& bar) {
    return new MenuBarKeyboard(window, bar);
}

MenuBarKeyboard::MenuBarKeyboard(QWidget& window, QMenuBar& bar) : QObject(&bar), m_bar(bar) {
    auto* open = new QAction(this);
    open->setObjectName(QStringLiteral("openMenuBar"));
    open->setShortcut(QKeySequence(Qt::Key_F10));
    // A window shortcut, so F10 works from any widget of the window, not only from the bar.
    open->setShortcutContext(Qt::WindowShortcut);
    connect(open, &QAction::triggered, this, &MenuBarKeyboard::openFirstMenu);
    window.addAction(open);

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The bar and its open menus are skipped, so the remembered widget is one to return to.
        if (now && now != &m_bar && !qobject_cast<QMenu*>(now) && now->window() == m_bar.window())
            m_returnTo = now;
    });
    // Seeds the return target with the window's focus at install time, before any focus change.
    m_returnTo = window.focusWidget();
    m_bar.installEventFilter(this);
    watchMenus();
}

void MenuBarKeyboard::openFirstMenu() {
    const QList<QAction*> titles = m_bar.actions();
    const auto first = std::find_if(titles.cbegin(), titles.cend(), [](const QAction* title) {
        return title->menu() && title->isVisible() && title->isEnabled();
    });
    if (first == titles.cend())
        return;
    m_bar.setActiveAction(*first);
    // Its first item is current, as when Alt with the menu's letter opens it: a reader hears it.
    QMenu* menu = (*first)->menu();
    // Separators, hidden and disabled items are skipped; a menu with no usable item is left
    // without a current one.
    for (QAction* item : menu->actions())
        if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
            menu->setActiveAction(item);
            return;
        }
}

void MenuBarKeyboard::watchMenus() {
    for (QAction* action : m_bar.actions())
        if (QMenu* menu = action->menu()) {
            // Removed and installed again, and connected with UniqueConnection, so a menu seen
            // again when another title is added is watched once.
            menu->removeEventFilter(this);
            menu->installEventFilter(this);
            connect(menu, &QMenu::aboutToHide, this, &MenuBarKeyboard::announceFocusSoon,
                    Qt::UniqueConnection);
        }
}

bool MenuBarKeyboard::eventFilter(QObject* watched, QEvent* event) {
    // A title added later brings a menu of its own to watch.
    if (watched == &m_bar && event->type() == QEvent::ActionAdded)
        watchMenus();
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only Escape without modifiers, the keypad flag aside, leaves; every other key goes on to the
    // bar or menu.
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    leave();
    // The Escape is consumed, so the menu's own Escape handling does not run as well.
    return true;
}

void MenuBarKeyboard::leave() {
    // Hiding the menu clears the bar's current title; the focus leaving the bar ends its keyboard
    // mode.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->hide();
    // With no widget to return to, only the bar's own focus is dropped.
    if (m_returnTo)
        m_returnTo->setFocus(Qt::PopupFocusReason);
    else if (m_bar.hasFocus())
        m_bar.clearFocus();
}

void MenuBarKeyboard::announceFocusSoon() {
    // After the key or click that closed the menu has been handled whole, so this comes last.
    QTimer::singleShot(0, this, [this] {
        // Another menu open meanwhile, as when moving from one title to the next, means nothing is
        // announced yet.
        if (QApplication::activePopupWidget())
            return;
        QWidget* focus = QApplication::focusWidget();
        // Only a focus inside the bar's window is announced.
        if (!focus || focus->window() != m_bar.window())
            return;
        QAccessibleEvent event(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    });
}
