#include "Views/Sidebar/SidebarList.hpp"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

SidebarList::SidebarList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    setAccessibleName(tr("Sidebar"));
}

QStringList SidebarList::droppedTexts(const QMimeData* mime) {
    if (!mime || !mime->hasText())
        return {};
    return mime->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList SidebarList::mimeTypes() const {
    return {QStringLiteral("text/plain")};
}

QMimeData* SidebarList::mimeData(const QList<QListWidgetItem*>& items) const {
    QStringList keys;
    for (QListWidgetItem* item : items)
        if (const SidebarTree::Row* row = rowAt ? rowAt(this->row(item)) : nullptr)
            if (row->isDraggable())
                keys << row->selection().key();
    if (keys.isEmpty())
        return nullptr;
    auto* mime = new QMimeData;
    mime->setText(keys.join(QLatin1Char('\n')));
    return mime;
}

void SidebarList::startDrag(Qt::DropActions supportedActions) {
    Q_UNUSED(supportedActions);
    // Only a copy: dropping never takes the row out of the list (the tree moves it, if at all).
    QListWidget::startDrag(Qt::CopyAction);
}

std::optional<SidebarTree::DropTarget> SidebarList::targetAt(const QPoint& position) const {
    const QModelIndex index = indexAt(position);
    const SidebarTree::Row* row = index.isValid() && rowAt ? rowAt(index.row()) : nullptr;
    return row ? row->drop : std::nullopt;
}

void SidebarList::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void SidebarList::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText() && targetAt(event->position().toPoint())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void SidebarList::dropEvent(QDropEvent* event) {
    const auto target = targetAt(event->position().toPoint());
    const QStringList texts = droppedTexts(event->mimeData());
    if (target && !texts.isEmpty() && onDrop && onDrop(texts, *target)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void SidebarList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
        event->modifiers() == Qt::NoModifier) {
        emit deleteRequested();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void SidebarList::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    emit contextMenuRequested(index.row(), event->globalPos());
}
