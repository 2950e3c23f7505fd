// The Changes window's model against the real daemon and real repositories: the subtitle and its
// counts, viewed marks that survive a restart and lapse after an edit, moving on to the next file
// that needs review, going back to the Overview when the selection leaves the diff, and uses in
// files outside the diff, which are never handed to the desktop.
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

#include "Model/Review/ChangesBrowserModel.hpp"
#include "ReviewTestSupport.hpp"

using namespace reviewtest;

namespace {

class ChangesBrowserModelTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(harness.start()) << harness.base.daemon.log().toStdString();
        repo = harness.repository("shop", {{"a.txt", "a\n"}, {"b.txt", "b\n"}, {"c.txt", "c\n"}});
        ASSERT_FALSE(repo.isEmpty());
        auto made = harness.session(repo);
        ASSERT_TRUE(made);
        session = *made;
    }

    std::unique_ptr<ChangesBrowserModel> open(ReviewStore& reviews) {
        auto browser = std::make_unique<ChangesBrowserModel>(
            reviews, harness.model().feedback(), harness.local(), session, harness.base.clock);
        browser->startPolling();
        EXPECT_TRUE(waitUntil([&] { return browser->feed().diff().has_value(); }));
        return browser;
    }

    // One more load, waited for.
    // One more load, waited for to its end (a diff like the last one notifies no one).
    bool reload(ChangesBrowserModel& browser) {
        if (!waitUntil([&] { return !browser.feed().loading(); }))
            return false;
        QSignalSpy loading(&browser, &ChangesBrowserModel::loadingChanged);
        browser.refresh();
        return waitUntil([&] { return loading.size() >= 2 && !browser.feed().loading(); });
    }

    bool edit(const QString& name, const QByteArray& content) {
        return difftest::writeFile(repo + u'/' + name, content);
    }

    ReviewHarness harness;
    QString repo;
    SessionInfo session;
};

}  // namespace

TEST_F(ChangesBrowserModelTest, MarksSurviveARestartAndLapseWhenTheFileChangesAgain) {
    ASSERT_TRUE(edit("a.txt", "a\nmore\n") && edit("b.txt", "b\nmore\n"));
    auto browser = open(harness.model().reviews());
    EXPECT_EQ(browser->title(), "Changes \u2013 review");
    EXPECT_EQ(browser->subtitle(), "Uncommitted \u00b7 0 of 2 viewed");
    EXPECT_EQ(browser->order(), QStringList({"a.txt", "b.txt"}));
    EXPECT_EQ(browser->selection(), ChangesBrowserModel::overviewID());

    browser->toggleViewed(*browser->file("a.txt"), browser->order());
    EXPECT_EQ(browser->mark(*browser->file("a.txt")), ReviewMark::Viewed);
    EXPECT_EQ(browser->subtitle(), "Uncommitted \u00b7 1 of 2 viewed");
    // Marking from the tree while the Overview shows keeps the Overview.
    EXPECT_EQ(browser->selection(), ChangesBrowserModel::overviewID());

    // A restart: the marks come back from the defaults file.
    DefaultsStore reread(harness.base.defaults->filePath());
    ReviewStore restarted(reread);
    auto again = open(restarted);
    EXPECT_EQ(again->mark(*again->file("a.txt")), ReviewMark::Viewed);

    ASSERT_TRUE(edit("a.txt", "a\nmore\nand more\n"));
    ASSERT_TRUE(reload(*browser));
    EXPECT_EQ(browser->mark(*browser->file("a.txt")), ReviewMark::ChangedSinceViewed);
    EXPECT_EQ(browser->subtitle(), "Uncommitted \u00b7 0 of 2 viewed");
}

// A patch the daemon cut to its budget shows only its first part: a later edit past the cut keeps
// the counts and the text shown, and still takes the mark back.
TEST_F(ChangesBrowserModelTest, AMarkLapsesWhenACutPatchChangesPastItsCut) {
    QByteArray committed, changed;
    for (int i = 1; i <= 6000; ++i) {
        committed += "line " + QByteArray::number(i) + " of the file as it was committed\n";
        changed += "line " + QByteArray::number(i) + " of the file as the agent rewrote it\n";
    }
    ASSERT_TRUE(edit("big.txt", committed));
    ASSERT_TRUE(difftest::git(repo, {"add", "big.txt"}) &&
                difftest::git(repo, {"-c", "user.name=T", "-c", "user.email=t@example.com",
                                     "commit", "-q", "-m", "big"}));
    const QByteArray fresh = changed + "one more line\n";
    for (const QString& name : {QStringLiteral("big.txt"), QStringLiteral("fresh.txt")}) {
        SCOPED_TRACE(name.toStdString());
        QByteArray content = name == u"big.txt" ? changed : fresh;
        ASSERT_TRUE(edit(name, content));
        auto browser = open(harness.model().reviews());
        ASSERT_TRUE(reload(*browser));
        const DiffFile* file = browser->file(name);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->patch.size() < content.size()) << "the daemon cut the patch";
        const QString shown = file->patch;
        const qint64 additions = file->additions;
        browser->toggleViewed(*file, browser->order());
        ASSERT_EQ(browser->mark(*browser->file(name)), ReviewMark::Viewed);

        content.replace(content.lastIndexOf("agent"), 5, "AGENT");
        ASSERT_TRUE(edit(name, content));
        ASSERT_TRUE(reload(*browser));
        file = browser->file(name);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->additions, additions);
        EXPECT_EQ(file->patch.size(), shown.size());
        EXPECT_EQ(browser->mark(*file), ReviewMark::ChangedSinceViewed);
    }
}

TEST_F(ChangesBrowserModelTest, MarkingTheSelectedFileMovesOnToTheNextThatNeedsReview) {
    ASSERT_TRUE(edit("a.txt", "1\n") && edit("b.txt", "2\n") && edit("c.txt", "3\n"));
    auto browser = open(harness.model().reviews());
    const auto toggle = [&](const QString& path) {
        browser->toggleViewed(*browser->file(path), browser->order());
    };
    toggle("c.txt");
    browser->select(QStringLiteral("b.txt"));
    toggle("b.txt");  // past the end, around to a
    EXPECT_EQ(browser->selection(), "a.txt");
    toggle("a.txt");  // every other file is viewed: it stays
    EXPECT_EQ(browser->selection(), "a.txt");
    toggle("a.txt");  // unmarking never moves
    EXPECT_EQ(browser->selection(), "a.txt");
    EXPECT_EQ(browser->mark(*browser->file("a.txt")), ReviewMark::Unviewed);

    // A file changed since it was viewed counts as needing review.
    ASSERT_TRUE(edit("c.txt", "3\nagain\n"));
    ASSERT_TRUE(reload(*browser));
    browser->select(QStringLiteral("b.txt"));
    toggle("b.txt");  // b was viewed: unmark, stay
    toggle("b.txt");  // mark again: on to c, changed since viewed
    EXPECT_EQ(browser->selection(), "c.txt");
    toggle("c.txt");  // on to a, never viewed
    EXPECT_EQ(browser->selection(), "a.txt");
    toggle("a.txt");
    // A path of the order that is not in the diff is skipped.
    browser->select(QStringLiteral("b.txt"));
    toggle("b.txt");  // unmark
    browser->toggleViewed(*browser->file("b.txt"), {"b.txt", "gone.txt", "a.txt"});
    EXPECT_EQ(browser->selection(), "b.txt");
    EXPECT_EQ(browser->subtitle(), "Uncommitted \u00b7 3 of 3 viewed");
}

TEST_F(ChangesBrowserModelTest, ASelectionThatLeavesTheDiffGoesBackToTheOverview) {
    ASSERT_TRUE(edit("a.txt", "1\n") && edit("b.txt", "2\n"));
    auto browser = open(harness.model().reviews());
    browser->select(QStringLiteral("b.txt"));
    ASSERT_TRUE(reload(*browser));
    EXPECT_EQ(browser->selection(), "b.txt");  // the same paths: nothing moves

    // Opened from the comment bar, a path no longer in the diff waits for the next change.
    browser->select(QStringLiteral("gone.txt"));
    ASSERT_TRUE(reload(*browser));
    EXPECT_EQ(browser->selection(), "gone.txt");
    ASSERT_TRUE(difftest::git(repo, {"checkout", "--", "b.txt"}));
    ASSERT_TRUE(reload(*browser));
    EXPECT_EQ(browser->selection(), ChangesBrowserModel::overviewID());
    EXPECT_EQ(browser->order(), QStringList({"a.txt"}));
}

TEST_F(ChangesBrowserModelTest, AFailedLoadKeepsTheSelectionForTheNextDiff) {
    ASSERT_TRUE(edit("a.txt", "1\n") && edit("b.txt", "2\n"));
    auto browser = open(harness.model().reviews());
    browser->select(QStringLiteral("b.txt"));

    ASSERT_TRUE(QDir(repo).rename(".git", ".git-away"));
    ASSERT_TRUE(reload(*browser));
    EXPECT_FALSE(browser->feed().diff().has_value());
    EXPECT_EQ(browser->selection(), "b.txt");

    ASSERT_TRUE(QDir(repo).rename(".git-away", ".git"));
    ASSERT_TRUE(reload(*browser));
    ASSERT_TRUE(browser->feed().diff().has_value());
    EXPECT_EQ(browser->selection(), "b.txt");
}

// A use found by the word search may lie in a script an agent wrote: a file outside the diff is
// never opened by the desktop, on this computer either; its place is copied instead.
TEST_F(ChangesBrowserModelTest, AUseInAChangedFileSelectsItAndOneElsewhereIsCopied) {
    ASSERT_TRUE(edit("a.txt", "1\n"));
    auto browser = open(harness.model().reviews());
    EXPECT_EQ(browser->show("a.txt", 3), std::nullopt);
    EXPECT_EQ(browser->selection(), "a.txt");
    EXPECT_EQ(browser->show("tools/run.sh", 42), "tools/run.sh:42");
    EXPECT_EQ(browser->selection(), "a.txt");
    // The sidebar's primary action opens a changed file of this computer, nothing else.
    EXPECT_EQ(browser->openablePath({"a.txt"}), browser->feed().diff()->root + "/a.txt");
    EXPECT_EQ(browser->openablePath({ChangesBrowserModel::overviewID()}), std::nullopt);
    EXPECT_EQ(browser->openablePath({}), std::nullopt);
}

TEST_F(ChangesBrowserModelTest, ANewBranchWithoutChangesSaysSinceItsBase) {
    ASSERT_TRUE(difftest::git(repo, {"checkout", "-q", "-b", "task"}));
    ASSERT_TRUE(difftest::git(repo, {"config", "branch.task.pivrabase", "main"}));
    auto browser = open(harness.model().reviews());
    EXPECT_EQ(browser->subtitle(), "Since main");
    EXPECT_TRUE(browser->files().isEmpty());
    harness.local()->disconnectFromDaemon();
    ASSERT_TRUE(waitUntil([&] { return !browser->isConnected(); }));
    EXPECT_EQ(browser->subtitle(), "Not connected to This Computer");
}
