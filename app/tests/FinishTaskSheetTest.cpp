// The finish-task sheet: its texts and offered options by the task's state, and merging, setting
// aside, deleting and pushing a real task of a temporary repository through the real daemon (no
// gh or glab), with failures shown in the sheet.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "SheetTestSupport.hpp"
#include "Views/Components/SheetMessage.hpp"
#include "Views/Tasks/FinishOptionButton.hpp"
#include "Views/Tasks/FinishTaskSheet.hpp"

using namespace sheettest;

namespace {

TaskInfo taskWith(qint64 ahead, qint64 behind, bool dirty) {
    TaskInfo task;
    task.branch = QStringLiteral("ana/login");
    task.base = QStringLiteral("main");
    task.path = QStringLiteral("/home/ana/.pivra/worktrees/app/login");
    task.ahead = ahead;
    task.behind = behind;
    task.dirty = dirty;
    return task;
}

SessionInfo sessionIn(const QString& id, const QString& worktree, SessionStatus status) {
    SessionInfo session;
    session.id = id;
    session.name = id;
    session.cwd = worktree;
    session.status = status;
    session.createdAt = 1;
    session.worktree = WorktreeInfo{worktree, QStringLiteral("/home/ana/app")};
    return session;
}

// "title | detail" of every option, and which are offered.
QStringList optionsOf(const FinishTaskForm& form) {
    QStringList shown;
    for (const auto& option : form.options())
        shown << QString("%1%2 | %3")
                     .arg(option.available ? "" : "(off) ", option.title, option.detail);
    return shown;
}

}  // namespace

TEST(FinishTaskSheetTexts, StateAndOptionsFollowTheTask) {
    SheetHarness harness;
    AppModel& model = harness.buildOffline();
    const RepoRef repo{"local", "/home/ana/app"};
    const QString merge =
        "Merge into main | Brings the task into main, up to date with the "
        "server, pushes main and removes the task.";
    const QString push =
        "Open Merge Request | Pushes the task and opens a merge request into "
        "main. The task stays open for review fixes.";
    const QString keep =
        "Set Aside | Pushes the task's branch and removes the task. To "
        "continue, start a new task named login.";
    struct Case {
        const char* rule;
        TaskInfo task;
        bool throwAway;
        QString state;
        QStringList options;
    };
    const QList<Case> cases = {
        {"no commits and a clean worktree: only deleting, without loss",
         taskWith(0, 0, false),
         false,
         "No commits in this task yet.",
         {"(off) Merge into main | Nothing to merge yet \u2013 the task has no commits.",
          "(off) Open Merge Request | Nothing to review yet \u2013 the task has no commits.",
          "(off) Set Aside | Nothing to keep \u2013 the task has no commits.",
          "Delete Task | Removes the task. Nothing was committed, so nothing is lost."}},
        {"uncommitted changes count as work until they are thrown away",
         taskWith(0, 0, true),
         false,
         "No commits in this task yet. There are also uncommitted changes, which are committed "
         "along with the task.",
         {merge, push, keep, "(off) Delete Task | Throw away the uncommitted changes first."}},
        {"thrown away, they are no work",
         taskWith(0, 0, true),
         true,
         "No commits in this task yet. There are also uncommitted changes, which are committed "
         "along with the task.",
         {"(off) Merge into main | Nothing to merge yet \u2013 the task has no commits.",
          "(off) Open Merge Request | Nothing to review yet \u2013 the task has no commits.",
          "(off) Set Aside | Nothing to keep \u2013 the task has no commits.",
          "Delete Task | Removes the task. Nothing was committed, so nothing is lost."}},
        {"three commits are named in the deletion",
         taskWith(3, 0, false),
         false,
         "This task has 3 commits that aren't in main yet.",
         {merge, push, keep, "Delete Task | Removes the task and its 3 commits."}},
        {"one commit, and the base moved on by one",
         taskWith(1, 1, false),
         false,
         "This task has 1 commit that isn't in main yet. main has moved on by 1 commit since the "
         "task started.",
         {merge, push, keep, "Delete Task | Removes the task and its 1 commit."}},
        {"the base moved on by several",
         taskWith(2, 5, false),
         false,
         "This task has 2 commits that aren't in main yet. main has moved on by 5 commits since "
         "the task started.",
         {merge, push, keep, "Delete Task | Removes the task and its 2 commits."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        FinishTaskSheet sheet(model, FinishRequest{repo, c.task});
        sheet.show();
        sheet.throwAwaySwitch()->setChecked(c.throwAway);
        EXPECT_EQ(sheet.stateLabel()->text(), c.state);
        EXPECT_EQ(optionsOf(sheet.form()), c.options);
        EXPECT_EQ(sheet.throwAwaySwitch()->isVisible(), c.task.dirty);
        for (const auto& option : sheet.form().options())
            EXPECT_EQ(sheet.optionButton(option.action)->isEnabled(), option.available);
        EXPECT_EQ(sheet.windowTitle(), "Finish login");
    }

    // The sessions that finishing closes follow the host's list; exited ones do not count.
    const TaskInfo task = taskWith(1, 0, false);
    FinishTaskSheet sheet(model, FinishRequest{repo, task});
    sheet.show();
    EXPECT_FALSE(sheet.runningLabel()->isVisible());
    harness.local()->upsert(sessionIn("first", task.path, SessionStatus::Working));
    EXPECT_EQ(sheet.runningLabel()->text(),
              "The session first is still running and will be closed.");
    harness.local()->upsert(sessionIn("second", task.path, SessionStatus::Idle));
    harness.local()->upsert(sessionIn("gone", task.path, SessionStatus::Exited));
    harness.local()->upsert(sessionIn("elsewhere", "/other", SessionStatus::Idle));
    EXPECT_EQ(sheet.runningLabel()->text(), "2 sessions are still running and will be closed.");
}

namespace {

class FinishTaskSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The daemon commits and merges as this identity.
        QFile config(QDir(harness.base.daemon.environment().value("HOME")).filePath(".gitconfig"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("[user]\n\tname = Test\n\temail = test@example.com\n");
        config.close();
        ASSERT_TRUE(harness.start()) << harness.base.daemon.log().toStdString();
        repo = harness.folder("app");
        ASSERT_TRUE(makeRepository(repo));
        origin = harness.folder("origin.git");
        ASSERT_TRUE(git(origin, {"init", "-q", "--bare", "-b", "main"}));
        ASSERT_TRUE(git(repo, {"remote", "add", "origin", origin}));
        ASSERT_TRUE(git(repo, {"push", "-q", "-u", "origin", "main"}));
    }

    // A task on `branch` with one commit, its session still running in the worktree.
    std::optional<TaskInfo> makeTask(const QString& branch) {
        const auto session = harness.create(repo, WorktreeRequest{branch, std::nullopt});
        if (!session || !session->worktree)
            return std::nullopt;
        const QString worktree = session->worktree->root;
        QFile file(worktree + "/" + branch + ".txt");
        if (!file.open(QIODevice::WriteOnly))
            return std::nullopt;
        file.write("work\n");
        file.close();
        if (!git(worktree, {"add", "."}) || !git(worktree, {"commit", "-q", "-m", "work"}))
            return std::nullopt;
        bool refreshed = false;
        harness.model().tasks().refresh(harness.model().hosts(), [&] { refreshed = true; });
        if (!waitUntil([&] { return refreshed; }))
            return std::nullopt;
        for (const TaskInfo& task : harness.model().tasks().tasks().value(RepoRef{"local", repo}))
            if (task.branch == branch)
                return task;
        return std::nullopt;
    }

    std::unique_ptr<FinishTaskSheet> open(const TaskInfo& task, const QString& hostID = "local") {
        auto sheet = std::make_unique<FinishTaskSheet>(
            harness.model(), FinishRequest{RepoRef{hostID, repo}, task}, nullptr,
            [this](const QUrl& url) { opened << url; });
        sheet->show();
        return sheet;
    }

    // Lets the root model's waits for exited sessions run on the harness's clock.
    bool settle(const std::function<bool()>& done) { return harness.base.advanceUntil(done); }

    bool hasBranch(const QString& folder, const QString& branch) {
        const auto found = git(folder, {"branch", "--list", branch});
        return found && !found->trimmed().isEmpty();
    }

    SheetHarness harness;
    QString repo;
    QString origin;
    QList<QUrl> opened;
};

}  // namespace

TEST_F(FinishTaskSheetTest, MergesTheTaskIntoItsBaseAndCloses) {
    const auto task = makeTask("feature");
    ASSERT_TRUE(task.has_value());
    ASSERT_EQ(task->ahead, 1);
    auto sheet = open(*task);
    const QString name = harness.local()->listedSessions().first().name;
    EXPECT_EQ(sheet->runningLabel()->text(),
              "The session " + name + " is still running and will be closed.");
    sheet->optionButton(FinishAction::Merge)->click();
    for (FinishAction action :
         {FinishAction::Merge, FinishAction::Push, FinishAction::Keep, FinishAction::Discard})
        EXPECT_FALSE(sheet->optionButton(action)->isEnabled());
    EXPECT_TRUE(sheet->closeButton()->isEnabled());
    ASSERT_TRUE(settle([&] { return !sheet->isVisible(); }))
        << sheet->errorMessage()->text().toStdString();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(repo + "/feature.txt")) << "main has the task's commit";
    EXPECT_TRUE(git(origin, {"cat-file", "-e", "main:feature.txt"})) << "and origin's main too";
    EXPECT_FALSE(QDir(task->path).exists());
    // The session list reaches the host after the removal's reply, so it is waited for.
    EXPECT_TRUE(settle([&] { return harness.local()->listedSessions().isEmpty(); }))
        << "its session is gone";
}

TEST_F(FinishTaskSheetTest, SetsATaskAsideOnTheServer) {
    const auto task = makeTask("aside");
    ASSERT_TRUE(task.has_value());
    auto sheet = open(*task);
    // Chosen by keyboard: Return runs the focused option.
    sheet->optionButton(FinishAction::Keep)->setFocus();
    QTest::keyClick(sheet->optionButton(FinishAction::Keep), Qt::Key_Return);
    ASSERT_TRUE(settle([&] { return !sheet->isVisible(); }))
        << sheet->errorMessage()->text().toStdString();
    EXPECT_TRUE(hasBranch(origin, "aside"));
    EXPECT_FALSE(QDir(task->path).exists());
}

TEST_F(FinishTaskSheetTest, DeletesATaskWithCommitsOnlyAfterAsking) {
    const auto task = makeTask("doomed");
    ASSERT_TRUE(task.has_value());
    auto sheet = open(*task);
    sheet->optionButton(FinishAction::Discard)->click();
    QMessageBox* question = sheet->discardQuestion();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), "Delete doomed and its 1 commit?");
    EXPECT_EQ(question->informativeText(),
              "The commits exist only in this task and can't be brought back from Pivra.");
    EXPECT_FALSE(sheet->form().working().has_value()) << "nothing runs before the answer";
    buttonNamed(question, "Delete Task")->click();
    ASSERT_TRUE(settle([&] { return !sheet->isVisible(); }))
        << sheet->errorMessage()->text().toStdString();
    EXPECT_FALSE(hasBranch(repo, "doomed"));
    EXPECT_FALSE(QDir(task->path).exists());
}

TEST_F(FinishTaskSheetTest, PushesWithoutAForgeToolAndSaysSoWithoutClosing) {
    const auto task = makeTask("review");
    ASSERT_TRUE(task.has_value());
    auto sheet = open(*task);
    sheet->optionButton(FinishAction::Push)->click();
    ASSERT_TRUE(settle([&] { return !sheet->form().working().has_value(); }));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->errorMessage()->text(),
              "The commits are pushed. There is no glab or gh on the server to open the merge "
              "request; open it on the forge's website.");
    EXPECT_TRUE(hasBranch(origin, "review"));
    EXPECT_TRUE(QDir(task->path).exists()) << "the task stays open for review fixes";
    EXPECT_TRUE(sheet->optionButton(FinishAction::Merge)->isEnabled());
    EXPECT_EQ(sheet->closeButton()->text(), "Cancel");
    EXPECT_FALSE(sheet->reviewMessage()->isVisible());
}

TEST_F(FinishTaskSheetTest, FailuresAreShownAndNothingIsClaimed) {
    const auto task = makeTask("stays");
    ASSERT_TRUE(task.has_value());

    // The repository's host is gone: a push is not claimed.
    auto gone = open(*task, "ssh:gone");
    gone->optionButton(FinishAction::Push)->click();
    ASSERT_TRUE(settle([&] { return !gone->form().working().has_value(); }));
    EXPECT_EQ(gone->errorMessage()->text(), "Not connected to gone.");
    EXPECT_TRUE(gone->isVisible());

    // The host is not connected: merging fails before anything is closed.
    auto sheet = open(*task);
    harness.local()->disconnectFromDaemon();
    ASSERT_TRUE(
        waitUntil([&] { return harness.local()->state() != HostConnection::State::Connected; }));
    sheet->optionButton(FinishAction::Merge)->click();
    ASSERT_TRUE(settle([&] { return !sheet->form().working().has_value(); }));
    EXPECT_EQ(sheet->errorMessage()->text(), "Not connected to This Computer.");
    EXPECT_TRUE(sheet->errorMessage()->textLabel()->textInteractionFlags() &
                Qt::TextSelectableByMouse);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->optionButton(FinishAction::Merge)->isEnabled()) << "it can be tried again";
    EXPECT_TRUE(QDir(task->path).exists());
    EXPECT_TRUE(hasBranch(repo, "stays"));
}

TEST(FinishTaskSheetReview, AnOpenedMergeRequestReplacesTheOptions) {
    SheetHarness harness;
    QTemporaryDir dir;
    StandIn standIn;
    standIn.version = QStringLiteral("1.4.1+14");
    standIn.results.insert("task.finish",
                           R"({"url":"https://git.example.com/app/-/merge_requests/7"})");
    AppModel::Services services = harness.base.services();
    services.link.tools.daemonPath = standInDaemon(dir.path(), standIn);
    AppModel model(services);
    model.host("local")->connectToDaemon();
    ASSERT_TRUE(waitUntil(
        [&] { return model.host("local")->state() == HostConnection::State::Connected; }));

    QList<QUrl> opened;
    FinishTaskSheet sheet(model, FinishRequest{RepoRef{"local", "/srv/app"}, taskWith(2, 0, false)},
                          nullptr, [&](const QUrl& url) { opened << url; });
    sheet.show();
    sheet.optionButton(FinishAction::Push)->click();
    ASSERT_TRUE(waitUntil([&] { return sheet.form().reviewURL().has_value(); }));
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(sheet.reviewMessage()->isVisible());
    EXPECT_FALSE(sheet.optionButton(FinishAction::Merge)->isVisible());
    EXPECT_EQ(sheet.closeButton()->text(), "Done");
    sheet.openRequestButton()->click();
    EXPECT_EQ(opened, QList<QUrl>({QUrl("https://git.example.com/app/-/merge_requests/7")}));
}
