// Which project, task and repository each session belongs to: path normalisation, a session's
// project (explicit first, then a linked repository), the project suggested for a new session,
// and, over real git repositories, task sessions, anchors and the tasks that can be cleaned up.
#include <gtest/gtest.h>

#include <QDir>

#include "AppModelTestSupport.hpp"
#include "Model/Hosts/HostStore.hpp"

using namespace apptest;

namespace {

// Only the git test connects the local host. The remote "build" is saved but never connected.
class AppModelQueriesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
        HostStore(*h.defaults).save({Host::ssh("build")});
        h.build();
        remote = h.model().host("ssh:build");
    }
    // Returns the record as upserted so the test can pass it straight to the query.
    SessionInfo add(HostConnection* host, const QString& id, const QString& cwd,
                    quint64 createdAt = 1) {
        SessionInfo s;
        s.id = id;
        s.name = id;
        s.cwd = cwd;
        s.createdAt = createdAt;
        s.status = SessionStatus::Idle;
        host->upsert(s);
        return s;
    }
    bool refreshTasks() {
        bool done = false;
        h.model().tasks().refresh(h.model().hosts(), [&] { done = true; });
        // Waits for the refresh to call back, which the task queries below depend on.
        return waitUntil([&] { return done; });
    }

    ModelHarness h;
    HostConnection* remote = nullptr;
};

}  // namespace

// Worked cases: local "/Work/App//" becomes "/work/app/", because it is lowercased and loses only
// one slash. "~" expands to the lowercased home. "/" stays "/". Remote paths keep their case and
// "~", and only lose one slash.
TEST(AppModelNormalized, LocalPathsIgnoreCaseAndTildeAndEveryPathLosesOneTrailingSlash) {
    const QString home = QDir::homePath().toLower();
    const std::vector<std::tuple<QString, bool, QString>> cases{
        {"/", true, "/"},
        {"/", false, "/"},
        {"/Work/App//", true, "/work/app/"},
        {"/Work/App/", false, "/Work/App"},
        {"~/Src", true, home + "/src"},
        {"~", true, home},
        {"~/Src", false, "~/Src"},
    };
    for (const auto& [path, local, expected] : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(AppModel::normalized(path, local).toStdString(), expected.toStdString());
    }
}

// App's repository "/Work/App/" normalises to "/work/app". "/work/apples" only extends that name,
// so it is not below it. Remote paths compare with their case, so "/srv/app" misses "/Srv/App".
TEST_F(AppModelQueriesTest, AnExplicitProjectWinsThenTheLinkedRepositoryPlacesTheSession) {
    ProjectStore& projects = h.model().projects();
    const Project app = projects.create("App", ProjectRepo{"local", "/Work/App/"});
    const Project other = projects.create("Other", ProjectRepo{"local", "/srv/other"});
    const Project server = projects.create("Server", ProjectRepo{"ssh:build", "/Srv/App"});

    struct Case {
        const char* name;
        HostConnection* host;
        QString cwd;
        std::optional<QUuid> expected;
    };
    const std::vector<Case> cases{
        {"same folder, other case and no slash", h.local(), "/work/app", app.id},
        {"a folder below", h.local(), "/WORK/app/src/deep", app.id},
        {"written with ~", h.local(), "~/x", std::nullopt},
        {"a folder that only extends the name", h.local(), "/work/apples", std::nullopt},
        {"remote paths compare exactly", remote, "/srv/app", std::nullopt},
        {"remote, exact", remote, "/Srv/App/sub", server.id},
        {"the repository of another host", remote, "/Work/App", std::nullopt},
    };
    // Gives each case's session its own id, "0" to "6", in order.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SessionInfo s = add(c.host, QString::number(n++), c.cwd);
        EXPECT_EQ(h.model().projectID(s, *c.host), c.expected);
    }

    const SessionInfo pinned = add(h.local(), "pinned", "/work/app/src");
    // The explicit assignment to Other wins even though the folder lies below App's repository.
    projects.assign("local", "pinned", other.id);
    EXPECT_EQ(h.model().projectID(pinned, *h.local()), other.id);

    const Project home = projects.create("Home", ProjectRepo{"local", QDir::homePath()});
    // "~/code" expands under the home folder, so the session falls in Home.
    EXPECT_EQ(h.model().projectID(add(h.local(), "tilde", "~/code"), *h.local()), home.id);
    const auto members = h.model().sessionsIn(app.id);
    // Cases "0" and "1" are the only App members; "pinned" belongs to Other. Both were created at
    // 1, so the id decides the order.
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].session.id, "0") << "equal creation times order by id";
}

TEST_F(AppModelQueriesTest, TheSuggestedProjectPrefersTheSameFolderThenASiblingNewestFirst) {
    ProjectStore& projects = h.model().projects();
    const Project a = projects.create("A");
    const Project b = projects.create("B");
    const Project c = projects.create("C");
    add(h.local(), "same-old", "/work/app", 1);
    add(h.local(), "same-new", "/Work/App/", 2);
    add(h.local(), "sibling-newest", "/work/lib", 9);
    add(h.local(), "unassigned", "/work/app", 10);
    projects.assign("local", "same-old", a.id);
    projects.assign("local", "same-new", b.id);
    projects.assign("local", "sibling-newest", c.id);

    // In /work/app the assigned sessions are same-old (1, A) and same-new (2, B). The newest is B,
    // and "unassigned" (10) is skipped because it has no project.
    EXPECT_EQ(h.model().suggestedProject("local", "/work/app"), b.id);
    // /work/docs has no session of its own, so the newest session in a sibling under /work
    // decides: sibling-newest at 9, which is C.
    EXPECT_EQ(h.model().suggestedProject("local", "/work/docs"), c.id);
    EXPECT_FALSE(h.model().suggestedProject("local", "/elsewhere/x"));
    EXPECT_FALSE(h.model().suggestedProject("ssh:none", "/work/app"));
}

TEST_F(AppModelQueriesTest, TasksHangUnderTheEarliestPlainSessionOfTheirRepository) {
    ASSERT_TRUE(h.connectLocal());
    const QString repo = QDir(h.daemon.root()).filePath("repo");
    const QString lonely = QDir(h.daemon.root()).filePath("lonely");
    ASSERT_TRUE(makeRepository(repo) && makeRepository(lonely));
    const auto first = h.create("first", repo);
    // "/.git/.." leads back to the same repository, so both plain sessions share one repository
    // reference.
    const auto second = h.create("second", repo + "/.git/..");
    const auto task = h.create("task", repo, WorktreeRequest{"task-a", std::nullopt});
    const auto idle = h.create("idle", lonely, WorktreeRequest{"task-b", std::nullopt});
    ASSERT_TRUE(first && second && task && idle);
    // Remembered while its session lives; listed on its own once that session is gone.
    ASSERT_TRUE(refreshTasks());
    // The first kill stops the session and the second, once it has exited, removes it from the
    // list.
    ASSERT_TRUE(h.request<Empty>("session.kill", SessionRef{idle->id}));
    ASSERT_TRUE(h.waitForStatus(idle->id, SessionStatus::Exited));
    ASSERT_TRUE(h.request<Empty>("session.kill", SessionRef{idle->id}));
    ASSERT_TRUE(waitUntil([&] { return !h.listed(idle->id); }));
    ASSERT_TRUE(refreshTasks());

    const auto repoRef = h.model().tasks().repo(*first, *h.local());
    ASSERT_TRUE(repoRef);
    const auto anchor = h.model().anchor(*repoRef);
    ASSERT_TRUE(anchor);
    // Both sessions may share a creation time, so ties go to the smaller id, the same rule as the
    // sidebar.
    const SessionInfo earliest =
        first->createdAt < second->createdAt ||
                (first->createdAt == second->createdAt && first->id < second->id)
            ? *first
            : *second;
    const SessionInfo later = earliest.id == first->id ? *second : *first;
    EXPECT_EQ(anchor->id, earliest.id);
    const auto under = h.model().tasksUnder(earliest, *h.local());
    ASSERT_TRUE(under);
    ASSERT_EQ(under->tasks.size(), 1);
    EXPECT_EQ(under->tasks.first().branch, "task-a");
    // Only the earliest plain session anchors the repository's tasks, so the later one has none.
    EXPECT_FALSE(h.model().tasksUnder(later, *h.local()));
    EXPECT_FALSE(h.model().tasksUnder(*task, *h.local())) << "a worktree session is no anchor";

    EXPECT_TRUE(h.model().isTaskSession(*task));
    EXPECT_EQ(h.model().sessionsOfTask(under->tasks.first(), *h.local()).size(), 1);
    const auto order = h.model().sidebarOrder();
    EXPECT_FALSE(order.contains(SessionSelection{"local", task->id}))
        << "task sessions show under their task";

    // lonely has no plain session left, so its task-b is reported on its own.
    const auto withoutAnchor = h.model().reposWithoutAnchor(*h.local());
    ASSERT_EQ(withoutAnchor.size(), 1);
    EXPECT_EQ(withoutAnchor.first().tasks.first().branch, "task-b");
    EXPECT_EQ(h.model().cleanableTasks(withoutAnchor.first().repo).size(), 1)
        << "no commits ahead, clean, no review, no session";
    EXPECT_TRUE(h.model().cleanableTasks(*repoRef).isEmpty()) << "a session works in task-a";
    // An unknown host yields no cleanable tasks rather than an error.
    EXPECT_TRUE(h.model().cleanableTasks(RepoRef{"ssh:none", "/x"}).isEmpty());
}
