// The summary of an untracked folder shown in place of a patch.
#include <gtest/gtest.h>

#include "Views/Diff/FolderListing.hpp"

// summary appends sentences to a fixed explanation: nothing without folder contents, "no files"
// for zero, the singular for one, a "+" when counting stopped, and a note about listed names when
// the count was stopped or exceeds the sampled names.
TEST(FolderListing, SaysHowManyFilesTheFolderHoldsAndWhetherOnlyTheFirstAreListed) {
    const QString first =
        "Git doesn't track anything in out/ yet, so it shows the folder as one entry. Add it to "
        ".gitignore if it shouldn't be committed.";
    struct Row {
        const char* name;
        std::optional<FolderContents> folder;
        QString summary;
    };
    // For example, 250 counted with 100 names gives "It holds 250 files. The first 100 are
    // listed."; 3 counted with 3 names omits the second sentence; 0 with counting stopped still
    // says "no files" without a "+".
    const Row rows[] = {
        {"no summary", std::nullopt, first},
        {"no files", FolderContents{0, true, {}}, first + " It holds no files."},
        {"all sampled", FolderContents{3, false, {"a", "b", "c"}}, first + " It holds 3 files."},
        {"one file", FolderContents{1, false, {"a"}}, first + " It holds 1 file."},
        {"more than sampled", FolderContents{250, false, QStringList(100, "x")},
         first + " It holds 250 files. The first 100 are listed."},
        {"counting stopped", FolderContents{2, true, {"a", "b"}},
         first + " It holds 2+ files. The first 2 are listed."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DiffFile file;
        file.path = "out/";
        file.folder = row.folder;
        EXPECT_EQ(FolderListing::summary(file), row.summary);
    }
}
