#include "App/FocusKeptInView.hpp"

#include <QApplication>
#include <QScrollArea>

FocusKeptInView::FocusKeptInView(QObject* parent) : QObject(parent) {
    connect(qApp, &QApplication::focusChanged, this,
            [](QWidget*, QWidget* now) { bringIntoView(now); });
}

void FocusKeptInView::bringIntoView(QWidget* focus) {
    if (!focus)
        return;
    // Innermost first, so that an outer area scrolls to where the inner one shows the control.
    for (QWidget* w = focus->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (area && area->widget() && area->widget()->isAncestorOf(focus))
            area->ensureWidgetVisible(focus, 0, 8);
    }
}
