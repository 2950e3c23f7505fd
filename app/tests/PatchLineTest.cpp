// Parsing one file's unified diff into numbered rows: the worked example, hunk headers and their
// numbers, the lines that give no row, and word changes counted in user-perceived characters.
#include <gtest/gtest.h>

#include "Model/Diff/PatchLine.hpp"
#include "PatchTestSupport.hpp"

using namespace patchtest;
using Kind = PatchLine::Kind;

TEST(PatchLine, ParsesTheWorkedExampleIntoNumberedRowsWithWordChanges) {
    const QString header = "@@ -10,4 +10,5 @@ section";
    const QString text =
        diffText({"diff --git a/f b/f", "--- a/f", "+++ b/f", header, " first", "-x = 1", "+y = 1",
                  "+z = 2", " last", "\\ No newline at end of file"});
    // The hunk row keeps the whole header text, while the other rows drop their one-character
    // marker.
    QList<PatchLine> expected = {
        line(0, Kind::Hunk, header),
        line(1, Kind::Context, "first", 10, 10),
        line(2, Kind::Removed, "x = 1", 11),
        line(3, Kind::Added, "y = 1", std::nullopt, 11),
        line(4, Kind::Added, "z = 2", std::nullopt, 12),
        line(5, Kind::Context, "last", 12, 13),
    };
    // The removed "x = 1" is paired with the first added line, so each of the two gets the range
    // from 0 up to 1 over the differing "x"/"y"; "z = 2" has no partner and gets no changes.
    expected[2].changes = {{0, 1}};
    expected[3].changes = {{0, 1}};
    EXPECT_EQ(PatchLine::parse(text), expected);
}

// Each header is followed by one context, one removed and one added line, so the expected starts
// can be checked on all three counters.
TEST(PatchLine, HunkHeadersSetBothCountersWhereverTheyStand) {
    struct Row {
        const char* name;
        QString header;
        qint64 oldStart;
        qint64 newStart;
    };
    const Row rows[] = {
        {"a new file starts the new side at 1", "@@ -0,0 +1,3 @@", 0, 1},
        {"ranges without counts", "@@ -5 +7 @@", 5, 7},
        {"text where numbers belong gives 0", "@@ -x +y @@", 0, 0},
        {"missing ranges give 0", "@@", 0, 0},
        {"only the old range", "@@ -4", 4, 0},
        {"extra spaces are dropped", "@@   -3,2    +8,1   @@ f()", 3, 8},
        {"empty pieces before the comma are dropped", "@@ -,,6,2 +,9 @@", 6, 9},
        {"a signed number after the marker", "@@ --2 ++3 @@", -2, 3},
        {"overflow gives 0", "@@ -99999999999999999999 +1 @@", 0, 1},
        {"the largest number", "@@ -9223372036854775807 +1 @@", 9223372036854775807LL, 1},
        {"a sign alone gives 0", "@@ -+ +- @@", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // With "@@ -5 +7 @@" the context row takes 5 and 7, the removed row takes old 6 and the
        // added row takes new 8.
        const auto parsed = PatchLine::parse(diffText({row.header, " c", "-r", "+a"}));
        ASSERT_EQ(parsed.size(), 4);
        EXPECT_EQ(parsed[0].kind, Kind::Hunk);
        EXPECT_EQ(parsed[0].text, row.header);
        EXPECT_EQ(parsed[1].oldLine, row.oldStart);
        EXPECT_EQ(parsed[1].newLine, row.newStart);
        EXPECT_EQ(parsed[2].oldLine, row.oldStart + 1);
        EXPECT_EQ(parsed[3].newLine, row.newStart + 1);
    }
}

TEST(PatchLine, LinesThatAreNotRowsAreDroppedWithoutMovingTheCounters) {
    const auto parsed = PatchLine::parse(QStringLiteral(
        "--- a/f\n+++ b/f\n-before the hunk\n@@ -1,3 +1,3 @@\n a\n\n\\ No newline at end of "
        "file\n?unknown\n-b\r\n+c\n@@ -20 +30 @@\n d"));
    ASSERT_EQ(parsed.size(), 6);
    EXPECT_EQ(parsed[1], line(1, Kind::Context, "a", 1, 1));
    // The carriage return stays at the end of the text; the empty piece moved nothing on.
    EXPECT_EQ(parsed[2].text, "b\r");
    EXPECT_EQ(parsed[2].oldLine, 2);
    EXPECT_EQ(parsed[3].newLine, 2);
    EXPECT_EQ(parsed[4].kind, Kind::Hunk);
    // The second header resets both counters, so " d" takes 20 and 30.
    EXPECT_EQ(parsed[5], line(5, Kind::Context, "d", 20, 30));
}

// A file that became a symbolic link comes as its deletion and its creation, each with a header.
TEST(PatchLine, TheHeaderOfATypeChangesSecondPartGivesNoRows) {
    // The second part's "diff --git", mode, index, "---" and "+++" lines give no rows, and the ids
    // carry on from the first part, so the second hunk header is row 2.
    const auto parsed = PatchLine::parse(
        diffText({"diff --git a/f b/f", "deleted file mode 100644", "index 3b18e51..0000000",
                  "--- a/f", "+++ /dev/null", "@@ -1 +0,0 @@", "-hello world", "diff --git a/f b/f",
                  "new file mode 120000", "index 0000000..4cbb553", "--- /dev/null", "+++ b/f",
                  "@@ -0,0 +1 @@", "+target.txt", "\\ No newline at end of file"}));
    const QList<PatchLine> expected = {
        line(0, Kind::Hunk, "@@ -1 +0,0 @@"),
        line(1, Kind::Removed, "hello world", 1),
        line(2, Kind::Hunk, "@@ -0,0 +1 @@"),
        line(3, Kind::Added, "target.txt", std::nullopt, 1),
    };
    EXPECT_EQ(parsed, expected);
}

// The inputs are empty text, a lone newline, a body with no "@@" header, and a "@@" preceded by a
// space, which is not taken as a header.
TEST(PatchLine, TextWithoutAHunkHeaderGivesNoRows) {
    for (const QString& text : {QString(), QString("\n"), QString("diff --git a/f b/f\n+x\n"),
                                QString(" @@ -1 +1 @@\n+x\n")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(PatchLine::parse(text).isEmpty());
    }
}

TEST(PatchLine, CountsMarkersAndChangesInUserPerceivedCharacters) {
    // A thumbs-up with a skin tone is one character of four UTF-16 units.
    const QString up = QStringLiteral("\U0001F44D\U0001F3FD");
    const auto parsed =
        PatchLine::parse(diffText({"@@ -1 +1 @@", "-let " + up + " = 1", "+let \u00E9 = 1",
                                   // A combining mark after the marker makes another character.
                                   "+\u0301x"}));
    ASSERT_EQ(parsed.size(), 3);
    // Counted in UTF-16 units, the thumbs-up would span 4 up to 8; as one character its change
    // runs from 4 up to 5.
    EXPECT_EQ(ranges(parsed[1].changes), "4-5");
    EXPECT_EQ(ranges(parsed[2].changes), "4-5");
}
