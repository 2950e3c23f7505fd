// The inline changes panel against the real daemon and real repositories: the diff appears with
// its first file selected, refreshes when a file changes, and shows the empty, error and
// too-large states; the selection follows the diff; rows open through the desktop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "DiffTestSupport.hpp"
#include "HostConnectionTestSupport.hpp"
#include "Views/Components/Announcement.hpp"
#include "Views/Diff/ChangesView.hpp"
#include "Views/Diff/CheckingLabel.hpp"
#include "Views/Diff/DiffWorkspace.hpp"
#include "Views/Diff/EmptyStateView.hpp"
#include "Views/Diff/FileRow.hpp"
#include "Views/Diff/LineCounts.hpp"
#include "Views/Diff/PatchView.hpp"

using namespace linktest;
using namespace difftest;
using State = ChangesView::State;

namespace {

struct RecordingWorkspace : DiffWorkspace {
    void open(const QString& path) override { opened << path; }
    void reveal(const QString& path) override { revealed << path; }
    void copyText(const QString& text) override { copied << text; }
    QStringList opened, revealed, copied;
};

class ChangesViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(daemon.start()) << daemon.log().toStdString();
        repo = QDir(daemon.root()).filePath("repo");
        ASSERT_TRUE(makeRepository(repo, {{"a.txt", "one\ntwo\n"}, {"b.txt", "bee\n"}}));
        host = std::make_unique<TestHost>(Host::local(), toolsFor(daemon, &clock));
        (*host)->connectToDaemon();
        ASSERT_TRUE(host->waitFor(HostConnection::State::Connected));
    }

    void open(const QString& cwd) {
        auto made = createSession(*host->connection, cwd);
        ASSERT_TRUE(made.has_value());
        session = *made;
        ChangesView::Services services;
        services.clock = &clock;
        services.workspace = &workspace;
        view = std::make_unique<ChangesView>(host->connection.get(), session, services);
        view->resize(420, 640);
        view->show();
    }

    // Waits for the load under way, then moves the clock on to the next poll and waits for it.
    bool nextPoll() {
        if (!waitUntil([&] { return clock.armedDelays().size() == 1 && !view->feed().loading(); }))
            return false;
        QSignalSpy loaded(&view->feed(), &DiffFeed::diffChanged);
        clock.advance(DiffFeed::kPollInterval);
        return waitUntil([&] { return !loaded.isEmpty() && !view->feed().loading(); });
    }

    QStringList listedPaths() const {
        QStringList paths;
        auto* model = view->fileList()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (!index.data(FileRow::NoteRole).toBool())
                paths << index.data(FileRow::FileRole).value<DiffFile>().path;
        }
        return paths;
    }

    TestDaemon daemon;
    ManualClock clock;
    QString repo;
    std::unique_ptr<TestHost> host;
    RecordingWorkspace workspace;
    SessionInfo session;
    std::unique_ptr<ChangesView> view;
};

}  // namespace

TEST_F(ChangesViewTest, ShowsTheDiffWithTheFirstFileSelectedAndRefreshesWhenAFileChanges) {
    ASSERT_TRUE(writeFile(repo + "/a.txt", "one\n2\n"));
    ASSERT_TRUE(writeFile(repo + "/b.txt", "bee\nsting\n"));
    open(repo);
    EXPECT_EQ(view->state(), State::Loading);
    ASSERT_TRUE(waitUntil([&] { return view->state() == State::Files; }));
    EXPECT_EQ(listedPaths(), QStringList({"a.txt", "b.txt"}));
    EXPECT_EQ(view->selection(), "a.txt");
    EXPECT_TRUE(view->showsPatch());
    EXPECT_EQ(view->patchView()->file().path, "a.txt");
    EXPECT_EQ(view->subtitle(), "Uncommitted");
    EXPECT_EQ(view->lineCounts()->additions(), 2);
    EXPECT_EQ(view->lineCounts()->deletions(), 1);
    EXPECT_TRUE(view->lineCounts()->isVisible());

    // The user picks b; a poll that finds b changed again shows its new patch and keeps it.
    view->fileList()->setCurrentIndex(view->fileList()->model()->index(1, 0));
    EXPECT_EQ(view->selection(), "b.txt");
    ASSERT_TRUE(writeFile(repo + "/b.txt", "bee\nsting\nhoney\n"));
    ASSERT_TRUE(nextPoll());
    EXPECT_EQ(view->selection(), "b.txt");
    EXPECT_TRUE(view->patchView()->file().patch.contains("+honey"));

    // The selected file leaves the diff: the selection moves to the first file.
    ASSERT_TRUE(git(repo, {"checkout", "--", "b.txt"}));
    ASSERT_TRUE(nextPoll());
    EXPECT_EQ(listedPaths(), QStringList({"a.txt"}));
    EXPECT_EQ(view->selection(), "a.txt");

    // The last file leaves: no selection, and "No Changes".
    ASSERT_TRUE(git(repo, {"checkout", "--", "a.txt"}));
    ASSERT_TRUE(nextPoll());
    EXPECT_EQ(view->state(), State::NoChanges);
    EXPECT_EQ(view->selection(), std::nullopt);
    EXPECT_EQ(view->emptyState()->title(), "No Changes");
    EXPECT_EQ(view->emptyState()->description(), "Nothing uncommitted.");
    EXPECT_FALSE(view->lineCounts()->isVisible());
}

TEST_F(ChangesViewTest, AFailedLoadShowsTheErrorAndTheNextSuccessBringsBackTheSelection) {
    ASSERT_TRUE(writeFile(repo + "/a.txt", "changed\n"));
    ASSERT_TRUE(writeFile(repo + "/b.txt", "changed\n"));
    open(repo);
    ASSERT_TRUE(waitUntil([&] { return view->state() == State::Files; }));
    view->select("b.txt");

    ASSERT_TRUE(QDir(repo).rename(".git", ".git-away"));
    ASSERT_TRUE(nextPoll());
    EXPECT_EQ(view->state(), State::Failed);
    EXPECT_EQ(view->emptyState()->title(), "No Changes to Show");
    EXPECT_EQ(view->emptyState()->description(), "Not a git repository.");
    EXPECT_EQ(view->subtitle(), QString());

    ASSERT_TRUE(QDir(repo).rename(".git-away", ".git"));
    ASSERT_TRUE(nextPoll());
    EXPECT_EQ(view->state(), State::Files);
    EXPECT_EQ(view->selection(), "b.txt");
    EXPECT_EQ(view->patchView()->file().path, "b.txt");
}

TEST_F(ChangesViewTest, ACleanBranchAndAFolderOutsideGitShowTheirMessages) {
    // A task branch: its base is the branch it started from.
    ASSERT_TRUE(git(repo, {"checkout", "-q", "-b", "task"}));
    ASSERT_TRUE(git(repo, {"config", "branch.task.pivrabase", "main"}));
    open(repo);
    ASSERT_TRUE(waitUntil([&] { return view->state() == State::NoChanges; }));
    EXPECT_EQ(view->subtitle(), "Since main");
    EXPECT_EQ(view->emptyState()->description(), "Nothing changed since main.");

    const QString plain = QDir(daemon.root()).filePath("plain");
    ASSERT_TRUE(QDir().mkpath(plain));
    view.reset();
    open(plain);
    ASSERT_TRUE(waitUntil([&] { return view->state() == State::Failed; }));
    EXPECT_EQ(view->emptyState()->description(), "Not a git repository.");
}

TEST_F(ChangesViewTest, PatchesPastTheDaemonsLimitsSayWhatTheyLeaveOutWithTheirCounts) {
    // One line replaced by a 600 KB line, then four files of 400 KiB each: every patch is cut to
    // 256 KiB at a line end, so the long line is lost and only the removed one is left, and the
    // last file no longer fits the daemon's 1 MiB budget for one diff.
    ASSERT_TRUE(writeFile(repo + "/c0.txt", "old\n"));
    ASSERT_TRUE(git(repo, {"add", "-A"}));
    ASSERT_TRUE(git(repo, {"commit", "-qm", "c0"}));
    ASSERT_TRUE(writeFile(repo + "/c0.txt", QByteArray(600 * 1024, 'x') + "\n"));
    QByteArray big;
    while (big.size() < 400 * 1024)
        big += "a line of text that makes the patch large enough\n";
    for (const char* name : {"c1.txt", "c2.txt", "c3.txt", "c4.txt"})
        ASSERT_TRUE(writeFile(repo + "/" + name, big));
    ASSERT_TRUE(git(repo, {"add", "-A"}));
    open(repo);
    ASSERT_TRUE(waitUntil([&] { return view->state() == State::Files; }));
    ASSERT_TRUE(view->feed().diff()->truncated);
    auto* model = view->fileList()->model();
    const QModelIndex note = model->index(model->rowCount() - 1, 0);
    EXPECT_TRUE(note.data(FileRow::NoteRole).toBool());
    EXPECT_EQ(note.data(Qt::DisplayRole).toString(), "Some diffs are too large to show.");
    EXPECT_FALSE(note.flags() & Qt::ItemIsSelectable);

    struct Case {
        QString path;
        PatchView::Content content;
        QString notice;  // on the page: above the rows, or the message in their place
        QString tag;     // in the row, before the counts
    };
    const Case cases[] = {
        {"c0.txt", PatchView::Content::Rows,
         "Too large to show in full: the patch shows +0 \u22121 of +1 \u22121 lines", "cut"},
        {"c1.txt", PatchView::Content::Rows, "", "cut"},
        {"c4.txt", PatchView::Content::TooLarge, "Too large to show: +8360 \u22120 lines",
         "not shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        view->select(c.path);
        PatchView* page = view->patchView();
        ASSERT_EQ(page->content(), c.content);
        const DiffFile& file = page->file();
        const PatchShown shown = PatchShown::of(file);
        EXPECT_EQ(FileRow::shownTag(shown), c.tag);
        EXPECT_THAT(FileRow::accessibleText(file, false).toStdString(),
                    ::testing::HasSubstr(FileRow::shownNotice(file, shown).toStdString()));
        const QString notice =
            c.content == PatchView::Content::Rows ? page->notice()->text() : page->message();
        EXPECT_EQ(c.content == PatchView::Content::Rows, page->notice()->isVisible());
        if (!c.notice.isEmpty()) {
            EXPECT_EQ(notice, c.notice);
        }
        // Each notice names the file's whole counts, beside the fewer lines the patch holds.
        EXPECT_LE(shown.additions, file.additions);
        EXPECT_TRUE(notice.contains(LineCounts::additionsText(file.additions)));
    }
}

TEST_F(ChangesViewTest, RefreshLoadsOnceAndIsDisabledWhileALoadIsUnderWay) {
    ASSERT_TRUE(writeFile(repo + "/a.txt", "x\n"));
    open(repo);
    // The poll's own first load counts as a load under way.
    EXPECT_TRUE(view->feed().loading());
    EXPECT_FALSE(view->refreshButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return view->state() == State::Files; }));
    ASSERT_TRUE(waitUntil([&] { return view->refreshButton()->isEnabled(); }));

    ASSERT_TRUE(writeFile(repo + "/new.txt", "new\n"));
    view->refreshButton()->click();
    EXPECT_FALSE(view->refreshButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return listedPaths().contains("new.txt"); }));
    // The shell's status may still change as it settles, and each change loads once more.
    EXPECT_TRUE(waitUntil([&] { return view->refreshButton()->isEnabled(); }));
}

TEST_F(ChangesViewTest, ASessionWhoseStatusChangesIsLoadedAgainAtOnce) {
    ASSERT_TRUE(writeFile(repo + "/a.txt", "x\n"));
    open(repo);
    ASSERT_TRUE(waitUntil([&] { return view->state() == State::Files; }));
    // Let the shell settle, so that its next change of status is its end.
    ASSERT_TRUE(waitUntil([&] {
        for (const SessionInfo& s : (*host)->sessions())
            if (s.id == session.id)
                return s.status == SessionStatus::Idle;
        return false;
    }));
    ASSERT_TRUE(waitUntil([&] { return !view->feed().loading(); }));
    ASSERT_TRUE(writeFile(repo + "/late.txt", "late\n"));
    auto connection = (*host)->requireConnection();
    ASSERT_TRUE(connection.ok());
    ASSERT_TRUE(sendDaemon(*connection.value(), "session.write",
                           WriteParams{session.id, Wire::encodeBase64("exit\n")})
                    .ok());
    // No poll is due (the clock stands still): only the status change loads.
    ASSERT_TRUE(waitUntil([&] { return listedPaths().contains("late.txt"); }));
}

TEST_F(ChangesViewTest, OpensRowsOnThisComputerAndAsksForTheWindow) {
    ASSERT_TRUE(writeFile(repo + "/a.txt", "x\n"));
    open(repo);
    ASSERT_TRUE(waitUntil([&] { return view->state() == State::Files; }));
    emit view->fileList()->activated(view->fileList()->model()->index(0, 0));
    ASSERT_EQ(workspace.opened.size(), 1);
    EXPECT_EQ(QFileInfo(workspace.opened[0]).canonicalFilePath(),
              QFileInfo(repo + "/a.txt").canonicalFilePath());

    std::vector<SessionSelection> asked;
    QObject::connect(view.get(), &ChangesView::openWindowRequested,
                     [&](const SessionSelection& s) { asked.push_back(s); });
    view->openButton()->click();
    EXPECT_EQ(asked, (std::vector<SessionSelection>{{"local", session.id}}));
}

TEST(ChangesViewHeld, SaysItIsCheckingForChangesWhileASlowLoadRuns) {
    HeldHost held;
    ASSERT_TRUE(held.connect());
    ManualClock& clock = held.clock;
    SessionInfo session;
    session.id = "s";
    ChangesView::Services services;
    services.clock = &clock;
    ChangesView view(held.host(), session, services);
    view.resize(420, 640);
    view.show();

    ASSERT_TRUE(view.feed().loading());
    EXPECT_FALSE(view.checkingLabel()->isVisible());
    clock.advance(DiffFeed::kStaleAfter);
    EXPECT_TRUE(view.checkingLabel()->isVisible());
    EXPECT_EQ(view.checkingLabel()->accessibleName(), "Checking for changes…");
    ASSERT_TRUE(held.release(1, diffJson("/r", 2)));
    ASSERT_TRUE(waitUntil([&] { return view.state() == State::Files; }));
    EXPECT_FALSE(view.checkingLabel()->isVisible());

    // A diff on show stays while the next slow poll runs, marked as being checked.
    clock.advance(DiffFeed::kPollInterval);
    ASSERT_TRUE(view.feed().loading());
    clock.advance(DiffFeed::kStaleAfter);
    EXPECT_TRUE(view.checkingLabel()->isVisible());
    EXPECT_EQ(view.state(), State::Files);
    EXPECT_EQ(view.fileList()->model()->rowCount(), 2);
    ASSERT_TRUE(held.release(2, diffJson("/r", 2)));
    ASSERT_TRUE(waitUntil([&] { return !view.feed().loading(); }));
    EXPECT_FALSE(view.checkingLabel()->isVisible());
}

// Asked for the keyboard before anything has loaded, the panel holds it itself and hands it to
// the file list when the diff comes; when the list empties under it, Refresh takes it and the
// reason is said.
TEST_F(ChangesViewTest, TheKeyboardGoesToTheListOrToRefreshWithTheReasonSaid) {
    ASSERT_TRUE(writeFile(repo + "/a.txt", "changed\n"));
    open(repo);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    ASSERT_EQ(view->state(), State::Loading);
    view->takeFocus();
    EXPECT_TRUE(view->hasFocus());
    ASSERT_TRUE(waitUntil([&] { return view->fileList()->hasFocus(); }));
    EXPECT_EQ(view->fileList()->currentIndex().row(), 0);

    ASSERT_TRUE(git(repo, {"checkout", "--", "a.txt"}));
    ASSERT_TRUE(nextPoll());
    ASSERT_EQ(view->state(), State::NoChanges);
    EXPECT_TRUE(view->refreshButton()->hasFocus());
    EXPECT_EQ(Announcement::last(view.get()), "No Changes. Nothing uncommitted.");
}
