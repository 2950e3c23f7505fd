// Telling a whole patch from one the daemon cut or left out, by the lines it holds against the
// file's counts.
#include <gtest/gtest.h>

#include "Model/Diff/PatchShown.hpp"
#include "PatchTestSupport.hpp"

using namespace patchtest;
using Kind = PatchShown::Kind;

// A patch is Whole when its "+" and "-" lines inside hunks match the file's additions and
// deletions. It is Cut when fewer are there, and the result carries the counts found. It is
// LeftOut when the patch is empty while the counts are not zero.
TEST(PatchShown, ComparesThePatchsLinesWithTheFilesCounts) {
    const QString header = "diff --git a/f b/f\n--- a/f\n+++ b/f\n";
    const QString whole = header + diffText({"@@ -1,2 +1,2 @@", "-old", "+new", " same",
                                             "\\ No newline at end of file"});
    struct Row {
        const char* name;
        QString patch;
        qint64 additions, deletions;
        bool binary;
        PatchShown expected;
    };
    // "--- x" and "+++ y" inside a hunk count as one deletion and one addition. In the last row,
    // the second part's "--- /dev/null" and "+++ b/f" headers count as neither.
    const Row rows[] = {
        {"every line there", whole, 1, 1, false, {Kind::Whole, 1, 1}},
        {"the long added line cut off",
         header + diffText({"@@ -1 +1 @@", "-old"}),
         1,
         1,
         false,
         {Kind::Cut, 0, 1}},
        {"lines that look like headers inside a hunk count",
         header + diffText({"@@ -1,2 +1,2 @@", "--- x", "+++ y"}),
         1,
         1,
         false,
         {Kind::Whole, 1, 1}},
        {"a cut within the hunks' added lines",
         header + diffText({"@@ -1 +1,9 @@", "-a", "+b", "+c"}),
         9,
         1,
         false,
         {Kind::Cut, 2, 1}},
        {"no patch at all", "", 4, 2, false, {Kind::LeftOut, 0, 0}},
        {"a rename without content changes",
         diffText({"diff --git a/x b/y", "similarity index 100%", "rename from x", "rename to y"}),
         0,
         0,
         false,
         {Kind::Whole, 0, 0}},
        {"a binary file has no patch to cut", "", 0, 0, true, {Kind::Whole, 0, 0}},
        {"a file that became a link: the second part's header counts nothing",
         diffText({"diff --git a/f b/f", "deleted file mode 100644", "--- a/f", "+++ /dev/null",
                   "@@ -1 +0,0 @@", "-old", "diff --git a/f b/f", "new file mode 120000",
                   "--- /dev/null", "+++ b/f", "@@ -0,0 +1 @@", "+target"}),
         1,
         1,
         false,
         {Kind::Whole, 1, 1}},
    };
    for (const Row& row : rows) {
        DiffFile file;
        file.path = "f";
        file.patch = row.patch;
        file.additions = row.additions;
        file.deletions = row.deletions;
        file.binary = row.binary;
        // The row name goes into the failure message, since this loop sets no scoped trace.
        EXPECT_EQ(PatchShown::of(file), row.expected) << row.name;
    }
    DiffFile folder;
    folder.path = "build/";
    // A path ending in "/" with no patch and zero counts is Whole.
    EXPECT_EQ(PatchShown::of(folder).kind, Kind::Whole) << "an untracked folder";
}
