#include "Views/Diff/PatchCanvasAccessible.hpp"

#include <algorithm>

#include "Views/Diff/PatchCanvas.hpp"

PatchCanvasAccessible::PatchCanvasAccessible(PatchCanvas* canvas)
    : QAccessibleWidget(canvas, QAccessible::EditableText) {}

QAccessibleInterface* PatchCanvasAccessible::create(const QString& className, QObject* object) {
    if (className == QLatin1String(PatchCanvas::staticMetaObject.className()))
        if (auto* canvas = qobject_cast<PatchCanvas*>(object))
            return new PatchCanvasAccessible(canvas);
    return nullptr;
}

PatchCanvas* PatchCanvasAccessible::canvas() const {
    return static_cast<PatchCanvas*>(widget());
}

QString PatchCanvasAccessible::plainText() const {
    return canvas()->plainText();
}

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

QString PatchCanvasAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return plainText();
    return QAccessibleWidget::text(t);
}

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
    return canvas()->caretOffset();
}

void PatchCanvasAccessible::setCursorPosition(int position) {
    canvas()->setCaretOffset(position);
}

QString PatchCanvasAccessible::text(int startOffset, int endOffset) const {
    const QString all = plainText();
    const int start = std::clamp(startOffset, 0, int(all.size()));
    const int end = std::clamp(endOffset < 0 ? int(all.size()) : endOffset, start, int(all.size()));
    return all.mid(start, end - start);
}

int PatchCanvasAccessible::characterCount() const {
    return int(plainText().size());
}

QRect PatchCanvasAccessible::characterRect(int) const {
    return QRect();
}

int PatchCanvasAccessible::offsetAtPoint(const QPoint&) const {
    return -1;
}

void PatchCanvasAccessible::scrollToSubstring(int, int) {}

QString PatchCanvasAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}
