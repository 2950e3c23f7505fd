// The sidebar's rows as the pure tree gives them: placement and order over real sessions, tasks
// and repositories of the real daemon and git; order, attention pills and the host shown on rows
// over made-up session records on a connected host; and drops of dragged texts.
#include "Model/Sidebar/SidebarTree.hpp"

#include <gtest/gtest.h>

#include <QDir>

#include "SidebarTestSupport.hpp"

using namespace sidebartest;

namespace {

using Kind = SidebarTree::Row::Kind;

// Returns the first session row with this id, or null when no session row carries it.
const SidebarTree::Row* rowOf(const QList<SidebarTree::Row>& rows, const QString& sessionID) {
    for (const SidebarTree::Row& row : rows)
        if (row.kind == Kind::Session && row.session.id == sessionID)
            return &row;
    return nullptr;
}

// Keys look like "host:local", "project:<uuid>" or "task:<host>\n<path>". Returns null when no row
// has the key.
const SidebarTree::Row* rowKeyed(const QList<SidebarTree::Row>& rows, const QString& key) {
    for (const SidebarTree::Row& row : rows)
        if (row.key == key)
            return &row;
    return nullptr;
}

class SidebarTreeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets its own daemon and model. The daemon's log is printed only when it fails
        // to start.
        ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
        h.build();
        ASSERT_TRUE(h.connectLocal());
    }
    AppModel& model() { return h.model(); }
    // The rows are rebuilt from the model as it is at this moment, then joined into one string for
    // readable diffs.
    std::string tree() { return lines(describe(SidebarTree::build(model()))); }

    ModelHarness h;
};

TEST_F(SidebarTreeTest, PlacesEverySessionOnceUnderItsProjectHostOrTask) {
    const QString root = h.daemon.root();
    const QString repo = QDir(root).filePath("app");
    const QString other = QDir(root).filePath("other");
    ASSERT_TRUE(makeRepository(repo));
    ASSERT_TRUE(makeRepository(other));

    // A connected host without sessions invites a first one.
    EXPECT_EQ(tree(), lines({"host This Computer 0", "  no sessions yet"}));

    // anchor works in the repository's main checkout, and the next three sessions start worktrees
    // on new branches. plain and hidden sit in the root folder, which is no repository.
    const auto anchor = h.create("anchor", repo);
    const auto taskSession = h.create("one at work", repo, WorktreeRequest{"feat/one", {}});
    const auto leftTask = h.create("gone", repo, WorktreeRequest{"feat/two", {}});
    const auto otherTask = h.create("gone too", other, WorktreeRequest{"fix/x", {}});
    const auto plain = h.create("plain", root);
    const auto hidden = h.create("hidden", root);
    ASSERT_TRUE(anchor && taskSession && leftTask && otherTask && plain && hidden);
    // The fourth argument names plain as the listed session this one accompanies. The end of the
    // test expects it never to get a row of its own.
    const auto companion = h.create("companion", root, std::nullopt, plain->id);
    ASSERT_TRUE(companion);
    // The task store learns the repositories of tasks while sessions work in them.
    ASSERT_TRUE(refreshTasks(model()));
    // Removing the two task sessions leaves their tasks without sessions, so they can only show as
    // task rows.
    ASSERT_TRUE(removeSession(h, leftTask->id));
    ASSERT_TRUE(removeSession(h, otherTask->id));

    ProjectStore& projects = model().projects();
    const Project work = projects.create("Work");
    projects.create("Empty");
    const Project closed = projects.create("Closed");
    // Closed is folded, so its member "hidden" is counted in the header (1) but gets no line.
    projects.setExpanded(closed.id, false);
    projects.assign("local", plain->id, work.id);
    projects.assign("local", hidden->id, closed.id);
    // The remote host has no sessions. Because it is not connected, no "no sessions yet" line
    // follows its header.
    model().addRemote("build", "Build");
    ASSERT_TRUE(refreshTasks(model()));

    // The anchor takes the place of its repository, with its task session and the left task nested
    // under it. The other repository has no session in its main checkout, so a repo row stands for
    // it above its task.
    EXPECT_EQ(tree(), lines({
                          "project Work 1",
                          "  session plain",
                          "project Empty 0",
                          "  drag sessions here",
                          "project Closed 1",
                          "host This Computer 1",
                          "  session anchor",
                          "    session one at work [feat/one]",
                          "    task feat/two",
                          "  repo other",
                          "    task fix/x",
                          "host Build 0",
                      }));

    // A task session dragged onto a project belongs to it, yet stays under its task.
    ASSERT_TRUE(SidebarTree::drop(model(), {"local/" + taskSession->id}, {work.id, {}}));
    // The assignment is stored even though the row's place in the tree does not move.
    EXPECT_EQ(projects.project("local", taskSession->id), work.id);
    EXPECT_EQ(lines(describe(SidebarTree::build(model())).mid(6, 2)),
              lines({"  session anchor", "    session one at work [feat/one]"}));

    // A session in the left task's worktree takes the task row's place; one in the other
    // repository's main checkout takes its branches beneath it.
    QString leftPath;
    // Tasks are keyed by host id and repository path. The left task's worktree path is looked up
    // by its branch.
    for (const TaskInfo& task : model().tasks().tasks().value(RepoRef{"local", repo}))
        if (task.branch == "feat/two")
            leftPath = task.path;
    ASSERT_FALSE(leftPath.isEmpty());
    ASSERT_TRUE(h.create("back at two", leftPath));
    ASSERT_TRUE(h.create("main of other", other));
    ASSERT_TRUE(refreshTasks(model()));
    // Skipping the five project lines above leaves the host section. The host now counts both new
    // sessions, and the second repository's main-checkout session replaces its repo row.
    EXPECT_EQ(lines(describe(SidebarTree::build(model())).mid(5)),
              lines({
                  "host This Computer 2",
                  "  session anchor",
                  "    session one at work [feat/one]",
                  "    session back at two [feat/two]",
                  "  session main of other",
                  "    task fix/x",
                  "host Build 0",
              }));
    const auto rows = SidebarTree::build(model());
    // A task that has a session shows that session instead, so no row with the task's key remains.
    const SidebarTree::Row* task = rowKeyed(rows, "task:local\n" + leftPath);
    EXPECT_EQ(task, nullptr);
    const SidebarTree::Row* anchorRow = rowOf(rows, anchor->id);
    ASSERT_TRUE(anchorRow);
    EXPECT_FALSE(anchorRow->task) << "the main checkout is no task";
    // The anchor is a top-level row under the host, while the task session is nested one level and
    // carries the repository path of its task.
    EXPECT_EQ(anchorRow->indent, 0);
    EXPECT_EQ(rowOf(rows, taskSession->id)->indent, 1);
    EXPECT_TRUE(rowOf(rows, taskSession->id)->repo.path.endsWith("/app"));
    EXPECT_EQ(rowOf(rows, companion->id), nullptr) << "a companion of a listed session";
}

TEST_F(SidebarTreeTest, OrdersByCreationThenIdAndCountsOnlyConnectedAttention) {
    HostConnection* local = h.local();
    h.active = true;
    // Made-up records on the connected host: two created in the same second, ordered by id.
    local->upsert(fixture("b", "second", 100, SessionStatus::Idle, 20));
    local->upsert(fixture("a", "first", 100, SessionStatus::Idle, 10));
    local->upsert(fixture("c", "oldest", 50, SessionStatus::Blocked));
    local->upsert(fixture("d", "newest", 200, SessionStatus::Exited));
    // Selecting b and then clearing the selection marks its finished answer as seen, which is why
    // b is not done below.
    model().setSelection(SessionSelection{"local", "b"});  // "second" has been seen
    model().setSelection(std::nullopt);

    // Sorted by createdAt: c (50), a and b (100, a before b), then d (200).
    EXPECT_EQ(tree(), lines({"host This Computer 4", "  session oldest", "  session first",
                             "  session second", "  session newest"}));
    auto rows = SidebarTree::build(model());
    // Row 0 is the host header. It counts one of each kind, matched by c being Blocked and a being
    // done and unseen; b was seen and d has exited.
    EXPECT_EQ(rows.at(0).counts, (SidebarTree::Counts{1, 1}));
    EXPECT_TRUE(rowOf(rows, "a")->done);
    EXPECT_FALSE(rowOf(rows, "b")->done) << "its answer was seen";
    EXPECT_FALSE(rowOf(rows, "c")->done);

    const Project project = model().projects().create("Mixed");
    model().projects().assign("local", "a", project.id);
    model().projects().assign("local", "c", project.id);
    rows = SidebarTree::build(model());
    // a and c move into Mixed. Their pills move to the project header, and the host keeps b and d
    // with no pills but a member count of 2.
    EXPECT_EQ(describe(rows).first(), "project Mixed 2");
    EXPECT_EQ(rows.at(0).counts, (SidebarTree::Counts{1, 1}));
    EXPECT_EQ(rowKeyed(rows, "host:local")->counts, (SidebarTree::Counts{0, 0}));
    EXPECT_EQ(rowKeyed(rows, "host:local")->memberCount, 2);

    // A host that is not connected shows its counts of members, but no pills.
    local->disconnectFromDaemon();
    // Any state other than Connected is enough here for the pills to drop.
    ASSERT_TRUE(waitUntil([&] { return local->state() != HostConnection::State::Connected; }));
    rows = SidebarTree::build(model());
    // Row 0 is still the project header. Its member count survives the disconnect while its pills
    // fall to zero.
    EXPECT_EQ(rows.at(0).memberCount, 2);
    EXPECT_EQ(rows.at(0).counts, (SidebarTree::Counts{0, 0}));
    EXPECT_EQ(rowKeyed(rows, "host:local")->counts, (SidebarTree::Counts{0, 0}));
    EXPECT_EQ(describe(rows).last(), "  session newest") << "no invitation while disconnected";
}

TEST_F(SidebarTreeTest, ShowsTheHostOnlyForServerSessionsStandingInAProject) {
    model().addRemote("build", "Build");
    HostConnection* server = model().host("ssh:build");
    ASSERT_TRUE(server);
    // Records are upserted into the server's list although it never connected, which is enough for
    // build to place them.
    server->upsert(fixture("r1", "remote in project", 10));
    server->upsert(fixture("r2", "remote outside", 11));
    h.local()->upsert(fixture("l1", "local in project", 12));
    const Project project = model().projects().create("P");
    model().projects().assign("ssh:build", "r1", project.id);
    model().projects().assign("local", "l1", project.id);

    const auto rows = SidebarTree::build(model());
    struct Expect {
        const char* id;
        bool inProject;
        bool showsHost;
    };
    for (const Expect& e :
         {Expect{"r1", true, true}, Expect{"r2", false, false}, Expect{"l1", true, false}}) {
        SCOPED_TRACE(e.id);
        const SidebarTree::Row* row = rowOf(rows, e.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->inProject, e.inProject);
        EXPECT_EQ(row->showsHost, e.showsHost);
        // Being in a project also gives a row a drop target, while every session row can be
        // dragged.
        EXPECT_EQ(row->drop.has_value(), e.inProject) << "project rows take drops";
        EXPECT_TRUE(row->isDraggable());
    }
}

TEST_F(SidebarTreeTest, DropsAssignOnlySessionsTheTextsName) {
    // The host id "ssh:a/b" holds a slash, so a dragged text must be split at its last slash to
    // separate host from session.
    model().addRemote("a/b", "Slashed");
    HostConnection* slashed = model().host("ssh:a/b");
    ASSERT_TRUE(slashed);
    slashed->upsert(fixture("r1", "remote", 1));
    h.local()->upsert(fixture("s1", "local", 2));
    // s2's folder lies under /work/linked, the repository that project L is tied to below.
    h.local()->upsert(fixture("s2", "linked", 3, SessionStatus::Working, {}, "/work/linked/sub"));
    ProjectStore& projects = model().projects();
    const Project p = projects.create("P");
    const Project q = projects.create("Q");
    // L is tied to a repository, so sessions working inside it belong to L without being assigned.
    const Project linked = projects.create("L", ProjectRepo{"local", "/work/linked"});
    const SidebarTree::DropTarget intoP{p.id, {}}, intoQ{q.id, {}};
    // A target with no project but a host id stands for that host's header.
    const SidebarTree::DropTarget localHeader{{}, QString("local")};

    struct Step {
        const char* name;
        QStringList texts;
        SidebarTree::DropTarget target;
        bool accepted;
    };
    const Step steps[] = {
        {"a local session into P", {"local/s1"}, intoP, true},
        {"a host id holding a slash splits at the last one", {"ssh:a/b/r1"}, intoP, true},
        {"no slash", {"s1"}, intoQ, false},
        {"an unknown host", {"ssh:zzz/r1"}, intoQ, false},
        {"an unknown session", {"local/zzz"}, intoQ, false},
        {"one fitting text is enough", {"nothing", "local/s1"}, intoQ, true},
        {"another host's session on this host's header", {"ssh:a/b/r1"}, localHeader, false},
        {"its own host's header takes it out of Q", {"local/s1"}, localHeader, true},
        {"a session in L by its repository", {"local/s2"}, localHeader, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The members are taken before each step, to show that a refused drop saves nothing.
        const auto before = projects.members();
        // Steps run in order on shared state. After the step that drops s1 on its own host's
        // header, s1 has left Q and belongs to no project.
        EXPECT_EQ(SidebarTree::drop(model(), step.texts, step.target), step.accepted);
        if (!step.accepted) {
            EXPECT_EQ(projects.members(), before) << "nothing saved";
        }
    }
    // Only the last slash split the text, so r1 was found on the slashed host and put into P.
    EXPECT_EQ(projects.project("ssh:a/b", "r1"), p.id);
    EXPECT_EQ(projects.project("local", "s1"), std::nullopt);
    // Dropping s2 on the header accepted the drop, yet s2 still belongs to L through its folder.
    EXPECT_EQ(model().projectID(*h.listed("s2"), *h.local()), linked.id);
}

}  // namespace
