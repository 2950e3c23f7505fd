#include "App/PlainTexts.hpp"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QItemDelegate>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "Views/Components/PlainToolTip.hpp"

namespace {

// The tooltip of the item under `pos` of the view whose viewport is `viewport`, when the view's
// standard delegate would show it as it is; empty otherwise.
QString itemToolTip(const QWidget* viewport, const QPoint& pos) {
    const auto* view = qobject_cast<const QAbstractItemView*>(viewport->parentWidget());
    if (!view || view->viewport() != viewport)
        return {};
    const QModelIndex index = view->indexAt(pos);
    const QAbstractItemDelegate* delegate =
        index.isValid() ? view->itemDelegateForIndex(index) : nullptr;
    const QMetaObject* kind = delegate ? delegate->metaObject() : nullptr;
    if (kind != &QStyledItemDelegate::staticMetaObject && kind != &QItemDelegate::staticMetaObject)
        return {};
    return index.data(Qt::ToolTipRole).toString();
}

}  // namespace

bool PlainTexts::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Polish) {
        // A tooltip's own label is left alone: what it shows is escaped below.
        auto* label = qobject_cast<QLabel*>(watched);
        if (label && label->textFormat() == Qt::AutoText && label->windowType() != Qt::ToolTip)
            label->setTextFormat(Qt::PlainText);
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    const auto* help = static_cast<QHelpEvent*>(event);
    QString text = widget->toolTip();
    if (text.isEmpty())
        text = itemToolTip(widget, help->pos());
    if (!Qt::mightBeRichText(text))
        return QObject::eventFilter(watched, event);
    QToolTip::showText(help->globalPos(), PlainToolTip::shown(text), widget, QRect(),
                       widget->toolTipDuration());
    return true;
}
