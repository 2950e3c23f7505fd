// What assistive technology reads of a terminal view: a terminal (its role) whose text is its
// kept scrollback and its screen as one text (`TerminalAccessibleText`), with the caret where the
// terminal's cursor is and the user's selection. `TerminalView` announces changes of the text
// (only what changed: a typed character is one insertion at the caret, a scroll the new lines at
// the end, never the screen read again; an attach's snapshot at most the screen it shows, never
// the history above it) and of the caret while an assistive technology listens.
// GUI thread.
#pragma once

#include <QAccessibleWidget>

class TerminalView;

class TerminalAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit TerminalAccessible(TerminalView* view);

    // Makes every TerminalView answer with this interface (once per process).
    static void install();
    // Where a view's announcements go: to `QAccessible::updateAccessibility`, or to a test's
    // recorder (Qt hands events to its own update handler only while a platform's accessibility
    // bridge is on, which the offscreen platform never turns on). Returns the one it replaces.
    using Announcer = void (*)(QAccessibleEvent* event);
    static Announcer setAnnouncer(Announcer announcer);
    static void announce(QAccessibleEvent* event);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    // Qt's rules for characters, words and lines, run over the lines around the offset rather
    // than the whole scrollback, which a screen reader asks about at every change it hears.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;

  private:
    enum class Side { Before, At, After };
    QString textAround(Side side, int offset, QAccessible::TextBoundaryType boundaryType,
                       int* startOffset, int* endOffset) const;
    TerminalView* view() const;
};
