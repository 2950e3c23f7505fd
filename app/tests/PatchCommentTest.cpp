// Where a review comment sits, in words: new-side numbers first, removed lines otherwise.
#include <gtest/gtest.h>

#include "Model/Review/PatchComment.hpp"
#include "PatchTestSupport.hpp"

using namespace patchtest;
using Kind = PatchLine::Kind;

TEST(PatchComment, NamesItsLinesByNewSideNumbersElseByRemovedOnes) {
    struct Row {
        const char* name;
        QList<PatchLine> lines;
        QString place;
    };
    const Row rows[] = {
        {"one added line", {line(3, Kind::Added, "x", std::nullopt, 11)}, "line 11"},
        {"removed lines are ignored beside new-side ones",
         {line(2, Kind::Removed, "a", 11), line(3, Kind::Added, "b", std::nullopt, 11),
          line(4, Kind::Added, "c", std::nullopt, 12)},
         "lines 11\u201312"},
        {"context lines count by their new numbers",
         {line(1, Kind::Context, "a", 3, 5), line(2, Kind::Context, "b", 4, 6),
          line(3, Kind::Context, "c", 5, 7)},
         "lines 5\u20137"},
        {"only removed lines", {line(2, Kind::Removed, "a", 4)}, "removed line 4"},
        {"the smallest and largest, not the first and last",
         {line(5, Kind::Removed, "a", 9), line(6, Kind::Removed, "b", 7)},
         "removed lines 7\u20139"},
        {"no numbered line", {line(0, Kind::Hunk, "@@")}, ""},
        {"no lines", {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the lines change between rows; the file name and text stay fixed.
        PatchComment comment{QUuid::createUuid(), "f", row.lines, "text"};
        EXPECT_EQ(comment.place(), row.place);
        // promptPlace is held to the same words as place for every row.
        EXPECT_EQ(comment.promptPlace(), row.place);
    }
}
