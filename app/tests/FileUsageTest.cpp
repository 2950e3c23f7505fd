// The uses of a file's changed definitions against the real daemon and a real repository: a
// changed and a removed definition with their uses elsewhere, the definition's own line left out,
// names searched in batches of 20 with every name accounted for, a newer load winning over an
// older one, a failed search, and a file without a grammar that asks nothing; a page of hundreds
// of definitions searching a few batches at a time up to its limit, once per fingerprint, and
// asking nothing more once it is left; and the strip saying that it looks while they are found.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include "Model/Review/FileUsage.hpp"
#include "Model/Review/WordSearchQueue.hpp"
#include "ReviewTestSupport.hpp"
#include "Views/Review/UsageStrip.hpp"

using namespace reviewtest;

namespace {

class FileUsageTest : public testing::Test {
  protected:
    void start(const QMap<QString, QByteArray>& files) {
        ASSERT_TRUE(harness.start(true)) << harness.base.daemon.log().toStdString();
        repo = harness.repository("shop", files);
        ASSERT_FALSE(repo.isEmpty());
        auto made = harness.session(repo);
        ASSERT_TRUE(made);
        session = *made;
    }

    // Loads the uses of `path`'s whole-file diff and waits for the search to end.
    bool load(FileUsage& usage, const QString& path) {
        const auto whole = harness.wholeFile(session.id, path);
        if (!whole)
            return false;
        usage.load(harness.local(), session.id, *whole);
        return waitUntil([&] { return usage.uses() || usage.unavailable(); });
    }

    ReviewHarness harness;
    QString repo;
    SessionInfo session;
};

const QByteArray kCart =
    "class Cart:\n"
    "    def total(self):\n"
    "        return 0\n"
    "\n"
    "\n"
    "def legacy_total(cart):\n"
    "    return cart.total()\n";

// A Python file of `count` definitions named `prefix`N, and the same file with every body changed.
std::pair<QByteArray, QByteArray> definitions(const QByteArray& prefix, int count) {
    QByteArray before;
    QByteArray after;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = prefix + QByteArray::number(i);
        before += "def " + name + "():\n    return 0\n\n";
        after += "def " + name + "():\n    return 1\n\n";
    }
    return {before, after};
}

}  // namespace

TEST_F(FileUsageTest, AChangedAndARemovedDefinitionAreFoundWithTheirUsesElsewhere) {
    start({{"cart.py", kCart},
           {"shop.py", "from cart import legacy_total\n\nprint(legacy_total(None))\n"},
           {"report.py", "def show(cart):\n    return cart.total()\n"}});
    ASSERT_TRUE(difftest::writeFile(repo + "/cart.py",
                                    "class Cart:\n"
                                    "    def total(self):\n"
                                    "        return sum(self.items)\n"));
    FileUsage usage;
    ASSERT_TRUE(load(usage, "cart.py"));
    ASSERT_EQ(usage.symbols().size(), 2);
    EXPECT_EQ(usage.symbols()[0], (ChangedSymbol{"total", "function", 2}));
    EXPECT_EQ(usage.symbols()[1], (ChangedSymbol{"legacy_total", "function", std::nullopt}));
    // "def total" on line 2 is the definition itself, not a use.
    QStringList totalUses;
    for (const GrepResult::Match& match : usage.uses()->value("total"))
        totalUses << QStringLiteral("%1:%2").arg(match.path).arg(match.line);
    EXPECT_EQ(totalUses, QStringList({"report.py:2"}));
    EXPECT_EQ(usage.useCount("legacy_total"), 2);
    EXPECT_EQ(usage.descriptions(),
              QStringList({"total (function): changed, used 1 time",
                           "legacy_total (function): removed, still used 2 times"}));
    EXPECT_FALSE(usage.truncated());
    EXPECT_EQ(harness.base.requests({"git.grep"}).size(), 1);
}

// The daemon looks at no more than 20 words a request: 25 names take two requests, and every name
// is searched.
TEST_F(FileUsageTest, NamesGoInBatchesOfTwentyAndEveryNameIsSearched) {
    QByteArray before;
    QByteArray after;
    QByteArray callers;
    for (int i = 1; i <= 25; ++i) {
        const QByteArray name = "handler_" + QByteArray::number(i).rightJustified(2, '0');
        before += "def " + name + "():\n    return 0\n\n";
        after += "def " + name + "():\n    return 1\n\n";
        if (i % 2 == 1)
            callers += name + "()\n";
    }
    start({{"handlers.py", before}, {"main.py", callers}});
    ASSERT_TRUE(difftest::writeFile(repo + "/handlers.py", after));
    FileUsage usage;
    harness.base.clearRequests();
    ASSERT_TRUE(load(usage, "handlers.py"));
    ASSERT_EQ(usage.symbols().size(), 25);
    const QStringList searches = harness.base.requests({"git.grep"});
    ASSERT_EQ(searches.size(), 2);
    EXPECT_TRUE(searches[0].contains("handler_20") && !searches[0].contains("handler_21"));
    EXPECT_TRUE(searches[1].contains("handler_21") && searches[1].contains("handler_25"));
    for (const ChangedSymbol& symbol : usage.symbols()) {
        SCOPED_TRACE(symbol.name.toStdString());
        EXPECT_TRUE(usage.searched(symbol.name));
        const int number = symbol.name.right(2).toInt();
        EXPECT_EQ(usage.useCount(symbol.name), number % 2 == 1 ? 1 : 0);
    }
    EXPECT_TRUE(usage.descriptions().contains("handler_02 (function): changed, no other uses"));
}

TEST_F(FileUsageTest, ANewerLoadWinsWhicheverFinishesLast) {
    QByteArray big;
    for (int i = 0; i < 3000; ++i)
        big += "def big_" + QByteArray::number(i) + "():\n    return " + QByteArray::number(i) +
               "\n\n";
    start({{"big.py", big}, {"small.py", "def small_one():\n    return 1\n"}});
    ASSERT_TRUE(difftest::writeFile(repo + "/big.py", big + "def big_last():\n    return 0\n"));
    ASSERT_TRUE(difftest::writeFile(repo + "/small.py", "def small_one():\n    return 2\n"));
    const auto bigWhole = harness.wholeFile(session.id, "big.py");
    const auto smallWhole = harness.wholeFile(session.id, "small.py");
    ASSERT_TRUE(bigWhole && smallWhole);
    FileUsage usage;
    usage.load(harness.local(), session.id, *bigWhole);
    usage.load(harness.local(), session.id, *smallWhole);
    ASSERT_TRUE(waitUntil([&] { return usage.uses().has_value(); }));
    // Give the older load every chance to land, then look again.
    FileUsage probe;
    probe.load(harness.local(), session.id, *bigWhole);
    ASSERT_TRUE(waitUntil([&] { return probe.uses().has_value(); }));
    ASSERT_EQ(usage.symbols().size(), 1);
    EXPECT_EQ(usage.symbols()[0].name, "small_one");
}

TEST_F(FileUsageTest, AFailedSearchIsUnavailableAndAFileWithoutGrammarAsksNothing) {
    start({{"cart.py", kCart}, {"main.c", "int main(void) { return 0; }\n"}});
    ASSERT_TRUE(difftest::writeFile(repo + "/cart.py", "class Cart:\n    pass\n"));
    ASSERT_TRUE(difftest::writeFile(repo + "/main.c", "int main(void) { return 1; }\n"));
    const auto whole = harness.wholeFile(session.id, "cart.py");
    ASSERT_TRUE(whole);
    FileUsage usage;
    usage.load(harness.local(), QStringLiteral("no-such-session"), *whole);
    ASSERT_TRUE(waitUntil([&] { return usage.unavailable(); }));
    EXPECT_FALSE(usage.uses().has_value());
    EXPECT_FALSE(usage.symbols().isEmpty());
    EXPECT_EQ(usage.descriptions().value(0), "Cart (class): changed");

    harness.base.clearRequests();
    FileUsage plain;
    plain.load(harness.local(), session.id, *harness.wholeFile(session.id, "main.c"));
    EXPECT_TRUE(plain.symbols().isEmpty());
    EXPECT_TRUE(harness.base.requests({"git.grep"}).isEmpty());
}

// 260 changed definitions: the page searches the first 200 (ten requests of 20), never more than
// two at a time on the host, says the other 60 were not searched, and a second visit of the same
// page asks nothing.
TEST_F(FileUsageTest, ALargePageSearchesAFewAtATimeUpToItsLimitAndOncePerFingerprint) {
    const auto [before, after] = definitions("many_", 260);
    start({{"many.py", before}, {"main.py", "many_0()\nmany_250()\n"}});
    ASSERT_TRUE(difftest::writeFile(repo + "/many.py", after));
    const auto whole = harness.wholeFile(session.id, "many.py");
    ASSERT_TRUE(whole);
    WordSearchQueue* queue = WordSearchQueue::of(harness.local());
    int mostInFlight = 0;
    QObject::connect(queue, &WordSearchQueue::sent,
                     [&] { mostInFlight = std::max(mostInFlight, queue->inFlight()); });
    harness.base.clearRequests();
    FileUsage usage;
    usage.load(harness.local(), session.id, *whole);
    ASSERT_TRUE(waitUntil([&] { return usage.uses() || usage.unavailable(); }));
    ASSERT_TRUE(usage.uses());
    EXPECT_EQ(harness.base.requests({"git.grep"}).size(), 10);
    EXPECT_GE(mostInFlight, 1);
    EXPECT_LE(mostInFlight, WordSearchQueue::kInFlight);
    EXPECT_EQ(usage.symbols().size(), 260);
    EXPECT_EQ(usage.notSearchedCount(), 60);
    EXPECT_TRUE(usage.searched("many_199"));
    EXPECT_EQ(usage.useCount("many_0"), 1);
    EXPECT_TRUE(usage.notSearched("many_250"));
    EXPECT_FALSE(usage.searched("many_250"));
    EXPECT_EQ(usage.useCount("many_250"), 0);
    EXPECT_EQ(UsageStrip::summary(usage, "This Computer"),
              "\u00b7 used 1 time in 1 file \u00b7 60 not searched");

    harness.base.clearRequests();
    FileUsage again;
    again.load(harness.local(), session.id, *whole);
    ASSERT_TRUE(waitUntil([&] { return again.uses().has_value(); }));
    EXPECT_TRUE(harness.base.requests({"git.grep"}).isEmpty());
    EXPECT_EQ(again.uses(), usage.uses());
    EXPECT_EQ(again.notSearchedCount(), 60);
}

// A page left while its searches wait sends no more of them: a later page's search, queued behind
// whatever was left, is answered, and of the first page only the searches already sent went out.
TEST_F(FileUsageTest, APageThatIsLeftAsksNothingMore) {
    const auto [before, after] = definitions("left_", 200);
    start({{"left.py", before}, {"small.py", "def small_one():\n    return 1\n"}});
    ASSERT_TRUE(difftest::writeFile(repo + "/left.py", after));
    ASSERT_TRUE(difftest::writeFile(repo + "/small.py", "def small_one():\n    return 2\n"));
    const auto leftWhole = harness.wholeFile(session.id, "left.py");
    const auto smallWhole = harness.wholeFile(session.id, "small.py");
    ASSERT_TRUE(leftWhole && smallWhole);
    harness.base.clearRequests();
    auto page = std::make_unique<FileUsage>();
    page->load(harness.local(), session.id, *leftWhole);
    // Its symbols are found and its ten searches queued; then the page goes.
    ASSERT_TRUE(waitUntil([&] { return !page->symbols().isEmpty(); }));
    page.reset();
    FileUsage next;
    next.load(harness.local(), session.id, *smallWhole);
    ASSERT_TRUE(waitUntil([&] { return next.uses() || next.unavailable(); }));
    ASSERT_TRUE(next.uses());
    const QStringList searches = harness.base.requests({"git.grep"});
    EXPECT_EQ(searches.filter("left_").size(), WordSearchQueue::kInFlight);
    EXPECT_EQ(searches.filter("small_one").size(), 1);
}

// While a file's definitions are being found (for a large file, a while), the strip says so
// instead of standing empty; once none are found it goes.
TEST(UsageStripTest, SaysThatItLooksWhileTheDefinitionsAreFound) {
    FileUsage usage;
    QWidget page;
    UsageStrip strip(usage, QStringLiteral("This Computer"), {}, &page);
    strip.reservePlace(true);
    strip.setActive(true);
    DiffFile file;
    file.path = QStringLiteral("notes.py");
    file.patch = QStringLiteral("@@ -1 +1 @@\n-# old\n+# new\n");
    usage.load(nullptr, QStringLiteral("s"), file);
    ASSERT_TRUE(usage.isFinding());
    EXPECT_TRUE(strip.isVisibleTo(&page));
    EXPECT_EQ(strip.header()->accessibleName(), "Looking for changed definitions\u2026");
    ASSERT_TRUE(waitUntil([&] { return !usage.isFinding(); }));
    EXPECT_FALSE(strip.isVisibleTo(&page));
}
