// The sidebar's list: one item per tree row, each shown by its row widget. Only session rows are
// selectable and draggable (their drag carries the plain text "<hostID>/<sessionID>"); rows with a
// drop target take dropped plain text from the sidebar or anywhere else. The Delete and Backspace
// keys ask for the delete command, a right click for the row's context menu. GUI thread.
#pragma once

#include <QListWidget>

#include <functional>
#include <optional>

#include "Model/Sidebar/SidebarTree.hpp"

class SidebarList : public QListWidget {
    Q_OBJECT

  public:
    explicit SidebarList(QWidget* parent = nullptr);

    // The row of item `index`; none outside the rows. Set by the sidebar.
    std::function<const SidebarTree::Row*(int index)> rowAt;
    // Applies dropped texts to a target; true when something was assigned. Set by the sidebar.
    std::function<bool(const QStringList& texts, const SidebarTree::DropTarget& target)> onDrop;

    // The texts a drop of `mime` carries: its plain text, one per line, trimmed.
    static QStringList droppedTexts(const QMimeData* mime);

  signals:
    void deleteRequested();
    void contextMenuRequested(int index, const QPoint& globalPosition);

  protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    std::optional<SidebarTree::DropTarget> targetAt(const QPoint& position) const;
};
