// What assistive technology reads of a terminal view: a terminal (its role) whose text is the
// rows it shows, one line per row without the blanks at their ends, with the caret where the
// terminal's cursor is and the user's selection. `TerminalView` announces changes of the text
// (only the part that changed: a typed character is one insertion at the caret, not the screen
// read again) and of the caret while an assistive technology listens. GUI thread.
#pragma once

#include <QAccessibleWidget>
#include <QList>

#include "Model/Terminal/TerminalSelection.hpp"

class TerminalView;

// The text of the rows a view shows and the caret's place in it.
struct TerminalScreenText {
    QString text;
    int caret = 0;
    // Where each shown row starts in `text`, top to bottom, and for each of its columns where
    // the column starts within the row's text (with one more entry: the row's length).
    QList<int> rowStarts;
    QList<QList<int>> columns;

    static TerminalScreenText of(const TerminalView& view);
    // The offset of a cell, or of the text's start or end for a line above or below the view.
    int offsetOf(const TerminalView& view, TerminalPoint point) const;
    // The cell at a character offset.
    TerminalPoint pointOf(const TerminalView& view, int offset) const;
};

// The one stretch that differs between two texts: at `position`, `removed` became `inserted`.
// The longest common start is taken first, then the longest common end of what is left.
struct TerminalTextChange {
    int position = 0;
    QString removed;
    QString inserted;

    static TerminalTextChange between(const QString& before, const QString& after);
    friend bool operator==(const TerminalTextChange&, const TerminalTextChange&) = default;
};

class TerminalAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit TerminalAccessible(TerminalView* view);

    // Makes every TerminalView answer with this interface (once per process).
    static void install();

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

  private:
    TerminalView* view() const;
};
