// What assistive technology reads of the terminal view: a terminal whose text is its scrollback
// and screen with the caret at the cursor, the selection both ways, and what it is told when
// output comes: only what changed, never the lines it read before.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include <functional>

#include "LinkTestSupport.hpp"
#include "Views/Terminal/TerminalAccessible.hpp"
#include "Views/Terminal/TerminalAccessibleText.hpp"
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

TEST_F(TerminalAccessibleTest, ReadsTheScrollbackAndTheScreenAsOneTextWhereverTheViewIsScrolled) {
    for (int i = 0; i < 8; ++i)
        view.feed("line " + QByteArray::number(i) + "\r\n");
    show("$ ");
    ASSERT_NE(text(), nullptr);
    const QString all =
        QStringLiteral("line 0\nline 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\n$ ");
    EXPECT_EQ(text()->text(0, -1), all);
    EXPECT_EQ(text()->text(7, 13), QStringLiteral("line 1"));
    EXPECT_EQ(text()->cursorPosition(), all.size());

    // Scrolling the view moves no text: "line 3" is drawn in its top row.
    view.scrollBy(2);
    EXPECT_EQ(text()->text(0, -1), all);
    EXPECT_EQ(text()->cursorPosition(), all.size());
    const int line3 = int(all.indexOf(QStringLiteral("line 3")));
    EXPECT_EQ(text()->characterRect(line3), QRect(view.mapToGlobal(QPoint(0, 0)), view.cellSize()));
    EXPECT_EQ(text()->offsetAtPoint(view.mapToGlobal(QPoint(1, 1))), line3);

    // Asked to show the first line, the view scrolls to it.
    text()->scrollToSubstring(0, 6);
    EXPECT_EQ(view.scrollOffset(), 5);
    text()->setSelection(0, 0, 13);
    EXPECT_EQ(view.selectedText(), QStringLiteral("line 0\nline 1"));
}

// Qt's own answers for characters, words and lines over a whole text.
class WholeText : public QAccessibleTextInterface {
  public:
    explicit WholeText(QString text) : m_text(std::move(text)) {}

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

// A screen reader moves by character, word and line through the scrollback as through any text;
// the terminal answers from the lines around the offset, as Qt answers from the whole text.
TEST_F(TerminalAccessibleTest, FindsCharactersWordsAndLinesAsQtDoesInTheWholeText) {
    view.resize(view.sizeForGrid(20, 4));
    show(
        "alpha beta\r\n\r\ngamma, delta.\r\n\r\n\r\nepsilon\r\nzeta eta theta\r\n  iota "
        "\xe4\xb8\xad\xe6\x96\x87 kappa\r\n\r\n$ ");
    ASSERT_NE(text(), nullptr);
    const WholeText whole(text()->text(0, -1));
    ASSERT_TRUE(whole.text(0, 12).startsWith(QStringLiteral("alpha beta\n")));
    using Ask =
        QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
    const std::pair<const char*, Ask> sides[] = {
        {"before", &QAccessibleTextInterface::textBeforeOffset},
        {"at", &QAccessibleTextInterface::textAtOffset},
        {"after", &QAccessibleTextInterface::textAfterOffset},
    };
    for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                QAccessible::LineBoundary, QAccessible::ParagraphBoundary}) {
        for (const auto& [side, ask] : sides) {
            for (int offset = -1; offset <= whole.characterCount() + 1; ++offset) {
                SCOPED_TRACE(testing::Message() << side << " " << offset << " by " << boundary);
                int start = 0, end = 0, wholeStart = 0, wholeEnd = 0;
                const QString found = (text()->*ask)(offset, boundary, &start, &end);
                const QString expected = (whole.*ask)(offset, boundary, &wholeStart, &wholeEnd);
                ASSERT_EQ(found, expected);
                ASSERT_EQ(start, wholeStart);
                ASSERT_EQ(end, wholeEnd);
            }
        }
    }
}

// What a screen reader hears while output comes: each case shows some output, a screen reader
// starts listening (and reads the text), the case makes one change, and checks that the changes
// heard turn the text heard before into the text read now, and that they are what changed and no
// more: the new lines of a scroll, a row changed in place, lines the scrollback let go of, never
// the lines that stayed.
class TerminalAnnouncementTest : public ::testing::Test {
  protected:
    struct Heard {
        QAccessible::Event type;
        int position;
        QString removed;
        QString inserted;
        int caret;
    };

    void SetUp() override {
        s_heard = &heard;
        m_previous = TerminalAccessible::setAnnouncer(&record);
    }
    void TearDown() override {
        QAccessible::setActive(false);
        TerminalAccessible::setAnnouncer(m_previous);
        s_heard = nullptr;
    }

    static void record(QAccessibleEvent* event) {
        if (!s_heard || !qobject_cast<TerminalView*>(event->object()))
            return;
        switch (event->type()) {
            case QAccessible::TextInserted: {
                const auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
                *s_heard << Heard{e->type(), e->changePosition(), {}, e->textInserted(), -1};
                break;
            }
            case QAccessible::TextRemoved: {
                const auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
                *s_heard << Heard{e->type(), e->changePosition(), e->textRemoved(), {}, -1};
                break;
            }
            case QAccessible::TextUpdated: {
                const auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
                *s_heard << Heard{e->type(), e->changePosition(), e->textRemoved(),
                                  e->textInserted(), -1};
                break;
            }
            case QAccessible::TextCaretMoved: {
                const auto* e = static_cast<QAccessibleTextCursorEvent*>(event);
                *s_heard << Heard{e->type(), -1, {}, {}, e->cursorPosition()};
                break;
            }
            default:
                break;
        }
    }

    QList<Heard> heard;

  private:
    static inline QList<Heard>* s_heard = nullptr;
    TerminalAccessible::Announcer m_previous = nullptr;
};

// 20 columns by 5 rows: "line 1" to "line 8" in the scrollback, "line 9" to "line 12" and the
// prompt on the screen, the cursor after the prompt.
const QByteArray kFull =
    "line 1\r\nline 2\r\nline 3\r\nline 4\r\nline 5\r\nline 6\r\nline 7\r\nline 8\r\n"
    "line 9\r\nline 10\r\nline 11\r\nline 12\r\n$ ";
const QString kHistory =
    QStringLiteral("line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\n");
const QString kScreen = QStringLiteral("line 9\nline 10\nline 11\nline 12\n$ ");
const QByteArray kFullScreenProgram =
    "\x1b[?1049h\x1b[H\x1b[2Jrow 1\r\nrow 2\r\nrow 3\r\nrow 4\r\nrow 5\x1b[1;1H";

std::function<void(TerminalView&)> feeding(const QByteArray& bytes) {
    return [bytes](TerminalView& view) { view.feed(bytes); };
}

TEST_F(TerminalAnnouncementTest, TellsOnlyWhatChanged) {
    struct Case {
        const char* rule;
        std::function<void(TerminalView&)> before;
        std::function<void(TerminalView&)> change;
        // All that the changes heard took away, and all they brought, in the order heard.
        QString removed;
        QString inserted;
    };
    const Case cases[] = {
        {"a typed character is itself", feeding(kFull), feeding("x"), "", "x"},
        {"a command on a full screen adds its lines at the end", feeding(kFull),
         feeding("x\r\nsh: x: not found\r\n$ "), "", "x\nsh: x: not found\n$ "},
        {"a screenful of output adds that screenful", feeding(kFull),
         feeding("\r\nnew 1\r\nnew 2\r\nnew 3\r\nnew 4\r\nnew 5\r\n$ "),
         " ",  // the blank after the old prompt, which no longer holds the cursor
         "\nnew 1\nnew 2\nnew 3\nnew 4\nnew 5\n$ "},
        {"lines the scrollback lets go of leave from the top",
         [](TerminalView& view) {
             view.setScrollbackLines(2);
             view.feed("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n$ ");
         },
         feeding("\r\ng\r\nh\r\n$ "), "a\nb\nc\n ", "\ng\nh\n$ "},
        {"a flood brings only the lines that are kept",
         [](TerminalView& view) {
             view.setScrollbackLines(3);
             view.feed(kFull);
         },
         [](TerminalView& view) {
             QByteArray flood = "\r\n";
             for (int i = 1; i <= 100; ++i)
                 flood += "n " + QByteArray::number(i) + "\r\n";
             view.feed(flood + "$ ");
         },
         "line 6\nline 7\nline 8\n" + kScreen, "n 94\nn 95\nn 96\nn 97\nn 98\nn 99\nn 100\n$ "},
        {"a cleared screen is its rows, not the scrollback", feeding(kFull),
         feeding("\x1b[H\x1b[2J$ "), kScreen, "$ \n\n\n\n"},
        {"an erased scrollback goes from the top", feeding(kFull),
         feeding("\x1b[H\x1b[2J\x1b[3J$ "), kHistory + kScreen, "$ \n\n\n\n"},
        {"a spinner is the character it turned", feeding(kFull + "\r\n\u280b working"),
         feeding("\r\u2819 working"), "\u280b", "\u2819"},
        {"a full-screen program's redraw is the row it changed",
         feeding(kFull + kFullScreenProgram),
         feeding("\x1b[H\x1b[2Jrow 1\r\nrow 2\r\nrow 3 edited\r\nrow 4\r\nrow 5\x1b[1;1H"), "",
         " edited"},
        {"a full-screen program replaces the screen's rows, not the scrollback", feeding(kFull),
         feeding(kFullScreenProgram), kScreen, "row 1\nrow 2\nrow 3\nrow 4\nrow 5"},
        {"the same output replayed after a reset is no change", feeding(kFull),
         [](TerminalView& view) {
             view.resetTerminal();
             view.feed(kFull, TerminalView::Feed::Replay);
         },
         "", ""},
        {"a narrower view cuts its rows, not the scrollback", feeding(kFull),
         [](TerminalView& view) { view.resize(view.sizeForGrid(5, 5)); },
         " 9\nline 10\nline 11\nline 12", "\nline\nline\nline"},
        {"a taller view shows more of the same lines", feeding(kFull),
         [](TerminalView& view) { view.resize(view.sizeForGrid(20, 8)); }, "", ""},
        {"a shorter view with blank rows below the cursor loses them from the end",
         feeding("one\r\ntwo\x1b[H"),
         [](TerminalView& view) { view.resize(view.sizeForGrid(20, 3)); }, "\n\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        TerminalView view;
        view.resize(view.sizeForGrid(20, 5));
        view.show();
        ASSERT_EQ(view.rows(), 5);
        c.before(view);
        ASSERT_TRUE(waitUntil([&] { return !view.hasPendingFrame(); }));
        QAccessible::setActive(true);
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(&view)->textInterface();
        QString reader = text->text(0, -1);
        const int caretBefore = text->cursorPosition();
        heard.clear();

        c.change(view);
        ASSERT_TRUE(waitUntil([&] { return !view.hasPendingFrame(); }));
        QString removed, inserted;
        int caret = caretBefore;
        for (const Heard& h : std::as_const(heard)) {
            if (h.type == QAccessible::TextCaretMoved) {
                caret = h.caret;
                continue;
            }
            // What a change takes away is what the reader holds there.
            ASSERT_LE(h.position + h.removed.size(), reader.size());
            EXPECT_EQ(reader.mid(h.position, h.removed.size()).toStdString(),
                      h.removed.toStdString());
            reader.replace(h.position, h.removed.size(), h.inserted);
            removed += h.removed;
            inserted += h.inserted;
        }
        EXPECT_EQ(reader.toStdString(), text->text(0, -1).toStdString());
        EXPECT_EQ(caret, text->cursorPosition());
        EXPECT_EQ(removed.toStdString(), c.removed.toStdString());
        EXPECT_EQ(inserted.toStdString(), c.inserted.toStdString());
    }
}

// A session's output replayed into the view (an attach's snapshot) brings back what was there
// before: a reader is told at most the screen it shows, never the history above it, unless the
// replay changed no more than a screenful (output that came while the view was away is told as
// it is), and output after it is told as it comes.
TEST_F(TerminalAnnouncementTest, AReplayTellsAtMostTheScreenItShows) {
    QByteArray history;
    for (int i = 1; i <= 200; ++i)
        history += "line " + QByteArray::number(i) + "\r\n";
    struct Case {
        const char* rule;
        QByteArray before;  // shown before the replay
        QByteArray replay;
        QString inserted;  // all that the changes heard brought
    };
    const Case cases[] = {
        {"a long history selected in a fresh view is its screen", "", history + "$ ",
         "line 197\nline 198\nline 199\nline 200\n$ "},
        {"a long history attached again is what came meanwhile", history + "$ ",
         history + "$ x\r\nsh: x: not found\r\n$ ", "x\nsh: x: not found\n$ "},
        {"the same history attached again is nothing", history + "$ ", history + "$ ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        TerminalView view;
        view.resize(view.sizeForGrid(20, 5));
        view.show();
        ASSERT_EQ(view.rows(), 5);
        view.feed(c.before);
        ASSERT_TRUE(waitUntil([&] { return !view.hasPendingFrame(); }));
        QAccessible::setActive(true);
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(&view)->textInterface();
        heard.clear();

        view.resetTerminal();
        view.feed(c.replay, TerminalView::Feed::Replay);
        ASSERT_TRUE(waitUntil([&] { return !view.hasPendingFrame(); }));
        ASSERT_GT(text->characterCount(), 1000) << "the history is in the text";
        QString inserted;
        for (const Heard& h : std::as_const(heard)) {
            EXPECT_LE(h.removed.size(), 5 * 21) << h.removed.left(40).toStdString();
            EXPECT_LE(h.inserted.size(), 5 * 21) << h.inserted.left(40).toStdString();
            if (h.type != QAccessible::TextCaretMoved)
                inserted += h.inserted;
        }
        EXPECT_EQ(inserted.toStdString(), c.inserted.toStdString());
        EXPECT_EQ(view.accessibleText().caret(), text->characterCount());

        // Output after it is told as it comes, where the text then has it.
        heard.clear();
        view.feed("y");
        ASSERT_TRUE(waitUntil([&] { return !view.hasPendingFrame(); }));
        ASSERT_FALSE(heard.isEmpty());
        EXPECT_EQ(heard.first().inserted.toStdString(), "y");
        EXPECT_EQ(text->text(heard.first().position, heard.first().position + 1), "y");
    }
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
