// The task store against the real daemon and real git repositories: plain and task sessions, the
// order of branches, the remembered repositories (kept unless their list answered empty), and
// lists that come back after a restart.
#include "Model/Tasks/TaskStore.hpp"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include "AppModelTestSupport.hpp"

using namespace apptest;

namespace {

// Each test starts its own daemon and makes a git repository under the daemon's root. It builds
// the model, connects the local host, and names the repository by the path task.repo reports
// rather than the folder path given, so repoRef matches the RepoRef the store builds.
class TaskStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
        repo = QDir(h.daemon.root()).filePath("repo");
        ASSERT_TRUE(makeRepository(repo));
        h.build();
        ASSERT_TRUE(h.connectLocal());
        const auto info = h.request<RepoInfo>("task.repo", CwdParams{repo});
        ASSERT_TRUE(info);
        repoRef = RepoRef{"local", info->path};
    }

    // The completion callback only sets a flag, so this spins the event loop until the store says
    // it is done. It returns false if waitUntil gives up first.
    bool refresh(TaskStore& store) {
        bool done = false;
        store.refresh(h.model().hosts(), [&] { done = true; });
        return waitUntil([&] { return done; });
    }
    // The remembered repositories are seeded under TaskStore::kKey in the form the store reads
    // them: a JSON array of each RepoRef's toJson. A test calls this before its first refresh.
    void remember(const QList<RepoRef>& repos) {
        QJsonArray array;
        for (const RepoRef& r : repos)
            array.append(r.toJson());
        h.defaults->setData(TaskStore::kKey, QJsonDocument(array).toJson());
    }
    // Keeps the store's order, so a comparison with a list also checks the sort.
    static QStringList branches(const QList<TaskInfo>& tasks) {
        QStringList list;
        for (const TaskInfo& task : tasks)
            list << task.branch;
        return list;
    }

    ModelHarness h;
    QString repo;
    RepoRef repoRef;
};

}  // namespace

// Letters compare without regard to case and digit runs compare by value. So "alpha" precedes
// "Beta", "task-2" precedes "task-2a", "task-02b" precedes "Task-3", and "Task-3" precedes
// "task-10".
TEST(TaskStoreOrder, BranchesSortLikeAFileManager) {
    QStringList names{"task-10", "Task-3", "task-2", "alpha", "task-02b", "Beta", "task-2a"};
    std::stable_sort(names.begin(), names.end(), TaskStore::branchLessThan);
    EXPECT_EQ(names,
              (QStringList{"alpha", "Beta", "task-2", "task-2a", "task-02b", "Task-3", "task-10"}));
}

// There is a plain session in the repository, one outside any repository, and two worktree tasks
// created in the order task-10, task-2. The companion is created in the repository with the plain
// session's id as its fourth argument.
TEST_F(TaskStoreTest, PlainSessionsGetTheirRepositoryAndTaskSessionsTheirTask) {
    const auto plain = h.create("plain", repo);
    const auto outside = h.create("outside", h.daemon.root());
    const auto t10 = h.create("t10", repo, WorktreeRequest{"task-10", std::nullopt});
    const auto t2 = h.create("t2", repo, WorktreeRequest{"task-2", std::nullopt});
    ASSERT_TRUE(plain && outside && t10 && t2);
    const auto companion = h.create("shell", repo, std::nullopt, plain->id);
    ASSERT_TRUE(companion);

    TaskStore& store = h.model().tasks();
    ASSERT_TRUE(refresh(store));
    ASSERT_TRUE(store.tasks().contains(repoRef));
    // task-2 comes before task-10 although task-10 was created first: the list follows
    // branchLessThan, not creation order.
    EXPECT_EQ(branches(store.tasks()[repoRef]), (QStringList{"task-2", "task-10"}));
    // A repository is given only for a plain session in a repository. Task sessions answer through
    // task() instead.
    EXPECT_EQ(store.repo(*plain, *h.local()), repoRef);
    EXPECT_FALSE(store.repo(*outside, *h.local())) << "no git branch, no request";
    EXPECT_FALSE(store.repo(*companion, *h.local()));
    EXPECT_FALSE(store.repo(*t2, *h.local()));
    const auto task = store.task(*t2, *h.local());
    ASSERT_TRUE(task);
    EXPECT_EQ(task->repo, repoRef);
    EXPECT_EQ(task->task.branch, "task-2");
    EXPECT_EQ(task->task.path, t2->worktree->root);
    EXPECT_FALSE(store.task(*plain, *h.local()));
    EXPECT_EQ(store.known(), QSet<RepoRef>{repoRef});
    EXPECT_EQ(store.sessionRepos().size(), 1);

    // An unchanged picture changes nothing that views watch.
    QSignalSpy tasks(&store, &TaskStore::tasksChanged);
    QSignalSpy repos(&store, &TaskStore::sessionReposChanged);
    ASSERT_TRUE(refresh(store));
    EXPECT_EQ(tasks.count(), 0);
    EXPECT_EQ(repos.count(), 0);
}

// Three repositories are remembered: an empty repository whose listing succeeds with no tasks, a
// folder that is not a repository, so its listing fails, and a host that is not connected.
TEST_F(TaskStoreTest, ARememberedRepositoryIsForgottenOnlyWhenItsListAnswersEmpty) {
    const QString empty = QDir(h.daemon.root()).filePath("empty");
    ASSERT_TRUE(makeRepository(empty));
    const auto emptyInfo = h.request<RepoInfo>("task.repo", CwdParams{empty});
    ASSERT_TRUE(emptyInfo);
    const RepoRef emptyRef{"local", emptyInfo->path};
    const RepoRef broken{"local", QDir(h.daemon.root()).filePath("not-a-repo")};
    const RepoRef away{"ssh:away", "/srv/x"};
    remember({emptyRef, broken, away});

    TaskStore& store = h.model().tasks();
    ASSERT_TRUE(refresh(store));
    EXPECT_EQ(store.known(), (QSet<RepoRef>{broken, away}))
        << "a failed list and a host that is not there keep what they had";
    // The forgotten repository still gets an entry in tasks(), with an empty list. The failed one
    // gets none.
    EXPECT_TRUE(store.tasks().contains(emptyRef));
    EXPECT_TRUE(store.tasks()[emptyRef].isEmpty());
    EXPECT_FALSE(store.tasks().contains(broken));

    // With every host disconnected nothing is forgotten, and nothing is listed.
    h.local()->disconnectFromDaemon();
    // The second refresh must see no connected host, so it waits for the state change first.
    ASSERT_TRUE(waitUntil([&] { return h.local()->state() != HostConnection::State::Connected; }));
    ASSERT_TRUE(refresh(store));
    EXPECT_EQ(store.known(), (QSet<RepoRef>{broken, away}));
    EXPECT_TRUE(store.tasks().isEmpty());
    EXPECT_TRUE(store.sessionRepos().isEmpty());
}

// The first refresh makes the store remember the repository in defaults.
TEST_F(TaskStoreTest, TheTasksOfARememberedRepositoryAreListedAfterARestartWithoutSessions) {
    const auto task = h.create("t", repo, WorktreeRequest{"task-1", std::nullopt});
    ASSERT_TRUE(task);
    ASSERT_TRUE(refresh(h.model().tasks()));
    // The first kill ends the session; the second, once it has exited, removes it from the
    // daemon's list.
    ASSERT_TRUE(h.request<Empty>("session.kill", SessionRef{task->id}));
    ASSERT_TRUE(h.waitForStatus(task->id, SessionStatus::Exited));
    ASSERT_TRUE(h.request<Empty>("session.kill", SessionRef{task->id}));
    ASSERT_TRUE(waitUntil([&] { return !h.listed(task->id); }));

    // A new launch: a new model over the same defaults.
    h.destroyModel();
    h.build();
    ASSERT_TRUE(h.connectLocal());
    ASSERT_TRUE(h.local()->sessions().isEmpty());
    ASSERT_TRUE(refresh(h.model().tasks()));
    EXPECT_EQ(branches(h.model().tasks().tasks().value(repoRef)), QStringList{"task-1"});
}

TEST_F(TaskStoreTest, NothingIsRememberedUntilThereIsSomethingAndAnUnreadableValueIsReplaced) {
    TaskStore& store = h.model().tasks();
    ASSERT_TRUE(refresh(store));
    // A refresh that finds nothing writes no key at all.
    EXPECT_FALSE(h.defaults->contains(TaskStore::kKey));
    h.defaults->setData(TaskStore::kKey, "not json");
    // An unparsable stored value reads as no remembered repositories. The next refresh overwrites
    // it with an empty array.
    EXPECT_TRUE(store.known().isEmpty());
    ASSERT_TRUE(refresh(store));
    EXPECT_EQ(h.defaults->dataValue(TaskStore::kKey), QByteArray("[]"));
}

// One repository asked for at once (the finish sheet's look at its task): its answer replaces
// that repository's list and is remembered; a failure changes nothing.
TEST_F(TaskStoreTest, OneRepositoryIsListedAtOnceAndItsAnswerKept) {
    const auto session = h.create("t", repo, WorktreeRequest{"task-1", std::nullopt});
    ASSERT_TRUE(session && session->worktree);
    const QString worktree = session->worktree->root;
    TaskStore& store = h.model().tasks();
    ASSERT_TRUE(refresh(store));
    ASSERT_EQ(store.tasks().value(repoRef).size(), 1);
    EXPECT_EQ(store.tasks().value(repoRef)[0].ahead, 0);

    // Committing in the worktree puts the task branch one commit ahead. The signal spy is made
    // afterwards, so it counts only refreshRepo's signals.
    QFile file(worktree + "/work.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("work\n");
    file.close();
    ASSERT_TRUE(git(worktree, {"add", "."}) && git(worktree, {"commit", "-q", "-m", "work"}));
    QSignalSpy changed(&store, &TaskStore::tasksChanged);
    std::optional<LinkResult<QList<TaskInfo>>> answer;
    // refreshRepo lists one repository on one host and hands the LinkResult to the callback. A
    // successful answer replaces that repository's tasks, emits tasksChanged and keeps the
    // repository remembered.
    store.refreshRepo(*h.local(), repoRef,
                      [&](LinkResult<QList<TaskInfo>> r) { answer = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->ok()) << answer->error().description().toStdString();
    ASSERT_EQ(answer->value().size(), 1);
    const TaskInfo& task = answer->value()[0];
    EXPECT_EQ(task.ahead, 1);
    // If git fails, value_or gives "?", which cannot equal a head.
    EXPECT_EQ(task.head, git(worktree, {"rev-parse", "HEAD"}).value_or("?").trimmed());
    EXPECT_EQ(store.tasks().value(repoRef), answer->value());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(store.known(), QSet<RepoRef>{repoRef});

    // A failing repository leaves tasks(), known() and the signal count as they were: the count
    // stays 1.
    const RepoRef broken{"local", QDir(h.daemon.root()).filePath("not-a-repo")};
    answer.reset();
    store.refreshRepo(*h.local(), broken,
                      [&](LinkResult<QList<TaskInfo>> r) { answer = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->ok());
    EXPECT_FALSE(store.tasks().contains(broken));
    EXPECT_EQ(store.known(), QSet<RepoRef>{repoRef});
    EXPECT_EQ(changed.count(), 1);
}
