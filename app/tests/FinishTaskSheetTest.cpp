// The finish-task sheet: its texts and offered options by the task's state as the host answers it
// (never the listing it was opened with), the states in which nothing can be chosen, and merging,
// setting aside, deleting and pushing a real task of a temporary repository through the real
// daemon (no gh or glab): a task that changed since it was shown is shown anew and nothing runs,
// the sheet follows the task while it is open, and failures are shown in the sheet.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "SheetTestSupport.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/SheetMessage.hpp"
#include "Views/Tasks/FinishOptionButton.hpp"
#include "Views/Tasks/FinishTaskSheet.hpp"

using namespace sheettest;

namespace {

// Every option the sheet can show, so the loops below can check each option button's visibility
// and whether it is enabled.
constexpr FinishAction kActions[] = {FinishAction::Merge, FinishAction::Push, FinishAction::Keep,
                                     FinishAction::Discard};

// Branch, base and worktree path are fixed, so only the commit counts and the dirty flag differ
// between cases; `head` stays unset, so `listing()` writes no head for these tasks. The tests
// expect the branch "ana/login" to appear as "login" in the window title and in the Set Aside
// text.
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

// `task.list`'s answer listing `tasks`, as one line of JSON.
QByteArray listing(const QList<TaskInfo>& tasks) {
    QJsonArray array;
    for (const TaskInfo& task : tasks) {
        QJsonObject object{{"branch", task.branch}, {"base", task.base},     {"path", task.path},
                           {"ahead", task.ahead},   {"behind", task.behind}, {"dirty", task.dirty}};
        if (task.head)
            object.insert("head", *task.head);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// A session counts for a task by its worktree path and its status: the sessions test relies on the
// worktree matching `task.path` and on `Exited` being left out. `name` equals `id`, so the running
// label names a single session by its id.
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
    // For example an unavailable Set Aside becomes "(off) Set Aside | Nothing to keep – the task
    // has no commits.", and an available one has no prefix, so one string comparison checks title,
    // detail and availability together.
    QStringList shown;
    for (const auto& option : form.options())
        shown << QString("%1%2 | %3")
                     .arg(option.available ? "" : "(off) ", option.title, option.detail);
    return shown;
}

// `Current` means the host answered; the other checks the tests wait for are `Asking`, before any
// answer, and `Unreachable`, when the host cannot be asked.
bool isCurrent(FinishTaskSheet& sheet) {
    return sheet.form().check() == FinishTaskForm::Check::Current;
}

// A root model over a stand-in daemon that answers `task.list` with what `tasks` holds at the
// time of each call.
class StandInModel {
  public:
    // `results` maps method names to fixed answers, as the review test does for `task.finish`;
    // only `task.list` is read from a file, so its answer can change between calls.
    explicit StandInModel(QMap<QString, QString> results = {}) {
        m_listing = m_dir.filePath("task-list.json");
        StandIn standIn;
        standIn.version = QStringLiteral("1.4.1+14");
        standIn.results = std::move(results);
        standIn.resultFiles.insert("task.list", m_listing);
        // The listing file is written empty before the daemon is started, so a `task.list` that
        // arrives before the test sets any tasks still finds a file to answer from.
        setTasks({});
        // Everything but the daemon's path comes from the harness, so this model and the harness
        // share their other services.
        AppModel::Services services = harness.base.services();
        services.link.tools.daemonPath = standInDaemon(m_dir.path(), standIn);
        model = std::make_unique<AppModel>(services);
        // Connecting only starts here; tests call `connected()` to wait for it.
        model->host("local")->connectToDaemon();
    }

    // False if the wait ends without the local host having reached `Connected`.
    bool connected() {
        return waitUntil(
            [&] { return model->host("local")->state() == HostConnection::State::Connected; });
    }
    // Truncating replaces the whole listing, so the next `task.list` answers with exactly `tasks`.
    // `ASSERT_TRUE` is allowed because this method returns void; a failure ends only this call.
    void setTasks(const QList<TaskInfo>& tasks) {
        QFile file(m_listing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(listing(tasks));
    }

    // The harness supplies the base services the model is built from in the constructor.
    SheetHarness harness;
    std::unique_ptr<AppModel> model;

  private:
    QTemporaryDir m_dir;
    QString m_listing;
};

}  // namespace

// The sheet opens on the sidebar's listing, which may be old; what it states and offers is the
// host's answer.
TEST(FinishTaskSheetTexts, StateAndOptionsFollowTheHostsAnswer) {
    StandInModel host;
    ASSERT_TRUE(host.connected());
    const RepoRef repo{"local", "/home/ana/app"};
    // The three texts an offered Merge, Push and Keep show; they do not depend on the counts, so
    // cases that offer them reuse these strings.
    const QString merge =
        "Merge into main | Brings the task into main, up to date with the "
        "server, pushes main and removes the task.";
    const QString push =
        "Open Merge Request | Pushes the task and opens a merge request into "
        "main. The task stays open for review fixes.";
    const QString keep =
        "Set Aside | Pushes the task's branch and removes the task. To "
        "continue, start a new task named login.";
    // `throwAway` is set on the sheet's switch after the answer arrives; `rule` names the case in
    // the trace.
    struct Case {
        const char* rule;
        TaskInfo task;
        bool throwAway;
        QString state;
        QStringList options;
    };
    // The second and third cases list the same dirty task: keeping the changes offers Merge, Push
    // and Set Aside and turns Delete off, while throwing them away reverses that. The state label
    // stays the same either way, so the switch changes only the options.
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
    // Each case writes the host's listing, then opens a sheet on a clean listing without commits,
    // so every text checked can only have come from the host's answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        host.setTasks({c.task});
        // Opened on a listing from before the agent's last work.
        FinishTaskSheet sheet(*host.model, FinishRequest{repo, taskWith(0, 0, false)});
        sheet.show();
        // Checked only after the answer, because before it every option is disabled.
        ASSERT_TRUE(waitUntil([&] { return isCurrent(sheet); }));
        // The switch is set on the answered sheet and the options are read after it, so they must
        // follow the switch without another look at the host.
        sheet.throwAwaySwitch()->setChecked(c.throwAway);
        EXPECT_EQ(sheet.stateLabel()->text(), c.state);
        EXPECT_EQ(optionsOf(sheet.form()), c.options);
        // The switch is shown only when the host reports uncommitted changes.
        EXPECT_EQ(sheet.throwAwaySwitch()->isVisible(), c.task.dirty);
        EXPECT_FALSE(sheet.checkingIndicator()->isVisible());
        // Each option's button must agree with the form: enabled exactly when the option is
        // available.
        for (const auto& option : sheet.form().options()) {
            const FinishOptionButton* button = sheet.optionButton(option.action);
            EXPECT_EQ(button->isEnabled(), option.available);
            // A screen reader hears what each option does, or why it cannot be taken.
            EXPECT_EQ(button->accessibleName(), option.title);
            EXPECT_EQ(button->accessibleDescription(), option.detail);
        }
        // Labels are read by what they say.
        EXPECT_EQ(sheet.stateLabel()->accessibleName(), c.state);
        // Independent of the case, since every case uses the same branch.
        EXPECT_EQ(sheet.windowTitle(), "Finish login");
    }
}

// Sessions are upserted one at a time and the label is read after each change, so it must follow
// the host's session list while the sheet is open.
TEST(FinishTaskSheetTexts, TheSessionsThatFinishingClosesFollowTheHostsList) {
    StandInModel host;
    const TaskInfo task = taskWith(1, 0, false);
    // The task is listed before connecting, so the first `task.list` already finds it.
    host.setTasks({task});
    ASSERT_TRUE(host.connected());
    HostConnection* local = host.model->host("local");
    FinishTaskSheet sheet(*host.model, FinishRequest{RepoRef{"local", "/home/ana/app"}, task});
    sheet.show();
    ASSERT_TRUE(waitUntil([&] { return isCurrent(sheet); }));
    // No session runs in the task's worktree yet, so the label is hidden.
    EXPECT_FALSE(sheet.runningLabel()->isVisible());
    // Exited sessions do not count.
    local->upsert(sessionIn("first", task.path, SessionStatus::Working));
    EXPECT_EQ(sheet.runningLabel()->text(),
              "The session first is still running and will be closed.");
    EXPECT_EQ(sheet.runningLabel()->accessibleName(), sheet.runningLabel()->text());
    // After these three, the worktree holds "first" (Working), "second" (Idle) and "gone"
    // (Exited), and "elsewhere" is in another worktree; only the first two count, which gives "2
    // sessions".
    local->upsert(sessionIn("second", task.path, SessionStatus::Idle));
    local->upsert(sessionIn("gone", task.path, SessionStatus::Exited));
    local->upsert(sessionIn("elsewhere", "/other", SessionStatus::Idle));
    EXPECT_EQ(sheet.runningLabel()->text(), "2 sessions are still running and will be closed.");
    EXPECT_EQ(sheet.runningLabel()->accessibleName(), sheet.runningLabel()->text());
}

// Until the host said where the task stands nothing can be chosen; a host that cannot say leaves
// only Cancel. The keys start on Cancel, so Return chooses nothing.
TEST(FinishTaskSheetStates, NothingCanBeChosenUntilTheHostAnswers) {
    // Built offline, so no host ever connects and the sheet can only end `Unreachable`.
    SheetHarness harness;
    AppModel& model = harness.buildOffline();
    // The local host is named "This Computer" in the message; an ssh host is named by what follows
    // "ssh:".
    const struct {
        const char* host;
        const char* state;
    } cases[] = {
        {"local", "Couldn't check where the task stands: Not connected to This Computer."},
        {"ssh:gone", "Couldn't check where the task stands: Not connected to gone."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        // The listing the sheet opens with would let it delete at once.
        FinishTaskSheet sheet(
            model, FinishRequest{RepoRef{c.host, "/home/ana/app"}, taskWith(0, 0, false)});
        sheet.show();
        // Right after `show()` the sheet is still asking, which is what lets the following checks
        // see the waiting state.
        EXPECT_EQ(sheet.form().check(), FinishTaskForm::Check::Asking);
        EXPECT_EQ(sheet.stateLabel()->text(), "Checking where the task stands\u2026");
        EXPECT_TRUE(sheet.checkingIndicator()->isVisible());
        // While asking, every option is visible but disabled.
        for (FinishAction action : kActions) {
            EXPECT_TRUE(sheet.optionButton(action)->isVisible());
            EXPECT_FALSE(sheet.optionButton(action)->isEnabled());
        }
        // Focus starts on the close button, so Return at this point cannot run an option.
        EXPECT_EQ(sheet.focusWidget(), sheet.closeButton());
        // Even a direct pick of Delete must start nothing while the sheet is only asking.
        sheet.pick(FinishAction::Discard);
        EXPECT_FALSE(sheet.form().working().has_value()) << "nothing runs on a listing";

        // Reaching `Unreachable` happens later, so it is waited for rather than checked at once.
        ASSERT_TRUE(
            waitUntil([&] { return sheet.form().check() == FinishTaskForm::Check::Unreachable; }));
        EXPECT_EQ(sheet.stateLabel()->text(), c.state);
        EXPECT_EQ(sheet.stateLabel()->accessibleName(), c.state);
        EXPECT_FALSE(sheet.checkingIndicator()->isVisible());
        // Once the host cannot answer, the options and the switch are hidden, leaving Cancel
        // enabled and focused.
        for (FinishAction action : kActions)
            EXPECT_FALSE(sheet.optionButton(action)->isVisible());
        EXPECT_FALSE(sheet.throwAwaySwitch()->isVisible());
        EXPECT_TRUE(sheet.closeButton()->isVisible());
        EXPECT_TRUE(sheet.closeButton()->isEnabled());
        EXPECT_EQ(sheet.closeButton()->text(), "Cancel");
        EXPECT_EQ(sheet.focusWidget(), sheet.closeButton());
    }
}

namespace {

// Runs a real harness with a real repository and a bare origin, so merges, pushes and deletions
// reach git for real.
class FinishTaskSheetTest : public ::testing::Test {
  protected:
    // The identity is written to the daemon's home before the harness starts it, so the daemon's
    // commits and merges and the test's own commits have a user to commit as.
    void SetUp() override {
        // The daemon commits and merges as this identity, and so does the test.
        QFile config(QDir(harness.base.daemon.environment().value("HOME")).filePath(".gitconfig"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("[user]\n\tname = Test\n\temail = test@example.com\n");
        config.close();
        ASSERT_TRUE(harness.start()) << harness.base.daemon.log().toStdString();
        // The repository pushes main to a bare origin with upstream set, so a merge can push main
        // and Set Aside can push the task's branch.
        repo = harness.folder("app");
        ASSERT_TRUE(makeRepository(repo));
        origin = harness.folder("origin.git");
        ASSERT_TRUE(git(origin, {"init", "-q", "--bare", "-b", "main"}));
        ASSERT_TRUE(git(repo, {"remote", "add", "origin", origin}));
        ASSERT_TRUE(git(repo, {"push", "-q", "-u", "origin", "main"}));
    }

    // Writes and commits a file named after `name` in `folder`.
    bool commit(const QString& folder, const QString& name) {
        QFile file(folder + "/" + name + ".txt");
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(name.toUtf8() + "\n");
        file.close();
        return git(folder, {"add", "."}) && git(folder, {"commit", "-q", "-m", name});
    }

    // A task on `branch` with `commits` commits, its session still running in the worktree, as
    // the task store lists it now.
    std::optional<TaskInfo> makeTask(const QString& branch, int commits = 1) {
        const auto session = harness.create(repo, WorktreeRequest{branch, std::nullopt});
        if (!session || !session->worktree)
            return std::nullopt;
        // Recorded before the commits, so a test can follow this task's session after opening the
        // sheet.
        lastSession = session->id;
        for (int i = 0; i < commits; ++i)
            if (!commit(session->worktree->root, branch + QString::number(i)))
                return std::nullopt;
        bool refreshed = false;
        harness.model().tasks().refresh(harness.model().hosts(), [&] { refreshed = true; });
        if (!waitUntil([&] { return refreshed; }))
            return std::nullopt;
        return listed(branch);
    }

    // Looks only at the local host's tasks of this fixture's repository; nullopt when the branch
    // is not listed there.
    std::optional<TaskInfo> listed(const QString& branch) {
        for (const TaskInfo& task : harness.model().tasks().tasks().value(RepoRef{"local", repo}))
            if (task.branch == branch)
                return task;
        return std::nullopt;
    }

    // URLs the sheet asks to open are collected in `opened` instead of going anywhere, so a test
    // can check them.
    std::unique_ptr<FinishTaskSheet> open(const TaskInfo& task, const QString& hostID = "local") {
        auto sheet = std::make_unique<FinishTaskSheet>(
            harness.model(), FinishRequest{RepoRef{hostID, repo}, task}, nullptr,
            [this](const QUrl& url) { opened << url; });
        sheet->show();
        return sheet;
    }

    // Opened, and the host's answer shown.
    std::unique_ptr<FinishTaskSheet> openCurrent(const TaskInfo& task) {
        auto sheet = open(task);
        EXPECT_TRUE(waitUntil([&] { return isCurrent(*sheet); }))
            << sheet->stateLabel()->text().toStdString();
        return sheet;
    }

    // Lets the root model's waits for exited sessions and the sheet's looks run on the
    // harness's clock.
    bool settle(const std::function<bool()>& done) { return harness.base.advanceUntil(done); }

    // `git branch --list` prints nothing for a missing branch, so empty output, or a failed git
    // call, means the branch is not there.
    bool hasBranch(const QString& folder, const QString& branch) {
        const auto found = git(folder, {"branch", "--list", branch});
        return found && !found->trimmed().isEmpty();
    }

    SheetHarness harness;
    QString repo;
    QString origin;
    // Read by tests that check whether the session outlived an attempt to finish.
    QString lastSession;  // the session of the task made last
    // Filled by the sheet's URL callback from `open()`.
    QList<QUrl> opened;
};

}  // namespace

// The agent committed just before the user chose "Finish…": the sidebar still lists no commits.
TEST_F(FinishTaskSheetTest, AFreshCommitIsShownAndReturnDoesNotDeleteIt) {
    // Made with no commits, then committed to directly, so the task store still lists it as 0
    // ahead when the sheet opens.
    const auto task = makeTask("fresh", 0);
    ASSERT_TRUE(task.has_value());
    ASSERT_EQ(task->ahead, 0);
    ASSERT_TRUE(commit(task->path, "last"));
    auto sheet = openCurrent(*task);
    EXPECT_EQ(sheet->stateLabel()->text(), "This task has 1 commit that isn't in main yet.");
    EXPECT_EQ(sheet->optionButton(FinishAction::Discard)->detail(),
              "Removes the task and its 1 commit.");
    EXPECT_TRUE(sheet->optionButton(FinishAction::Merge)->isEnabled());
    // The sheet's look at the host also updates the task store, so the store now lists 1 ahead.
    EXPECT_EQ(listed("fresh")->ahead, 1) << "the task store has the answer too";

    EXPECT_EQ(sheet->focusWidget(), sheet->closeButton());
    // Return on the focused close button must start nothing, ask nothing and leave the sheet open.
    QTest::keyClick(sheet->focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(sheet->form().working().has_value());
    EXPECT_FALSE(sheet->discardQuestion());
    EXPECT_TRUE(sheet->isVisible());

    // Deleting it asks first.
    sheet->optionButton(FinishAction::Discard)->click();
    QMessageBox* question = sheet->discardQuestion();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), "Delete fresh and its 1 commit?");
    question->reject();
    EXPECT_TRUE(harness.requests("task.finish").isEmpty());
    EXPECT_TRUE(hasBranch(repo, "fresh"));
}

// Between the last look and the choice the agent went on: the sheet shows the task as it is now,
// says why nothing happened, and leaves the task and its session as they were.
TEST_F(FinishTaskSheetTest, ATaskThatChangedBeforeTheChoiceRanIsShownAndNothingRuns) {
    // In the amend case the commit count stays 1 while the commit changes, so the sheet must
    // compare more than counts to notice. The last case starts with no commits, so choosing Delete
    // asks no question and runs at once.
    const struct {
        const char* change;
        QString branch;
        int commits;
        FinishAction action;
        std::function<bool(const QString& worktree)> make;
        QString state;
    } cases[] = {
        {"another commit", "more", 1, FinishAction::Merge,
         [&](const QString& worktree) { return commit(worktree, "more"); },
         "This task has 2 commits that aren't in main yet."},
        {"uncommitted changes", "changed", 1, FinishAction::Merge,
         [&](const QString& worktree) {
             QFile file(worktree + "/draft.txt");
             return file.open(QIODevice::WriteOnly) && file.write("draft\n") > 0;
         },
         "This task has 1 commit that isn't in main yet. There are also uncommitted changes, "
         "which are committed along with the task."},
        {"the commit rewritten, the count the same", "amended", 1, FinishAction::Merge,
         [&](const QString& worktree) {
             return git(worktree, {"commit", "-q", "--amend", "-m", "rewritten"}).has_value();
         },
         "This task has 1 commit that isn't in main yet."},
        // Deleting a task without commits asks nothing; the first commit must not go with it.
        {"a first commit under a deletion of nothing", "first", 0, FinishAction::Discard,
         [&](const QString& worktree) { return commit(worktree, "first"); },
         "This task has 1 commit that isn't in main yet."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const auto task = makeTask(c.branch, c.commits);
        ASSERT_TRUE(task.has_value());
        const QString session = lastSession;
        auto sheet = openCurrent(*task);
        // Made after the sheet's answer, so what the sheet shows is already out of date when the
        // option is clicked.
        ASSERT_TRUE(c.make(task->path));
        // The branch head after the change; the branch must still point here once the attempt is
        // over.
        const auto after = git(repo, {"rev-parse", "refs/heads/" + c.branch});

        // No question is asked and work starts at once, then ends with the task shown anew and no
        // `task.finish` sent: the sheet looks again before it acts.
        sheet->optionButton(c.action)->click();
        EXPECT_FALSE(sheet->discardQuestion());
        EXPECT_TRUE(sheet->form().working().has_value());
        ASSERT_TRUE(waitUntil([&] { return !sheet->form().working().has_value(); }));
        EXPECT_EQ(sheet->stateLabel()->text(), c.state);
        EXPECT_EQ(sheet->noticeMessage()->text(),
                  "The task changed before it could be finished, so nothing was done. Look at "
                  "where it stands now and choose again.");
        EXPECT_TRUE(sheet->noticeMessage()->isVisible());
        // In every case the task now has a commit, so Merge is offered again for the next choice.
        EXPECT_TRUE(sheet->optionButton(FinishAction::Merge)->isEnabled());
        EXPECT_TRUE(harness.requests("task.finish").isEmpty());
        EXPECT_TRUE(harness.requests("session.kill").isEmpty()) << "its session still runs";
        EXPECT_NE(harness.listed(session)->status, SessionStatus::Exited);
        EXPECT_EQ(git(repo, {"rev-parse", "refs/heads/" + c.branch}), after);
        // In the amend case the task's file is amended0.txt, so this checks that main's checkout
        // never received it.
        EXPECT_FALSE(QFile::exists(repo + "/" + c.branch + "0.txt")) << "main has nothing of it";
    }
}

// Open, the sheet looks at the task every few seconds; a question about deleting it withdraws
// when the task changed under it. Closed, it stops looking.
TEST_F(FinishTaskSheetTest, FollowsTheTaskWhileOpenAndWithdrawsAQuestionAboutItAsItWas) {
    // One commit, so deleting asks and the question names "1 commit".
    const auto task = makeTask("follow");
    ASSERT_TRUE(task.has_value());
    auto sheet = openCurrent(*task);
    sheet->optionButton(FinishAction::Discard)->click();
    ASSERT_TRUE(sheet->discardQuestion());
    EXPECT_EQ(sheet->discardQuestion()->text(), "Delete follow and its 1 commit?");

    // Committed while the question is open; the sheet notices only on its next look, which runs on
    // the harness clock, so `settle` advances it.
    ASSERT_TRUE(commit(task->path, "later"));
    ASSERT_TRUE(settle([&] { return sheet->form().task().ahead == 2; }));
    EXPECT_EQ(sheet->stateLabel()->text(), "This task has 2 commits that aren't in main yet.");
    // The question was about one commit, so it is withdrawn rather than left to answer.
    EXPECT_FALSE(sheet->discardQuestion());
    sheet->optionButton(FinishAction::Discard)->click();
    ASSERT_TRUE(sheet->discardQuestion());
    EXPECT_EQ(sheet->discardQuestion()->text(), "Delete follow and its 2 commits?");
    sheet->discardQuestion()->reject();

    // Counts the armed timers whose delay is the follow interval: exactly one while the sheet is
    // open, none once it is hidden.
    const auto looks = [&] {
        const auto armed = harness.base.clock.armedDelays();
        return std::count(armed.begin(), armed.end(), FinishTaskForm::kFollowInterval);
    };
    EXPECT_EQ(looks(), 1);
    sheet->hide();
    EXPECT_EQ(looks(), 0) << "a closed sheet looks no more";
}

TEST_F(FinishTaskSheetTest, MergesTheTaskIntoItsBaseAndCloses) {
    const auto task = makeTask("feature");
    ASSERT_TRUE(task.has_value());
    ASSERT_EQ(task->ahead, 1);
    auto sheet = openCurrent(*task);
    // The task's session is the only listed one, so its name is the one the label must show.
    const QString name = harness.local()->listedSessions().first().name;
    EXPECT_EQ(sheet->runningLabel()->text(),
              "The session " + name + " is still running and will be closed.");
    sheet->optionButton(FinishAction::Merge)->click();
    // While the merge runs, every option is disabled and only the close button stays enabled.
    for (FinishAction action : kActions)
        EXPECT_FALSE(sheet->optionButton(action)->isEnabled());
    EXPECT_TRUE(sheet->closeButton()->isEnabled());
    // The sheet closes on success with `Accepted`; if it stays open, the error text is printed.
    ASSERT_TRUE(settle([&] { return !sheet->isVisible(); }))
        << sheet->errorMessage()->text().toStdString();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    // The commit must be both in the local main checkout and on origin's main.
    EXPECT_TRUE(QFile::exists(repo + "/feature0.txt")) << "main has the task's commit";
    EXPECT_TRUE(git(origin, {"cat-file", "-e", "main:feature0.txt"})) << "and origin's main too";
    EXPECT_FALSE(QDir(task->path).exists());
    // The session list reaches the host after the removal's reply, so it is waited for.
    EXPECT_TRUE(settle([&] { return harness.local()->listedSessions().isEmpty(); }))
        << "its session is gone";
    const auto finished = harness.requests("task.finish");
    ASSERT_EQ(finished.size(), 1);
    // An unset head becomes "?", so it cannot match the empty default of a request that carries no
    // head.
    EXPECT_EQ(finished[0].value("head", ""), task->head.value_or("?").toStdString())
        << "the daemon is held to the commit the sheet showed";
}

// Return on a focused option runs it, unlike Return on the close button.
TEST_F(FinishTaskSheetTest, SetsATaskAsideOnTheServer) {
    const auto task = makeTask("aside");
    ASSERT_TRUE(task.has_value());
    auto sheet = openCurrent(*task);
    // Chosen by keyboard: Return runs the focused option.
    sheet->optionButton(FinishAction::Keep)->setFocus();
    QTest::keyClick(sheet->optionButton(FinishAction::Keep), Qt::Key_Return);
    ASSERT_TRUE(settle([&] { return !sheet->isVisible(); }))
        << sheet->errorMessage()->text().toStdString();
    // Setting aside must push the branch to origin and remove the worktree.
    EXPECT_TRUE(hasBranch(origin, "aside"));
    EXPECT_FALSE(QDir(task->path).exists());
}

// Deletion runs only after "Delete Task" is pressed in the question; then the branch and the
// worktree are gone.
TEST_F(FinishTaskSheetTest, DeletesATaskWithCommitsOnlyAfterAsking) {
    const auto task = makeTask("doomed");
    ASSERT_TRUE(task.has_value());
    auto sheet = openCurrent(*task);
    sheet->optionButton(FinishAction::Discard)->click();
    QMessageBox* question = sheet->discardQuestion();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), "Delete doomed and its 1 commit?");
    EXPECT_EQ(question->informativeText(),
              "The commits exist only in this task and can't be brought back from Pivra.");
    // The question alone must not start any work.
    EXPECT_FALSE(sheet->form().working().has_value()) << "nothing runs before the answer";
    buttonNamed(question, "Delete Task")->click();
    ASSERT_TRUE(settle([&] { return !sheet->isVisible(); }))
        << sheet->errorMessage()->text().toStdString();
    EXPECT_FALSE(hasBranch(repo, "doomed"));
    EXPECT_FALSE(QDir(task->path).exists());
}

// No gh or glab is available to the daemon here, so the push succeeds but no merge request can be
// opened; the sheet stays open and says so.
TEST_F(FinishTaskSheetTest, PushesWithoutAForgeToolAndSaysSoWithoutClosing) {
    const auto task = makeTask("review");
    ASSERT_TRUE(task.has_value());
    auto sheet = openCurrent(*task);
    sheet->optionButton(FinishAction::Push)->click();
    ASSERT_TRUE(settle([&] { return !sheet->form().working().has_value(); }));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->errorMessage()->text(),
              "The commits are pushed. There is no glab or gh on the server to open the merge "
              "request; open it on the forge's website.");
    EXPECT_TRUE(hasBranch(origin, "review"));
    // The sheet stays usable: options enabled, close still "Cancel", and no review message,
    // because no URL came back.
    EXPECT_TRUE(QDir(task->path).exists()) << "the task stays open for review fixes";
    EXPECT_TRUE(sheet->optionButton(FinishAction::Merge)->isEnabled());
    EXPECT_EQ(sheet->closeButton()->text(), "Cancel");
    EXPECT_FALSE(sheet->reviewMessage()->isVisible());
}

// An edit in main's own checkout makes the daemon refuse to merge; the error must be shown, and
// the task and its branch must stay.
TEST_F(FinishTaskSheetTest, AFailureIsShownAndEveryOptionCanBeTriedAgain) {
    const auto task = makeTask("stays");
    ASSERT_TRUE(task.has_value());
    // main's checkout has a change of its own: the daemon refuses to merge there.
    QFile readme(repo + "/README.md");
    ASSERT_TRUE(readme.open(QIODevice::Append));
    readme.write("local edit\n");
    readme.close();
    auto sheet = openCurrent(*task);
    sheet->optionButton(FinishAction::Merge)->click();
    ASSERT_TRUE(settle([&] { return !sheet->form().working().has_value(); }));
    EXPECT_TRUE(sheet->errorMessage()->text().contains(
        "has main checked out with uncommitted changes; merging there could mix them in."))
        << sheet->errorMessage()->text().toStdString();
    // The error text can be selected, so it can be copied.
    EXPECT_TRUE(sheet->errorMessage()->textLabel()->textInteractionFlags() &
                Qt::TextSelectableByMouse);
    EXPECT_TRUE(sheet->isVisible());
    // The options come back after the failure, so this is waited for; then every option must be
    // enabled again.
    ASSERT_TRUE(waitUntil([&] { return sheet->optionButton(FinishAction::Merge)->isEnabled(); }));
    for (FinishAction action : kActions)
        EXPECT_TRUE(sheet->optionButton(action)->isEnabled());
    EXPECT_TRUE(QDir(task->path).exists());
    EXPECT_TRUE(hasBranch(repo, "stays"));
}

// A host that stops answering while the sheet is open leaves only Cancel; once it answers again,
// the options come back.
TEST_F(FinishTaskSheetTest, AHostThatStopsAnsweringLeavesOnlyCancelUntilItAnswersAgain) {
    // The host is dropped after the sheet has answered, so only the sheet's following looks can
    // notice.
    const auto task = makeTask("lost");
    ASSERT_TRUE(task.has_value());
    auto sheet = openCurrent(*task);
    harness.local()->disconnectFromDaemon();
    ASSERT_TRUE(
        waitUntil([&] { return harness.local()->state() != HostConnection::State::Connected; }));
    // Advanced on the harness clock, since only the sheet's next look finds the host gone.
    ASSERT_TRUE(
        settle([&] { return sheet->form().check() == FinishTaskForm::Check::Unreachable; }));
    EXPECT_EQ(sheet->stateLabel()->text(),
              "Couldn't check where the task stands: Not connected to This Computer.");
    for (FinishAction action : kActions)
        EXPECT_FALSE(sheet->optionButton(action)->isVisible());
    EXPECT_TRUE(sheet->closeButton()->isVisible());

    // After reconnecting, a later look brings back the answer and the options.
    harness.local()->connectToDaemon();
    ASSERT_TRUE(settle([&] { return isCurrent(*sheet); }));
    EXPECT_EQ(sheet->stateLabel()->text(), "This task has 1 commit that isn't in main yet.");
    EXPECT_TRUE(sheet->optionButton(FinishAction::Merge)->isVisible());
    EXPECT_TRUE(sheet->optionButton(FinishAction::Merge)->isEnabled());
}

TEST(FinishTaskSheetReview, AnOpenedMergeRequestReplacesTheOptions) {
    StandInModel host(
        {{"task.finish", R"({"url":"https://git.example.com/app/-/merge_requests/7"})"}});
    const TaskInfo task = taskWith(2, 0, false);
    host.setTasks({task});
    ASSERT_TRUE(host.connected());

    QList<QUrl> opened;
    FinishTaskSheet sheet(*host.model, FinishRequest{RepoRef{"local", "/srv/app"}, task}, nullptr,
                          [&](const QUrl& url) { opened << url; });
    sheet.show();
    ASSERT_TRUE(waitUntil([&] { return isCurrent(sheet); }));
    sheet.optionButton(FinishAction::Push)->click();
    // Once a URL is known the sheet stays open, the options give way to the review message, and
    // the close button reads "Done".
    ASSERT_TRUE(waitUntil([&] { return sheet.form().reviewURL().has_value(); }));
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(sheet.reviewMessage()->isVisible());
    EXPECT_FALSE(sheet.optionButton(FinishAction::Merge)->isVisible());
    EXPECT_EQ(sheet.closeButton()->text(), "Done");
    // The button hands the URL to the callback exactly once, so `opened` holds just that URL.
    sheet.openRequestButton()->click();
    EXPECT_EQ(opened, QList<QUrl>({QUrl("https://git.example.com/app/-/merge_requests/7")}));
}
