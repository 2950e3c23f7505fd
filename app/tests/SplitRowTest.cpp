// Side-by-side pairing: blocks of removed and added lines, the anchor search and its limit.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "Model/Diff/SplitRow.hpp"
#include "PatchTestSupport.hpp"

using namespace patchtest;

namespace {

// Rows as "id:left,right" with "-" for a missing side, each side by its text.
std::string layout(const QList<SplitRow>& rows) {
    std::string out;
    for (const SplitRow& row : rows) {
        out += (out.empty() ? "" : " ") + std::to_string(row.id) + ":" +
               (row.left ? row.left->text.toStdString() : "-") + "," +
               (row.right ? row.right->text.toStdString() : "-");
    }
    return out;
}

QStringList numbered(const char* prefix, int count) {
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << QStringLiteral("%1%2").arg(prefix).arg(i);  // one token: never similar
    return result;
}

}  // namespace

TEST(SplitRow, PairsRemovedRunsWithTheAddedRunsThatFollowThem) {
    struct Row {
        const char* name;
        QStringList lines;
        const char* layout;
    };
    const Row rows[] = {
        {"nothing", {}, ""},
        {"the worked example",
         {"@@", " first", "-x = 1", "+y = 1", "+z = 2", " last"},
         "0:@@,@@ 1:first,first 2:x = 1,y = 1 4:-,z = 2 5:last,last"},
        {"the earliest removed line with a partner anchors",
         {"-a", "-foo(x)", "+foo(y)"},
         "0:a,- 1:foo(x),foo(y)"},
        {"without any similar pair the runs are zipped",
         {"-one", "-two", "-three", "+uno", "+dos"},
         "0:one,uno 1:two,dos 2:three,-"},
        {"added before removed makes two blocks", {"+new", "-old"}, "0:-,new 1:old,-"},
        {"equal lines anchor", {"-x", "-same", "+same", "+y"}, "0:x,- 1:same,same 3:-,y"},
        {"lines before an anchor are zipped, the rest paired again",
         {"-p", "-q", "-call(a)", "-r", "+s", "+call(b)", "+t"},
         "0:p,s 1:q,- 2:call(a),call(b) 3:r,t"},
        {"a second anchor after the first",
         {"-x = 1", "-p", "-y = 2", "+x = 9", "+q", "+y = 3"},
         "0:x = 1,x = 9 1:p,q 2:y = 2,y = 3"},
        {"a run of only one side",
         {" c", "-gone", "-also gone", " c2"},
         "0:c,c 1:gone,- 2:also gone,- 3:c2,c2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(layout(SplitRow::rows(lines(row.lines))), row.layout);
    }
}

TEST(SplitRow, SearchesBlocksOfUpTo2500PairsAndZipsLargerOnes) {
    // The last removed line equals the first added one: only the anchor search finds that.
    for (int removed : {50, 51}) {
        SCOPED_TRACE(removed);
        QStringList marked;
        for (const QString& text : numbered("r", removed - 1))
            marked << "-" + text;
        marked << "-shared"
               << "+shared";
        for (const QString& text : numbered("a", 49))
            marked << "+" + text;
        const auto rows = SplitRow::rows(lines(marked));
        if (removed * 50 <= 2500) {
            ASSERT_EQ(rows.size(), 49 + 1 + 49);
            EXPECT_EQ(rows[49].left->text, "shared");
            EXPECT_EQ(rows[49].right->text, "shared");
            EXPECT_FALSE(rows[0].right.has_value());
        } else {
            ASSERT_EQ(rows.size(), 51);
            EXPECT_EQ(rows[0].left->text, "r0");
            EXPECT_EQ(rows[0].right->text, "shared");
        }
    }
}

TEST(SplitRow, ParsingMarksWordChangesOfEveryRemovedLineBesideAnAddedLine) {
    // 51 by 50 lines are zipped without a comparison; parsing still compares each zipped pair.
    QStringList marked{"@@ -1,51 +1,50 @@"};
    for (int i = 0; i < 51; ++i)
        marked << QStringLiteral("-item %1 = old").arg(i);
    for (int i = 0; i < 50; ++i)
        marked << QStringLiteral("+item %1 = new").arg(i);
    const auto parsed = PatchLine::parse(diffText(marked));
    ASSERT_EQ(parsed.size(), 102);
    EXPECT_EQ(ranges(parsed[1].changes), "9-12");
    EXPECT_EQ(ranges(parsed[52].changes), "9-12");
    EXPECT_EQ(ranges(parsed[51].changes), "") << "the 51st removed line has no partner";
}

TEST(SplitRow, ParsedWordChangesEqualAFreshComparisonOfEveryPairedRow) {
    // Blocks of lines from a small vocabulary, so that many pairs are alike and many are not.
    const QStringList words{"x", "y", "value", "count", "=", "+", "(", ")", "1", "2", "return"};
    QRandomGenerator random(7);
    auto randomLine = [&] {
        QStringList picked;
        for (int i = random.bounded(1, 7); i > 0; --i)
            picked << words[random.bounded(int(words.size()))];
        return picked.join(' ');
    };
    QStringList marked{"@@ -1 +1 @@"};
    for (int block = 0; block < 300; ++block) {
        marked << " " + randomLine();
        for (int i = random.bounded(0, 5); i > 0; --i)
            marked << "-" + randomLine();
        for (int i = random.bounded(0, 5); i > 0; --i)
            marked << "+" + randomLine();
    }
    const auto parsed = PatchLine::parse(diffText(marked));
    int compared = 0;
    for (const SplitRow& row : SplitRow::rows(parsed)) {
        if (!row.left || !row.right || !row.left->isChange() || !row.right->isChange())
            continue;
        SCOPED_TRACE(row.left->text.toStdString() + " | " + row.right->text.toStdString());
        const auto fresh = WordDiff::changes(row.left->text, row.right->text);
        EXPECT_EQ(parsed[row.left->id].changes, fresh ? fresh->oldRanges : QList<TextRange>());
        EXPECT_EQ(parsed[row.right->id].changes, fresh ? fresh->newRanges : QList<TextRange>());
        compared += fresh.has_value();
    }
    EXPECT_GT(compared, 50) << "the vocabulary makes many similar pairs";
}
