// The patch view offscreen: what it shows for each kind of file, picking lines by their numbers
// with real clicks, the composer and notes, gap rows, what a new path or patch resets, that only
// the rows in view are laid out, and that a very long line is laid out only up to a bound.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "EventLoopProbe.hpp"
#include "LinkTestSupport.hpp"
#include "PatchTestSupport.hpp"
#include "Views/Diff/CommentComposer.hpp"
#include "Views/Diff/CommentNote.hpp"
#include "Views/Diff/DiffTheme.hpp"
#include "Views/Diff/PatchCanvas.hpp"
#include "Views/Diff/PatchTextMarker.hpp"
#include "Views/Diff/PatchView.hpp"

using namespace patchtest;
using Content = PatchView::Content;
using RowKind = PatchDisplayRow::Kind;

namespace {

DiffFile fileWith(const QString& path, const QString& patch) {
    DiffFile file;
    file.path = path;
    file.patch = patch;
    return file;
}

const QString kPatch =
    diffText({"@@ -1,4 +1,5 @@", " one", "-two", "+2", "+2b", " three", " four"});

struct Recorded {
    QList<QList<int>> added;  // the ids of each added comment's lines
    QStringList texts;
    QList<QUuid> removed;
};

CommentContext contextFor(Recorded& record, QList<PatchComment> existing = {}) {
    CommentContext context;
    context.existing = std::move(existing);
    context.add = [&record](const QList<PatchLine>& lines, const QString& text) {
        QList<int> ids;
        for (const PatchLine& line : lines)
            ids << line.id;
        record.added << ids;
        record.texts << text;
    };
    context.remove = [&record](const QUuid& id) { record.removed << id; };
    return context;
}

class PatchViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        view.resize(700, 500);
        view.show();
    }

    int rowOf(RowKind kind, int left) const {
        const auto& rows = view.canvas()->rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].kind == kind && rows[i].left == left)
                return int(i);
        }
        return -1;
    }

    // A click on the number cell of the unified row of line `id`.
    void clickNumber(int id, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QRect row = view.canvas()->rowRect(rowOf(RowKind::Unified, id));
        QTest::mouseClick(view.canvas()->viewport(), Qt::LeftButton, modifiers,
                          QPoint(20, row.center().y()));
    }

    template <class W>
    W* attachment() const {
        return view.canvas()->viewport()->findChild<W*>();
    }

    PatchView view;
};

}  // namespace

TEST_F(PatchViewTest, ShowsAMessageOrTheFolderForFilesWithoutDrawableText) {
    struct Row {
        const char* name;
        DiffFile file;
        Content content;
        QString message;
    };
    DiffFile folder = fileWith("build/", kPatch);
    folder.binary = true;
    DiffFile binary = fileWith("image.png", kPatch);
    binary.binary = true;
    const Row rows[] = {
        {"a folder, even with a patch and the binary flag", folder, Content::Folder, ""},
        {"a binary file, even with a patch", binary, Content::Binary, "Binary file"},
        {"an empty patch", fileWith("big.txt", ""), Content::TooLarge, "Too large to show"},
        {"text without a hunk", fileWith("mode.sh", "old mode 100644\nnew mode 100755\n"),
         Content::NoContentChanges, "No content changes"},
        {"a patch", fileWith("f.txt", kPatch), Content::Rows, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view.setFile(row.file);
        EXPECT_EQ(view.content(), row.content);
        EXPECT_EQ(view.message(), row.message);
    }
}

TEST_F(PatchViewTest, PicksLinesByTheirNumbersOnlyWithACommentContext) {
    view.setFile(fileWith("f.txt", kPatch));
    clickNumber(1);
    EXPECT_EQ(view.picked(), std::nullopt) << "no comment context, no picking";

    Recorded record;
    view.setComments(contextFor(record));
    clickNumber(3, Qt::ShiftModifier);  // no anchor yet: a plain pick
    EXPECT_EQ(view.picked(), (PickedLines{3, 3}));
    clickNumber(1, Qt::ShiftModifier);  // above the anchor
    EXPECT_EQ(view.picked(), (PickedLines{1, 3}));
    clickNumber(5, Qt::ShiftModifier);  // the anchor stays at 3
    EXPECT_EQ(view.picked(), (PickedLines{3, 5}));
    clickNumber(4);  // inside the range, not alone: a new pick
    EXPECT_EQ(view.picked(), (PickedLines{4, 4}));
    clickNumber(4);  // the single picked line again: nothing picked
    EXPECT_EQ(view.picked(), std::nullopt);
    clickNumber(0);  // a hunk row cannot be picked
    EXPECT_EQ(view.picked(), std::nullopt);
}

TEST_F(PatchViewTest, TheComposerAddsATrimmedCommentAndCancelKeepsTheDraft) {
    Recorded record;
    view.setFile(fileWith("f.txt", kPatch));
    view.setComments(contextFor(record));
    clickNumber(2);
    clickNumber(3, Qt::ShiftModifier);
    auto* composer = attachment<CommentComposer>();
    ASSERT_NE(composer, nullptr);
    // Under the row of the last picked line.
    const int composerRow = rowOf(RowKind::Composer, -1);
    EXPECT_EQ(composerRow, rowOf(RowKind::Unified, 3) + 1);
    EXPECT_TRUE(linktest::waitUntil([&] { return composer->editor()->hasFocus(); },
                                    std::chrono::seconds(10)));
    EXPECT_FALSE(composer->addButton()->isEnabled());

    QTest::keyClicks(composer->editor(), " ");
    QTest::keyClick(composer->editor(), Qt::Key_Return);
    QTest::keyClicks(composer->editor(), " ");
    EXPECT_FALSE(composer->addButton()->isEnabled()) << "white space alone is no comment";
    QTest::keyClick(composer->editor(), Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(record.added.isEmpty());
    QTest::keyClicks(composer->editor(), "Why?");
    QTest::keyClick(composer->editor(), Qt::Key_Escape);
    ASSERT_TRUE(linktest::waitUntil([&] { return !view.picked().has_value(); }));
    EXPECT_EQ(view.draft(), " \n Why?");
    EXPECT_EQ(attachment<CommentComposer>(), nullptr);

    clickNumber(3);
    composer = attachment<CommentComposer>();
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->draft(), " \n Why?");
    QTest::keyClick(composer->editor(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(linktest::waitUntil([&] { return record.added.size() == 1; }));
    EXPECT_EQ(record.added[0], QList<int>({3}));
    EXPECT_EQ(record.texts[0], "Why?");
    EXPECT_EQ(view.draft(), QString());
    EXPECT_EQ(view.picked(), std::nullopt);
}

TEST_F(PatchViewTest, NotesSitUnderTheirLastLineAndRemoveTheirComment) {
    Recorded record;
    view.setFile(fileWith("f.txt", kPatch));
    const auto lines = PatchLine::parse(kPatch);
    PatchComment comment{QUuid::createUuid(), "f.txt", {lines[2], lines[3]}, "Keep two."};
    view.setComments(contextFor(record, {comment}));
    EXPECT_EQ(rowOf(RowKind::Note, -1), rowOf(RowKind::Unified, 3) + 1);
    auto* note = attachment<CommentNote>();
    ASSERT_NE(note, nullptr);
    note->removeButton()->click();
    ASSERT_TRUE(linktest::waitUntil([&] { return !record.removed.isEmpty(); }));
    EXPECT_EQ(record.removed, QList<QUuid>({comment.id}));
}

TEST_F(PatchViewTest, GapsOpenOnClickAndANewPathResetsTheViewStateButANewPatchDoesNot) {
    QStringList marked{"@@ -1,21 +1,22 @@"};
    for (int i = 0; i < 10; ++i)
        marked << QStringLiteral(" before %1").arg(i);
    marked << "+added";
    for (int i = 0; i < 10; ++i)
        marked << QStringLiteral(" after %1").arg(i);
    Recorded record;
    view.setFolds(true);
    view.setComments(contextFor(record));
    view.setFile(fileWith("f.txt", diffText(marked)));
    const int gap = rowOf(RowKind::Gap, -1);
    ASSERT_EQ(gap, 0);
    QTest::mouseClick(view.canvas()->viewport(), Qt::LeftButton, {},
                      view.canvas()->rowRect(gap).center());
    EXPECT_EQ(view.openGaps(), QSet<int>({1}));
    clickNumber(12);
    view.setFile(fileWith("f.txt", diffText(marked) + " after 10\n"));
    EXPECT_EQ(view.openGaps(), QSet<int>({1}));
    EXPECT_EQ(view.picked(), (PickedLines{12, 12}));

    view.setFile(fileWith("g.txt", diffText(marked)));
    EXPECT_TRUE(view.openGaps().isEmpty());
    EXPECT_EQ(view.picked(), std::nullopt);
    EXPECT_EQ(view.draft(), QString());
}

TEST_F(PatchViewTest, ANewPatchForTheSamePathShowsItsOwnTextAndKeepsTheComposer) {
    Recorded record;
    view.setComments(contextFor(record));
    view.setFile(fileWith("f.txt", kPatch));
    clickNumber(2);
    auto* composer = attachment<CommentComposer>();
    ASSERT_NE(composer, nullptr);
    QTest::keyClicks(composer->editor(), "half a thought");
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    EXPECT_EQ(view.canvas()->laidOutText(4), "2b");

    QString changed = kPatch;
    changed.replace("+2b", "+two and a half");
    view.setFile(fileWith("f.txt", changed));
    view.render(&image);
    EXPECT_EQ(view.canvas()->laidOutText(4), "two and a half");
    EXPECT_EQ(attachment<CommentComposer>(), composer) << "the same widget, focus and all";
    EXPECT_EQ(composer->draft(), "half a thought");
}

TEST_F(PatchViewTest, PickedLinesFollowTheirNumbersIntoTheWholeFileAndGoWhenTheyAreGone) {
    // The ordinary patch first, then the same change with the whole file as context: every line
    // sits at another position, the picked one and its composer stay with it.
    const QString ordinary = diffText({"@@ -3,3 +3,3 @@", " c", "-d", "+D", " e"});
    const QString whole = diffText({"@@ -1,6 +1,6 @@", " a", " b", " c", "-d", "+D", " e", " f"});
    Recorded record;
    view.setComments(contextFor(record));
    view.setFile(fileWith("f.txt", ordinary));
    clickNumber(2);
    auto* composer = attachment<CommentComposer>();
    ASSERT_NE(composer, nullptr);
    QTest::keyClicks(composer->editor(), "Why upper case?");

    view.setFile(fileWith("f.txt", whole));
    EXPECT_EQ(view.picked(), (PickedLines{4, 4}));
    EXPECT_EQ(attachment<CommentComposer>(), composer) << "the same widget, focus and all";
    QTest::keyClick(composer->editor(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(linktest::waitUntil([&] { return record.added.size() == 1; }));
    EXPECT_EQ(record.added[0], QList<int>({4}));

    // The picked line changes: the composer stays with its draft, says so and adds nothing.
    clickNumber(5);
    composer = attachment<CommentComposer>();
    ASSERT_NE(composer, nullptr);
    QTest::keyClicks(composer->editor(), "Why D?");
    view.setFile(fileWith("f.txt", diffText({"@@ -3,3 +3,3 @@", " c", "-d", "+E", " e"})));
    EXPECT_EQ(view.picked(), std::nullopt) << "the picked line is no longer there";
    EXPECT_EQ(attachment<CommentComposer>(), composer);
    EXPECT_TRUE(view.composerLinesChanged());
    EXPECT_EQ(composer->lines(), CommentComposer::Lines::OneChanged);
    EXPECT_EQ(composer->draft(), "Why D?");
    EXPECT_FALSE(composer->addButton()->isEnabled());
    QTest::keyClick(composer->editor(), Qt::Key_Return, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(record.added.size(), 1) << "nothing is added until lines are picked again";

    // Picking again gives the draft its new line.
    clickNumber(3);
    composer = attachment<CommentComposer>();
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->draft(), "Why D?");
    EXPECT_EQ(composer->lines(), CommentComposer::Lines::Picked);
    EXPECT_TRUE(composer->addButton()->isEnabled());
}

TEST_F(PatchViewTest, LaysOutOnlyTheRowsInViewOfALongPatch) {
    QStringList marked{"@@ -1,10000 +1,10000 @@"};
    for (int i = 0; i < 5000; ++i)
        marked << QStringLiteral("-line %1 of the old file").arg(i)
               << QStringLiteral("+line %1 of the new file").arg(i);
    view.setFile(fileWith("long.txt", diffText(marked)));
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    const int visible = view.height() / view.canvas()->lineHeight() + 2;
    EXPECT_GT(view.canvas()->laidOutLines(), 0);
    EXPECT_LE(view.canvas()->laidOutLines(), visible);

    view.canvas()->verticalScrollBar()->setValue(view.canvas()->verticalScrollBar()->maximum());
    view.render(&image);
    EXPECT_LE(view.canvas()->laidOutLines(), 2 * visible);
    // The last rows are the ones on screen.
    const int last = int(view.canvas()->rows().size()) - 1;
    EXPECT_LE(view.canvas()->rowRect(last).bottom(), view.canvas()->viewport()->height());
}

TEST_F(PatchViewTest, NumberColumnsWidenForTheLargestLineNumber) {
    const QFontMetrics metrics(DiffTheme::codeFont());
    struct Row {
        qint64 start;
        bool narrowest;
    };
    const Row rows[] = {{9, true}, {999, true}, {123456, false}, {98765432, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start);
        const QString n = QString::number(row.start);
        view.setFile(fileWith("f.txt", diffText({"@@ -" + n + " +" + n + " @@", "-a", "+b"})));
        const int width = view.canvas()->numberWidth();
        // The old number, right-aligned in its column, stays clear of the new one's.
        EXPECT_GE(width, metrics.horizontalAdvance(n) + 6);
        EXPECT_EQ(width == PatchCanvas::kNumberWidth, row.narrowest);
    }
}

TEST_F(PatchViewTest, ScreenReadersReadThePatchAsText) {
    view.setFile(fileWith("docs/a\nb.txt", kPatch));
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(view.canvas());
    ASSERT_TRUE(canvas);
    QAccessibleTextInterface* text = canvas->textInterface();
    ASSERT_TRUE(text);
    EXPECT_EQ(canvas->text(QAccessible::Name), "Changes of docs/a\u2039LF\u203ab.txt");
    EXPECT_TRUE(canvas->state().readOnly);
    EXPECT_EQ(text->text(0, text->characterCount()),
              "@@ -1,4 +1,5 @@\n one\n-two\n+2\n+2b\n three\n four\n");
    EXPECT_EQ(text->text(16, 20), " one");
    int start = 0, end = 0;
    EXPECT_EQ(text->textAtOffset(22, QAccessible::LineBoundary, &start, &end), "-two\n");

    // A new patch is read at once.
    view.setFile(fileWith("docs/a\nb.txt", diffText({"@@ -1 +1 @@", "-x", "+y"})));
    EXPECT_EQ(text->text(0, text->characterCount()), "@@ -1 +1 @@\n-x\n+y\n");
}

namespace {

// Key presses written as "Down", "Shift+Down", "Return", ... sent to the widget with focus.
void press(const QStringList& keys) {
    for (const QString& key : keys) {
        const QKeySequence sequence(key);
        ASSERT_EQ(sequence.count(), 1) << key.toStdString();
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "nothing has focus for " << key.toStdString();
        const QKeyCombination combination = sequence[0];
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }
}

}  // namespace

TEST_F(PatchViewTest, TheLineCursorPicksLinesByKeyboardAndOpensTheComposer) {
    // kPatch: 0 "@@", 1 " one", 2 "-two", 3 "+2", 4 "+2b", 5 " three", 6 " four". The cursor
    // starts on the first row in view when the canvas takes focus by keyboard.
    struct Row {
        const char* name;
        PatchLayout layout;
        QStringList keys;
        std::optional<PickedLines> picked;
    };
    const Row rows[] = {
        {"one line", PatchLayout::Unified, {"Down", "Return"}, PickedLines{1, 1}},
        {"Space picks as Return does", PatchLayout::Unified, {"Down", "Space"}, PickedLines{1, 1}},
        {"a range downwards",
         PatchLayout::Unified,
         {"Down", "Down", "Shift+Down", "Shift+Down", "Return"},
         PickedLines{2, 4}},
        {"a range upwards",
         PatchLayout::Unified,
         {"Down", "Down", "Down", "Shift+Up", "Shift+Up", "Return"},
         PickedLines{1, 3}},
        {"a range that starts on the hunk row leaves it out",
         PatchLayout::Unified,
         {"Shift+Down", "Shift+Down", "Return"},
         PickedLines{1, 2}},
        {"Escape drops the range, not the cursor",
         PatchLayout::Unified,
         {"Down", "Shift+Down", "Escape", "Return"},
         PickedLines{2, 2}},
        {"a move without Shift drops the range",
         PatchLayout::Unified,
         {"Down", "Shift+Down", "Down", "Return"},
         PickedLines{3, 3}},
        {"End goes to the last line", PatchLayout::Unified, {"End", "Return"}, PickedLines{6, 6}},
        {"the cursor stops at the last line",
         PatchLayout::Unified,
         {"End", "Down", "Down", "Return"},
         PickedLines{6, 6}},
        {"the hunk row takes the cursor but no comment",
         PatchLayout::Unified,
         {"Down", "Up", "Up", "Return"},
         std::nullopt},
        // Split rows: 0 hunk, 1 "one", 2 "two" | "2", 3 (none) | "2b", 4 "three", 5 "four".
        {"split: the old side first",
         PatchLayout::Split,
         {"Down", "Down", "Return"},
         PickedLines{2, 2}},
        {"split: Right goes to the new side",
         PatchLayout::Split,
         {"Down", "Down", "Right", "Return"},
         PickedLines{3, 3}},
        {"split: a row with one side puts the cursor on it",
         PatchLayout::Split,
         {"Down", "Down", "Down", "Return"},
         PickedLines{4, 4}},
        {"split: the side is kept on the rows after",
         PatchLayout::Split,
         {"Down", "Down", "Right", "Down", "Left", "Down", "Return"},
         PickedLines{5, 5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Recorded record;
        view.setFile(fileWith("other.txt", kPatch));  // a new path: nothing picked, no cursor
        view.setPatchLayout(row.layout);
        view.setComments(contextFor(record));
        view.setFile(fileWith("f.txt", kPatch));
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        view.canvas()->clearFocus();
        view.canvas()->setFocus(Qt::TabFocusReason);
        press(row.keys);
        EXPECT_EQ(view.picked(), row.picked);
        auto* composer = attachment<CommentComposer>();
        EXPECT_EQ(composer != nullptr, row.picked.has_value());
        if (composer) {
            EXPECT_TRUE(composer->editor()->hasFocus()) << "typing goes into the composer";
        }
    }
}

TEST_F(PatchViewTest, ACommentMadeByKeyboardReturnsTheKeyboardToItsLine) {
    Recorded record;
    view.setComments(contextFor(record));
    view.setFile(fileWith("f.txt", kPatch));
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.canvas()->setFocus(Qt::TabFocusReason);
    press({"Down", "Down", "Shift+Down", "Return"});
    QTest::keyClicks(QApplication::focusWidget(), "Keep two.");
    press({"Ctrl+Return"});
    ASSERT_TRUE(linktest::waitUntil([&] { return record.added.size() == 1; }));
    EXPECT_EQ(record.added[0], QList<int>({2, 3}));
    EXPECT_EQ(record.texts[0], "Keep two.");
    ASSERT_TRUE(linktest::waitUntil([&] { return attachment<CommentComposer>() == nullptr; }));
    EXPECT_TRUE(view.canvas()->hasFocus());
    EXPECT_EQ(view.canvas()->lineCursor().line(), 3);

    // Escape in the composer: nothing added, the keyboard back on the line.
    press({"Down", "Return"});
    ASSERT_NE(attachment<CommentComposer>(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "never mind");
    press({"Escape"});
    ASSERT_TRUE(linktest::waitUntil([&] { return attachment<CommentComposer>() == nullptr; }));
    EXPECT_EQ(record.added.size(), 1);
    EXPECT_TRUE(view.canvas()->hasFocus());
    EXPECT_EQ(view.canvas()->lineCursor().line(), 4);
}

TEST_F(PatchViewTest, TheComposerAndTheCursorFollowTheirLineWhenTheAgentEditsAboveIt) {
    // A line put in at the top of the file moves every line below it by one; the composer on
    // "line 9" keeps its widget, the keyboard and every key, and names the line's new number.
    const QString before = diffText(
        {"@@ -7,5 +7,5 @@", " line 7", " line 8", " line 9", "-line 10", "+line ten", " line 11"});
    const QString after =
        diffText({"@@ -1,2 +1,3 @@", "+new first line", " line 1", " line 2", "@@ -7,5 +8,5 @@",
                  " line 7", " line 8", " line 9", "-line 10", "+line ten", " line 11"});
    for (const PatchLayout layout : {PatchLayout::Unified, PatchLayout::Split}) {
        SCOPED_TRACE(layout == PatchLayout::Split ? "split" : "unified");
        Recorded record;
        view.setFile(fileWith("other.txt", kPatch));  // a new path: nothing picked, no cursor
        view.setPatchLayout(layout);
        view.setComments(contextFor(record));
        view.setFile(fileWith("long.txt", before));
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        view.canvas()->clearFocus();
        view.canvas()->setFocus(Qt::TabFocusReason);
        press({"Down", "Down", "Down", "Return"});
        auto* composer = attachment<CommentComposer>();
        ASSERT_NE(composer, nullptr);
        ASSERT_TRUE(composer->editor()->hasFocus());
        EXPECT_EQ(composer->caption()->text(), "Comment line 9 for the agent");
        QTest::keyClicks(QApplication::focusWidget(), "words here");

        view.setFile(fileWith("long.txt", after));
        EXPECT_EQ(view.picked(), (PickedLines{7, 7}));
        EXPECT_EQ(attachment<CommentComposer>(), composer) << "the same widget";
        EXPECT_TRUE(composer->editor()->hasFocus());
        EXPECT_EQ(composer->caption()->text(), "Comment line 10 for the agent");
        QTest::keyClicks(QApplication::focusWidget(), " please now");
        EXPECT_EQ(view.draft(), "words here please now");
        press({"Ctrl+Return"});
        ASSERT_TRUE(linktest::waitUntil([&] { return record.added.size() == 1; }));
        EXPECT_EQ(record.added[0], QList<int>({7}));
        ASSERT_TRUE(linktest::waitUntil([&] { return view.canvas()->hasFocus(); }));
        EXPECT_EQ(view.canvas()->lineCursor().line(), 7);

        // The cursor alone follows its line too, and back when the line goes again.
        view.setFile(fileWith("long.txt", before));
        EXPECT_EQ(view.canvas()->lineCursor().line(), 3);
        press({"Return"});
        EXPECT_EQ(view.picked(), (PickedLines{3, 3}));
    }
}

namespace {

// A file of 30 lines whose line 15 changed, with the whole file as context; `first` is put in
// front of it when given.
QString wholeFileDiff(const QString& first = QString()) {
    QStringList marked{first.isEmpty() ? "@@ -1,30 +1,30 @@" : "@@ -1,30 +1,31 @@"};
    if (!first.isEmpty())
        marked << u'+' + first;
    for (int n = 1; n <= 30; ++n) {
        if (n == 15)
            marked << "-line 15"
                   << "+line fifteen";
        else
            marked << QStringLiteral(" line %1").arg(n);
    }
    return diffText(marked);
}

int gapRows(const PatchView& view) {
    const auto& rows = view.canvas()->rows();
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const PatchDisplayRow& row) { return row.kind == RowKind::Gap; }));
}

}  // namespace

// On the whole-file page a line far from the change is picked in a gap the user opened; the agent
// puts a line in front of the file. The page shows the ordinary patch until the new whole file
// arrives: it leaves the picked line out, which did not change, so the pick stays on it, named by
// its new number; with the new whole file the gap is open again and the pick is on its line.
TEST_F(PatchViewTest, APickOutsideEveryHunkFollowsItsLineThroughAPatchThatLeavesItOut) {
    const QString ordinary =
        diffText({"@@ -1,3 +1,4 @@", "+new first line", " line 1", " line 2", " line 3",
                  "@@ -12,7 +13,7 @@", " line 12", " line 13", " line 14", "-line 15",
                  "+line fifteen", " line 16", " line 17", " line 18"});
    for (const bool addBetween : {false, true}) {
        SCOPED_TRACE(addBetween ? "added while the ordinary patch shows" : "added afterwards");
        Recorded record;
        view.setFile(fileWith("other.txt", kPatch));  // a new path: nothing open or picked
        view.setComments(contextFor(record));
        view.setFolds(true);
        view.setFile(fileWith("long.txt", wholeFileDiff()));
        // Rows: the gap of lines 1–11, lines 12 to 18, the gap of lines 19–30 (ids 20 to 31).
        ASSERT_EQ(gapRows(view), 2);
        ASSERT_EQ(view.canvas()->rows().back().kind, RowKind::Gap);
        view.openGap(view.canvas()->rows().back().gapFirst);
        clickNumber(26);  // "line 25"
        auto* composer = attachment<CommentComposer>();
        ASSERT_NE(composer, nullptr);
        QTest::keyClicks(composer->editor(), "Why 25?");

        view.setFolds(false);
        view.setFile(fileWith("long.txt", ordinary));
        EXPECT_EQ(attachment<CommentComposer>(), composer) << "the same widget, keys and all";
        EXPECT_TRUE(view.composerLinesUnshown());
        EXPECT_FALSE(view.composerLinesChanged());
        EXPECT_EQ(composer->lines(), CommentComposer::Lines::Picked);
        EXPECT_EQ(composer->caption()->text(), "Comment line 26 for the agent");
        EXPECT_TRUE(composer->addButton()->isEnabled());
        EXPECT_EQ(rowOf(RowKind::Composer, -1), rowOf(RowKind::Unified, 13) + 1)
            << "under the last row above its line";
        if (addBetween) {
            composer->addButton()->click();
            ASSERT_TRUE(linktest::waitUntil([&] { return record.texts.size() == 1; }));
            EXPECT_EQ(record.texts[0], "Why 25?");
            continue;
        }

        view.setFolds(true);
        view.setFile(fileWith("long.txt", wholeFileDiff("new first line")));
        EXPECT_EQ(view.picked(), (PickedLines{27, 27}));
        EXPECT_EQ(attachment<CommentComposer>(), composer);
        EXPECT_EQ(composer->caption()->text(), "Comment line 26 for the agent");
        EXPECT_EQ(gapRows(view), 1) << "the gap the user opened is open over the same lines";
        EXPECT_EQ(view.canvas()->rows()[rowOf(RowKind::Gap, -1)].gapFirst, 5)
            << "the other (lines 4–11) stays folded";
        composer->addButton()->click();
        ASSERT_TRUE(linktest::waitUntil([&] { return record.added.size() == 1; }));
        EXPECT_EQ(record.added[0], QList<int>({27}));
    }
}

// A draft is handed to the context as it is typed; a page shown again (another view of the same
// file, given the draft) shows it on its line, wherever the line went, without taking the keys;
// Return on the line puts them there. Adding or cancelling ends it.
TEST_F(PatchViewTest, ADraftKeptByTheContextComesBackOnItsLineWithoutTakingTheKeys) {
    std::optional<CommentDraft> kept;
    QList<std::optional<CommentDraft>> keptWhenAdded;
    const auto context = [&](Recorded& record) {
        CommentContext out = contextFor(record);
        const auto add = out.add;
        out.add = [&, add](const QList<PatchLine>& lines, const QString& text) {
            keptWhenAdded << kept;
            add(lines, text);
        };
        out.draft = kept;
        out.keepDraft = [&](const std::optional<CommentDraft>& draft) { kept = draft; };
        return out;
    };
    Recorded record;
    view.setComments(context(record));
    view.setFile(fileWith("README.md", kPatch));
    clickNumber(2);  // "-two": removed line 2
    auto* composer = attachment<CommentComposer>();
    ASSERT_NE(composer, nullptr);
    QTest::keyClicks(composer->editor(), "Draft typed before switching file");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->text, "Draft typed before switching file");
    ASSERT_EQ(kept->lines.size(), 1);
    EXPECT_EQ(kept->lines[0].text, "two");
    view.setComments(contextFor(record));  // this page is left: it keeps nothing more

    // The page of another file, then this one again, after the agent put a line in front; the
    // keys are on the window's file list meanwhile.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* files = new QLineEdit(&window);
    column->addWidget(files);
    window.resize(700, 600);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    files->setFocus();
    const QString moved =
        diffText({"@@ -1,4 +1,6 @@", "+zero", " one", "-two", "+2", "+2b", " three", " four"});
    Recorded again;
    auto* shown = new PatchView(nullptr, &window);
    shown->setComments(context(again));
    shown->setFile(fileWith("README.md", moved));
    column->addWidget(shown, 1);
    shown->show();
    auto* restored = shown->canvas()->viewport()->findChild<CommentComposer*>();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->draft(), "Draft typed before switching file");
    EXPECT_EQ(shown->picked(), (PickedLines{3, 3}));
    EXPECT_EQ(restored->caption()->text(), "Comment removed line 2 for the agent");
    QApplication::processEvents();
    EXPECT_TRUE(files->hasFocus()) << "a draft shown again leaves the keys where they are";
    shown->choose(3, 3);
    EXPECT_TRUE(restored->editor()->hasFocus());
    EXPECT_EQ(shown->canvas()->viewport()->findChild<CommentComposer*>(), restored);

    // Adding ends the draft before the comment reaches the context.
    restored->addButton()->click();
    ASSERT_TRUE(linktest::waitUntil([&] { return again.texts.size() == 1; }));
    EXPECT_EQ(keptWhenAdded, QList<std::optional<CommentDraft>>{std::nullopt});
    EXPECT_FALSE(kept.has_value());
    // Cancelling ends one as well.
    shown->choose(4, 4);
    QTest::keyClicks(QApplication::focusWidget(), "never mind");
    ASSERT_TRUE(kept.has_value());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(linktest::waitUntil([&] { return !kept.has_value(); }));
}

TEST_F(PatchViewTest, TakingFocusLeavesAViewScrolledPartWayThroughARowWhereItIs) {
    QStringList lines{"@@ -0,0 +1,400 @@"};
    for (int i = 0; i < 400; ++i)
        lines << QStringLiteral("+line %1").arg(i);
    view.setFile(fileWith("f.txt", diffText(lines)));
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QScrollBar* bar = view.canvas()->verticalScrollBar();
    const int lineHeight = view.canvas()->lineHeight();
    for (int into : {0, 1, lineHeight / 2, lineHeight - 1}) {
        SCOPED_TRACE(into);
        view.setFile(fileWith("other.txt", diffText(lines)));  // a new path: no cursor yet
        view.setFile(fileWith("f.txt", diffText(lines)));
        view.canvas()->clearFocus();
        bar->setValue(100 * lineHeight + into);
        const int where = bar->value();
        view.canvas()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(bar->value(), where);
        const int row = view.canvas()->lineCursor().row(view.canvas()->rows());
        ASSERT_GE(row, 0);
        EXPECT_GE(view.canvas()->rowRect(row).top(), 0) << "the cursor is on a row wholly shown";
    }
}

TEST_F(PatchViewTest, TheLineCursorOpensAGapAndIsReadAsTheCaret) {
    QStringList marked{"@@ -1,21 +1,22 @@"};
    for (int i = 0; i < 10; ++i)
        marked << QStringLiteral(" before %1").arg(i);
    marked << "+added";
    for (int i = 0; i < 10; ++i)
        marked << QStringLiteral(" after %1").arg(i);
    Recorded record;
    view.setFolds(true);
    view.setComments(contextFor(record));
    view.setFile(fileWith("f.txt", diffText(marked)));
    ASSERT_EQ(rowOf(RowKind::Gap, -1), 0);
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.canvas()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(view.canvas()->lineCursor().gap(), 1) << "the gap row is the first in view";

    // A screen reader reads the caret at the start of the cursor's line, and a range as the
    // selection; setting the caret moves the cursor. On a gap row, the caret is on the hidden
    // line it stands for: the nearest to where the cursor came from.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.canvas());
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    const auto lineAtCaret = [&] {
        const int caret = text->cursorPosition();
        const QString all = text->text(0, text->characterCount());
        return all.mid(caret, all.indexOf(u'\n', caret) - caret);
    };
    EXPECT_EQ(lineAtCaret(), " before 0");
    press({"Down"});
    const int firstShown = view.canvas()->lineCursor().line();  // " before <firstShown - 1>"
    ASSERT_GT(firstShown, 1);
    press({"Up"});
    EXPECT_EQ(lineAtCaret(), QStringLiteral(" before %1").arg(firstShown - 2))
        << "coming up into a gap: its last line";
    press({"Home", "Return"});
    EXPECT_EQ(view.openGaps(), QSet<int>({1}));
    EXPECT_EQ(view.canvas()->lineCursor().line(), 1) << "on the first line the gap held";
    EXPECT_EQ(lineAtCaret(), " before 0");

    // End reaches the last row, the folded gap there, which stands for the diff's last line;
    // Return opens it with the cursor on that line.
    press({"End"});
    EXPECT_GE(view.canvas()->lineCursor().gap(), 12);
    EXPECT_EQ(lineAtCaret(), " after 9") << "the folded gap at the end holds the last line";
    press({"Up", "Down"});
    EXPECT_EQ(lineAtCaret(),
              QStringLiteral(" after %1").arg(view.canvas()->lineCursor().gap() - 12))
        << "coming down into a gap: its first line";
    press({"End", "Return"});
    EXPECT_EQ(view.canvas()->lineCursor().line(), 21);
    EXPECT_EQ(lineAtCaret(), " after 9");

    text->setCursorPosition(text->text(0, text->characterCount()).indexOf("+added") + 2);
    EXPECT_EQ(view.canvas()->lineCursor().line(), 11);
    EXPECT_EQ(lineAtCaret(), "+added");
    press({"Shift+Up"});
    ASSERT_EQ(text->selectionCount(), 1);
    int start = 0, end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(text->text(start, end), " before 9\n+added\n");
}

// A line of a minified file or of data may be megabytes long: it is laid out only up to the
// bound, cut between two characters, with a marker that counts the characters left out, and the
// view is only as wide as what it shows. Copying still takes the whole line.
TEST_F(PatchViewTest, ALongLineIsLaidOutOnlyUpToItsBoundWithAMarkerForTheRest) {
    const qsizetype bound = PatchTextMarker::kShownLength;
    const QString smile = QStringLiteral("\U0001F600");
    const QString accented = QStringLiteral("e\u0301");
    struct Case {
        const char* name;
        QString text;
        QString shown;
        qsizetype leftOut;  // characters
    };
    const Case cases[] = {
        {"a short line is whole", "short", "short", 0},
        {"a line of exactly the bound is whole", QString(bound, u'x'), QString(bound, u'x'), 0},
        {"a five-megabyte line is cut at the bound", QString(5'000'000, u'y'), QString(bound, u'y'),
         5'000'000 - bound},
        {"a surrogate pair across the bound is left out whole",
         QString(bound - 1, u'z') + smile.repeated(10), QString(bound - 1, u'z'), 10},
        {"a mark stays with its letter", QString(bound - 1, u'a') + accented + "bc",
         QString(bound - 1, u'a'), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.setFile(fileWith("data.json", diffText({"@@ -0,0 +1 @@", "+" + c.text})));
        ASSERT_TRUE(linktest::waitUntil([&] { return !view.parsing(); }));
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        view.render(&image);
        PatchCanvas* canvas = view.canvas();
        EXPECT_EQ(canvas->laidOutText(1), c.shown);
        const QString marker = canvas->laidOutMarker(1);
        if (c.leftOut == 0) {
            EXPECT_TRUE(marker.isEmpty()) << marker.toStdString();
        } else {
            EXPECT_TRUE(marker.contains(QLocale().toString(c.leftOut))) << marker.toStdString();
        }
        // Wide enough for the shown text and its marker, never for the whole line.
        const qreal column = QFontMetricsF(DiffTheme::codeFont()).horizontalAdvance(u'0');
        EXPECT_LT(canvas->horizontalScrollBar()->maximum(), (bound + 64) * column);
        canvas->selectAll();
        EXPECT_EQ(canvas->selectedText().size(), QString("@@ -0,0 +1 @@\n" + c.text).size());
    }
}

// A changed line may hold what its reviewer must see: an override that turns "evil" into "live", an
// escape that would draw an empty box, a zero-width space between letters, a message in tags. Each
// shows as its mark, tabs and a CRLF line end aside; a mark takes its character's changed-word
// highlight whole; and what is copied, whole or dragged over, is the file's own text.
TEST_F(PatchViewTest, ControlsInALineShowAsMarksAndAreCopiedAsTheFileHoldsThem) {
    const struct {
        const char* name;
        QString text;
        QString shown;
    } cases[] = {
        {"a right-to-left override", "x = \"\u202Eevil\u202C\";", "x = \"‹RLO›evil‹PDF›\";"},
        {"an escape", "\x1b[31mred\x1b[0m", "‹ESC›[31mred‹ESC›[0m"},
        {"a zero-width space", "is\u200Badmin", "is‹ZWSP›admin"},
        {"an isolate and a line separator", "a\u2067b\u2028c", "a‹RLI›b‹LS›c"},
        {"a carriage return inside the line", "old\rnew", "old‹CR›new"},
        {"tag characters", "A4 tags\U000E0068\U000E0069 smuggled",
         "A4 tags‹TAG h›‹TAG i› smuggled"},
        {"a joiner between Latin letters and a selector after one", "pay\u200Dpa\uFE0Fl",
         "pay‹ZWJ›pa‹VS16›l"},
        {"selectors after operators", "sum =\uFE0F a +\uFE01 b;", "sum =‹VS16› a +‹VS2› b;"},
        {"tabs and a CRLF end stay", "\tindent\r", "\tindent\r"},
    };
    PatchCanvas* canvas = view.canvas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.setFile(fileWith("evil.js", diffText({"@@ -0,0 +1 @@", "+" + c.text})));
        ASSERT_TRUE(linktest::waitUntil([&] { return !view.parsing(); }));
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        view.render(&image);
        EXPECT_EQ(canvas->laidOutText(1), c.shown);
        // A screen reader is handed the marks the screen shows.
        QAccessibleTextInterface* read =
            QAccessible::queryAccessibleInterface(canvas)->textInterface();
        EXPECT_EQ(read->text(0, read->characterCount()), "@@ -0,0 +1 @@\n+" + c.shown + "\n");
        int start = 0, end = 0;
        EXPECT_EQ(read->textAtOffset(16, QAccessible::LineBoundary, &start, &end),
                  "+" + c.shown + "\n");
        canvas->selectAll();
        EXPECT_EQ(canvas->selectedText(), "@@ -0,0 +1 @@\n" + c.text);
        // A drag from the line's start to past its end.
        const QRect row = canvas->rowRect(rowOf(RowKind::Unified, 1));
        QWidget* port = canvas->viewport();
        QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier,
                          QPoint(2 * canvas->numberWidth() + 1, row.center().y()));
        QTest::mouseMove(port, QPoint(port->width() - 2, row.center().y()));
        QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier,
                            QPoint(port->width() - 2, row.center().y()));
        EXPECT_EQ(canvas->selectedText(), c.text);
    }

    // The changed words of a pair of lines: no highlight begins or ends inside a mark.
    view.setFile(fileWith("evil.js", diffText({"@@ -1 +1 @@", "-role = \"user\";",
                                               "+role = \"\u202Enimda\u202C\";"})));
    ASSERT_TRUE(linktest::waitUntil([&] { return !view.parsing(); }));
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    const QString shown = canvas->laidOutText(2);
    ASSERT_EQ(shown, "role = \"‹RLO›nimda‹PDF›\";");
    const qsizetype open = shown.indexOf("‹RLO›");
    const qsizetype close = shown.indexOf("‹PDF›");
    QString highlighted;
    bool markColoured = false;
    for (const QTextLayout::FormatRange& range : canvas->laidOutFormats(2)) {
        for (const qsizetype mark : {open, close}) {
            EXPECT_FALSE(range.start > mark && range.start < mark + 5);
            EXPECT_FALSE(range.start + range.length > mark &&
                         range.start + range.length < mark + 5);
        }
        if (range.format.hasProperty(QTextFormat::BackgroundBrush))
            highlighted += shown.mid(range.start, range.length);
        if (range.start == open && range.length == 5 &&
            range.format.hasProperty(QTextFormat::ForegroundBrush))
            markColoured = true;
    }
    EXPECT_TRUE(highlighted.contains("‹RLO›nimda‹PDF›")) << highlighted.toStdString();
    EXPECT_TRUE(markColoured);
}

// A whole-file diff of megabytes is parsed off the GUI thread, and a screen reader walking its
// lines gets each line without the whole text being made: the event loop keeps answering.
TEST_F(PatchViewTest, AHugePatchIsParsedAndReadWithoutHoldingTheEventLoop) {
    QStringList marked{"@@ -1,120000 +1,120000 @@"};
    for (int i = 0; i < 60000; ++i)
        marked << QStringLiteral(" unchanged line %1 of the file, as it was").arg(i)
               << QStringLiteral("-the old words of line %1 stand here").arg(i)
               << QStringLiteral("+the new words of line %1 stand here now").arg(i);
    const QString patch = diffText(marked);
    ASSERT_GT(patch.size(), 6'000'000);
    EventLoopProbe probe;
    view.setFile(fileWith("huge.txt", patch));
    EXPECT_TRUE(view.parsing()) << "parsed on the GUI thread";
    const int ticks = probe.ticks();
    ASSERT_TRUE(linktest::waitUntil([&] { return probe.ticks() > ticks; }));
    ASSERT_TRUE(linktest::waitUntil([&] { return view.content() == Content::Rows; }));
    EXPECT_EQ(view.lines().size(), marked.size());

    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(view.canvas());
    ASSERT_TRUE(canvas && canvas->textInterface());
    QAccessibleTextInterface* text = canvas->textInterface();
    EXPECT_EQ(text->characterCount(), patch.size());
    // Line by line from the end, as a reader moving its caret up reads them.
    int offset = text->characterCount() - 1;
    for (int line = 0; line < 300; ++line) {
        int start = 0, end = 0;
        const QString read = text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        ASSERT_EQ(read, text->text(start, end));
        ASSERT_EQ(read, marked[marked.size() - 1 - line] + u'\n');
        offset = start - 1;
    }
    const int afterReading = probe.ticks();
    ASSERT_TRUE(linktest::waitUntil([&] { return probe.ticks() > afterReading; }));
    EXPECT_LT(probe.longestStall(), std::chrono::milliseconds(1000))
        << "the event loop stalled " << probe.longestStall().count() << " ms";
}
