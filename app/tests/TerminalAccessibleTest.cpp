// What assistive technology reads of the terminal view: a terminal whose text is the rows it
// shows with the caret at the cursor, and the selection both ways.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include "LinkTestSupport.hpp"
#include "Views/Terminal/TerminalAccessible.hpp"
#include "Views/Terminal/TerminalView.hpp"

using linktest::waitUntil;

namespace {

class TerminalAccessibleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        view.resize(view.sizeForGrid(10, 4));
        view.show();
    }

    QAccessibleTextInterface* text() {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
        return accessible ? accessible->textInterface() : nullptr;
    }

    // Output shown, painted.
    void show(const QByteArray& bytes) {
        view.feed(bytes);
        ASSERT_TRUE(waitUntil([&] { return !view.hasPendingFrame(); }));
    }

    TerminalView view;
};

TEST_F(TerminalAccessibleTest, IsATerminalWithTheTextOfItsRowsAndTheCaretAtTheCursor) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Terminal);
    EXPECT_TRUE(accessible->state().multiLine);

    struct Case {
        const char* output;
        QString text;
        int caret;
    };
    const Case cases[] = {
        // Rows end without their blanks; empty rows are empty lines.
        {"hello  \r\nworld", QStringLiteral("hello\nworld\n\n"), 11},
        // A prompt keeps the blank before the caret.
        {"$ ", QStringLiteral("$ \n\n\n"), 2},
        // Wide characters are one character each; the caret counts characters, not cells.
        {"\xe4\xb8\xad\xe6\x96\x87x", QStringLiteral("中文x\n\n\n"), 3},
        // The cursor moved up: the caret follows it, with text below.
        {"ab\r\ncd\x1b[A\x1b[2D", QStringLiteral("ab\ncd\n\n"), 0},
        // A line longer than the row wraps into the next row.
        {"abcdefghijkl", QStringLiteral("abcdefghij\nkl\n\n"), 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        view.resetTerminal();
        show(c.output);
        ASSERT_NE(text(), nullptr);
        EXPECT_EQ(text()->text(0, -1), c.text);
        EXPECT_EQ(text()->characterCount(), c.text.size());
        EXPECT_EQ(text()->cursorPosition(), c.caret);
    }
}

TEST_F(TerminalAccessibleTest, PlacesCharactersWhereTheViewDrawsThem) {
    show("one\r\ntwo");
    ASSERT_NE(text(), nullptr);
    const QSize cell = view.cellSize();
    // "w" is row 1, column 1.
    const QRect w = text()->characterRect(5);
    EXPECT_EQ(w, QRect(view.mapToGlobal(QPoint(cell.width(), cell.height())), cell));
    EXPECT_EQ(text()->offsetAtPoint(w.center()), 5);
    EXPECT_EQ(text()->offsetAtPoint(view.mapToGlobal(QPoint(-5, -5))), -1);
}

TEST_F(TerminalAccessibleTest, SharesTheSelectionWithTheView) {
    show("alpha beta\r\ngamma");
    ASSERT_NE(text(), nullptr);
    EXPECT_EQ(text()->selectionCount(), 0);
    text()->setSelection(0, 6, 13);
    EXPECT_EQ(view.selectedText(), QStringLiteral("beta\nga"));
    int start = -1, end = -1;
    text()->selection(0, &start, &end);
    EXPECT_EQ(text()->text(start, end), QStringLiteral("beta\nga"));
    text()->removeSelection(0);
    EXPECT_EQ(text()->selectionCount(), 0);
    EXPECT_TRUE(view.selectedText().isEmpty());
}

TEST_F(TerminalAccessibleTest, ReadsTheScrollbackTheViewIsScrolledTo) {
    for (int i = 0; i < 8; ++i)
        view.feed("line " + QByteArray::number(i) + "\r\n");
    show("$ ");
    ASSERT_NE(text(), nullptr);
    EXPECT_EQ(text()->text(0, -1), QStringLiteral("line 5\nline 6\nline 7\n$ "));
    view.scrollBy(2);
    EXPECT_EQ(text()->text(0, -1), QStringLiteral("line 3\nline 4\nline 5\nline 6"));
    // The cursor's row is out of view: the caret is at the end.
    EXPECT_EQ(text()->cursorPosition(), text()->characterCount());
}

}  // namespace

TEST(TerminalTextChange, IsTheOneStretchThatDiffers) {
    struct Case {
        const char* rule;
        QString before;
        QString after;
        TerminalTextChange change;
    };
    const Case cases[] = {
        {"a character typed at the caret", "$ ", "$ a", {2, "", "a"}},
        {"a character deleted", "$ ab", "$ a", {3, "b", ""}},
        {"a line changed between others", "one\ntwo\nsix", "one\nten\nsix", {5, "wo", "en"}},
        {"a repeated letter is one insertion", "aa", "aaa", {2, "", "a"}},
        {"everything new", "abc", "xyz", {0, "abc", "xyz"}},
        {"from nothing", "", "hello", {0, "", "hello"}},
        {"a surrogate pair stays whole",
         QString::fromUtf8("x\U0001F600"),
         QString::fromUtf8("x\U0001F601"),
         {1, QString::fromUtf8("\U0001F600"), QString::fromUtf8("\U0001F601")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const TerminalTextChange change = TerminalTextChange::between(c.before, c.after);
        EXPECT_EQ(change.position, c.change.position);
        EXPECT_EQ(change.removed, c.change.removed);
        EXPECT_EQ(change.inserted, c.change.inserted);
        // Applied to the text before, it gives the text after.
        EXPECT_EQ(
            QString(c.before).replace(change.position, change.removed.size(), change.inserted),
            c.after);
    }
}
