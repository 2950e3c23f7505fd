// What screen readers read of a patch: the canvas as read-only multi-line text, one line per
// patch row in the patch's own order, each with its marker ("+", "-", " ") and hunk headers as
// they stand, whatever is folded or laid out side by side on screen. The caret is the canvas's line
// cursor at the start of its line, and a range Shift makes is the selection. Only what is asked
// for is made: a range from the lines it covers, a word or line from the lines around it.
//
// GUI thread. Made by the accessibility factory that `PatchCanvas` installs.
#pragma once

#include <QAccessibleWidget>

class PatchCanvas;

class PatchCanvasAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit PatchCanvasAccessible(PatchCanvas* canvas);

    // The factory for `QAccessible::installFactory`: an interface for a `PatchCanvas`, else none.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(QAccessible::Text t) const override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  private:
    enum class Side { Before, At, After };
    PatchCanvas* canvas() const;
    QString plainText() const;
    // Qt's boundary search run over the lines around `offset` only.
    QString nearOffset(Side side, int offset, QAccessible::TextBoundaryType type, int* startOffset,
                       int* endOffset) const;
};
