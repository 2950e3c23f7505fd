// The input half of PatchCanvas: hit testing, clicks on number cells and gap rows, text
// selection by mouse and keyboard, copying, the line cursor, and the pointer's shape.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QToolTip>

#include "Views/Components/MenuText.hpp"
#include "Views/Diff/PatchCanvas.hpp"
#include "Views/Diff/PatchTextMarker.hpp"

using RowKind = PatchDisplayRow::Kind;

// The patch line shown in a display row on one side. Unified and SplitHunk rows carry only left,
// Split rows pick by side, and Gap, Note and Composer rows give -1, as does a row out of range.
int PatchCanvas::lineAt(int row, int side) const {
    if (row < 0 || row >= int(m_rows.size()))
        return -1;
    const PatchDisplayRow& r = m_rows[row];
    switch (r.kind) {
        case RowKind::Unified:
        case RowKind::SplitHunk:
            return r.left;
        case RowKind::Split:
            return side == 0 ? r.left : r.right;
        default:
            return -1;
    }
}

// Maps a viewport point to a row through the content y (the point plus the vertical scroll), then
// to a side, a region and, in code, a character offset. Example: with left 100, kCodePadding 4 and
// a horizontal scroll of 30, a click at x 150 asks the layout for x 76.
PatchCanvas::Hit PatchCanvas::hitTest(const QPoint& pos) const {
    Hit hit;
    hit.row = rowAtY(pos.y() + verticalScrollBar()->value());
    if (hit.row < 0)
        return hit;
    const PatchDisplayRow& row = m_rows[hit.row];
    if (row.kind == RowKind::Gap) {
        hit.region = Region::Gap;
        return hit;
    }
    // Notes and composers stop here with only the row set.
    if (!row.isLine())
        return hit;
    // The right side exists only for Split rows in split layout; every other row answers as side
    // 0.
    hit.side = m_layout == PatchLayout::Split && row.kind == RowKind::Split && pos.x() > halfWidth()
                   ? 1
                   : 0;
    hit.line = lineAt(hit.row, hit.side);
    const int sideLeft = hit.side == 0 ? 0 : halfWidth() + 1;
    const int left = row.kind == RowKind::SplitHunk ? m_numberWidth : codeLeft(hit.side);
    // Left of the code is the number cell. The hunk header of split layout has no numbers, and the
    // 1px divider before the right half (x below sideLeft) is no region at all.
    if (pos.x() < left) {
        hit.region =
            row.kind == RowKind::SplitHunk || pos.x() < sideLeft ? Region::None : Region::Number;
        return hit;
    }
    // An empty side of a Split row gets no Code region and no offset.
    if (hit.line < 0)
        return hit;
    hit.region = Region::Code;
    const qreal x = pos.x() - left - kCodePadding + horizontalScrollBar()->value();
    hit.offset = layoutFor(hit.line).lineAt(0).xToCursor(x);
    return hit;
}

// The part of one row's shown text that lies inside the mouse selection, as a [start, end) pair. A
// selection stays on one side, and non-Split rows count as side 0. Example: with anchor (3,5) and
// cursor (5,2), row 3 gives 5 to the line's end, row 4 the whole line, and row 5 gives 0–2.
std::optional<std::pair<int, int>> PatchCanvas::selectionIn(int row, int side) const {
    if (m_anchor == m_cursor || m_anchor.row < 0)
        return std::nullopt;
    const int rowSide = m_rows[row].kind == RowKind::Split ? side : 0;
    if (rowSide != m_selectionSide)
        return std::nullopt;
    // Puts the two ends in order, whichever way the drag went.
    const auto [from, to] = std::minmax(m_anchor, m_cursor);
    if (row < from.row || row > to.row)
        return std::nullopt;
    const int line = lineAt(row, side);
    if (line < 0)
        return std::nullopt;
    const int length = int(PatchTextMarker::shownText((*m_lines)[line]).size());
    // Offsets are clamped to the line's length, so selectAll's huge end offset shrinks to the end
    // of the last line.
    const int start = row == from.row ? std::min(from.offset, length) : 0;
    const int end = row == to.row ? std::min(to.offset, length) : length;
    if (start >= end)
        return std::nullopt;
    return std::pair{start, end};
}

// The selected lines' own text, joined with newlines. Rows with no line on the selection side,
// such as gaps or an empty half, add nothing.
QString PatchCanvas::selectedText() const {
    if (m_anchor == m_cursor || m_anchor.row < 0)
        return QString();
    const auto [from, to] = std::minmax(m_anchor, m_cursor);
    QStringList pieces;
    for (int row = from.row; row <= to.row && row < int(m_rows.size()); ++row) {
        const int line = lineAt(row, m_rows[row].kind == RowKind::Split ? m_selectionSide : 0);
        if (line < 0)
            continue;
        // The offsets are the shown text's: what is copied is the line's own text, its controls
        // in place of their marks.
        const PatchLine& patchLine = (*m_lines)[line];
        const QString& text = patchLine.text;
        const PrintableName::Shown shown = PatchTextMarker::shown(patchLine);
        using Round = PrintableName::Shown::Round;
        // Rounding the start down and the end up means a mark that is only partly covered copies
        // its whole control character.
        const qsizetype start =
            row == from.row ? std::min(shown.textOffset(from.offset, Round::Down), text.size()) : 0;
        const qsizetype end = row == to.row
                                  ? std::min(shown.textOffset(to.offset, Round::Up), text.size())
                                  : text.size();
        // Clamped at zero, so an end that rounds before the start yields an empty piece rather
        // than a bad length.
        pieces << text.mid(start, std::max<qsizetype>(0, end - start));
    }
    return pieces.join(u'\n');
}

// The selection runs from the first row's start to the end of the last row.
void PatchCanvas::selectAll() {
    if (m_rows.empty())
        return;
    // The side clicked last: the one the reader is working in.
    m_selectionSide = m_layout == PatchLayout::Split ? m_clickedSide : 0;
    m_anchor = {0, 0};
    // The maximum int is clamped to the last line's length where the selection is read.
    m_cursor = {int(m_rows.size()) - 1, std::numeric_limits<int>::max()};
    viewport()->update();
}

// A pointing hand marks what a click acts on: gap rows, and the number cells of non-hunk lines
// while lines can be picked. Code gets an I-beam and everything else an arrow.
void PatchCanvas::updateCursor(const Hit& hit) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (hit.region == Region::Gap || (hit.region == Region::Number && m_pickable && hit.line >= 0 &&
                                      (*m_lines)[hit.line].kind != PatchLine::Kind::Hunk))
        shape = Qt::PointingHandCursor;
    else if (hit.region == Region::Code)
        shape = Qt::IBeamCursor;
    viewport()->setCursor(shape);
}

// The side is recorded for any button, so a right click aims the context menu's Select All. A left
// click on a gap unfolds it, on a number moves the line cursor, and in code starts or extends a
// selection.
void PatchCanvas::mousePressEvent(QMouseEvent* event) {
    const Hit hit = hitTest(event->position().toPoint());
    if (hit.row >= 0 && m_rows[hit.row].kind == RowKind::Split)
        m_clickedSide = hit.side;
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (hit.region == Region::Gap) {
        emit gapActivated(m_rows[hit.row].gapFirst);
        return;
    }
    if (hit.region == Region::Number) {
        if (hit.line >= 0) {
            // The keyboard goes on from the line clicked.
            m_lineCursor.placeOnLine(m_rows, hit.line);
            viewport()->update();
            emit numberClicked((*m_lines)[hit.line].id, shift);
        }
        return;
    }
    if (hit.region != Region::Code)
        return;
    const TextPoint point{hit.row, hit.offset};
    // Shift extends the current selection only when one exists on the same side; otherwise the
    // click starts a new selection at the point.
    if (!shift || m_anchor.row < 0 || hit.side != m_selectionSide) {
        m_selectionSide = hit.side;
        m_anchor = point;
    }
    m_cursor = point;
    m_selecting = true;
    // Kept so that autoScroll can keep extending while the pointer is still.
    m_lastMouse = event->position().toPoint();
    viewport()->update();
}

// Pins a dragged point into the selection's column and the viewport, so a drag across the divider
// or past an edge still lands on a row of that side. Example: with halfWidth 400 and a right-side
// selection, x 100 becomes 401. A hit on a number cell counts as offset 0.
void PatchCanvas::extendSelection(const QPoint& pos) {
    const int x =
        m_selectionSide == 0
            ? std::min(pos.x(), m_layout == PatchLayout::Split ? halfWidth() - 1 : pos.x())
            : std::max(pos.x(), halfWidth() + 1);
    const int y = std::clamp(pos.y(), 0, viewport()->height() - 1);
    Hit hit = hitTest(QPoint(x, y));
    if (hit.row < 0 || hit.line < 0)
        return;
    if (hit.region != Region::Code)
        hit.offset = 0;
    m_cursor = {hit.row, hit.offset};
    viewport()->update();
}

// Without a drag, only the pointer shape changes. During a drag outside the viewport's height the
// scroll timer runs, and back inside it stops.
void PatchCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (!m_selecting) {
        updateCursor(hitTest(pos));
        return;
    }
    m_lastMouse = pos;
    extendSelection(pos);
    const bool outside = pos.y() < 0 || pos.y() >= viewport()->height();
    if (outside && !m_autoScroll.isActive())
        m_autoScroll.start();
    else if (!outside)
        m_autoScroll.stop();
}

// Scrolls one line height per tick toward the pointer, then extends the selection again so it
// follows the rows that have scrolled in.
void PatchCanvas::autoScroll() {
    QScrollBar* bar = verticalScrollBar();
    if (m_lastMouse.y() < 0)
        bar->setValue(bar->value() - m_lineHeight);
    else if (m_lastMouse.y() >= viewport()->height())
        bar->setValue(bar->value() + m_lineHeight);
    extendSelection(m_lastMouse);
}

// Where the system has a selection clipboard, a finished drag puts its text there.
void PatchCanvas::mouseReleaseEvent(QMouseEvent* event) {
    m_selecting = false;
    m_autoScroll.stop();
    if (QApplication::clipboard()->supportsSelection() && !selectedText().isEmpty())
        QApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
    QAbstractScrollArea::mouseReleaseEvent(event);
}

// Selects the word under a double click in code; anywhere else it is handled as a press. Example:
// in "foo bar" at offset 5, the start is the previous boundary 4 and the end is 7, which gives
// "bar".
void PatchCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    const Hit hit = hitTest(event->position().toPoint());
    if (hit.region != Region::Code || hit.line < 0)
        return mousePressEvent(event);
    const QString text = PatchTextMarker::shownText((*m_lines)[hit.line]);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(std::min(hit.offset, int(text.size())));
    const int start =
        finder.isAtBoundary() && finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem
            ? int(finder.position())
            : int(finder.toPreviousBoundary());
    finder.setPosition(std::min(hit.offset, int(text.size())));
    const int end = int(finder.toNextBoundary());
    m_selectionSide = hit.side;
    m_anchor = {hit.row, std::max(0, start)};
    // toNextBoundary gives -1 when there is no boundary after the offset, and the end of the text
    // stands in for it.
    m_cursor = {hit.row, end < 0 ? int(text.size()) : end};
    viewport()->update();
}

// The line cursor's keys come before Copy and Select All; any other key goes to the scroll area,
// which scrolls.
void PatchCanvas::keyPressEvent(QKeyEvent* event) {
    if (cursorKey(event))
        return;
    if (event->matches(QKeySequence::Copy)) {
        if (const QString text = selectedText(); !text.isEmpty())
            QApplication::clipboard()->setText(text);
        return;
    }
    if (event->matches(QKeySequence::SelectAll))
        return selectAll();
    QAbstractScrollArea::keyPressEvent(event);
}

// Moves the line cursor by keyboard and reports whether it used the key. Any modifier besides
// Shift (keypad aside) leaves the key to others. A page is the rows that fit in view minus one:
// height 400 with lines of 20 gives 19.
bool PatchCanvas::cursorKey(QKeyEvent* event) {
    if (m_rows.empty() || !m_lines)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers & ~Qt::ShiftModifier)
        return false;
    const bool shift = modifiers & Qt::ShiftModifier;
    const int page = std::max(1, viewport()->height() / std::max(1, m_lineHeight) - 1);
    int delta = 0;
    std::optional<bool> toEnd;  // Home or End
    switch (event->key()) {
        case Qt::Key_Up:
            delta = -1;
            break;
        case Qt::Key_Down:
            delta = 1;
            break;
        case Qt::Key_PageUp:
            delta = -page;
            break;
        case Qt::Key_PageDown:
            delta = page;
            break;
        case Qt::Key_Home:
            toEnd = false;
            break;
        case Qt::Key_End:
            toEnd = true;
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Left and Right switch sides only in split layout and without Shift; otherwise they
            // fall through to horizontal scrolling.
            if (m_layout != PatchLayout::Split || shift)
                return false;
            ensureLineCursor();
            m_lineCursor.setSide(m_rows, event->key() == Qt::Key_Right ? 1 : 0);
            lineCursorMoved();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // The first press only places the cursor. After that, on a gap it unfolds the gap, and
            // over a Shift range while lines can be picked it chooses the range by the ids of its
            // first and last lines.
            if (m_lineCursor.row(m_rows) < 0) {
                ensureLineCursor();
                lineCursorMoved();
                return true;
            }
            if (m_lineCursor.gap() >= 0) {
                // The cursor stays on the line the gap row stood for.
                const int first = m_lineCursor.gap();
                m_lineCursor.enterGap();
                emit gapActivated(first);
                lineCursorMoved();
                return true;
            }
            if (const auto range = m_lineCursor.range(); range && m_pickable) {
                m_lineCursor.collapse();
                viewport()->update();
                emit linesChosen((*m_lines)[range->lower].id, (*m_lines)[range->upper].id);
            }
            return true;
        case Qt::Key_Escape:
            // Escape is taken only to drop a Shift range; otherwise it goes on to the parent.
            if (!m_lineCursor.extending())
                return false;
            m_lineCursor.collapse();
            lineCursorMoved();
            return true;
        default:
            return false;
    }
    // The first arrow or page key only places the cursor. Home and End move it whether or not it
    // has been placed.
    if (m_lineCursor.row(m_rows) < 0 && !toEnd)
        ensureLineCursor();
    else if (toEnd)
        m_lineCursor.moveToEnd(m_rows, *toEnd, shift);
    else
        m_lineCursor.move(m_rows, delta, shift);
    lineCursorMoved();
    return true;
}

void PatchCanvas::ensureLineCursor() {
    if (m_lineCursor.row(m_rows) >= 0)
        return;
    // The first row wholly on screen that takes the cursor, else the first of all: placing it on
    // a row cut off at the top would scroll the view under the reader just for taking focus.
    const int value = verticalScrollBar()->value();
    int top = std::max(0, rowAtY(value));
    // rowAtY gives the row that holds the scroll position; if that row starts above the view, the
    // next row is the first one wholly shown.
    if (top + 1 < int(m_rows.size()) && m_offsets[top] < value)
        ++top;
    // The first pass searches from the top of the view and the second from the first row, so a
    // view scrolled past every line or gap still finds one.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = pass == 0 ? top : 0; i < int(m_rows.size()); ++i) {
            if (m_rows[i].isLine() || m_rows[i].kind == PatchDisplayRow::Kind::Gap) {
                m_lineCursor.place(m_rows, i, 0, false);
                return;
            }
        }
    }
}

void PatchCanvas::setCursorLine(int line) {
    if (!m_lineCursor.placeOnLine(m_rows, line))
        return;
    lineCursorMoved();
}

// Scrolls just far enough for the cursor's row to be wholly visible, then repaints. Example: a row
// bottom of 410 in a viewport 400 high scrolls down by 11. With accessibility active, it also
// reports the caret and the selection, collapsed to the caret when there is no range.
void PatchCanvas::lineCursorMoved() {
    const int index = m_lineCursor.row(m_rows);
    if (index < 0)
        return;
    const QRect rect = rowRect(index);
    QScrollBar* bar = verticalScrollBar();
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top());
    else if (rect.bottom() >= viewport()->height())
        bar->setValue(bar->value() + rect.bottom() - viewport()->height() + 1);
    viewport()->update();
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent moved(this, caretOffset());
    QAccessible::updateAccessibility(&moved);
    const auto range = rangeOffsets();
    QAccessibleTextSelectionEvent selected(this, range ? range->first : caretOffset(),
                                           range ? range->second : caretOffset());
    QAccessible::updateAccessibility(&selected);
}

void PatchCanvas::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Keyboard focus shows a cursor at once. Mouse focus leaves the cursor to the click itself.
    if (event->reason() != Qt::MouseFocusReason && m_lineCursor.row(m_rows) < 0) {
        ensureLineCursor();
        lineCursorMoved();
    }
    // The cursor frame is drawn only while the canvas has focus, so gaining or losing focus
    // repaints.
    viewport()->update();
}

void PatchCanvas::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Offsets live in m_text, the same text that screen readers are given.
int PatchCanvas::lineOffset(int line) const {
    return m_text.lineStart(line);
}

int PatchCanvas::caretOffset() const {
    // A cursor on a gap row stands for the line behind the gap, and its offset is that line's
    // start.
    const int line = m_lineCursor.line() >= 0 ? m_lineCursor.line() : m_lineCursor.gapLine();
    return line >= 0 ? lineOffset(line) : 0;
}

// Offsets at or past the end are ignored. A line that is folded away sits behind the gap row that
// covers it, and the cursor goes there remembering that line.
void PatchCanvas::setCaretOffset(int offset) {
    if (!m_lines || offset >= m_text.size())
        return;
    const int line = m_text.lineAt(offset);
    if (!m_lineCursor.placeOnLine(m_rows, line)) {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const PatchDisplayRow& row = m_rows[i];
            if (row.kind == PatchDisplayRow::Kind::Gap && line >= row.gapFirst &&
                line < row.gapFirst + row.gapCount)
                m_lineCursor.place(m_rows, int(i), 0, false, line);
        }
    }
    lineCursorMoved();
}

// Only a range Shift is still making counts: from the start of its first line to the end of its
// last.
std::optional<std::pair<int, int>> PatchCanvas::rangeOffsets() const {
    const auto range = m_lineCursor.range();
    if (!m_lineCursor.extending() || !range)
        return std::nullopt;
    return std::pair{m_text.lineStart(range->lower), m_text.lineEnd(range->upper)};
}

void PatchCanvas::contextMenuEvent(QContextMenuEvent* event) {
    // The text is captured when the menu opens, so Copy copies what was selected at that moment.
    QMenu menu(this);
    const QString text = selectedText();
    QAction* copy =
        menu.addAction(tr("Copy"), this, [text] { QApplication::clipboard()->setText(text); });
    copy->setEnabled(!text.isEmpty());
    menu.addAction(tr("Select All"), this, &PatchCanvas::selectAll);
    MenuText::markMnemonics(&menu);
    menu.exec(event->globalPos());
}

// Tooltips appear only over gap rows, and the event is always consumed so the scroll area shows
// nothing of its own. Leaving the viewport drops any pointer shape that was set.
bool PatchCanvas::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (hitTest(help->pos()).region == Region::Gap)
            QToolTip::showText(help->globalPos(), tr("Show the unchanged lines"), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::Leave)
        viewport()->unsetCursor();
    return QAbstractScrollArea::viewportEvent(event);
}
