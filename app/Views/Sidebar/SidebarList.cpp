/*
 * Keeps the sidebar's row widgets in a vertical layout inside a scroll area and tracks two rows
 * through guarded pointers: the current row, moved by keys and clicks, and the selected row, set
 * from outside through `showSelected`. Input handlers move the current row with `makeCurrent` or
 * `setCurrentRow` and turn user acts into signals, while `rowAt` and `onDrop`, set by the owner,
 * supply each row's model data and apply drops. `setRowWidgets` swaps the rows, keeps the current
 * row on a surviving widget and rebuilds the Tab chain. Focus moves and selection changes are sent
 * to assistive tools as accessibility events.
 */
#include "Views/Sidebar/SidebarList.hpp"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "Views/Sidebar/SidebarAccessible.hpp"
#include "Views/Sidebar/SidebarRowWidget.hpp"

SidebarList::SidebarList(QWidget* parent)
    : QScrollArea(parent), m_column(new QWidget), m_layout(new QVBoxLayout(m_column)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The stretch stays after the last row, so rows inserted at indices before it pack at the top.
    m_layout->addStretch(1);
    // A function-local static runs its initializer once per process, so the factory is installed
    // by the first list built, however many are made.
    static const bool accessible = [] {
        QAccessible::installFactory(&SidebarAccessible::create);
        return true;
    }();
    (void)accessible;
    // The factory recognises the rows' column by this object name.
    m_column->setObjectName(QLatin1String(SidebarAccessible::kRowsName));
    m_column->setAccessibleName(tr("Sessions"));
    setWidget(m_column);
    // The column follows the viewport's width and no horizontal bar is offered, so rows fit the
    // width rather than scroll sideways.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAccessibleName(tr("Sidebar"));
    // The rows are drawn on the window's background, as the list was.
    setBackgroundRole(QPalette::Base);
    viewport()->setBackgroundRole(QPalette::Base);
}

// Example: "h/1\r\n  h/2 \n\n" gives ["h/1", "h/2"]; a null MIME object, one without text, or text
// of blank lines gives an empty list.
QStringList SidebarList::droppedTexts(const QMimeData* mime) {
    if (!mime || !mime->hasText())
        return {};
    // Text dragged from elsewhere may end its lines with "\r\n" or carry stray spaces.
    QStringList texts;
    for (const QString& line : mime->text().split(QLatin1Char('\n')))
        if (const QString text = line.trimmed(); !text.isEmpty())
            texts << text;
    return texts;
}

void SidebarList::setRowWidgets(const QList<SidebarRowWidget*>& widgets) {
    // Computed before `m_rows` is replaced, because `nextCurrent` searches the old order for a
    // neighbour.
    const QPointer<SidebarRowWidget> current = nextCurrent(widgets);
    // Every old widget leaves the layout; those not given again are deleted only later by the
    // event loop, so pointers to them stay valid until then.
    for (SidebarRowWidget* old : std::as_const(m_rows)) {
        m_layout->removeWidget(old);
        if (!widgets.contains(old))
            old->deleteLater();
    }
    // Gone at once for anyone who looks before the deletion happens.
    for (SidebarRowWidget* old : std::as_const(m_rows))
        if (!widgets.contains(old))
            old->hide();
    m_rows = widgets;
    for (int i = 0; i < m_rows.size(); ++i) {
        SidebarRowWidget* row = m_rows.at(i);
        // Rows go in at index i, ahead of the stretch, in the order given; a widget still hidden,
        // whether from an earlier pass or newly made, is shown.
        m_layout->insertWidget(i, row);
        if (row->isHidden())
            row->show();
    }
    orderTabStops();
    // When the current row survived nothing moves; otherwise it goes to the successor's new index,
    // or is cleared when there is none (`indexOf(nullptr)` is -1).
    if (current != m_current)
        makeCurrent(indexOf(current));
}

SidebarRowWidget* SidebarList::nextCurrent(const QList<SidebarRowWidget*>& widgets) const {
    if (!m_current || widgets.contains(m_current.data()))
        return m_current;
    // The keyboard's row goes (its session was removed): the keys stay in the list on the row
    // that takes its place, or on the one before it at the end, and are drawn there at once.
    // Left on the row that goes, they would show nowhere until the next arrow.
    const qsizetype at = m_rows.indexOf(m_current.data());
    // Example: old rows A B C D with C current: new A B D gives D, new A B gives B, empty gives
    // none; a current row missing from the old list gives none, as both loops are skipped.
    for (qsizetype i = at + 1; at >= 0 && i < m_rows.size(); ++i)
        if (widgets.contains(m_rows.at(i)))
            return m_rows.at(i);
    for (qsizetype i = at - 1; i >= 0; --i)
        if (widgets.contains(m_rows.at(i)))
            return m_rows.at(i);
    return nullptr;
}

void SidebarList::orderTabStops() {
    // The list, then the rows' buttons in row order: the rows were made after what follows the
    // list, and new widgets join the end of the chain.
    QWidget* previous = this;
    for (SidebarRowWidget* row : std::as_const(m_rows))
        for (QAbstractButton* button : row->findChildren<QAbstractButton*>()) {
            // Only buttons that accept Tab focus join the chain, in the order `findChildren`
            // returns them, each chained after the previous one.
            if (!(button->focusPolicy() & Qt::TabFocus))
                continue;
            QWidget::setTabOrder(previous, button);
            previous = button;
        }
}

// Out of range, including -1, yields nullptr, which callers treat as "no row".
SidebarRowWidget* SidebarList::rowWidget(int index) const {
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : nullptr;
}

int SidebarList::indexOf(const SidebarRowWidget* widget) const {
    return widget ? int(m_rows.indexOf(const_cast<SidebarRowWidget*>(widget))) : -1;
}

int SidebarList::currentRow() const {
    return indexOf(m_current);
}

int SidebarList::selectedRow() const {
    return indexOf(m_selected);
}

// The old row loses its current look first; the new one shows it only while the list has focus, is
// scrolled into view with no margin and is announced only with focus. An index out of range clears
// the current row.
void SidebarList::makeCurrent(int index) {
    SidebarRowWidget* row = rowWidget(index);
    if (m_current && m_current != row)
        m_current->setCurrent(false);
    m_current = row;
    if (row) {
        row->setCurrent(hasFocus());
        ensureWidgetVisible(row, 0, 0);
        if (hasFocus())
            announceCurrent();
    }
}

// `m_takingFocus` holds the announcement back while `focusInEvent` sets the row up; the deferred
// call there announces it instead.
void SidebarList::announceCurrent() {
    // Screen readers follow the keyboard's row as the focus, though the list holds it.
    if (!m_current || m_takingFocus || !QAccessible::isActive())
        return;
    QAccessibleEvent focus(m_current.data(), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

// Without `rowAt`, or for a row that is not selectable, the row becomes current but nothing is
// chosen.
void SidebarList::setCurrentRow(int index) {
    makeCurrent(index);
    const SidebarTree::Row* row = rowAt ? rowAt(index) : nullptr;
    if (row && row->isSelectable())
        emit rowChosen(index);
}

// Unlike `makeCurrent`: no scrolling, no announcement, no signal; an index out of range or the row
// already current changes nothing.
void SidebarList::restoreCurrentRow(int index) {
    SidebarRowWidget* row = rowWidget(index);
    if (!row || row == m_current)
        return;
    if (m_current)
        m_current->setCurrent(false);
    m_current = row;
    row->setCurrent(hasFocus());
}

// The early return keeps a repeated call from sending duplicate events; -1 clears the selection
// and leaves the current row alone.
void SidebarList::showSelected(int index) {
    SidebarRowWidget* row = rowWidget(index);
    if (m_selected == row)
        return;
    // The event only names the flag that changed; a reader asks the row's interface for the new
    // value, so the same event serves both rows.
    QAccessible::State changed;
    changed.selected = true;
    if (m_selected) {
        m_selected->setSelected(false);
        QAccessibleStateChangeEvent unselected(m_selected.data(), changed);
        QAccessible::updateAccessibility(&unselected);
    }
    m_selected = row;
    if (row) {
        row->setSelected(true);
        QAccessibleStateChangeEvent selected(row, changed);
        QAccessible::updateAccessibility(&selected);
        QAccessibleEvent selection(row, QAccessible::Selection);
        QAccessible::updateAccessibility(&selection);
    }
    // The keyboard continues from the selection made elsewhere.
    if (row && !hasFocus())
        makeCurrent(index);
}

// Mapped into the viewport, the rectangle includes the scroll offset; the keyboard context menu
// opens at its centre.
QRect SidebarList::rowRect(int index) const {
    const SidebarRowWidget* row = rowWidget(index);
    if (!row)
        return {};
    return QRect(row->mapTo(viewport(), QPoint(0, 0)), row->size());
}

// `childAt` returns the deepest widget, such as a label or button inside a row, so parents are
// walked up to the row; points below the last row give -1.
int SidebarList::indexAt(const QPoint& viewportPosition) const {
    QWidget* child = viewport()->childAt(viewportPosition);
    for (; child && child != viewport(); child = child->parentWidget())
        if (auto* row = qobject_cast<SidebarRowWidget*>(child))
            return indexOf(row);
    return -1;
}

// Example with 5 rows: current 3 and steps 10 give 4; no current row gives 0 going down and 4
// going up; no rows give -1.
int SidebarList::stepped(int steps) const {
    if (m_rows.isEmpty())
        return -1;
    const int current = currentRow();
    if (current < 0)
        return steps > 0 ? 0 : int(m_rows.size()) - 1;
    return std::clamp(current + steps, 0, int(m_rows.size()) - 1);
}

// One row fewer than fit, at least 1: a 300-pixel viewport with 28-pixel rows gives 300/28 − 1 =
// 9; a row of height 0 counts as 1.
int SidebarList::rowsPerPage() const {
    const SidebarRowWidget* row = m_current ? m_current.data() : rowWidget(0);
    const int height = row ? std::max(1, row->height()) : 1;
    return std::max(1, viewport()->height() / height - 1);
}

// Any key marks the list engaged, even one passed on. The keypad flag is ignored so keypad arrows
// and Enter count as plain keys; any other modifier leaves the key to the scroll area.
void SidebarList::keyPressEvent(QKeyEvent* event) {
    m_engaged = true;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Up:
            setCurrentRow(stepped(-1));
            break;
        case Qt::Key_Down:
            setCurrentRow(stepped(1));
            break;
        case Qt::Key_Home:
            // Home on an empty list clears the current row; End gets -1 there by itself.
            setCurrentRow(m_rows.isEmpty() ? -1 : 0);
            break;
        case Qt::Key_End:
            setCurrentRow(int(m_rows.size()) - 1);
            break;
        case Qt::Key_PageUp:
            setCurrentRow(stepped(-rowsPerPage()));
            break;
        case Qt::Key_PageDown:
            setCurrentRow(stepped(rowsPerPage()));
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return with no current row does nothing, yet the key is still accepted below.
            if (currentRow() >= 0)
                emit rowOpened(currentRow());
            break;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            emit deleteRequested();
            break;
        default:
            QScrollArea::keyPressEvent(event);
            return;
    }
    // Handled keys are accepted so they stop here; unhandled ones returned early after the base
    // class.
    event->accept();
}

// Focus is taken first, so the clicked row is drawn as current with focus when `setCurrentRow`
// runs; other buttons or clicks off any row go to the scroll area.
void SidebarList::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // A click is not browsing: the session clicked takes the keyboard (`rowClicked`).
    m_engaged = false;
    const int index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || index < 0) {
        QScrollArea::mousePressEvent(event);
        return;
    }
    // The press is remembered for a drag on move or a click on release.
    m_pressedRow = index;
    m_pressPosition = event->position().toPoint();
    setCurrentRow(index);
    event->accept();
}

// A drag starts once the left button has moved at least the platform's drag distance (Manhattan
// length) from the press; clearing `m_pressedRow` starts it only once and keeps the release from
// counting as a click.
void SidebarList::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressedRow < 0 || !event->buttons().testFlag(Qt::LeftButton) ||
        (event->position().toPoint() - m_pressPosition).manhattanLength() <
            QApplication::startDragDistance()) {
        QScrollArea::mouseMoveEvent(event);
        return;
    }
    const int index = std::exchange(m_pressedRow, -1);
    startDrag(index);
}

// A click needs the left button released over the same row it was pressed on; the pressed row is
// cleared in every case.
void SidebarList::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = std::exchange(m_pressedRow, -1);
    if (event->button() == Qt::LeftButton && pressed >= 0 &&
        indexAt(event->position().toPoint()) == pressed) {
        event->accept();
        emit rowClicked(pressed);
        return;
    }
    QScrollArea::mouseReleaseEvent(event);
}

// The press before a double click already made the row current; here the row under the pointer is
// opened.
void SidebarList::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0) {
        emit rowOpened(index);
        event->accept();
        return;
    }
    QScrollArea::mouseDoubleClickEvent(event);
}

// From the menu key the menu opens at the centre of the current row; from the mouse, at the
// pointer over the row under it. No row means no signal, and the event goes no further.
void SidebarList::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const int index = currentRow();
        if (index >= 0)
            emit contextMenuRequested(index, viewport()->mapToGlobal(rowRect(index).center()));
        return;
    }
    const int index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    if (index >= 0)
        emit contextMenuRequested(index, event->globalPos());
}

// Only when `rowAt` is set and its row is draggable; the text is the row's selection key, and a
// snapshot of the row widget follows the pointer. `exec` returns when the drag ends.
void SidebarList::startDrag(int index) {
    const SidebarTree::Row* row = rowAt ? rowAt(index) : nullptr;
    if (!row || !row->isDraggable())
        return;
    auto* mime = new QMimeData;
    mime->setText(row->selection().key());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    if (SidebarRowWidget* widget = rowWidget(index))
        drag->setPixmap(widget->grab());
    // Only a copy: dropping never takes the row out of the list (the tree moves it, if at all).
    drag->exec(Qt::CopyAction);
}

// A row without a drop target, or a point off the rows, gives no target.
std::optional<SidebarTree::DropTarget> SidebarList::targetAt(const QPoint& position) const {
    const int index = indexAt(position);
    const SidebarTree::Row* row = index >= 0 && rowAt ? rowAt(index) : nullptr;
    return row ? row->drop : std::nullopt;
}

// Any text is accepted on entry so moves keep arriving; `dragMoveEvent` then decides row by row.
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
    // The drop counts only when `onDrop` assigns something; otherwise it is ignored and the source
    // sees no copy.
    if (target && !texts.isEmpty() && onDrop && onDrop(texts, *target)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// Only Tab, Backtab or a shortcut mark the list engaged; a click or the window's first focus does
// not.
void SidebarList::focusInEvent(QFocusEvent* event) {
    QScrollArea::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    m_engaged = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::ShortcutFocusReason;
    if (currentRow() < 0) {
        // With no current row the keyboard starts on the selected row, else the first;
        // `m_takingFocus` keeps `makeCurrent` from announcing it before Qt announces the list.
        m_takingFocus = true;
        makeCurrent(m_selected ? selectedRow() : (m_rows.isEmpty() ? -1 : 0));
        m_takingFocus = false;
    }
    if (m_current)
        m_current->setCurrent(true);
    // Qt tells assistive tools that the list took the focus once this returns: the row's focus
    // comes after it, so that the row is what a screen reader says last.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            announceCurrent();
    });
}

// A popup or a switch of windows keeps the engaged state, so the user returns to the list as they
// left it; any other loss of focus ends it.
void SidebarList::focusOutEvent(QFocusEvent* event) {
    QScrollArea::focusOutEvent(event);
    // A menu or a dialog on top leaves the user where they were.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        m_engaged = false;
    // The current row keeps its place but loses its current look until the focus returns.
    if (m_current)
        m_current->setCurrent(false);
}
