// Removing sessions and finishing tasks against the real daemon and real git repositories, with
// every request the app sends recorded on its way through the bridge: the question about a plain
// worktree, stop-and-remove, and the finish sequence (stop, finish, then remove; a failed finish
// keeps the sessions; a branch that moved since it was seen is not finished).
#include <gtest/gtest.h>

#include <QDir>

#include "AppModelTestSupport.hpp"
#include "Model/Terminal/DropFolder.hpp"

using namespace apptest;

namespace {

// Requests are recorded from before the model is built. repoRef takes the repository path as the
// daemon reports it, not the folder string passed to it.
class AppModelTasksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
        repo = QDir(h.daemon.root()).filePath("repo");
        ASSERT_TRUE(makeRepository(repo));
        h.recordRequests();
        h.build();
        ASSERT_TRUE(h.connectLocal());
        const auto info = h.request<RepoInfo>("task.repo", CwdParams{repo});
        ASSERT_TRUE(info);
        repoRef = RepoRef{"local", info->path};
    }

    // Runs an operation of the model and waits for its answer.
    LinkStatus run(const std::function<void(AppModel::StatusCallback)>& operation) {
        std::optional<LinkStatus> answer;
        operation([&](LinkStatus status) { answer = status; });
        h.advanceUntil([&] { return answer.has_value(); });
        return answer ? *answer : LinkStatus(LinkError::closed(QStringLiteral("no answer")));
    }
    LinkResult<std::optional<QString>> finish(const TaskInfo& task, FinishAction action,
                                              bool force = false, RepoRef in = {}) {
        std::optional<LinkResult<std::optional<QString>>> answer;
        // An empty host in the passed reference means the fixture's repository.
        h.model().finish(task, in.hostID.isEmpty() ? repoRef : in, action, force,
                         [&](auto result) { answer = result; });
        h.advanceUntil([&] { return answer.has_value(); });
        return answer ? *answer : LinkError::closed(QStringLiteral("no answer"));
    }
    bool refreshTasks() {
        bool done = false;
        h.model().tasks().refresh(h.model().hosts(), [&] { done = true; });
        return waitUntil([&] { return done; });
    }
    std::optional<TaskInfo> task(const QString& branch) {
        // Looks the branch up in the model's last refreshed task list for the fixture's
        // repository, or gives nullopt when it is absent.
        for (const TaskInfo& t : h.model().tasks().tasks().value(repoRef))
            if (t.branch == branch)
                return t;
        return std::nullopt;
    }
    // Produces a recorded line in the form "method json", with the id as the only field.
    QString kill(const QString& id) { return "session.kill {\"id\":\"" + id + "\"}"; }
    // Keeps only the requests that stop sessions, remove worktrees or finish tasks.
    QStringList sent() { return h.requests({"session.kill", "worktree.remove", "task.finish"}); }

    ModelHarness h;
    QString repo;
    RepoRef repoRef;
};

}  // namespace

TEST_F(AppModelTasksTest, StopAndRemoveKillsWaitsForTheExitAndKillsAgain) {
    const auto session = h.create("plain", repo);
    ASSERT_TRUE(session);
    h.clearRequests();
    ASSERT_TRUE(run([&](auto done) { h.model().stopAndRemove(*session, h.local(), done); }));
    EXPECT_TRUE(waitUntil([&] { return !h.listed(session->id); }));
    // Kill, wait for the exit, and kill again, which gives two identical lines.
    EXPECT_EQ(lines(h.requests({"session.kill"})), lines({kill(session->id), kill(session->id)}));

    // Already exited and gone from the list: nothing to send, and no error.
    SessionInfo gone = *session;
    gone.status = SessionStatus::Exited;
    h.clearRequests();
    EXPECT_TRUE(run([&](auto done) { h.model().stopAndRemove(gone, h.local(), done); }));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(AppModelTasksTest, APlainWorktreeIsDeletedOnlyAfterTheUserSaysSoAndChangesAreConfirmed) {
    const QString worktree = QDir(h.daemon.root()).filePath("wt-plain");
    // The worktree is made directly with git, not as a task, so its session is no task session.
    ASSERT_TRUE(git(repo, {"worktree", "add", "-q", "-b", "plain", worktree}));
    const auto session = h.create("in worktree", worktree);
    ASSERT_TRUE(session && session->worktree);
    EXPECT_FALSE(h.model().isTaskSession(*session));

    h.clearRequests();
    ASSERT_TRUE(run([&](auto done) { h.model().stopAndRemove(*session, h.local(), done); }));
    ASSERT_TRUE(h.model().worktreeRemoval());
    EXPECT_EQ(h.model().worktreeRemoval()->session.id, session->id);
    EXPECT_FALSE(h.model().worktreeRemoval()->hasChanges);
    // Only one kill is sent, because the second waits on the user's answer to the removal
    // question.
    EXPECT_EQ(lines(sent()), lines({kill(session->id)})) << "stopped, and then the question";

    QFile change(worktree + "/README.md");
    ASSERT_TRUE(change.open(QIODevice::Append));
    change.write("changed\n");
    change.close();
    const auto question = *h.model().worktreeRemoval();
    h.clearRequests();
    // The recorded lines show the third argument going out as "force": false first. The removal
    // fails on the new change, the question comes back with hasChanges set, and the session stays
    // listed.
    ASSERT_TRUE(run([&](auto done) { h.model().finishRemoval(question, true, false, done); }));
    ASSERT_TRUE(h.model().worktreeRemoval());
    EXPECT_TRUE(h.model().worktreeRemoval()->hasChanges);
    EXPECT_TRUE(h.listed(session->id));

    const auto again = *h.model().worktreeRemoval();
    // With force true the worktree goes, and only then is the session killed.
    ASSERT_TRUE(run([&](auto done) { h.model().finishRemoval(again, true, true, done); }));
    EXPECT_FALSE(h.model().worktreeRemoval());
    EXPECT_TRUE(waitUntil([&] { return !h.listed(session->id); }));
    EXPECT_FALSE(QFileInfo::exists(worktree));
    // %1 is filled with false and then true for the two worktree.remove lines.
    const QString id = "{\"force\":%1,\"id\":\"" + session->id + "\"}";
    EXPECT_EQ(lines(h.requests({"session.kill", "worktree.remove"})),
              lines({"worktree.remove " + id.arg("false"), "worktree.remove " + id.arg("true"),
                     kill(session->id)}));
}

TEST_F(AppModelTasksTest, ATaskSessionIsRemovedWithoutTheQuestionAndItsWorktreeStays) {
    const auto session = h.create("task", repo, WorktreeRequest{"task-1", std::nullopt});
    ASSERT_TRUE(session);
    ASSERT_TRUE(refreshTasks());
    ASSERT_TRUE(h.model().isTaskSession(*session));
    h.clearRequests();
    // A task session skips the question: two kills and no worktree.remove, so the task's worktree
    // is kept.
    ASSERT_TRUE(run([&](auto done) { h.model().stopAndRemove(*session, h.local(), done); }));
    EXPECT_FALSE(h.model().worktreeRemoval());
    EXPECT_TRUE(waitUntil([&] { return !h.listed(session->id); }));
    EXPECT_EQ(lines(h.requests({"session.kill"})), lines({kill(session->id), kill(session->id)}));
    EXPECT_TRUE(QFileInfo::exists(session->worktree->root));
}

TEST_F(AppModelTasksTest, FinishingStopsTheSessionsFinishesAndOnlyThenRemovesThem) {
    const auto session = h.create("task", repo, WorktreeRequest{"task-1", std::nullopt});
    ASSERT_TRUE(session);
    // The fourth argument ties the shell to the task session, so finishing must stop both
    // sessions.
    const auto companion = h.create("shell", session->worktree->root, std::nullopt, session->id);
    ASSERT_TRUE(companion);
    ASSERT_TRUE(refreshTasks());
    const auto info = task("task-1");
    ASSERT_TRUE(info);

    h.clearRequests();
    const auto finished = finish(*info, FinishAction::Discard);
    ASSERT_TRUE(finished) << finished.error().description().toStdString();
    EXPECT_FALSE(finished.value());
    const QStringList requests = h.requests({"session.kill", "task.finish"});
    // Worked list of 5: two kills in either order (hence the sets), task.finish with discard, then
    // two kills in either order to remove the exited sessions.
    ASSERT_EQ(requests.size(), 5) << lines(requests);
    EXPECT_EQ(QSet<QString>(requests.begin(), requests.begin() + 2),
              (QSet<QString>{kill(session->id), kill(companion->id)}));
    EXPECT_TRUE(requests[2].startsWith("task.finish "));
    EXPECT_TRUE(requests[2].contains("\"action\":\"discard\""));
    EXPECT_EQ(QSet<QString>(requests.begin() + 3, requests.end()),
              (QSet<QString>{kill(session->id), kill(companion->id)}));
    EXPECT_TRUE(waitUntil([&] { return h.local()->sessions().isEmpty(); }));
    // The task lists are refreshed after the finish, so task-1 is gone.
    EXPECT_FALSE(task("task-1")) << "the task lists were refreshed";
    EXPECT_FALSE(QFileInfo::exists(info->path));
}

TEST_F(AppModelTasksTest, AFailedFinishLeavesTheStoppedSessionsInPlace) {
    const auto session = h.create("task", repo, WorktreeRequest{"task-1", std::nullopt});
    ASSERT_TRUE(session);
    QFile change(session->worktree->root + "/new.txt");
    ASSERT_TRUE(change.open(QIODevice::WriteOnly));
    change.write("work\n");
    change.close();
    ASSERT_TRUE(refreshTasks());
    const auto info = task("task-1");
    // The untracked new.txt makes the task dirty.
    ASSERT_TRUE(info && info->dirty);

    h.clearRequests();
    const auto finished = finish(*info, FinishAction::Discard);
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.error().description(),
              "The task has uncommitted changes. Confirm to throw them away.");
    const QStringList requests = h.requests({"session.kill", "task.finish"});
    // One kill, then task.finish, and no second kill: a failed finish leaves the exited session
    // listed.
    ASSERT_EQ(requests.size(), 2) << lines(requests);
    EXPECT_EQ(requests.first(), kill(session->id));
    EXPECT_TRUE(requests.last().startsWith("task.finish "));
    const auto kept = h.listed(session->id);
    ASSERT_TRUE(kept) << "the session stays, with its output and resume record";
    EXPECT_EQ(kept->status, SessionStatus::Exited);
}

TEST_F(AppModelTasksTest, PushingLeavesTheSessionsRunningAndATaskWithoutSessionsFinishesAtOnce) {
    const auto session = h.create("task", repo, WorktreeRequest{"task-1", std::nullopt});
    ASSERT_TRUE(session);
    ASSERT_TRUE(refreshTasks());
    h.clearRequests();
    // Push sends task.finish without stopping anything first, and it fails here because the
    // repository has no remote.
    const auto pushed = finish(*task("task-1"), FinishAction::Push);
    EXPECT_FALSE(pushed) << "no remote to push to";
    EXPECT_EQ(lines(h.requests({"session.kill", "task.finish"})).substr(0, 12), "task.finish ");
    EXPECT_EQ(h.requests({"session.kill", "task.finish"}).size(), 1);
    EXPECT_NE(h.listed(session->id)->status, SessionStatus::Exited);

    // The session is removed by hand (kill, exit, kill again) so that the finish with Keep meets a
    // task that has no session.
    ASSERT_TRUE(h.request<Empty>("session.kill", SessionRef{session->id}));
    ASSERT_TRUE(h.waitForStatus(session->id, SessionStatus::Exited));
    ASSERT_TRUE(h.request<Empty>("session.kill", SessionRef{session->id}));
    ASSERT_TRUE(waitUntil([&] { return !h.listed(session->id); }));
    h.clearRequests();
    ASSERT_TRUE(finish(*task("task-1"), FinishAction::Keep));
    EXPECT_EQ(h.requests({"session.kill", "task.finish"}).size(), 1);
    EXPECT_EQ(lines(h.requests({"session.kill", "task.finish"})).substr(0, 12), "task.finish ");
}

// The task as it was seen names its branch's commit: a commit that came later is never finished
// with it, however late it came, and the task keeps it.
TEST_F(AppModelTasksTest, ATaskIsFinishedOnlyAtTheCommitItWasSeenAt) {
    const auto session = h.create("task", repo, WorktreeRequest{"task-1", std::nullopt});
    ASSERT_TRUE(session);
    ASSERT_TRUE(refreshTasks());
    const auto seen = task("task-1");
    // head holds the commit the task was seen at, taken before the late commit below.
    ASSERT_TRUE(seen && seen->head);
    QFile late(session->worktree->root + "/late.txt");
    ASSERT_TRUE(late.open(QIODevice::WriteOnly));
    late.write("late\n");
    late.close();
    ASSERT_TRUE(git(session->worktree->root, {"add", "."}) &&
                git(session->worktree->root, {"commit", "-q", "-m", "late"}));

    h.clearRequests();
    const auto finished = finish(*seen, FinishAction::Discard);
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.error().description(),
              "The task's branch has changed since it was checked, so nothing was done.");
    const QStringList requests = h.requests({"task.finish"});
    ASSERT_EQ(requests.size(), 1);
    // The request carries the head as seen, so the daemon compares it with the branch and refuses.
    EXPECT_TRUE(requests[0].contains("\"head\":\"" + *seen->head + "\"")) << lines(requests);
    // The branch and the late file both survive the refused finish.
    EXPECT_TRUE(git(repo, {"rev-parse", "--verify", "--quiet", "refs/heads/task-1"}));
    EXPECT_TRUE(QFileInfo::exists(session->worktree->root + "/late.txt"));
}

TEST_F(AppModelTasksTest, ATaskWhoseHostIsGoneFailsInsteadOfClosingSilently) {
    TaskInfo info;
    info.branch = "task-1";
    info.path = "/srv/wt";
    h.clearRequests();
    const auto finished = finish(info, FinishAction::Discard, false, RepoRef{"ssh:gone", "/srv"});
    ASSERT_FALSE(finished);
    // The host's name without its "ssh:" prefix appears in the message, and no request is sent.
    EXPECT_EQ(finished.error().description(), "Not connected to gone.");
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(AppModelTasksTest, LinkingAProjectStoresTheRepositoryOfTheFolder) {
    const Project project = h.model().projects().create("App");
    QDir().mkpath(repo + "/src");
    ASSERT_TRUE(
        run([&](auto done) { h.model().linkProject(project.id, repo + "/src", h.local(), done); }));
    EXPECT_EQ(h.model().projects().project(project.id)->repo, (ProjectRepo{"local", repoRef.path}));
    // The daemon's root is not a repository, so the link fails and the earlier link stays.
    const auto failed = run(
        [&](auto done) { h.model().linkProject(project.id, h.daemon.root(), h.local(), done); });
    EXPECT_FALSE(failed);
    EXPECT_EQ(h.model().projects().project(project.id)->repo->path, repoRef.path);
}

// A session's drop folder goes with the session, and one left by a session that went while the
// app was away goes when this computer's daemon lists its sessions.
TEST(AppModelDrops, DropFoldersGoWithTheirSessions) {
    ModelHarness h;
    ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
    // The drop folder is created before the model exists, for an id that matches no listed
    // session.
    auto left = DropFolder::create(QStringLiteral("removed-while-away"));
    ASSERT_TRUE(left.ok()) << left.error().message().toStdString();
    h.build();
    ASSERT_TRUE(h.connectLocal());
    // Once the local daemon lists its sessions, the folder of the unlisted id is removed.
    EXPECT_TRUE(waitUntil([&] { return !QDir(*left).exists(); }));

    const auto session = h.create("dropped on", h.daemon.root());
    ASSERT_TRUE(session);
    auto kept = DropFolder::create(session->id);
    ASSERT_TRUE(kept.ok());
    EXPECT_TRUE(QDir(*kept).exists());
    std::optional<LinkStatus> removed;
    h.model().stopAndRemove(*session, h.local(), [&](LinkStatus status) { removed = status; });
    h.advanceUntil([&] { return removed.has_value(); });
    ASSERT_TRUE(removed && removed->ok());
    // stopAndRemove also removes the drop folder of the session it removes.
    EXPECT_TRUE(waitUntil([&] { return !QDir(*kept).exists(); }));
}
