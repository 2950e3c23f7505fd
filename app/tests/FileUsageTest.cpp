// The uses of a file's changed definitions against the real daemon and a real repository: a
// changed and a removed definition with their uses elsewhere, the definition's own line left out,
// names searched in batches of 20 with every name accounted for, a newer load winning over an
// older one, a failed search, and a file without a grammar that asks nothing.
#include <gtest/gtest.h>

#include "Model/Review/FileUsage.hpp"
#include "ReviewTestSupport.hpp"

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
