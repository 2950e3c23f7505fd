// The rows the patch view draws: the effective layout, and where notes and the composer go in
// both layouts, with and without folding.
#include <gtest/gtest.h>

#include "PatchTestSupport.hpp"
#include "Views/Diff/PatchRowList.hpp"

using namespace patchtest;
using RowKind = PatchDisplayRow::Kind;

namespace {

// Rows as "u3" (unified line 3), "s2/3" (split, left 2, right 3, "-" for none), "h0" (split hunk),
// "g4x5" (gap), "n1" (note of comment 1), "c[2 3]" (composer on lines 2 and 3).
std::string shape(const std::vector<PatchDisplayRow>& rows) {
    // A negative id means that side of the row holds no line and is shown as "-".
    auto side = [](int id) { return id < 0 ? std::string("-") : std::to_string(id); };
    std::string out;
    for (const PatchDisplayRow& row : rows) {
        out += out.empty() ? "" : " ";
        switch (row.kind) {
            case RowKind::Unified:
                out += "u" + side(row.left);
                break;
            case RowKind::Split:
                out += "s" + side(row.left) + "/" + side(row.right);
                break;
            case RowKind::SplitHunk:
                out += "h" + side(row.left);
                break;
            case RowKind::Gap:
                out += "g" + std::to_string(row.gapFirst) + "x" + std::to_string(row.gapCount);
                break;
            case RowKind::Note:
                out += "n" + std::to_string(row.comment);
                break;
            case RowKind::Composer: {
                std::string ids;
                for (int id : row.composerLines)
                    ids += (ids.empty() ? "" : " ") + std::to_string(id);
                out += "c[" + ids + "]";
                break;
            }
        }
    }
    return out;
}

// The ids index into `all` by position. Each call makes a fresh uuid, so no two comments share an
// id.
PatchComment commentOn(const QList<PatchLine>& all, QList<int> ids) {
    PatchComment comment;
    comment.id = QUuid::createUuid();
    for (int id : ids)
        comment.lines << all[id];
    comment.text = "note";
    return comment;
}

}  // namespace

// When Split is chosen, the result is Split only if some context line, or both a removed and an
// added line, exist; otherwise it is Unified. When Unified is chosen, it always stays Unified.
TEST(PatchRowList, DrawsNewAndDeletedFilesUnifiedWhateverWasChosen) {
    struct Row {
        const char* name;
        QStringList lines;
        PatchLayout expected;
    };
    const Row rows[] = {
        {"nothing", {}, PatchLayout::Unified},
        {"hunk rows only", {"@@"}, PatchLayout::Unified},
        {"only added lines and a hunk", {"@@", "+a", "+b"}, PatchLayout::Unified},
        {"only removed lines", {"-a"}, PatchLayout::Unified},
        {"one removed and one added line", {"-a", "+b"}, PatchLayout::Split},
        {"a context line", {"@@", " a", "+b"}, PatchLayout::Split},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PatchRowList::effectiveLayout(lines(row.lines), PatchLayout::Split),
                  row.expected);
        EXPECT_EQ(PatchRowList::effectiveLayout(lines(row.lines), PatchLayout::Unified),
                  PatchLayout::Unified);
    }
}

TEST(PatchRowList, PlacesNotesAndTheComposerUnderTheRowOfTheirLastLine) {
    // The ids here are 0 hunk, 1 " c1", 2 "-old", 3 "+new", 4 "+more" and 5 " c2".
    const auto all = lines({"@@", " c1", "-old", "+new", "+more", " c2"});
    // The split-pair cache is shared by every build in the loop.
    QHash<QString, std::vector<SplitRow::Pair>> cache;
    struct Row {
        const char* name;
        PatchLayout layout;
        QList<QList<int>> comments;
        std::optional<PickedLines> picked;
        const char* shape;
    };
    // In split layout, row s2/3 pairs removed 2 with added 3, and s-/4 holds added 4 with nothing
    // on the left. The context rows s1/1 and s5/5 carry the same line on both sides. A note "nK"
    // is the comment at index K of the input.
    const Row rows[] = {
        {"no comment context", PatchLayout::Unified, {}, std::nullopt, "u0 u1 u2 u3 u4 u5"},
        {"unified: a note under its last line, the composer under the last picked",
         PatchLayout::Unified,
         {{2, 3}},
         PickedLines{1, 2},
         "u0 u1 u2 c[1 2] u3 n0 u4 u5"},
        {"split: the hunk spans both halves; the composer follows the row of the last pick",
         PatchLayout::Split,
         {},
         PickedLines{3, 3},
         "h0 s1/1 s2/3 c[3] s-/4 s5/5"},
        {"split: a note on a context line appears once",
         PatchLayout::Split,
         {{5}},
         std::nullopt,
         "h0 s1/1 s2/3 s-/4 s5/5 n0"},
        {"split: a note on either side of a row",
         PatchLayout::Split,
         {{1, 2}, {3}},
         std::nullopt,
         "h0 s1/1 s2/3 n0 n1 s-/4 s5/5"},
        {"a comment without lines is shown nowhere",
         PatchLayout::Unified,
         {{}},
         std::nullopt,
         "u0 u1 u2 u3 u4 u5"},
        {"the composer leaves the hunk row out",
         PatchLayout::Unified,
         {},
         PickedLines{0, 1},
         "u0 u1 c[1] u2 u3 u4 u5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PatchRowList::Input input;
        input.lines = &all;
        input.layout = row.layout;
        // This is true whenever any comment or any picked range is given.
        input.hasComments = row.comments.size() > 0 || row.picked.has_value();
        for (const auto& ids : row.comments)
            input.comments << commentOn(all, ids);
        input.picked = row.picked;
        EXPECT_EQ(shape(PatchRowList::build(input, cache)), row.shape);
    }
}

TEST(PatchRowList, FoldingPutsGapsBetweenSegmentsAndTheComposerTakesTheLastSegmentsLinesOnly) {
    QStringList marked{"@@", "-a"};
    for (int i = 0; i < 10; ++i)
        marked << " same";
    marked << "+b";
    // With folding on, the hunk row u0 is not drawn. Of the ten context lines, the three after the
    // change (2, 3, 4) and the three before the next one (9, 10, 11) stay. The middle four, 5 to
    // 8, become the gap g5x4.
    const auto all = lines(marked);  // ids: 0 hunk, 1 removed, 2..11 context, 12 added
    QHash<QString, std::vector<SplitRow::Pair>> cache;
    PatchRowList::Input input;
    input.lines = &all;
    input.folds = true;
    EXPECT_EQ(shape(PatchRowList::build(input, cache)), "u1 u2 u3 u4 g5x4 u9 u10 u11 u12");

    input.hasComments = true;
    // The pick 3..10 spans the gap, but the composer lists only 9 and 10, the lines of the last
    // segment that hold picked lines.
    input.picked = PickedLines{3, 10};
    EXPECT_EQ(shape(PatchRowList::build(input, cache)), "u1 u2 u3 u4 g5x4 u9 u10 c[9 10] u11 u12");
    // Opening the gap by its first id, 5, unfolds it, so the composer then covers every picked
    // line from 3 to 10.
    input.open = {5};
    EXPECT_EQ(shape(PatchRowList::build(input, cache)),
              "u1 u2 u3 u4 u5 u6 u7 u8 u9 u10 c[3 4 5 6 7 8 9 10] u11 u12");
}
