/*
 * Numbers the visible popups after the windows that Qt's application interface lists. With 2
 * windows and 1 open menu, `childCount` is 3, `child(2)` is the menu and `indexOfChild` of the
 * menu is 2. The popup list is rebuilt on every call, so the numbers follow what is visible at
 * that moment.
 */
#include "App/ApplicationAccessible.hpp"

#include <QApplication>
#include <QWidget>

QAccessibleInterface* ApplicationAccessible::create(const QString&, QObject* object) {
    // Any other object gets null, which leaves it to Qt's other factories.
    if (object && object == QCoreApplication::instance())
        return new ApplicationAccessible;
    return nullptr;
}

QObjectList ApplicationAccessible::popups() {
    QObjectList list;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Popup)
            list << widget;
    }
    return list;
}

int ApplicationAccessible::childCount() const {
    return QAccessibleApplication::childCount() + int(popups().size());
}

int ApplicationAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const int index = QAccessibleApplication::indexOfChild(child);
    if (index >= 0 || !child)
        return index;
    const int popup = int(popups().indexOf(child->object()));
    // A child that is neither a window nor a visible popup gets -1.
    return popup < 0 ? -1 : QAccessibleApplication::childCount() + popup;
}

QAccessibleInterface* ApplicationAccessible::child(int index) const {
    const int windows = QAccessibleApplication::childCount();
    if (index < windows)
        return QAccessibleApplication::child(index);
    const QObjectList list = popups();
    const int popup = index - windows;
    // An index past the current popups, say of a menu that closed between calls, gives null.
    return popup < list.size() ? QAccessible::queryAccessibleInterface(list.at(popup)) : nullptr;
}
