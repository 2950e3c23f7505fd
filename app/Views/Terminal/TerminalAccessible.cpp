#include "Views/Terminal/TerminalAccessible.hpp"

#include <QAccessible>

#include <algorithm>

#include "Views/Terminal/TerminalView.hpp"

namespace {

QAccessibleInterface* terminalFactory(const QString& className, QObject* object) {
    (void)className;
    if (auto* view = qobject_cast<TerminalView*>(object))
        return new TerminalAccessible(view);
    return nullptr;
}

}  // namespace

TerminalScreenText TerminalScreenText::of(const TerminalView& view) {
    TerminalScreenText shown;
    const TerminalScreen& screen = view.screen();
    const TerminalCursor cursor = screen.cursor();
    TerminalRow row;
    for (int viewRow = 0; viewRow < screen.rows(); ++viewRow) {
        const int index = viewRow - view.scrollOffset();
        screen.line(index, row);
        if (viewRow > 0)
            shown.text += QLatin1Char('\n');
        const int start = int(shown.text.size());
        shown.rowStarts << start;
        QList<int> columns;
        for (const TerminalCell& cell : row) {
            columns << int(shown.text.size()) - start;
            shown.text += cell.text();
        }
        // The blanks at a row's end are no text, except those before the caret.
        const int keep = index == cursor.row
                             ? int(columns.value(std::min(cursor.col, int(columns.size()) - 1)))
                             : 0;
        while (shown.text.size() - start > keep && shown.text.endsWith(QLatin1Char(' ')))
            shown.text.chop(1);
        const int length = int(shown.text.size()) - start;
        for (int& column : columns)
            column = std::min(column, length);
        columns << length;
        shown.columns << columns;
        if (index == cursor.row)
            shown.caret = start + columns.value(std::clamp(cursor.col, 0, int(columns.size()) - 1));
    }
    if (view.scrollOffset() >= screen.rows() - cursor.row)
        shown.caret = int(shown.text.size());  // the cursor's row is scrolled out of view
    return shown;
}

int TerminalScreenText::offsetOf(const TerminalView& view, TerminalPoint point) const {
    const TerminalScreen& screen = view.screen();
    const int64_t top = screen.lineId(-view.scrollOffset());
    if (point.line < top)
        return 0;
    const int64_t row = point.line - top;
    if (row >= rowStarts.size())
        return int(text.size());
    const QList<int>& cells = columns.at(row);
    return rowStarts.at(row) + cells.value(std::clamp(point.col, 0, int(cells.size()) - 1));
}

TerminalPoint TerminalScreenText::pointOf(const TerminalView& view, int offset) const {
    const TerminalScreen& screen = view.screen();
    offset = std::clamp(offset, 0, int(text.size()));
    qsizetype row =
        std::upper_bound(rowStarts.begin(), rowStarts.end(), offset) - rowStarts.begin();
    row = std::max<qsizetype>(row - 1, 0);
    const QList<int>& cells = columns.at(row);
    const int within = offset - rowStarts.at(row);
    const int col = int(std::lower_bound(cells.begin(), cells.end(), within) - cells.begin());
    return {screen.lineId(int(row) - view.scrollOffset()), col};
}

TerminalTextChange TerminalTextChange::between(const QString& before, const QString& after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before.at(start) == after.at(start))
        ++start;
    // A surrogate pair is never split.
    if (start > 0 && start < shorter && before.at(start - 1).isHighSurrogate())
        --start;
    qsizetype end = 0;
    while (end < shorter - start &&
           before.at(before.size() - 1 - end) == after.at(after.size() - 1 - end))
        ++end;
    if (end > 0 && end < shorter - start && before.at(before.size() - end).isLowSurrogate())
        --end;
    return {int(start), before.mid(start, before.size() - start - end),
            after.mid(start, after.size() - start - end)};
}

TerminalAccessible::TerminalAccessible(TerminalView* view)
    : QAccessibleWidget(view, QAccessible::Terminal) {}

void TerminalAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(terminalFactory);
        return true;
    }();
    (void)installed;
}

TerminalView* TerminalAccessible::view() const {
    return static_cast<TerminalView*>(widget());
}

void* TerminalAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TerminalAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.selectableText = true;
    state.readOnly = true;  // what is typed goes to the program, not into this text
    return state;
}

void TerminalAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const TerminalSelection& selected = view()->selection();
    if (selectionIndex != 0 || selected.isEmpty())
        return;
    const TerminalScreenText shown = TerminalScreenText::of(*view());
    *startOffset = shown.offsetOf(*view(), selected.from());
    *endOffset = shown.offsetOf(*view(), selected.to());
}

int TerminalAccessible::selectionCount() const {
    return view()->selection().isEmpty() ? 0 : 1;
}

void TerminalAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TerminalAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        view()->clearSelection();
}

void TerminalAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    const TerminalScreenText shown = TerminalScreenText::of(*view());
    view()->selectCells(shown.pointOf(*view(), std::min(startOffset, endOffset)),
                        shown.pointOf(*view(), std::max(startOffset, endOffset)));
}

int TerminalAccessible::cursorPosition() const {
    return TerminalScreenText::of(*view()).caret;
}

void TerminalAccessible::setCursorPosition(int position) {
    (void)position;  // only the program moves a terminal's cursor
}

QString TerminalAccessible::text(int startOffset, int endOffset) const {
    const QString all = TerminalScreenText::of(*view()).text;
    if (endOffset < 0 || endOffset > all.size())
        endOffset = int(all.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

int TerminalAccessible::characterCount() const {
    return int(TerminalScreenText::of(*view()).text.size());
}

QRect TerminalAccessible::characterRect(int offset) const {
    const TerminalScreenText shown = TerminalScreenText::of(*view());
    const TerminalPoint point = shown.pointOf(*view(), offset);
    const QSize cell = view()->cellSize();
    const int row = int(point.line - view()->screen().lineId(-view()->scrollOffset()));
    return {view()->mapToGlobal(QPoint(point.col * cell.width(), row * cell.height())), cell};
}

int TerminalAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = view()->mapFromGlobal(point);
    const QSize cell = view()->cellSize();
    if (!view()->rect().contains(local) || cell.isEmpty())
        return -1;
    const TerminalScreen& screen = view()->screen();
    const int row = std::clamp(local.y() / cell.height(), 0, screen.rows() - 1);
    const int col = std::clamp(local.x() / cell.width(), 0, screen.cols() - 1);
    return TerminalScreenText::of(*view()).offsetOf(
        *view(), {screen.lineId(row - view()->scrollOffset()), col});
}

void TerminalAccessible::scrollToSubstring(int startIndex, int endIndex) {
    (void)startIndex, (void)endIndex;  // the text is what the view shows
}

QString TerminalAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return QString();
}
