/*
 * Supplies accessibility interfaces for the sidebar. The factory maps every SidebarRowWidget to a
 * list item and the widget named kRowsName to a list, and returns null for all other widgets so
 * Qt's defaults apply. Row interfaces report focus from the current row, selection only for
 * session rows and expansion only for project headers, and they send their actions to the
 * enclosing SidebarList.
 */
#include "Views/Sidebar/SidebarAccessible.hpp"

#include "Views/Sidebar/ProjectHeader.hpp"
#include "Views/Sidebar/SessionRow.hpp"
#include "Views/Sidebar/SidebarList.hpp"
#include "Views/Sidebar/SidebarRowWidget.hpp"

// The rows container must carry this object name to be exposed as a list.
const char* const SidebarAccessible::kRowsName = "SidebarRows";

QAccessibleInterface* SidebarAccessible::create(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (auto* row = qobject_cast<SidebarRowWidget*>(widget))
        return new SidebarRowAccessible(row);
    if (widget->objectName() == QLatin1String(kRowsName))
        return new QAccessibleWidget(widget, QAccessible::List);
    return nullptr;
}

SidebarRowAccessible::SidebarRowAccessible(SidebarRowWidget* row)
    : QAccessibleWidget(row, QAccessible::ListItem) {}

SidebarRowWidget* SidebarRowAccessible::row() const {
    return static_cast<SidebarRowWidget*>(widget());
}

// Every row is focusable, and "focused" means it is the list's current row.
QAccessible::State SidebarRowAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    SidebarRowWidget* r = row();
    state.focusable = true;
    state.focused = r->isCurrent();
    if (qobject_cast<SessionRow*>(r)) {
        state.selectable = true;
        state.selected = r->isSelected();
    }
    if (auto* header = qobject_cast<ProjectHeader*>(r)) {
        state.expandable = true;
        state.expanded = header->isExpanded();
        state.collapsed = !header->isExpanded();
    }
    return state;
}

QStringList SidebarRowAccessible::actionNames() const {
    QStringList names{QAccessibleActionInterface::setFocusAction()};
    if (qobject_cast<SessionRow*>(row()))
        names << QAccessibleActionInterface::pressAction();
    if (qobject_cast<ProjectHeader*>(row()))
        names << QAccessibleActionInterface::toggleAction();
    return names;
}

// Walks up the parents to find the SidebarList; a row outside one ignores all actions. The focus
// action moves keyboard focus to the list and makes the row current. Press and toggle both make
// the row current and emit rowOpened, so toggling a project header goes through the same signal as
// opening a session.
void SidebarRowAccessible::doAction(const QString& actionName) {
    SidebarRowWidget* r = row();
    SidebarList* list = nullptr;
    for (QWidget* up = r->parentWidget(); up && !list; up = up->parentWidget())
        list = qobject_cast<SidebarList*>(up);
    if (!list)
        return;
    const int index = list->indexOf(r);
    if (actionName == QAccessibleActionInterface::setFocusAction()) {
        list->setFocus(Qt::OtherFocusReason);
        list->setCurrentRow(index);
    } else if (actionName == QAccessibleActionInterface::pressAction() ||
               actionName == QAccessibleActionInterface::toggleAction()) {
        list->setCurrentRow(index);
        emit list->rowOpened(index);
    }
}
