/*
 * Exposes a TerminalView to Qt accessibility as one read-only, multi-line text built on
 * `TerminalAccessibleText`, which converts between flat offsets and (line id, column) points.
 * Selection, caret, geometry and scrolling requests convert offsets through that text and then act
 * on the view. Boundary requests run Qt's own character, word and line rules over a `TextWindow`
 * holding only the lines near the offset, and the window doubles until the answer cannot continue
 * past its edges. A factory installed once makes Qt build this interface for any TerminalView.
 * Announcements pass through a function pointer that tests can swap.
 */
#include "Views/Terminal/TerminalAccessible.hpp"

#include <QAccessible>

#include <algorithm>
#include <utility>

#include "Views/Terminal/TerminalAccessibleText.hpp"
#include "Views/Terminal/TerminalView.hpp"

namespace {

// Lines before and after an offset that Qt's boundary rules see: enough for the line or word
// before or after it, across an empty line.
constexpr int kContextLines = 2;

// A stretch of a terminal's text on its own, for Qt's boundary rules, which read only the text.
class TextWindow : public QAccessibleTextInterface {
  public:
    explicit TextWindow(QString text) : m_text(std::move(text)) {}

    QString text(int startOffset, int endOffset) const override {
        return m_text.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(m_text.size()); }
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

  private:
    QString m_text;
};

// Starts as Qt's update function; `setAnnouncer` swaps it, and `announce` calls whichever is
// current.
TerminalAccessible::Announcer announcer = &QAccessible::updateAccessibility;

// Any object that casts to TerminalView, subclasses included, gets a new TerminalAccessible. Any
// other object gets nullptr, leaving it to other factories.
QAccessibleInterface* terminalFactory(const QString& className, QObject* object) {
    (void)className;
    if (auto* view = qobject_cast<TerminalView*>(object))
        return new TerminalAccessible(view);
    return nullptr;
}

}  // namespace

TerminalAccessible::TerminalAccessible(TerminalView* view)
    : QAccessibleWidget(view, QAccessible::Terminal) {}

void TerminalAccessible::install() {
    // A function-local static runs the lambda once, so repeated `install` calls never register the
    // factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(terminalFactory);
        return true;
    }();
    (void)installed;
}

TerminalAccessible::Announcer TerminalAccessible::setAnnouncer(Announcer replacement) {
    // Hands back the previous announcer so a test can put it back.
    return std::exchange(announcer, replacement);
}

void TerminalAccessible::announce(QAccessibleEvent* event) {
    announcer(event);
}

TerminalView* TerminalAccessible::view() const {
    return static_cast<TerminalView*>(widget());
}

void* TerminalAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Only the text interface is added here; every other type goes to the widget base.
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
    const TerminalAccessibleText& text = view()->accessibleText();
    *startOffset = text.offsetOf(view()->screen(), selected.from());
    *endOffset = text.offsetOf(view()->screen(), selected.to());
}

int TerminalAccessible::selectionCount() const {
    return view()->selection().isEmpty() ? 0 : 1;
}

void TerminalAccessible::addSelection(int startOffset, int endOffset) {
    // The terminal keeps a single selection, so adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

void TerminalAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        view()->clearSelection();
}

void TerminalAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    const TerminalAccessibleText& text = view()->accessibleText();
    // The offsets may come in either order; min and max give a forward range of cells.
    view()->selectCells(text.pointOf(view()->screen(), std::min(startOffset, endOffset)),
                        text.pointOf(view()->screen(), std::max(startOffset, endOffset)));
}

int TerminalAccessible::cursorPosition() const {
    return view()->accessibleText().caret();
}

void TerminalAccessible::setCursorPosition(int position) {
    (void)position;  // only the program moves a terminal's cursor
}

QString TerminalAccessible::text(int startOffset, int endOffset) const {
    const TerminalAccessibleText& text = view()->accessibleText();
    // A negative end is read as the end of the whole text.
    if (endOffset < 0)
        endOffset = text.size();
    return text.text(startOffset, endOffset);
}

int TerminalAccessible::characterCount() const {
    return view()->accessibleText().size();
}

QRect TerminalAccessible::characterRect(int offset) const {
    const TerminalScreen& screen = view()->screen();
    const TerminalPoint point = view()->accessibleText().pointOf(screen, offset);
    const QSize cell = view()->cellSize();
    // Where the view draws it, which lies outside the view for a line scrolled out of sight.
    const int row = int(screen.indexOfId(point.line)) + view()->scrollOffset();
    return {view()->mapToGlobal(QPoint(point.col * cell.width(), row * cell.height())), cell};
}

int TerminalAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = view()->mapFromGlobal(point);
    const QSize cell = view()->cellSize();
    // Outside the view, or before a cell size is known (the divisions below need a non-empty
    // cell), there is no character.
    if (!view()->rect().contains(local) || cell.isEmpty())
        return -1;
    const TerminalScreen& screen = view()->screen();
    // Clamping maps a point in the margin past the last whole cell onto the last row or column.
    const int row = std::clamp(local.y() / cell.height(), 0, screen.rows() - 1);
    const int col = std::clamp(local.x() / cell.width(), 0, screen.cols() - 1);
    return view()->accessibleText().offsetOf(screen,
                                             {screen.lineId(row - view()->scrollOffset()), col});
}

void TerminalAccessible::scrollToSubstring(int startIndex, int endIndex) {
    (void)endIndex;
    // The text reaches into the scrollback: its line is brought into the view when it is not
    // shown, at the view's top.
    const TerminalScreen& screen = view()->screen();
    const TerminalPoint point = view()->accessibleText().pointOf(screen, startIndex);
    const int64_t index = screen.indexOfId(point.line);
    const int64_t row = index + view()->scrollOffset();
    // The line is already on the view, so nothing scrolls.
    if (row >= 0 && row < screen.rows())
        return;
    // A scroll offset of -index puts the line on row 0. A line at index -5 seen with offset 0 sits
    // on row -5, so the view scrolls by 5. A screen line hidden by scrolling back gives 0, back to
    // the live screen.
    const auto wanted = int(std::clamp<int64_t>(-index, 0, screen.scrollbackSize()));
    view()->scrollBy(wanted - view()->scrollOffset());
}

QString TerminalAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return QString();
}

QString TerminalAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    return textAround(Side::Before, offset, boundaryType, startOffset, endOffset);
}

QString TerminalAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    return textAround(Side::After, offset, boundaryType, startOffset, endOffset);
}

QString TerminalAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return textAround(Side::At, offset, boundaryType, startOffset, endOffset);
}

QString TerminalAccessible::textAround(Side side, int offset,
                                       QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                       int* endOffset) const {
    const TerminalAccessibleText& all = view()->accessibleText();
    if (offset == -1)
        offset = all.size();  // Qt's word for the end
    if (boundaryType == QAccessible::NoBoundary || offset < 0 || offset > all.size()) {
        // The whole text is asked for, or nothing is there: Qt's answer.
        const auto* whole = static_cast<const QAccessibleTextInterface*>(this);
        // The qualified calls reach Qt's default implementation; a plain call would dispatch back
        // to these overrides and recurse.
        switch (side) {
            case Side::Before:
                return whole->QAccessibleTextInterface::textBeforeOffset(offset, boundaryType,
                                                                         startOffset, endOffset);
            case Side::After:
                return whole->QAccessibleTextInterface::textAfterOffset(offset, boundaryType,
                                                                        startOffset, endOffset);
            case Side::At:
                break;
        }
        return whole->QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset,
                                                             endOffset);
    }
    // A word can reach over line breaks (a full stop and the empty lines after it are one): the
    // lines around are taken until the answer lies inside them.
    for (int count = kContextLines;; count *= 2) {
        // [from, to) spans `count` lines on each side of the offset. The count starts at 2 and
        // doubles on every pass.
        const auto [from, to] = all.linesAround(offset, count);
        const TextWindow window(all.text(from, to));
        // Qt answers in window offsets, which are shifted by `from` only once an answer is kept.
        const int within = offset - from;
        QString found;
        switch (side) {
            case Side::Before:
                found = window.QAccessibleTextInterface::textBeforeOffset(within, boundaryType,
                                                                          startOffset, endOffset);
                break;
            case Side::After:
                found = window.QAccessibleTextInterface::textAfterOffset(within, boundaryType,
                                                                         startOffset, endOffset);
                break;
            case Side::At:
                found = window.QAccessibleTextInterface::textAtOffset(within, boundaryType,
                                                                      startOffset, endOffset);
                break;
        }
        const bool fromStart = from == 0;
        const bool toEnd = to == all.size();
        // A found range must not touch a window edge that is not also the text's edge: a start at
        // 0 might continue in earlier lines, and an end at the window's length in later ones. A
        // word found at 0..4 in a window starting at offset 100 may really begin before 100, so
        // the window grows. With no range (start -1), the answer counts only once the window
        // reaches the text's edge on the side searched, and both edges for At.
        const bool inside =
            *startOffset >= 0
                ? (*startOffset > 0 || fromStart) && (*endOffset < to - from || toEnd)
                : (side != Side::After || toEnd) && (side != Side::Before || fromStart) &&
                      (side != Side::At || (fromStart && toEnd));
        // A window that covers the whole text ends the loop even when the test fails, so the
        // doubling always stops.
        if (inside || (fromStart && toEnd)) {
            // Offsets are shifted back to the whole text; -1 stays -1.
            if (*startOffset >= 0)
                *startOffset += from;
            if (*endOffset >= 0)
                *endOffset += from;
            return found;
        }
    }
}
