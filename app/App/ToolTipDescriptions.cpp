/*
 * Sends a DescriptionChanged accessibility event when a widget's tooltip changes while assistive
 * technology is active and the widget has no accessible description. The event itself always
 * continues to the widget.
 */
#include "App/ToolTipDescriptions.hpp"

#include <QAccessible>
#include <QEvent>
#include <QWidget>

bool ToolTipDescriptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTipChange && watched->isWidgetType() &&
        QAccessible::isActive()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->accessibleDescription().isEmpty()) {
            QAccessibleEvent changed(widget, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&changed);
        }
    }
    return QObject::eventFilter(watched, event);
}
