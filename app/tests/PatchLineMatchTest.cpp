// Finding a line of a file's patch in a newer patch of the file: an edit above it, the whole-file
// diff, a line that changed, lines that read alike; and the same from a small excerpt of the old
// patch, which also tells an unchanged line that a newer patch leaves out from one that changed.
#include <gtest/gtest.h>

#include "Model/Diff/PatchExcerpt.hpp"
#include "Model/Diff/PatchLineMatch.hpp"
#include "PatchTestSupport.hpp"

using namespace patchtest;

namespace {

// The agent changed line 10 of a 20-line file.
const QStringList kChanged{"@@ -7,7 +7,7 @@", " line 7",  " line 8",  " line 9", "-line 10",
                           "+line ten",       " line 11", " line 12", " line 13"};
// 0 hunk, 1 line 7, 2 line 8, 3 line 9, 4 -line 10, 5 +line ten, 6 line 11, 7 line 12, 8 line 13.

// Then it put a line in front of the file.
const QStringList kPrepended{"@@ -1,3 +1,4 @@", "+new first line", " line 1",   " line 2",
                             " line 3",         "@@ -7,7 +8,7 @@", " line 7",   " line 8",
                             " line 9",         "-line 10",        "+line ten", " line 11",
                             " line 12",        " line 13"};

QStringList wholeFile() {
    QStringList whole{"@@ -1,20 +1,20 @@"};
    for (int n = 1; n <= 20; ++n) {
        if (n == 10)
            whole << "-line 10"
                  << "+line ten";
        else
            whole << QStringLiteral(" line %1").arg(n);
    }
    return whole;
}

QStringList replaced(QStringList marked, const QString& from, const QStringList& to) {
    const qsizetype at = marked.indexOf(from);
    marked.removeAt(at);
    for (qsizetype i = 0; i < to.size(); ++i)
        marked.insert(at + i, to[i]);
    return marked;
}

}  // namespace

TEST(PatchLineMatch, FindsALineByItselfOrNotAtAll) {
    struct Row {
        const char* name;
        QStringList from;
        QStringList to;
        int id;
        int found;  // -1: not found
    };
    const Row rows[] = {
        {"a context line follows a line put in above it", kChanged, kPrepended, 3, 8},
        {"a removed line follows", kChanged, kPrepended, 4, 9},
        {"an added line follows", kChanged, kPrepended, 5, 10},
        {"a line is found in the whole file's diff", kChanged, wholeFile(), 3, 9},
        {"and back in the ordinary patch", wholeFile(), kChanged, 9, 3},
        {"a line the agent changed is gone", kChanged,
         replaced(kChanged, " line 9", {"-line 9", "+line nine"}), 3, -1},
        {"a line the agent removed is gone", kChanged, replaced(kChanged, " line 9", {"-line 9"}),
         3, -1},
        {"a hunk row is never carried", kChanged, kPrepended, 0, -1},
        {"an added line that reads as another with the same neighbours is not guessed",
         {"@@ -1,2 +1,3 @@", " a", "+x", " b"},
         {"@@ -1,2 +1,3 @@", " a", "+x", " b", "@@ -8,2 +9,3 @@", " a", "+x", " b"},
         2,
         -1},
        {"the old-side number tells alike context lines apart",
         {"@@ -14,3 +14,4 @@", " {", " }", "+z", " {"},
         {"@@ -1,3 +1,4 @@", " {", " }", "+z", " {", "@@ -14,3 +15,4 @@", " {", " }", "+z", " {"},
         2,
         7},
        {"neighbours tell alike added lines apart",
         {"@@ -1,2 +1,3 @@", " a", "+x", " b"},
         {"@@ -1,2 +1,3 @@", " c", "+x", " d", "@@ -8,2 +9,3 @@", " a", "+x", " b"},
         2,
         6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QList<PatchLine> from = PatchLine::parse(diffText(row.from));
        const QList<PatchLine> to = PatchLine::parse(diffText(row.to));
        EXPECT_EQ(PatchLineMatch(from, to).find(row.id).value_or(-1), row.found);
    }
}

TEST(PatchLineMatch, ARangeFollowsItsLinesOnlyWhenEveryOneIsFound) {
    const QList<PatchLine> from = PatchLine::parse(diffText(kChanged));
    const QList<PatchLine> moved = PatchLine::parse(diffText(kPrepended));
    EXPECT_EQ(PatchLineMatch(from, moved).findRange(3, 6), (std::pair{8, 11}));
    EXPECT_EQ(PatchLineMatch(from, moved).findRange(0, 1), (std::pair{6, 6}))
        << "the hunk row is left out";
    const QList<PatchLine> middleChanged =
        PatchLine::parse(diffText(replaced(kChanged, " line 11", {"-line 11", "+line eleven"})));
    EXPECT_EQ(PatchLineMatch(from, middleChanged).findRange(5, 7), std::nullopt);
    // The cursor's line went: the nearest line that is still there takes its place.
    EXPECT_EQ(PatchLineMatch(from, middleChanged).findNearest(6).value_or(-1), 5);
}

TEST(PatchExcerpt, FindsItsLinesAsTheWholeParseWouldWithoutKeepingIt) {
    const QList<PatchLine> from = PatchLine::parse(diffText(wholeFile()));
    const QList<PatchLine> moved = PatchLine::parse(diffText(kPrepended));
    // "line 9" to "+line ten" of the whole file: ids 9 to 11.
    const PatchExcerpt excerpt = PatchExcerpt::of(from, 9, 11);
    EXPECT_EQ(excerpt.lines.size(), 9) << "three neighbours on each side";
    EXPECT_EQ(excerpt.meant().size(), 3);
    EXPECT_EQ(excerpt.findIn(moved), PatchLineMatch(from, moved).findRange(9, 11));
    EXPECT_EQ(excerpt.findIn(moved), (std::pair{8, 10}));
    // Neighbours stop at a hunk row: "line 7" is the first line of its hunk.
    EXPECT_EQ(PatchExcerpt::of(moved, 6, 6).lines.size(), 4);
}

TEST(PatchExcerpt, AnUnchangedLineThatANewPatchLeavesOutIsStillThereMovedByTheHunksAbove) {
    // The whole file's lines 1 to 20 with line 10 changed, then patches of later versions.
    const QList<PatchLine> whole = PatchLine::parse(diffText(wholeFile()));
    struct Row {
        const char* name;
        QStringList to;
        int line;    // the picked line of the whole file ("line N")
        qint64 now;  // its number in the new version; 0: not told to be there
        int after;   // the row of `to` under which it sits
    };
    const Row rows[] = {
        {"below every hunk, moved by a line put in front", kPrepended, 17, 18, 13},
        {"between the hunks", kPrepended, 5, 6, 4},
        {"above every hunk", kChanged, 3, 3, 0},
        {"shown by a hunk: it is found, not told", kPrepended, 2, 0, 0},
        {"inside a hunk that changed it", replaced(kChanged, " line 8", {"-line 8", "+eight"}), 8,
         0, 0},
        {"after lines added without context",
         {"@@ -2,0 +3,2 @@", "+x", "+y", "@@ -7,7 +9,7 @@", " line 7", " line 8", " line 9",
          "-line 10", "+line ten", " line 11", " line 12", " line 13"},
         5,
         7,
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QList<PatchLine> to = PatchLine::parse(diffText(row.to));
        const PatchExcerpt excerpt =
            PatchExcerpt::of(whole, row.line + (row.line > 10), row.line + (row.line > 10));
        ASSERT_EQ(excerpt.meant().front().text, QStringLiteral("line %1").arg(row.line));
        const auto unshown = excerpt.unshownIn(to);
        if (row.now == 0) {
            EXPECT_FALSE(unshown.has_value());
            continue;
        }
        ASSERT_TRUE(unshown.has_value());
        EXPECT_FALSE(excerpt.findIn(to).has_value());
        ASSERT_EQ(unshown->lines.size(), 1);
        EXPECT_EQ(unshown->lines[0].newLine, row.now);
        EXPECT_EQ(unshown->lines[0].oldLine, row.line);
        EXPECT_EQ(unshown->after, row.after);
    }
    // An added line is never taken for an unchanged one.
    EXPECT_FALSE(PatchExcerpt::of(whole, 11, 11).unshownIn(PatchLine::parse(diffText(kPrepended))));
}
