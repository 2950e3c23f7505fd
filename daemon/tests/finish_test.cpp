/*
 * Runs task finishing end to end against a real repository with a bare origin. The fixture creates
 * a worktree with one commit per task, looks the task up with find_task and hands it to
 * finish_task with one of the Keep, Discard, Push or Merge actions. Scripts installed in place of
 * gh or glab record their arguments and print set output, and a pre-receive hook on origin can
 * refuse every push. Each test checks either the finished state of branches, worktrees, config and
 * origin, or the exact refusal sentence together with proof that nothing moved.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "repo/finish.hpp"
#include "repo/git.hpp"
#include "repo/tasks.hpp"
#include "repo/worktree.hpp"
#include "support/git_fixture.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

// A repository with a bare origin (its path names GitHub, so `gh` is the tool) and a task.
class Finishing : public ::testing::Test {
  protected:
    GitFixture fx;
    std::string repo = fx.make_repo("app");
    std::string origin = fx.add_origin(repo, "github.com/me/app.git");
    // Members initialise in declaration order, so fx must come first and repo before origin and
    // real_repo. The canonical path is kept because the merge refusal names the resolved folder,
    // which can differ in spelling from repo.
    std::string real_repo = fs::canonical(repo).string();

    // Makes a worktree for branch with no explicit base and commits one file in it, so the branch
    // is one commit ahead of main. It throws rather than asserting because it returns a value; the
    // conflict test passes "README" to touch a file main also changes.
    std::string task(const std::string& branch, const std::string& file = "task.txt") {
        auto wt = create_worktree(repo, branch, std::nullopt, fx.env());
        if (!wt)
            throw std::runtime_error(wt.error().full_text());
        fx.commit_file(wt->folder, file, "from the task\n", "task work");
        return wt->folder;
    }
    // Follows the daemon's order: the task is looked up by branch first, and a lookup failure is
    // returned unchanged, so the refusal text for a non-task branch comes from find_task rather
    // than finish_task.
    Result<FinishResult> finish(const std::string& branch, FinishAction action, bool force) {
        auto found = find_task(fx.env(), repo, branch);
        if (!found)
            return std::move(found).error();
        return finish_task(fx.env(), std::move(*found), action, force);
    }
    // With --verify --quiet a missing ref just makes rev-parse fail silently. The full refs/heads/
    // name keeps a tag or remote ref of the same name from matching.
    bool has_branch(const std::string& dir, const std::string& branch) {
        return fx.git_ok(dir, {"rev-parse", "--verify", "--quiet", "refs/heads/" + branch});
    }
    std::string rev(const std::string& dir, const std::string& what) {
        return fx.git(dir, {"rev-parse", what});
    }
    // A stand-in for gh or glab that records its arguments and prints `output`.
    void tool(const std::string& name, const std::string& output, int status = 0) {
        // The script writes its arguments to <name>.args in the fixture and prints output, then
        // exits with status. For example, tool("glab", "no token", 1) leaves the arguments in
        // glab.args, prints "no token" and exits 1.
        fx.install_tool(name, "echo \"$@\" > \"" + fx.path(name + ".args") + "\"\necho '" + output +
                                  "'\nexit " + std::to_string(status) + "\n");
    }
    void reject_pushes() {
        // The relative name puts the script in the bare origin's hooks folder as pre-receive, so
        // every push to origin is refused with that line on standard error.
        fx.install_tool("../github.com/me/app.git/hooks/pre-receive",
                        "echo no pushes today >&2\nexit 1\n");
    }
};

TEST_F(Finishing, ABranchThatIsNoTaskIsRefused) {
    // main exists but was never created as a task, so the lookup fails before any action runs.
    auto r = finish("main", FinishAction::Keep, false);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().full_text(), "main isn't one of Pivra's tasks in this project.");
}

TEST_F(Finishing, DiscardRefusesChangesUnlessForcedThenRemovesEverything) {
    std::string wt = task("d");
    // Edits a tracked file, so the worktree has uncommitted changes that Discard must not drop
    // silently.
    fx.write(wt, "task.txt", "changed\n");
    auto refused = finish("d", FinishAction::Discard, false);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().full_text(),
              "The task has uncommitted changes. Confirm to throw them away.");
    EXPECT_TRUE(fs::exists(wt));

    auto done = finish("d", FinishAction::Discard, true);
    ASSERT_TRUE(done.ok()) << done.error().full_text();
    // Discard pushes nothing and opens no request, so there is no address.
    EXPECT_EQ(done->url, std::nullopt);
    EXPECT_FALSE(fs::exists(wt));
    EXPECT_FALSE(fs::exists(fs::path(wt).parent_path())) << "the last task's folder goes too";
    EXPECT_FALSE(has_branch(repo, "d"));
    // Finishing also removes the branch's pivrabase config entry, not just the branch.
    EXPECT_FALSE(fx.git_ok(repo, {"config", "--get", "branch.d.pivrabase"}));
}

TEST_F(Finishing, KeepCommitsChangesPushesAndKeepsTheBranch) {
    std::string wt = task("k");
    // A new untracked file counts as a change for Keep, as well as edits to tracked files.
    fx.write(wt, "more.txt", "more\n");
    auto done = finish("k", FinishAction::Keep, false);
    ASSERT_TRUE(done.ok()) << done.error().full_text();
    EXPECT_FALSE(fs::exists(wt));
    EXPECT_TRUE(has_branch(repo, "k"));
    EXPECT_TRUE(has_branch(origin, "k"));
    // The leftover change is committed under a message naming the task, then the branch is pushed
    // and kept locally.
    EXPECT_EQ(fx.git(repo, {"log", "-1", "--format=%s", "k"}), "Uncommitted changes from task k");
    EXPECT_FALSE(fx.git_ok(repo, {"config", "--get", "branch.k.pivrabase"}));
    auto tasks = list_tasks(fx.env(), repo);
    ASSERT_TRUE(tasks.ok());
    // Once the worktree is gone, list_tasks no longer reports the branch, although the branch
    // itself remains.
    EXPECT_TRUE(tasks->empty());
}

TEST_F(Finishing, KeepWithForceDropsTheChanges) {
    std::string wt = task("k");
    fx.write(wt, "task.txt", "changed\n");
    auto done = finish("k", FinishAction::Keep, true);
    ASSERT_TRUE(done.ok()) << done.error().full_text();
    // With force the edit is thrown away, so the newest commit is still the task's own.
    EXPECT_EQ(fx.git(repo, {"log", "-1", "--format=%s", "k"}), "task work");
}

TEST_F(Finishing, PushOpensAPullRequestAndRecordsItsAddress) {
    std::string wt = task("p");
    fx.write(wt, "task.txt", "edited\n");
    // The printed address ends in a full stop, which must not end up in the recorded URL.
    tool("gh", "Creating pull request\nhttps://github.com/me/app/pull/7.");
    auto done = finish("p", FinishAction::Push, false);
    ASSERT_TRUE(done.ok()) << done.error().full_text();
    EXPECT_EQ(done->url, "https://github.com/me/app/pull/7");
    // The base given to gh is main, and the head is the task's branch.
    EXPECT_EQ(read_file(fx.path("gh.args")), "pr create --fill --base main --head p\n");
    EXPECT_EQ(fx.git(origin, {"log", "-1", "--format=%s", "p"}), "Uncommitted changes from task p");
    auto tasks = list_tasks(fx.env(), repo);
    ASSERT_TRUE(tasks.ok());
    ASSERT_EQ(tasks->size(), 1u) << "a pushed task stays a task";
    // The request address is kept with the task, so list_tasks reports it as the task's review.
    EXPECT_EQ((*tasks)[0].review, "https://github.com/me/app/pull/7");
}

TEST_F(Finishing, PushWithForceResetsAndCleansFirst) {
    std::string wt = task("p");
    fx.write(wt, "task.txt", "edited\n");
    // Adds both a tracked edit and an untracked folder, so reset and clean are each checked.
    fx.write(wt, "stray/file.txt", "stray\n");
    auto done = finish("p", FinishAction::Push, true);
    ASSERT_TRUE(done.ok()) << done.error().full_text();
    // Without a request tool the push still succeeds; only the address is missing.
    EXPECT_EQ(done->url, std::nullopt) << "no gh installed";
    EXPECT_EQ(fx.git(origin, {"log", "-1", "--format=%s", "p"}), "task work");
    EXPECT_FALSE(fs::exists(wt + "/stray"));
    // The tracked file is back to its committed text, so the reset happened before the push.
    EXPECT_EQ(read_file(wt + "/task.txt"), "from the task\n");
}

TEST_F(Finishing, AToolThatFailsButPrintsTheAddressStillGivesIt) {
    task("p");
    // gh exits 1 but prints an existing request's address; that address is used instead of
    // reporting a failure.
    tool("gh", "a pull request for branch \"p\" already exists:\nhttps://github.com/me/app/pull/3",
         1);
    auto done = finish("p", FinishAction::Push, false);
    ASSERT_TRUE(done.ok()) << done.error().full_text();
    EXPECT_EQ(done->url, "https://github.com/me/app/pull/3");
}

TEST_F(Finishing, OtherOriginsUseGlabAndItsFailureIsReported) {
    // The new origin's path does not name GitHub, so glab is chosen instead of gh.
    fx.git(repo, {"remote", "set-url", "origin", fx.add_origin(fx.make_repo("other"), "lab.git")});
    // The other repository's first commit is this one's only when both were made in the same
    // second; otherwise its main is unrelated and must be replaced.
    fx.git(repo, {"push", "-q", "--force", "origin", "main"});
    task("p");
    tool("glab", "no token", 1);
    auto failed = finish("p", FinishAction::Push, false);
    ASSERT_FALSE(failed.ok());
    // A failed tool whose output holds no request address becomes an error carrying that output.
    EXPECT_EQ(failed.error().full_text(), "glab couldn't open a request: no token");
    EXPECT_EQ(read_file(fx.path("glab.args")),
              "mr create --fill --yes --source-branch p --target-branch main\n");
}

TEST_F(Finishing, PushingATaskWithNothingNewIsRefused) {
    // The worktree has no commits of its own, so the branch matches main.
    auto wt = create_worktree(repo, "empty", std::nullopt, fx.env());
    ASSERT_TRUE(wt.ok());
    auto r = finish("empty", FinishAction::Push, false);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().full_text(),
              "Everything in empty is already in main on the server, so the merge request would "
              "be empty. Delete the task instead.");
    // The refusal comes before any push, so origin never receives the branch.
    EXPECT_FALSE(has_branch(origin, "empty"));
}

TEST_F(Finishing, MergeIntoTheMainCheckoutPushesAndRemovesTheTask) {
    std::string wt = task("m");
    // An untracked file in the main checkout does not block merging there, unlike a tracked edit.
    fx.write(repo, "untracked-in-main.txt", "fine\n");
    auto done = finish("m", FinishAction::Merge, false);
    ASSERT_TRUE(done.ok()) << done.error().full_text();
    EXPECT_EQ(read_file(repo + "/task.txt"), "from the task\n");
    // After merging into the checked-out main, the merged main is pushed, so origin and local main
    // point at the same commit.
    EXPECT_EQ(rev(origin, "main"), rev(repo, "main"));
    EXPECT_FALSE(fs::exists(wt));
    EXPECT_FALSE(has_branch(repo, "m"));
}

TEST_F(Finishing, MergeRefusesABaseCheckoutWithTrackedChanges) {
    task("m");
    // README is tracked, so this edit is an uncommitted change to the checkout that holds main.
    fx.write(repo, "README", "edited in main\n");
    auto r = finish("m", FinishAction::Merge, false);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().full_text(),
              real_repo +
                  " has main checked out with uncommitted changes; merging there could "
                  "mix them in.");
}

TEST_F(Finishing, AConflictAbortsTheMergeAndKeepsTheTask) {
    // Both the task and main change README differently, so git merge conflicts.
    std::string wt = task("c", "README");
    fx.commit_file(repo, "README", "main's own words\n");
    std::string before = rev(repo, "main");
    auto r = finish("c", FinishAction::Merge, false);
    ASSERT_FALSE(r.ok());
    // git reports a conflict on standard output, so its error is the runner's own text.
    EXPECT_EQ(r.error().full_text(),
              "Merging c into main failed: git merge failed. Ask the agent to merge main into the "
              "task first.");
    EXPECT_EQ(rev(repo, "main"), before);
    // After the failed merge the checkout is clean, and the task's worktree is kept for the agent
    // to fix.
    EXPECT_EQ(fx.git(repo, {"status", "--porcelain"}), "") << "the merge was aborted";
    EXPECT_TRUE(fs::exists(wt));
}

TEST_F(Finishing, AFailedPushPutsTheCheckedOutBaseBack) {
    std::string wt = task("m");
    std::string before = rev(repo, "main");
    reject_pushes();
    auto r = finish("m", FinishAction::Merge, false);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().full_text().starts_with("Pushing main failed: "))
        << r.error().full_text();
    // The push error is wrapped with context, so message() gives only the outer text while
    // full_text() adds the cause.
    EXPECT_EQ(r.error().message(), "Pushing main failed");
    // The merge had already moved the checked-out main, so after the refused push it is reset to
    // its old commit.
    EXPECT_EQ(rev(repo, "main"), before);
    EXPECT_TRUE(fs::exists(wt));
}

TEST_F(Finishing, ABaseCheckedOutNowhereMovesOnlyItsRef) {
    std::string wt = task("m");
    // Switching the main checkout to a new branch leaves main checked out nowhere.
    fx.git(repo, {"checkout", "-q", "-b", "elsewhere"});
    std::string old = rev(repo, "main");
    auto done = finish("m", FinishAction::Merge, false);
    ASSERT_TRUE(done.ok()) << done.error().full_text();
    EXPECT_NE(rev(repo, "main"), old);
    EXPECT_EQ(rev(origin, "main"), rev(repo, "main"));
    EXPECT_EQ(fx.git(repo, {"rev-parse", "--abbrev-ref", "HEAD"}), "elsewhere");
    EXPECT_FALSE(fs::exists(repo + "/task.txt")) << "the user's checkout is untouched";
    // A base checked out nowhere is merged in a temporary pivra-merge- worktree, which is gone
    // once the finish completes.
    EXPECT_EQ(fx.git(repo, {"worktree", "list", "--porcelain"}).find("pivra-merge-"),
              std::string::npos);
}

TEST_F(Finishing, AFailedPushFromTheTemporaryWorktreeLeavesTheLocalBaseWhereItWas) {
    task("m");
    fx.git(repo, {"checkout", "-q", "-b", "elsewhere"});
    std::string old = rev(repo, "main");
    std::string origin_old = rev(origin, "main");
    reject_pushes();
    auto r = finish("m", FinishAction::Merge, false);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message(), "Pushing main failed");
    // Here the local main ref is only moved after a successful push, so a refused push leaves both
    // refs and the task's branch as they were.
    EXPECT_EQ(rev(repo, "main"), old);
    EXPECT_EQ(rev(origin, "main"), origin_old);
    EXPECT_TRUE(has_branch(repo, "m"));
}

TEST_F(Finishing, WithoutOriginTheMergeIsLocal) {
    // With no origin, the merge happens locally and nothing is pushed.
    fx.git(repo, {"remote", "remove", "origin"});
    task("m");
    auto done = finish("m", FinishAction::Merge, false);
    ASSERT_TRUE(done.ok()) << done.error().full_text();
    EXPECT_EQ(read_file(repo + "/task.txt"), "from the task\n");
}

TEST_F(Finishing, DivergedBaseAndOriginStopTheMerge) {
    task("m");
    std::string other = fx.path("other");
    // A second clone pushes a commit to origin's main while repo commits another to its own main,
    // so the two histories diverge.
    fx.git(fx.root().string(), {"clone", "-q", origin, other});
    fx.commit_file(other, "theirs.txt", "t\n");
    fx.git(other, {"push", "-q", "origin", "main"});
    fx.commit_file(repo, "ours.txt", "o\n");
    std::string before = rev(repo, "main");
    auto r = finish("m", FinishAction::Merge, false);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().full_text(),
              "main has commits that origin/main doesn't have, and the other way round. Bring "
              "main in line with origin first.");
    // The divergence is caught before merging, so main stays put.
    EXPECT_EQ(rev(repo, "main"), before);
}

TEST(RequestUrl, TheFirstRequestAddressIsTakenWithoutTrailingPunctuation) {
    EXPECT_EQ(find_request_url("see https://x/y https://gl/a/-/merge_requests/4,. done"),
              "https://gl/a/-/merge_requests/4");
    // Neither an http pull address nor an https issues address counts as a request here, so
    // nothing is found.
    EXPECT_EQ(find_request_url("http://gh/pull/1 https://gh/issues/1"), std::nullopt);
}

}  // namespace
}  // namespace pivrad::testing
