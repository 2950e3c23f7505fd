// What the patch canvas draws, measured from its pixels offscreen: every syntax colour and the
// line numbers read on every background a line can have (plain, added, removed, a changed word,
// picked for a comment, and while Shift extends the pick), light and dark; code scrolled sideways
// keeps clear of its line number; and Select All takes the side of the side-by-side layout that
// was clicked last.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QScrollBar>
#include <QTest>

#include "ContrastTestSupport.hpp"
#include "Design/Theme.hpp"
#include "PatchTestSupport.hpp"
#include "Views/Diff/DiffTheme.hpp"
#include "Views/Diff/PatchCanvas.hpp"

using namespace patchtest;
using Kind = PatchLine::Kind;
using RowKind = PatchDisplayRow::Kind;

namespace {

// Thin 11-pixel text reads paler than its colour: what is drawn must reach the guidelines' 4.5:1.
constexpr double kText = 4.5;
constexpr int kHalf = 6;  // characters in each half of a line: the changed word, then the rest

std::vector<PatchDisplayRow> unifiedRows(const QList<PatchLine>& lines) {
    std::vector<PatchDisplayRow> rows;
    for (const PatchLine& line : lines) {
        PatchDisplayRow row;
        row.kind = RowKind::Unified;
        row.left = line.id;
        rows.push_back(row);
    }
    return rows;
}

// One context, one removed and one added line for each syntax token, each line's text wholly of
// that token, the first half of a changed line a changed word.
QList<PatchLine> tokenLines(PatchSyntaxMap& spans) {
    QList<PatchLine> lines;
    for (int token = 1; token <= 7; ++token)
        for (const Kind kind : {Kind::Context, Kind::Removed, Kind::Added}) {
            const int id = int(lines.size());
            PatchLine l = line(id, kind, QStringLiteral("abcdef ghijkl"), 100 + id, 200 + id);
            if (kind != Kind::Context)
                l.changes = {TextRange{0, kHalf}};
            lines << l;
            spans[id] = {PatchSyntaxSpan{{0, l.text.size()}, token}};
        }
    return lines;
}

class PatchCanvasLooks : public ::testing::Test {
  protected:
    void SetUp() override {
        canvas.resize(700, 520);
        canvas.show();
    }

    // What reads below 4.5:1 on the rows as drawn now, one entry per text.
    QStringList faint(const QList<PatchLine>& lines, const QString& scene) {
        QStringList found;
        const QImage image = canvas.viewport()->grab().toImage();
        const qreal charWidth = QFontMetricsF(DiffTheme::codeFont()).horizontalAdvance(u'0');
        const int numbers = canvas.numberWidth();
        const int code = 2 * numbers + PatchCanvas::kCodePadding;
        for (const PatchLine& line : lines) {
            // Clear of the frame of the keyboard's line at the row's top and bottom edges.
            const QRect row = canvas.rowRect(line.id).adjusted(0, 3, 0, -3);
            const auto check = [&](const char* what, const QRect& area) {
                const double measured = apptest::drawnContrast(image, area);
                if (measured < kText)
                    found << QStringLiteral("%1, line %2 (%3 token %4): %5 at %6:1")
                                 .arg(scene)
                                 .arg(line.id)
                                 .arg(line.kind == Kind::Context   ? "context"
                                      : line.kind == Kind::Removed ? "removed"
                                                                   : "added")
                                 .arg(line.id / 3 + 1)
                                 .arg(QLatin1String(what))
                                 .arg(measured, 0, 'f', 2);
            };
            check("numbers", QRect(PatchCanvas::kPickedMarkWidth + 1, row.top(),
                                   2 * numbers - PatchCanvas::kPickedMarkWidth - 1, row.height()));
            check("changed word", QRect(code, row.top(), int(kHalf * charWidth), row.height()));
            check("the rest", QRect(code + int((kHalf + 1) * charWidth), row.top(),
                                    int(kHalf * charWidth), row.height()));
        }
        return found;
    }

    PatchCanvas canvas;
};

}  // namespace

TEST_F(PatchCanvasLooks, EveryTokenAndTheNumbersReadOnEveryBackgroundOfALine) {
    PatchSyntaxMap spans;
    const QList<PatchLine> lines = tokenLines(spans);
    for (const bool dark : {false, true}) {
        const QString appearance = dark ? QStringLiteral("dark") : QStringLiteral("light");
        canvas.setPalette(Theme::windowPalette(dark));
        canvas.setContent(&lines, unifiedRows(lines), {}, PatchLayout::Unified, true);
        canvas.setSyntax(&spans);
        canvas.setPicked(std::nullopt);
        EXPECT_EQ(faint(lines, appearance), QStringList());
        canvas.setPicked(PickedLines{0, int(lines.size()) - 1});
        EXPECT_EQ(faint(lines, appearance + QStringLiteral(" picked")), QStringList());
        // Shift extends a range from the first line over every line, on top of the pick.
        canvas.setFocus();
        canvas.setCursorLine(0);
        QTest::keyClick(&canvas, Qt::Key_End, Qt::ShiftModifier);
        ASSERT_TRUE(canvas.lineCursor().extending());
        EXPECT_EQ(faint(lines, appearance + QStringLiteral(" picked and extending")),
                  QStringList());
        QTest::keyClick(&canvas, Qt::Key_Escape);
    }
}

TEST_F(PatchCanvasLooks, CodeScrolledSidewaysKeepsClearOfItsLineNumber) {
    const QList<PatchLine> lines{line(0, Kind::Context, QStringLiteral("W").repeated(400), 4, 4)};
    canvas.setPalette(Theme::windowPalette(false));
    canvas.setContent(&lines, unifiedRows(lines), {}, PatchLayout::Unified, false);
    const QRect row = canvas.rowRect(0);
    const int codeLeft = 2 * canvas.numberWidth();
    const QColor background = Theme::windowPalette(false).color(QPalette::Base);
    // Every offset within a character's width: one of them puts a stroke at the column's edge.
    for (int scroll = 40; scroll < 52; ++scroll) {
        canvas.horizontalScrollBar()->setValue(scroll);
        const QImage image = canvas.viewport()->grab().toImage();
        for (int x = codeLeft; x < codeLeft + PatchCanvas::kCodeGap; ++x)
            for (int y = row.top(); y <= row.bottom(); ++y)
                ASSERT_EQ(QColor(image.pixel(x, y)), background)
                    << "scrolled by " << scroll << ": ink at " << x << "," << y;
    }
}

TEST_F(PatchCanvasLooks, SelectAllTakesTheSideClickedLast) {
    const QList<PatchLine> lines{line(0, Kind::Removed, QStringLiteral("old text"), 1),
                                 line(1, Kind::Added, QStringLiteral("new text"), std::nullopt, 1)};
    PatchDisplayRow row;
    row.kind = RowKind::Split;
    row.left = 0;
    row.right = 1;
    canvas.setContent(&lines, {row}, {}, PatchLayout::Split, false);
    const int half = (canvas.viewport()->width() - 1) / 2;
    const int y = canvas.rowRect(0).center().y();
    struct Click {
        const char* where;
        QPoint at;
        QString selected;
    };
    const Click clicks[] = {
        {"the new side's code", {half + canvas.numberWidth() + 30, y}, "new text"},
        {"the old side's code", {canvas.numberWidth() + 30, y}, "old text"},
        {"the new side's number", {half + canvas.numberWidth() / 2, y}, "new text"},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.where);
        QTest::mouseClick(canvas.viewport(), Qt::LeftButton, Qt::NoModifier, click.at);
        QTest::keyClick(&canvas, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(canvas.selectedText(), click.selected);
    }
}
