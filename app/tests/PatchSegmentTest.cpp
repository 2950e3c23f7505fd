// Folding far unchanged lines into gaps.
#include <gtest/gtest.h>

#include "Model/Diff/PatchSegment.hpp"
#include "PatchTestSupport.hpp"

using namespace patchtest;

namespace {

// Segments as "g<first>x<count>" and "l<first>-<last>".
std::string shape(const QList<PatchSegment>& segments) {
    // A gap is written by its first id and count, a line segment by the ids of its first and last
    // lines.
    std::string out;
    for (const PatchSegment& s : segments) {
        out += out.empty() ? "" : " ";
        if (s.kind == PatchSegment::Kind::Gap)
            out += "g" + std::to_string(s.first) + "x" + std::to_string(s.count);
        else
            out +=
                "l" + std::to_string(s.lines.front().id) + "-" + std::to_string(s.lines.back().id);
    }
    return out;
}

QStringList context(int count) {
    return QStringList(count, QStringLiteral(" same"));
}

}  // namespace

TEST(PatchSegment, FoldsStretchesOfFourOrMoreFarLines) {
    struct Row {
        const char* name;
        QStringList lines;
        QSet<int> open;
        const char* shape;
    };
    // Lines within three of a change stay, and runs of four or more farther lines fold. In "the
    // example" the hunk is 0, context is 1..10, "+x" is 11 and context is 12..21: 1..7 fold, 8..14
    // stay, and 15..21 fold.
    const Row rows[] = {
        {"nothing", {}, {}, ""},
        {"hunk rows only", {"@@", "@@"}, {}, ""},
        {"the example",
         QStringList{"@@"} + context(10) + QStringList{"+x"} + context(10),
         {},
         "g1x7 l8-14 g15x7"},
        {"an opened gap joins its neighbours",
         QStringList{"@@"} + context(10) + QStringList{"+x"} + context(10),
         {1},
         "l1-14 g15x7"},
        {"a gap is opened by its first id only",
         QStringList{"@@"} + context(10) + QStringList{"+x"} + context(10),
         {2},
         "g1x7 l8-14 g15x7"},
        {"nine unchanged lines between changes stay",
         QStringList{"-a"} + context(9) + QStringList{"+b"},
         {},
         "l0-10"},
        {"ten fold their middle four",
         QStringList{"-a"} + context(10) + QStringList{"+b"},
         {},
         "l0-3 g4x4 l8-11"},
        {"three far lines never fold", context(3) + QStringList{"+x"} + context(6), {}, "l0-9"},
        {"no change: four lines fold", context(4), {}, "g0x4"},
        {"no change: three lines stay", context(3), {}, "l0-2"},
        {"hunk boundaries play no part",
         QStringList{"-a"} + context(5) + QStringList{"@@"} + context(5) + QStringList{"+b"},
         {},
         "l0-3 g4x4 l9-12"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shape(PatchSegment::fold(lines(row.lines), row.open)), row.shape);
    }
}

TEST(PatchSegment, IdsNameTheFirstLineOrTheGap) {
    const auto segments =
        PatchSegment::fold(lines(QStringList{"@@"} + context(10) + QStringList{"+x"}), {});
    ASSERT_EQ(segments.size(), 2);
    EXPECT_EQ(segments[0].id(), "g1");
    EXPECT_EQ(segments[1].id(), "l8");
    // A default segment names its first line as -1.
    EXPECT_EQ(PatchSegment().id(), "l-1");
}
