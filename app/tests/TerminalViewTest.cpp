// The terminal view with real mouse, wheel and key events: selecting and copying across wrapped
// lines and wide characters, scrolling through the scrollback while output goes on, finding text,
// links, and which answers to queries reach the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

#include "LinkTestSupport.hpp"
#include "Model/Terminal/TerminalSearch.hpp"
#include "Views/Terminal/TerminalView.hpp"

using linktest::waitUntil;

namespace {

// Each test gets a fresh view sized to a 10-column, 4-row grid and focused, so key clicks reach
// it. Everything the view sends toward the program collects in sent.
class TerminalViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        view.resize(view.sizeForGrid(10, 4));
        view.show();
        view.setFocus();
        QObject::connect(&view, &TerminalView::sendBytes,
                         [this](const QByteArray& bytes) { sent += bytes; });
    }

    // The middle of cell (row, col) of the view.
    QPoint cell(int row, int col) const {
        const QSize size = view.cellSize();
        return {col * size.width() + size.width() / 2, row * size.height() + size.height() / 2};
    }
    // The left edge of cell (row, col).
    QPoint edge(int row, int col) const {
        const QSize size = view.cellSize();
        // One pixel past the cell's left border, so a drag that ends here stops before this cell
        // rather than taking it.
        return {col * size.width() + 1, row * size.height() + size.height() / 2};
    }

    void drag(QPoint from, QPoint to) {
        QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, from);
        // The move carries the left button as held but none as changed, so the view sees a drag
        // between press and release.
        QMouseEvent move(QEvent::MouseMove, to, view.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, to);
    }

    QString copied() {
        // Clearing first means a shortcut that copies nothing yields an empty string, not the
        // previous test's text.
        QApplication::clipboard()->clear();
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        return QApplication::clipboard()->text();
    }

    TerminalView view;
    QByteArray sent;
};

}  // namespace

TEST_F(TerminalViewTest, HasTheGridItsSizeGivesAndReportsChanges) {
    EXPECT_EQ(view.columns(), 10);
    EXPECT_EQ(view.rows(), 4);
    QSignalSpy changes(&view, &TerminalView::terminalSizeChanged);
    view.resize(view.sizeForGrid(20, 6));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0], (QList<QVariant>{20, 6}));
    view.resize(view.sizeForGrid(20, 6) + QSize(1, 1));  // not a whole cell more
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(TerminalViewTest, CopiesAWrappedLineAsOneLineAndWideCharactersWhole) {
    // "abcdefghij" + "klm" wrap into one line; the wide characters take two cells each.
    view.feed("abcdefghijklm\r\n\xe4\xb8\xad\xe6\x96\x87x  \r\nend");
    // With ten columns, row 0 is "abcdefghij", row 1 "klm", row 2 the two wide characters in
    // columns 0 to 3 and x in 4, and row 3 "end". The drag runs from column 2 of row 0 to just
    // before column 2 of row 3, so it joins the wrap without a newline, drops the trailing spaces
    // and ends with "en".
    drag(edge(0, 2), edge(3, 2));
    EXPECT_EQ(copied(), QStringLiteral("cdefghijklm\n中文x\nen"));
    // A drag that starts in the right half of a wide character takes the whole character.
    drag(edge(2, 1), edge(2, 4));
    // Column 1 is the right half of the first wide character and the drag ends before column 4, so
    // exactly the two wide characters come out.
    EXPECT_EQ(copied(), QStringLiteral("中文"));
    // Released, the selection is the primary selection too (where the system has one).
    if (QApplication::clipboard()->supportsSelection()) {
        EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Selection), QStringLiteral("中文"));
    }
}

TEST_F(TerminalViewTest, DoubleClickSelectsAWordAndTripleClickTheWholeWrappedLine) {
    view.feed("cd ~/src/a.txt now\r\nnext");
    // Column 5 falls on the s of "~/src/a.txt". The word takes the tilde, slashes and dot along
    // but stops at the spaces.
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, cell(0, 5));
    EXPECT_EQ(copied(), QStringLiteral("~/src/a.txt"));
    // Coming right after the double-click, this click counts as the third and selects the whole
    // line, without the following "next".
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, cell(0, 5));
    EXPECT_EQ(copied(), QStringLiteral("cd ~/src/a.txt now"));
}

TEST_F(TerminalViewTest, ScrollsBackWithTheWheelAndKeepsItsPlaceWhileOutputGoesOn) {
    for (int i = 0; i < 20; ++i)
        view.feed("line " + QByteArray::number(i) + "\r\n");
    QTest::qWait(0);
    QWheelEvent up(cell(1, 1), view.mapToGlobal(cell(1, 1)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &up);
    // One notch of 120 moves three lines up into the scrollback.
    EXPECT_EQ(view.scrollOffset(), 3);
    view.feed("more\r\nand more\r\n");
    // Two new lines push the content up, so the offset grows by two to 5 and the same lines stay
    // in view. The wait lets the update land.
    ASSERT_TRUE(waitUntil([&] { return view.scrollOffset() == 5; }));
    // Typing goes back to the bottom.
    QTest::keyClick(&view, Qt::Key_X);
    EXPECT_EQ(view.scrollOffset(), 0);
    EXPECT_EQ(sent, "x");
}

TEST_F(TerminalViewTest, TheWheelScrollsFullScreenProgramsWithArrowsOrReportsIt) {
    view.feed("\x1b[?1049h");
    QWheelEvent down(cell(1, 1), view.mapToGlobal(cell(1, 1)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &down);
    // Without mouse reporting, one notch down becomes three cursor-down sequences.
    EXPECT_EQ(sent, "\x1b[B\x1b[B\x1b[B");
    sent.clear();
    view.feed("\x1b[?1000h\x1b[?1006h");
    QApplication::sendEvent(&view, &down);
    // With mouse tracking and SGR encoding on, the notch is reported instead: 65 is wheel down (64
    // plus 1), and cell (1, 1) becomes 1-based column 2, row 2.
    EXPECT_EQ(sent, "\x1b[<65;2;2M");
}

TEST_F(TerminalViewTest, FindsTextUpwardsAndSelectsIt) {
    // Twelve lines in a four-row view push row 3, the one with the needle, into the scrollback.
    for (int i = 0; i < 12; ++i)
        view.feed("row " + QByteArray::number(i) + (i == 3 ? " needle" : "") + "\r\n");
    QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    auto* field = view.findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isVisible());
    // Typed in capitals, the search still matches the lower-case text, so the match ignores case.
    QTest::keyClicks(field, QStringLiteral("NEEDLE"));
    EXPECT_EQ(view.selectedText(), QStringLiteral("needle"));
    EXPECT_GT(view.scrollOffset(), 0);  // scrolled to where it is
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(field->isVisible());
}

TEST_F(TerminalViewTest, ControlClickOpensWebAndMailLinksOnly) {
    view.resize(view.sizeForGrid(40, 4));
    view.feed("see https://example.com/a_(b). or\r\nfile:///etc/passwd mailto:x@y.z");
    QSignalSpy links(&view, &TerminalView::linkActivated);
    // Column 10 of row 0 lies inside the https address. The emitted link leaves out the trailing
    // period and keeps the balanced parentheses.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, cell(0, 10));
    // Row 1 column 5 is inside the file address, which emits nothing. Column 25 is the colon of
    // the mailto address.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, cell(1, 5));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, cell(1, 25));
    // Without Control, the same click over the link emits nothing, so only two signals arrive.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, cell(0, 10));
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0][0].toString(), QStringLiteral("https://example.com/a_(b)"));
    EXPECT_EQ(links[1][0].toString(), QStringLiteral("mailto:x@y.z"));
}

TEST_F(TerminalViewTest, TheContextMenuCopiesPastesSelectsFindsClearsAndOpensLinks) {
    view.resize(view.sizeForGrid(40, 4));
    QSignalSpy links(&view, &TerminalView::linkActivated);
    struct Case {
        const char* title;
        QPoint at;  // where the menu was asked for
        std::function<void()> before;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"Copy", cell(0, 0),
         [&] {
             view.selectCells({view.screen().lineId(1), 0}, {view.screen().lineId(1), 5});
         },
         [&] { return QApplication::clipboard()->text() == QStringLiteral("first"); }},
        {"Paste", cell(0, 0), [&] { QApplication::clipboard()->setText(QStringLiteral("pasted")); },
         [&] { return sent == "pasted"; }},
        {"Select All", cell(0, 0), [] {},
         [&] {
             return view.selectedText().startsWith(QStringLiteral("old")) &&
                    view.selectedText().contains(QStringLiteral("mailto:x@y.z"));
         }},
        {"Find…", cell(0, 0), [] {},
         [&] { return view.findChild<QLineEdit*>() && view.findChild<QLineEdit*>()->isVisible(); }},
        {"Clear Scrollback", cell(0, 0), [] {},
         [&] { return view.screen().scrollbackSize() == 0; }},
        {"Open Link", cell(2, 10), [] {},
         [&] {
             return links.size() == 1 &&
                    links[0][0].toString() == QStringLiteral("https://example.com/x");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Six lines in four rows leave "old" and "older" in the scrollback. Screen row 1 is then
        // "first line", and row 2 holds the link at column 10.
        view.resetTerminal();
        view.feed(
            "old\r\nolder\r\noldest\r\nfirst line\r\nsee https://example.com/x or\r\nmailto:x@y.z");
        ASSERT_GT(view.screen().scrollbackSize(), 0);
        // Clearing the clipboard, the sent bytes and the link spy keeps one case's effects from
        // satisfying the next.
        QApplication::clipboard()->clear();
        sent.clear();
        links.clear();
        c.before();
        std::unique_ptr<QMenu> menu(view.contextMenu(c.at));
        QAction* chosen = nullptr;
        // Titles are compared up to the first tab, which separates the text from a shortcut; the
        // last match wins.
        for (QAction* action : menu->actions())
            if (action->text().section(QLatin1Char('\t'), 0, 0) == QString::fromUtf8(c.title))
                chosen = action;
        ASSERT_NE(chosen, nullptr);
        ASSERT_TRUE(chosen->isEnabled());
        chosen->trigger();
        EXPECT_TRUE(c.done());
    }
}

TEST_F(TerminalViewTest, TheContextMenuOffersALinkOnlyOverOneAndCopyOnlyWithASelection) {
    view.resize(view.sizeForGrid(40, 4));
    view.feed("see https://example.com/x or");
    QApplication::clipboard()->clear();
    std::unique_ptr<QMenu> overText(view.contextMenu(cell(0, 1)));
    std::unique_ptr<QMenu> overLink(view.contextMenu(cell(0, 10)));
    const auto titles = [](QMenu& menu) {
        QStringList out;
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                out << action->text().section(QLatin1Char('\t'), 0, 0) +
                           (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return out;
    };
    // Over plain text, with no selection and nothing to paste, Copy and Paste show but are off,
    // and no link items appear.
    EXPECT_EQ(titles(*overText), (QStringList{"Copy (off)", "Paste (off)", "Select All", "Find…",
                                              "Clear Scrollback"}));
    EXPECT_EQ(titles(*overLink).mid(0, 2), (QStringList{"Open Link", "Copy Link"}));
}

TEST(TerminalSearchLinks, FollowsAnAddressAcrossAWrap) {
    TerminalScreen screen(3, 12, 10);
    screen.feed("go https://a.example/long/path now");
    // Row 1 column 3 lies in the wrapped tail of the address. The link found there is the whole
    // address, starting at column 3 of row 0, after "go ".
    const auto link = TerminalSearch::linkAt(screen, {screen.lineId(1), 3});
    ASSERT_TRUE(link);
    EXPECT_EQ(link->url, QStringLiteral("https://a.example/long/path"));
    EXPECT_EQ(link->cells.first, (TerminalPoint{screen.lineId(0), 3}));
    EXPECT_FALSE(TerminalSearch::linkAt(screen, {screen.lineId(0), 0}));
}

TEST_F(TerminalViewTest, AnswersQueriesOfLiveOutputOnlyAndColoursAlways) {
    // A device attributes query fed as live output is answered with a reply starting ESC [ ?.
    view.feed("\x1b[c");
    EXPECT_TRUE(sent.startsWith("\x1b[?"));
    sent.clear();
    // Replayed output gets no answer at all: not to the attributes query, the cursor position
    // query or the background colour query.
    view.feed("\x1b[c\x1b[6n\x1b]11;?\x07", TerminalView::Feed::Replay);
    EXPECT_TRUE(sent.isEmpty());
    view.feed("\x1b]11;?\x07");
    // The background colour comes back in 16-bit-per-channel form, closed with BEL as the query
    // was.
    EXPECT_EQ(sent, "\x1b]11;rgb:ffff/ffff/ffff\x07");
    sent.clear();
    view.setAnswersDeviceQueries(false);
    view.feed("\x1b[c\x1b]10;?\x1b\\");
    // With device queries off, the attributes query goes unanswered, but the foreground colour
    // query is still answered, closed with ST as it was asked.
    EXPECT_EQ(sent, "\x1b]10;rgb:0000/0000/0000\x1b\\");
}

TEST_F(TerminalViewTest, RingsAndCopiesForLiveOutputOnly) {
    QSignalSpy bells(&view, &TerminalView::bellRang);
    QSignalSpy writes(&view, &TerminalView::clipboardWriteRequested);
    view.feed("\a\x1b]52;c;aGVsbG8=\a", TerminalView::Feed::Replay);
    EXPECT_EQ(bells.size(), 0);
    EXPECT_EQ(writes.size(), 0);
    // Live, the bell rings once and the valid base64 payload asks for one write of its decoded
    // bytes. The payload "!!!" is not valid base64 and asks for nothing.
    view.feed("\a\x1b]52;c;aGVsbG8=\a\x1b]52;c;!!!\a");
    EXPECT_EQ(bells.size(), 1);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0][0].toByteArray(), "hello");
}

TEST_F(TerminalViewTest, DrawsOnlyTheRowsThatChanged) {
    // Becoming the active window repaints the whole view (the palette's active colours): that
    // happens, late on a busy machine, before the spy looks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view, 30'000));
    view.feed("a\r\nb\r\nc");
    // The first content is drawn, and nothing of it waits to be painted, before the spy looks.
    ASSERT_TRUE(waitUntil([&] { return !view.hasPendingFrame(); }));
    // Paints at once, so everything owed so far is painted before the spy is installed and only
    // the next change shows up in it.
    view.repaint();
    struct PaintSpy : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } spy;
    view.installEventFilter(&spy);
    view.feed("\x1b[2;3Hz");  // row 1 changes, and the cursor moves from row 2
    ASSERT_TRUE(waitUntil([&] { return !spy.region.isEmpty(); }));
    // A short wait catches any later paint, so a full repaint after the first would still fail the
    // checks.
    QTest::qWait(50);
    const int height = view.cellSize().height();
    EXPECT_FALSE(spy.region.intersects(QRect(0, 0, 10, height)));  // row 0 untouched
    EXPECT_TRUE(spy.region.intersects(QRect(0, height, 10, height)));
    // Row 3 neither changed nor held the cursor, so it stays unpainted too.
    EXPECT_FALSE(spy.region.intersects(QRect(0, 3 * height, 10, height)));
}
