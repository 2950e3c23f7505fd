// The sidebar's list: a scrolling column of row widgets, one per tree row, given by the sidebar in
// order (`setRowWidgets`, which keeps the widgets it is given again, so a change of one row never
// rebuilds the others). Being plain widgets, the rows and their buttons are in the accessibility
// tree and in the Tab order (the list first, then the rows' buttons in row order).
//
// The list has one current row, the keyboard's, and shows one selected row (the sidebar says
// which). Up, Down, Home, End, Page Up and Page Down move the current row and keep the keyboard
// focus in the list (browsing); a click makes the clicked row current and, released on it, says
// so (`rowClicked`: the sidebar passes the keyboard on to the session). Either way a selectable
// row (a session) is chosen (`rowChosen`). Return or a double click opens a row (`rowOpened`);
// Delete and Backspace ask for the delete command; a right click or the menu key asks for the row's
// context menu. Only session rows are draggable (their drag carries the plain text
// "<hostID>/<sessionID>"); rows with a drop target take dropped plain text from the sidebar or
// anywhere else. Screen readers read the rows as a list's items (`SidebarAccessible`) and hear
// of the current row's moves and the selection's. GUI thread.
#pragma once

#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <optional>

#include "Model/Sidebar/SidebarTree.hpp"

class QMimeData;
class QVBoxLayout;
class SidebarRowWidget;

class SidebarList : public QScrollArea {
    Q_OBJECT

  public:
    explicit SidebarList(QWidget* parent = nullptr);

    // The row of item `index`; none outside the rows. Set by the sidebar.
    std::function<const SidebarTree::Row*(int index)> rowAt;
    // Applies dropped texts to a target; true when something was assigned. Set by the sidebar.
    std::function<bool(const QStringList& texts, const SidebarTree::DropTarget& target)> onDrop;

    // The texts a drop of `mime` carries: its plain text, one per line, trimmed.
    static QStringList droppedTexts(const QMimeData* mime);

    // Shows `widgets` in this order and takes them over: widgets shown before and not given again
    // are deleted, the others keep their place in memory (only the order changes). When the
    // current row goes, the row after it (at the end, the one before it) becomes current.
    void setRowWidgets(const QList<SidebarRowWidget*>& widgets);
    int count() const { return int(m_rows.size()); }
    SidebarRowWidget* rowWidget(int index) const;
    int indexOf(const SidebarRowWidget* widget) const;

    // The keyboard's row, or -1.
    int currentRow() const;
    // Makes `index` current as a user would, choosing it when it is selectable.
    void setCurrentRow(int index);
    // Puts the keyboard back on row `index` after the rows were made again, choosing nothing and
    // telling no one (it is where it was).
    void restoreCurrentRow(int index);
    // Shows row `index` as selected (-1: none); tells no one.
    void showSelected(int index);
    int selectedRow() const;

    // Row `index`'s rectangle in the viewport's coordinates (empty outside the rows).
    QRect rowRect(int index) const;
    // The row under a point of the viewport, or -1.
    int indexAt(const QPoint& viewportPosition) const;
    // The user browses the list by keyboard: it has the focus, and they pressed a key in it or
    // brought the focus here themselves (not a click, not the window giving its first focus).
    bool isEngaged() const { return m_engaged && hasFocus(); }

  signals:
    void rowChosen(int index);
    void rowOpened(int index);
    void rowClicked(int index);
    void deleteRequested();
    void contextMenuRequested(int index, const QPoint& globalPosition);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void makeCurrent(int index);
    // The keyboard's row once `widgets` replace the rows: the current one while it stays.
    SidebarRowWidget* nextCurrent(const QList<SidebarRowWidget*>& widgets) const;
    void announceCurrent();
    // The row `steps` rows away from the current one, kept within the rows.
    int stepped(int steps) const;
    int rowsPerPage() const;
    void startDrag(int index);
    void orderTabStops();
    std::optional<SidebarTree::DropTarget> targetAt(const QPoint& position) const;

    QWidget* m_column;
    QVBoxLayout* m_layout;
    QList<SidebarRowWidget*> m_rows;
    QPointer<SidebarRowWidget> m_current;
    QPointer<SidebarRowWidget> m_selected;
    int m_pressedRow = -1;
    bool m_engaged = false;
    bool m_takingFocus = false;  // the row's focus is told once the list's is
    QPoint m_pressPosition;
};
