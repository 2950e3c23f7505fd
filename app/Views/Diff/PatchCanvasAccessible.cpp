/*
 * Presents a PatchCanvas to screen readers as one read-only, multi-line text, with offsets counted
 * in the canvas's accessibleText. The caret and the selection are not kept here: they come from
 * the canvas's line cursor and its Shift range, and setting the caret moves that cursor. Word,
 * sentence and line queries go through nearOffset, which gives Qt's default search a TextWindow of
 * at most three lines and then shifts the answer back into whole-text offsets. Selecting by offset
 * and scrolling are ignored, and geometry queries answer empty.
 */
#include "Views/Diff/PatchCanvasAccessible.hpp"

#include <algorithm>

#include "Views/Diff/PatchCanvas.hpp"

namespace {

// A few lines of the patch's text as a text of their own, for Qt's boundary searches (words,
// sentences, lines), which read the whole text they are given.
class TextWindow : public QAccessibleTextInterface {
  public:
    // Offsets in this window count from its own first character. Qt's default boundary searches
    // read it only through text() and characterCount(), so the other members just satisfy the
    // interface.
    explicit TextWindow(QString text) : m_text(std::move(text)) {}
    // Takes a half-open range, so text(2, 5) gives three characters.
    QString text(int start, int end) const override { return m_text.mid(start, end - start); }
    int characterCount() const override { return int(m_text.size()); }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = *end = 0;
        return QString();
    }

  private:
    QString m_text;
};

}  // namespace

// The role is EditableText, yet state() marks it read-only, so readers treat it as navigable text
// that can't be typed into.
PatchCanvasAccessible::PatchCanvasAccessible(PatchCanvas* canvas)
    : QAccessibleWidget(canvas, QAccessible::EditableText) {}

// Only the exact PatchCanvas class name matches, so a subclass that reports its own class name
// gets nullptr here. The qobject_cast also guards the static_cast in canvas().
QAccessibleInterface* PatchCanvasAccessible::create(const QString& className, QObject* object) {
    if (className == QLatin1String(PatchCanvas::staticMetaObject.className()))
        if (auto* canvas = qobject_cast<PatchCanvas*>(object))
            return new PatchCanvasAccessible(canvas);
    return nullptr;
}

// Sound because the constructor takes only a PatchCanvas.
PatchCanvas* PatchCanvasAccessible::canvas() const {
    return static_cast<PatchCanvas*>(widget());
}

QString PatchCanvasAccessible::plainText() const {
    return canvas()->plainText();
}

// Runs the boundary search over the line that holds offset and its neighbours, not over the whole
// patch. Example: the caret line starts at 120 and the line before it at 100, so from is 100 and
// offset 130 becomes 30; a word the window finds at 20–25 is reported as 120–125.
QString PatchCanvasAccessible::nearOffset(Side side, int offset, QAccessible::TextBoundaryType type,
                                          int* startOffset, int* endOffset) const {
    const PatchText& all = canvas()->accessibleText();
    const int line = all.lineAt(offset);
    // NoBoundary asks for the whole text, so that case gets the full patch text. An offset on no
    // line gets an empty window, which leaves the answer to Qt's own range check.
    if (type == QAccessible::NoBoundary || line < 0) {
        TextWindow whole(line < 0 ? QString() : all.text(0, -1));
        return side == Side::Before ? whole.textBeforeOffset(offset, type, startOffset, endOffset)
               : side == Side::At   ? whole.textAtOffset(offset, type, startOffset, endOffset)
                                    : whole.textAfterOffset(offset, type, startOffset, endOffset);
    }
    // The line that holds the offset and one either side: what a caret's reading needs, however
    // long the patch.
    const int from = all.lineStart(line - 1);
    TextWindow window(all.text(from, all.lineEnd(line + 1)));
    const int at = offset - from;
    QString found = side == Side::Before ? window.textBeforeOffset(at, type, startOffset, endOffset)
                    : side == Side::At   ? window.textAtOffset(at, type, startOffset, endOffset)
                                         : window.textAfterOffset(at, type, startOffset, endOffset);
    // A negative end means Qt found nothing, and it is passed on unshifted.
    if (*startOffset >= 0)
        *startOffset += from;
    if (*endOffset >= 0)
        *endOffset += from;
    return found;
}

QString PatchCanvasAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type,
                                                int* startOffset, int* endOffset) const {
    return nearOffset(Side::Before, offset, type, startOffset, endOffset);
}

QString PatchCanvasAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type,
                                            int* startOffset, int* endOffset) const {
    return nearOffset(Side::At, offset, type, startOffset, endOffset);
}

QString PatchCanvasAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type,
                                               int* startOffset, int* endOffset) const {
    return nearOffset(Side::After, offset, type, startOffset, endOffset);
}

// Without this, the text interface would not be offered and none of the text queries would reach
// this object.
void* PatchCanvasAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State PatchCanvasAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

// Value is the canvas's plain text in full; every other kind is the widget's default.
QString PatchCanvasAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return plainText();
    return QAccessibleWidget::text(t);
}

// Only index 0 exists, and only while Shift is extending a range; any other case gives 0–0.
void PatchCanvasAccessible::selection(int index, int* startOffset, int* endOffset) const {
    const auto range = canvas()->rangeOffsets();
    *startOffset = index == 0 && range ? range->first : 0;
    *endOffset = index == 0 && range ? range->second : 0;
}

int PatchCanvasAccessible::selectionCount() const {
    return canvas()->rangeOffsets() ? 1 : 0;
}

// Selections by offset are not taken: the canvas selects by mouse and keyboard within one side.
void PatchCanvasAccessible::addSelection(int, int) {}
void PatchCanvasAccessible::removeSelection(int) {}
void PatchCanvasAccessible::setSelection(int, int, int) {}

// The caret is the line cursor: at the start of its line.
int PatchCanvasAccessible::cursorPosition() const {
    // The offset of the start of the cursor's line, or 0 when there is no cursor.
    return canvas()->caretOffset();
}

// The canvas moves its line cursor to the line that holds position, scrolls to it and sends the
// accessibility events.
void PatchCanvasAccessible::setCursorPosition(int position) {
    canvas()->setCaretOffset(position);
}

// Offsets index the same accessibleText that characterCount measures and that nearOffset searches.
QString PatchCanvasAccessible::text(int startOffset, int endOffset) const {
    return canvas()->accessibleText().text(startOffset, endOffset);
}

int PatchCanvasAccessible::characterCount() const {
    return canvas()->accessibleText().size();
}

// No geometry is given; Qt reads an empty rectangle as unknown.
QRect PatchCanvasAccessible::characterRect(int) const {
    return QRect();
}

// -1 means no character lies under the point.
int PatchCanvasAccessible::offsetAtPoint(const QPoint&) const {
    return -1;
}

void PatchCanvasAccessible::scrollToSubstring(int, int) {}

// No formatting: a single empty-attribute run that covers the whole text.
QString PatchCanvasAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}
