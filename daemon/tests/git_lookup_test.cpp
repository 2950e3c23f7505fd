// The file-only git lookups on real repositories made by git in temporary folders (a main
// checkout, a linked worktree, a detached head) and on hand-made ".git" entries for the odd cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "repo/git.hpp"
#include "support/run_pivrad.hpp"

namespace pivrad {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Runs git with a private configuration; fails the test when git fails.
void git(const fs::path& dir, const std::string& args) {
    // The command runs git inside the folder with HOME set to that folder and
    // GIT_CONFIG_NOSYSTEM=1, so neither the user's nor the system's git configuration reaches the
    // repository. The name and email come through -c, which lets commit work without any
    // configuration, and all of git's output is discarded.
    std::string command =
        "cd '" + dir.string() + "' && HOME='" + dir.string() +
        "' GIT_CONFIG_NOSYSTEM=1 git -c user.name=t -c user.email=t@example.com " + args +
        " >/dev/null 2>&1";
    // ASSERT_EQ in a void helper returns only from the helper, so the calling test goes on after a
    // failed git run; the failure is still recorded, together with the command text.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

class GitLookup : public ::testing::Test {
  protected:
    // Each test gets a fresh repository with nested folders a/b/c. The empty commit makes the
    // branch "main" exist, so HEAD names a real branch.
    void SetUp() override {
        repo = tmp.path() / "repo";
        fs::create_directories(repo / "a" / "b" / "c");
        git(repo, "init -q -b main");
        git(repo, "commit -q --allow-empty -m first");
    }

    TempDir tmp;
    fs::path repo;
};

TEST_F(GitLookup, AMainCheckoutHasItsBranchAndNoWorktree) {
    EXPECT_EQ(current_branch(repo.string()), "main");
    EXPECT_EQ(current_branch((repo / "a" / "b" / "c").string()), "main");
    EXPECT_EQ(worktree_info(repo.string()), std::nullopt);
    EXPECT_EQ(worktree_info((repo / "a").string()), std::nullopt);
    // tmp.path() is the parent of the repository and has no .git of its own, so nothing is found
    // from there.
    EXPECT_EQ(current_branch(tmp.path().string()), std::nullopt);
    EXPECT_EQ(worktree_info(tmp.path().string()), std::nullopt);
}

TEST_F(GitLookup, ALinkedWorktreeKnowsItsRootAndItsMainCheckout) {
    // "../wt" is relative to repo, so the worktree lands beside it at tmp/wt. The "sub" folder
    // checks that the lookup climbs up to the worktree root.
    git(repo, "worktree add -q -b feature/login ../wt");
    fs::path wt = tmp.path() / "wt";
    fs::create_directories(wt / "sub");
    EXPECT_EQ(current_branch((wt / "sub").string()), "feature/login");
    auto info = worktree_info((wt / "sub").string());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->root, wt.string());
    // The main checkout is compared after fs::canonical, while the root is compared exactly as
    // built from tmp.path().
    EXPECT_EQ(info->repo, fs::canonical(repo).string());
    EXPECT_EQ(current_branch(repo.string()), "main");
}

TEST_F(GitLookup, ADetachedHeadIsItsHashCutToSevenCharacters) {
    git(repo, "checkout -q --detach");
    std::string head = read_file(repo / ".git" / "HEAD");
    // After detaching, HEAD holds the commit hash instead of "ref: ...", and the reported branch
    // is that hash's first seven characters.
    EXPECT_EQ(current_branch(repo.string()), head.substr(0, 7));
}

TEST(GitLookupFiles, TheHeadFileDecidesTheBranch) {
    struct Case {
        const char* name;
        std::string head;
        std::optional<std::string> branch;
    };
    // Only refs/heads/ is stripped, and slashes after it stay. Any other ref is kept whole. The
    // 40-digit case mixes letter cases and still yields its first seven characters. Six hex digits
    // are too few, and a non-hex letter rejects the hash.
    const Case cases[] = {
        {"branch with a slash", "ref: refs/heads/feature/login\n", "feature/login"},
        {"other reference", "ref: refs/remotes/origin/main\n", "refs/remotes/origin/main"},
        {"empty branch name", "ref: refs/heads/\n", ""},
        {"bare ref:", "ref:", ""},
        {"40-digit hash", "0123456789abcdefABCDEF0123456789abcdef01\n", "0123456"},
        {"three characters", "abc", std::nullopt},
        {"a non-hex character", "abcdefg", std::nullopt},
        {"six characters", "abcdef", std::nullopt},
        {"not UTF-8", "ref: refs/heads/\xff\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        // No git runs here: only a .git folder with a HEAD file exists, so the HEAD text alone
        // decides the result.
        fs::create_directories(tmp.path() / ".git");
        write_file(tmp.path() / ".git" / "HEAD", c.head);
        EXPECT_EQ(current_branch(tmp.path().string()), c.branch);
    }
}

TEST(GitLookupFiles, AGitFileWithoutGitdirEndsTheSearch) {
    TempDir tmp;
    fs::create_directories(tmp.path() / ".git");
    write_file(tmp.path() / ".git" / "HEAD", "ref: refs/heads/main\n");
    fs::create_directories(tmp.path() / "inner");
    write_file(tmp.path() / "inner" / ".git", "something else\n");
    EXPECT_EQ(current_branch((tmp.path() / "inner").string()), std::nullopt);
    EXPECT_EQ(worktree_info((tmp.path() / "inner").string()), std::nullopt);
    EXPECT_EQ(current_branch(tmp.path().string()), "main");
}

// A submodule's ".git" file points into the parent's modules folder, which has no "commondir".
TEST(GitLookupFiles, ASubmoduleHasABranchButIsNoWorktree) {
    TempDir tmp;
    // The gitdir in sub/.git is resolved from the sub folder, so it reaches this folder, which
    // holds HEAD but no commondir.
    fs::path modules = tmp.path() / ".git" / "modules" / "sub";
    fs::create_directories(modules);
    write_file(modules / "HEAD", "ref: refs/heads/dev\n");
    fs::create_directories(tmp.path() / "sub");
    write_file(tmp.path() / "sub" / ".git", "gitdir: ../.git/modules/sub\n");
    EXPECT_EQ(current_branch((tmp.path() / "sub").string()), "dev");
    EXPECT_EQ(worktree_info((tmp.path() / "sub").string()), std::nullopt);
}

}  // namespace
}  // namespace pivrad
