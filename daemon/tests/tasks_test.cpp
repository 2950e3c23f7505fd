/*
 * Exercises the task listing of the repo layer against real git repositories. parse_worktree_list
 * turns blank-line-separated blocks of worktree text into entries. list_tasks reports each
 * worktree branch that has a base configured, with its ahead and behind counts, dirty state,
 * review link and branch head. repo_root resolves the main checkout from anywhere inside. The
 * Tasks fixture makes one repository per test through GitFixture, and its task() helper creates
 * worktrees the way the daemon does, so each test only adds commits, config keys or files before
 * listing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "repo/tasks.hpp"
#include "repo/worktree.hpp"
#include "support/git_fixture.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

TEST(WorktreeList, BlocksGiveEntriesWithTheirBranches) {
    // Four blocks give three entries. The CRLF endings are stripped, so the path is "/r" and not
    // "/r\r". The "refs/heads/" prefix is removed while the inner slash of "a/b" stays. The block
    // holding only a HEAD line has no worktree line, so it yields nothing.
    auto entries = parse_worktree_list(
        "worktree /r\r\nHEAD abc\r\nbranch refs/heads/main\r\n\n"
        "worktree /r/detached\nHEAD def\ndetached\n\n"
        "HEAD only\n\n"
        "worktree /first\nworktree /second\nbranch refs/heads/a/b\nlocked\n");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path, "/r");
    EXPECT_EQ(entries[0].branch, "main");
    EXPECT_EQ(entries[0].head, "abc");
    // A block marked detached has no branch at all, though its HEAD is still recorded.
    EXPECT_EQ(entries[1].branch, std::nullopt);
    EXPECT_EQ(entries[1].head, "def");
    EXPECT_EQ(entries[2].path, "/second") << "the later line wins";
    EXPECT_EQ(entries[2].branch, "a/b");
}

class Tasks : public ::testing::Test {
  protected:
    // fx must be declared before repo: members initialise in declaration order, and repo is built
    // by calling fx.
    GitFixture fx;
    std::string repo = fx.make_repo("app");

    // Creates a worktree for branch with no explicit base, and throws with git's full error text
    // so a setup failure stops the test. Branches made here get main as their base, as the next
    // tests show.
    std::string task(const std::string& branch) {
        auto wt = create_worktree(repo, branch, std::nullopt, fx.env());
        if (!wt)
            throw std::runtime_error(wt.error().full_text());
        return wt->folder;
    }
};

TEST_F(Tasks, AMainCheckoutWithoutBaseKeysHasNoTasks) {
    // Added with plain git rather than create_worktree, so this branch has no base key and is
    // therefore not a task.
    fx.git(repo, {"worktree", "add", "-q", "-b", "plain", fx.path("plain")});
    auto tasks = list_tasks(fx.env(), repo);
    ASSERT_TRUE(tasks.ok()) << tasks.error().full_text();
    EXPECT_TRUE(tasks->empty());
}

TEST_F(Tasks, EachTaskShowsAheadBehindDirtyAndReview) {
    std::string a = task("a");
    std::string b = task("b");
    fx.commit_file(a, "a1", "1\n");
    fx.commit_file(a, "a2", "2\n");
    fx.commit_file(repo, "m1", "m\n");
    fx.write(b, "untracked.txt", "u\n");
    fx.git(repo, {"config", "branch.b.pivrareview", "https://example.com/pull/3"});
    // This is called from b's folder rather than the repository, yet both tasks are listed, in the
    // order a then b. For a, the trace is two own commits and one later commit on main, giving
    // ahead 2 and behind 1.
    auto tasks = list_tasks(fx.env(), b);
    ASSERT_TRUE(tasks.ok()) << tasks.error().full_text();
    ASSERT_EQ(tasks->size(), 2u);
    const TaskInfo& ta = (*tasks)[0];
    EXPECT_EQ(ta.branch, "a");
    EXPECT_EQ(ta.base, "main");
    EXPECT_EQ(ta.path, a);
    EXPECT_EQ(ta.ahead, 2u);
    EXPECT_EQ(ta.behind, 1u);
    EXPECT_FALSE(ta.dirty);
    EXPECT_EQ(ta.review, std::nullopt);
    EXPECT_EQ(ta.head, fx.git(a, {"rev-parse", "HEAD"})) << "the branch's newest commit";
    const TaskInfo& tb = (*tasks)[1];
    EXPECT_TRUE(tb.dirty) << "untracked files alone make a task dirty";
    EXPECT_EQ(tb.review, "https://example.com/pull/3");
}

TEST_F(Tasks, CommitsAlreadyOnOriginsBaseAreNotAhead) {
    fx.add_origin(repo);
    std::string a = task("a");
    fx.commit_file(a, "shared", "s\n");
    fx.commit_file(a, "own", "o\n");
    // origin's main received the first task commit, the local main did not.
    fx.git(a, {"push", "-q", "origin", "HEAD~0~1:refs/heads/main"});
    // Origin's main now holds "shared" but the local main does not. Ahead is measured so that only
    // "own" counts: 1 rather than 2.
    fx.git(repo, {"fetch", "-q", "origin"});
    auto tasks = list_tasks(fx.env(), repo);
    ASSERT_TRUE(tasks.ok());
    ASSERT_EQ(tasks->size(), 1u);
    EXPECT_EQ((*tasks)[0].ahead, 1u);
}

// Two things happen here. A worktree that is detached but has a rebase-merge/head-name file still
// belongs to its branch, and its head is the branch tip, not the detached HEAD. A worktree whose
// folder is gone is left out even though git still records it.
TEST_F(Tasks, ARebasingTaskIsListedAndAFolderDeletedByHandIsNot) {
    std::string a = task("a");
    std::string gone = task("gone");
    fx.git(a, {"checkout", "-q", "--detach"});
    // The rebase has made a commit of its own; the branch stays where it was until it ends.
    fx.commit_file(a, "replayed", "r\n");
    // For a linked worktree this is its own git directory inside the main repository, where git
    // keeps the state of a rebase in progress.
    std::string git_dir = fx.git(a, {"rev-parse", "--path-format=absolute", "--git-dir"});
    fx.write(git_dir, "rebase-merge/head-name", "refs/heads/a\n");
    fs::remove_all(gone);
    auto tasks = list_tasks(fx.env(), repo);
    ASSERT_TRUE(tasks.ok());
    ASSERT_EQ(tasks->size(), 1u);
    EXPECT_EQ((*tasks)[0].branch, "a");
    EXPECT_EQ((*tasks)[0].path, a);
    EXPECT_EQ((*tasks)[0].head, fx.git(repo, {"rev-parse", "refs/heads/a"}));
    EXPECT_NE((*tasks)[0].head, fx.git(a, {"rev-parse", "HEAD"}));
}

TEST_F(Tasks, ABaseThatLooksLikeAnOptionIsNoTask) {
    std::string a = task("a");
    // The base value begins with dashes. It is dropped rather than handed on, so the branch stops
    // being a task while the call still succeeds.
    fx.git(repo, {"config", "branch.a.pivrabase", "--output=/tmp/x"});
    auto tasks = list_tasks(fx.env(), repo);
    ASSERT_TRUE(tasks.ok());
    EXPECT_TRUE(tasks->empty());
}

TEST_F(Tasks, RepoRootIsTheMainCheckoutFromAnywhereInside) {
    std::string a = task("a");
    fs::create_directories(a + "/deep/er");
    // From a nested folder inside a linked worktree, the result is the canonical path of the main
    // checkout, not of the worktree.
    auto root = repo_root(fx.env(), a + "/deep/er");
    ASSERT_TRUE(root.ok());
    EXPECT_EQ(*root, fs::canonical(repo).string());

    auto outside = repo_root(fx.env(), fx.path("home"));
    ASSERT_FALSE(outside.ok());
    EXPECT_EQ(outside.error().full_text(),
              "not a git repository (or any of the parent directories): .git");

    std::string bare = fx.path("bare.git");
    fx.git(fx.root().string(), {"init", "-q", "--bare", bare});
    // A bare repository is inside git but has no checkout, so it gets its own message instead of
    // git's.
    auto no_tree = repo_root(fx.env(), bare);
    ASSERT_FALSE(no_tree.ok());
    EXPECT_EQ(no_tree.error().full_text(), bare + " has no working directory.");
}

}  // namespace
}  // namespace pivrad::testing
