/*
 * Checks how git worktrees are created and removed, one per task branch, under a shared worktrees
 * folder. Each repository gets a folder named "app-" plus repo_hash of its canonical path, and
 * each branch gets a subfolder named by folder_slug. create_worktree validates the request, makes
 * or checks out the branch and records its base in the git config key branch.<name>.pivrabase.
 * undo_worktree deletes that key only when this call recorded it. GitFixture supplies the scratch
 * repository, the environment and the git runner.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "repo/git.hpp"
#include "repo/worktree.hpp"
#include "support/git_fixture.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

// Each character outside the safe set becomes one dash, per character rather than per byte, so
// "café-x" with its two-byte é gives "caf--x". Dashes and dots are then stripped from both ends,
// which can leave an empty slug.
TEST(FolderSlug, KeepsSafeCharactersAndStripsDashesAndDotsAtTheEnds) {
    struct Row {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"slash", "feature/login", "feature-login"},
        {"multi-byte character is one dash", "caf\xC3\xA9-x", "caf--x"},
        {"ends stripped", "..-a.b_c-..", "a.b_c"},
        {"only dots and dashes", ".-.", ""},
        {"blank inside", "my repo", "my-repo"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(folder_slug(row.text), row.expected);
    }
}

// The hash is printed as six lowercase hex digits. The empty input checks the starting value
// alone, since no byte is folded into it.
TEST(RepoHash, IsTheLow24BitsOfFnv1a) {
    EXPECT_EQ(repo_hash("/home/dev/app"), "3e19d9");
    EXPECT_EQ(repo_hash(""), "222325");
}

// repo is made before each test. repo_folder resolves the real path, so the expected folder
// matches the one create_worktree derives.
class Worktrees : public ::testing::Test {
  protected:
    GitFixture fx;
    std::string repo = fx.make_repo("app");
    std::string repo_folder() const {
        return fx.worktrees() + "/app-" + repo_hash(fs::canonical(repo).string());
    }
};

// The branch name is trimmed before use. The new branch starts from the main checkout's current
// branch, main, and that name is written as its base. A second request for the same branch is
// refused because its folder already exists.
TEST_F(Worktrees, ANewBranchStartsFromTheCurrentBranchAndRecordsIt) {
    auto wt = create_worktree(repo, "  feature/login  ", std::nullopt, fx.env());
    ASSERT_TRUE(wt.ok()) << wt.error().full_text();
    EXPECT_EQ(wt->folder, repo_folder() + "/feature-login");
    EXPECT_EQ(current_branch(wt->folder), "feature/login");
    EXPECT_EQ(fx.git(repo, {"config", "branch.feature/login.pivrabase"}), "main");
    auto info = worktree_info(wt->folder);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->root, wt->folder);

    auto again = create_worktree(repo, "feature/login", std::nullopt, fx.env());
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().full_text(), wt->folder + " already exists.");
}

// A name whose slug comes out empty gets "branch-" plus repo_hash of the name itself. A later
// plain name still gets its ordinary slug folder.
TEST_F(Worktrees, ABranchNameWithoutSafeCharactersGetsAFolderOfItsOwn) {
    auto wt = create_worktree(repo, "\u6a5f\u80fd", std::nullopt, fx.env());
    ASSERT_TRUE(wt.ok()) << wt.error().full_text();
    EXPECT_EQ(wt->folder, repo_folder() + "/branch-" + repo_hash("\u6a5f\u80fd"));
    auto next = create_worktree(repo, "next", std::nullopt, fx.env());
    ASSERT_TRUE(next.ok()) << next.error().full_text();
    EXPECT_EQ(next->folder, repo_folder() + "/next");
}

// The session's path below the repository root is kept inside the new worktree when that path
// exists on the branch. git doesn't track an empty folder, so only-here falls back to the worktree
// root.
TEST_F(Worktrees, ASessionInASubfolderStartsInTheSameSubfolder) {
    fx.commit_file(repo, "web/index.html", "<p>\n");
    fs::create_directories(repo + "/only-here");
    auto web = create_worktree(repo + "/web", "t1", std::nullopt, fx.env());
    ASSERT_TRUE(web.ok()) << web.error().full_text();
    EXPECT_EQ(web->folder, repo_folder() + "/t1/web");
    auto top = create_worktree(repo + "/only-here", "t2", std::nullopt, fx.env());
    ASSERT_TRUE(top.ok()) << top.error().full_text();
    EXPECT_EQ(top->folder, repo_folder() + "/t2") << "the subfolder is not on the branch";
}

// A branch set aside (its worktree removed, its base key with it) is taken up again as a task:
// it gets a base key, so it is listed and can be finished. A branch that still has its key keeps
// it, whatever the request names.
TEST_F(Worktrees, AnExistingBranchIsCheckedOutAndKeepsOrGetsItsBase) {
    fx.git(repo, {"branch", "release"});
    struct Row {
        const char* name;
        std::optional<std::string> key;  // the base key the branch has before
        std::optional<std::string> requested;
        std::string expected;  // the base key after; empty: the request is refused
        std::string error = {};
        bool origin_head = false;  // origin's HEAD names "release"
    };
    const std::vector<Row> rows = {
        {"kept key, other base named", std::string("main"), std::string("release"), "main"},
        {"no key, base named", std::nullopt, std::string(" release "), "release"},
        {"no key, none named: the main checkout's branch", std::nullopt, std::nullopt, "main"},
        {"no key, blank named", std::nullopt, std::string("  "), "main"},
        {"no key, origin's HEAD", std::nullopt, std::nullopt, "release", "", true},
        {"no key, no such base", std::nullopt, std::string("nope"), "",
         "“nope” isn't a commit in this repository."},
    };
    fx.add_origin(repo);
    // Each row uses a fresh branch oldN, so keys and worktrees from earlier rows don't mix in. A
    // branch without a key takes the trimmed requested base; with none or a blank one, it takes
    // origin's HEAD once that names a branch, otherwise the main checkout's branch. recorded_base
    // is true only when this call wrote the key.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        const std::string branch = "old" + std::to_string(i);
        fx.git(repo, {"branch", branch});
        if (row.key)
            fx.git(repo, {"config", "branch." + branch + ".pivrabase", *row.key});
        // origin's HEAD can only name release after release has been pushed and fetched.
        if (row.origin_head) {
            fx.git(repo, {"push", "-q", "origin", "release"});
            fx.git(repo, {"fetch", "-q", "origin"});
            fx.git(repo, {"remote", "set-head", "origin", "release"});
        }
        auto wt = create_worktree(repo, branch, row.requested, fx.env());
        // A refused base leaves behind neither the folder nor a config key.
        if (!row.error.empty()) {
            ASSERT_FALSE(wt.ok());
            EXPECT_EQ(wt.error().full_text(), row.error);
            EXPECT_FALSE(fs::exists(repo_folder() + "/" + branch));
            EXPECT_FALSE(fx.git_ok(repo, {"config", "branch." + branch + ".pivrabase"}));
            continue;
        }
        ASSERT_TRUE(wt.ok()) << wt.error().full_text();
        EXPECT_EQ(current_branch(wt->folder), branch);
        EXPECT_EQ(fx.git(repo, {"config", "branch." + branch + ".pivrabase"}), row.expected);
        EXPECT_FALSE(wt->new_branch);
        EXPECT_EQ(wt->recorded_base, !row.key);

        ASSERT_TRUE(undo_worktree(*wt, fx.env()).ok());
        EXPECT_FALSE(fs::exists(wt->folder));
        EXPECT_EQ(fx.git_ok(repo, {"config", "branch." + branch + ".pivrabase"}),
                  row.key.has_value())
            << "only a key recorded here goes with the undo";
        EXPECT_TRUE(fx.git_ok(repo, {"rev-parse", "--verify", "refs/heads/" + branch}));
    }
}

// A detached HEAD has no branch name to record, so the base is the first seven characters of the
// HEAD commit's hash.
TEST_F(Worktrees, ADetachedHeadRecordsItsShortHash) {
    std::string head = fx.git(repo, {"rev-parse", "HEAD"});
    fx.git(repo, {"checkout", "-q", "--detach"});
    auto wt = create_worktree(repo, "d", std::nullopt, fx.env());
    ASSERT_TRUE(wt.ok()) << wt.error().full_text();
    EXPECT_EQ(fx.git(repo, {"config", "branch.d.pivrabase"}), head.substr(0, 7));
}

// Every row fails validation before any folder or branch is made, so after all rows the worktrees
// folder doesn't exist and branch t was never created. Names and bases are trimmed before they are
// checked, and ones that begin with a dash are refused.
TEST_F(Worktrees, BadRequestsAreRefusedBeforeAnythingIsMade) {
    struct Row {
        const char* name;
        std::string dir;
        std::string branch;
        std::optional<std::string> base;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"blank branch", repo, "  ", std::nullopt, "The branch name is empty."},
        {"two dots", repo, "a..b", std::nullopt,
         "\u201c"
         "a..b\u201d isn't a valid branch name."},
        {"option as branch", repo, "-b", std::nullopt, "\u201c-b\u201d isn't a valid branch name."},
        {"option as base", repo, "t", std::string("--orphan"),
         "\u201c--orphan\u201d isn't a valid base."},
        {"no such base", repo, "t", std::string(" nope "),
         "\u201cnope\u201d isn't a commit in this repository."},
        {"outside a repository", fx.path("home"), "t", std::nullopt,
         fx.path("home") + " isn't in a git repository."},
        {"missing folder", fx.path("gone"), "t", std::nullopt, fx.path("gone") + " doesn't exist."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto r = create_worktree(row.dir, row.branch, row.base, fx.env());
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().full_text(), row.expected);
    }
    EXPECT_FALSE(fs::exists(fx.worktrees()));
    EXPECT_FALSE(fx.git_ok(repo, {"rev-parse", "--verify", "--quiet", "refs/heads/t"}));
}

// A bare repository is reported with the same message as a folder outside any repository.
TEST_F(Worktrees, ABareRepositoryHasNoWorktrees) {
    std::string bare = fx.path("bare.git");
    fx.git(fx.root().string(), {"init", "-q", "--bare", bare});
    auto r = create_worktree(bare, "t", std::nullopt, fx.env());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().full_text(), bare + " isn't in a git repository.");
}

// A repository whose git folder lives elsewhere is refused outright. A symlinked path is resolved
// first, so it shares the repository folder of the real path.
TEST_F(Worktrees, ASeparateGitFolderIsRefusedAndALinkedFolderHashesTheRealPath) {
    std::string separate = fx.path("sep");
    fx.git(fx.root().string(),
           {"init", "-q", "--separate-git-dir=" + fx.path("sep-admin"), separate});
    auto r = create_worktree(separate, "t", std::nullopt, fx.env());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().full_text(), "Worktrees need a repository with a working directory.");

    fs::create_symlink(repo, fx.path("link"));
    auto linked = create_worktree(fx.path("link"), "via-link", std::nullopt, fx.env());
    ASSERT_TRUE(linked.ok()) << linked.error().full_text();
    EXPECT_TRUE(linked->folder.starts_with(fx.worktrees() + "/"));
    EXPECT_EQ(fs::path(linked->folder).parent_path().filename().string(),
              "app-" + repo_hash(fs::canonical(repo).string()))
        << "the same folder as through the real path";
}

// Without force, uncommitted files make removal fail with 409 and leave the folder in place.
// Removing a repository's last worktree also removes the repository's folder, and the branches
// stay. Removing a worktree that is already gone comes back as an internal error, -32603, whose
// message names the folder.
TEST_F(Worktrees, RemovalRefusesChangesUnlessForcedAndTidiesTheRepositoryFolder) {
    auto a = create_worktree(repo, "a", std::nullopt, fx.env());
    auto b = create_worktree(repo, "b", std::nullopt, fx.env());
    ASSERT_TRUE(a.ok() && b.ok());
    fx.write(a->folder, "scratch.txt", "x\n");
    WorktreeInfo info_a{a->folder, repo};
    auto refused = remove_worktree(info_a, fx.env(), false);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->code, 409);
    EXPECT_EQ(refused->message, "The worktree has uncommitted changes.");
    EXPECT_TRUE(fs::exists(a->folder));

    EXPECT_FALSE(remove_worktree(info_a, fx.env(), true).has_value());
    EXPECT_FALSE(fs::exists(a->folder));
    EXPECT_TRUE(fs::exists(repo_folder())) << "task b is still there";
    EXPECT_FALSE(remove_worktree(WorktreeInfo{b->folder, repo}, fx.env(), false).has_value());
    EXPECT_FALSE(fs::exists(repo_folder()));
    EXPECT_TRUE(fx.git_ok(repo, {"rev-parse", "--verify", "refs/heads/a"})) << "branches stay";

    auto gone = remove_worktree(WorktreeInfo{b->folder, repo}, fx.env(), true);
    ASSERT_TRUE(gone.has_value());
    EXPECT_EQ(gone->code, -32603);
    EXPECT_EQ(gone->message, "'" + b->folder + "' is not a working tree");
}

}  // namespace
}  // namespace pivrad::testing
