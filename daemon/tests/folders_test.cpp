/*
 * Covers the folder picker. list_folder expands "~" or a blank path to HOME and resolves ".." to
 * return the canonical folder, its parent, its repository flag and its sub-folders. Those
 * sub-folders are sorted by lower-cased name and capped at 2000, with a truncated flag.
 * create_folder accepts one plain name inside an existing folder and turns each filesystem failure
 * into a sentence. collect_folder_entries and sort_folder_entries are also driven directly, on
 * real directory listings and on built entry lists.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "repo/folders.hpp"
#include "support/run_pivrad.hpp"
#include "support/scoped_env.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

// Sets the repo flag on odd positions only, so the entries are not all alike. The sort tests
// compare names only.
std::vector<FolderEntry> entries_named(const std::vector<std::string>& names) {
    std::vector<FolderEntry> out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out.push_back({names[i], i % 2 == 1});
    return out;
}

// Works on a bare entry vector, while names below reads the entries of a whole FolderList.
std::vector<std::string> names_of(const std::vector<FolderEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.name);
    return out;
}

std::vector<std::string> names(const FolderList& list) {
    std::vector<std::string> out;
    for (const auto& e : list.entries)
        out.push_back(e.name);
    return out;
}

TEST(ListFolder, OnlyFoldersAreListedSortedWithTheirRepositoryFlag) {
    TempDir tmp;
    fs::path home = fs::canonical(tmp.path());
    for (const char* name : {"beta", "Alpha", "alpha2", ".config", "proj", "B"})
        fs::create_directories(home / name);
    fs::create_directories(home / "proj" / ".git");
    write_file(home / "file.txt", "x");
    fs::create_symlink(home / "proj", home / "link-to-proj");
    fs::create_symlink(home / "missing", home / "broken");
    // Binding creates a socket file on disk, which is neither a folder nor a link and must not be
    // listed.
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string sock_path = (home / "sock").string();
    // Copying at most one byte less than sun_path leaves the zeroed last byte as the terminator.
    std::strncpy(addr.sun_path, sock_path.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // HOME points at the temporary folder while at is alive, so "~" and a blank path resolve
    // there.
    testing::ScopedEnv at("HOME", home.string().c_str());

    // A blank path means home, as the path check below shows.
    auto plain = list_folder("  ", false);
    ASSERT_TRUE(plain.ok()) << plain.error().full_text();
    EXPECT_EQ(plain->path, home.string());
    EXPECT_EQ(plain->parent, home.parent_path().string());
    EXPECT_FALSE(plain->repo);
    EXPECT_EQ(names(*plain),
              (std::vector<std::string>{"Alpha", "alpha2", "B", "beta", "link-to-proj", "proj"}));
    // link-to-proj is flagged as a repository because its target proj holds .git.
    EXPECT_TRUE(plain->entries[4].repo);
    EXPECT_TRUE(plain->entries[5].repo);
    EXPECT_FALSE(plain->truncated);

    auto hidden = list_folder("~", true);
    ASSERT_TRUE(hidden.ok());
    // '.' sorts below digits and letters, so with hidden entries shown ".config" comes first.
    EXPECT_EQ(hidden->entries.front().name, ".config");

    // ".." is resolved after "~" is expanded, so proj/../beta lands on home/beta with home as its
    // parent.
    auto climbed = list_folder("~/proj/../beta", false);
    ASSERT_TRUE(climbed.ok());
    EXPECT_EQ(climbed->path, (home / "beta").string());
    EXPECT_EQ(climbed->parent, home.string());
    EXPECT_TRUE(list_folder("~/proj", false)->repo);
    ::close(sock);
}

TEST(ListFolder, TheRootHasNoParentAndMissingOrUnreadableFoldersAreSentences) {
    auto root = list_folder("/", false);
    ASSERT_TRUE(root.ok());
    EXPECT_EQ(root->path, "/");
    // The root is the only folder without a parent.
    EXPECT_EQ(root->parent, std::nullopt);

    TempDir tmp;
    testing::ScopedEnv at("HOME", tmp.path().string().c_str());
    auto missing = list_folder("~/nope/..", false);
    ASSERT_FALSE(missing.ok());
    // A missing folder is named as written after "~" expansion, with "nope/.." left unresolved,
    // since it cannot be canonicalised.
    EXPECT_EQ(missing.error().full_text(), (tmp.path() / "nope/..").string() + " doesn't exist.");

    write_file(tmp.path() / "plain", "x");
    auto file = list_folder((tmp.path() / "plain").string(), false);
    ASSERT_FALSE(file.ok());
    // A path that exists but is a file is named in canonical form and reported as not openable.
    EXPECT_EQ(file.error().full_text(),
              fs::canonical(tmp.path() / "plain").string() +
                  " can't be opened; it may not be readable for this user.");
}

TEST(ListFolder, AtMost2000EntriesAreKept) {
    TempDir tmp;
    // Names d10000 to d11999 all have five digits, so their byte order is their numeric order.
    for (int i = 0; i < 2000; ++i)
        fs::create_directory(tmp.path() / ("d" + std::to_string(10000 + i)));
    auto exact = list_folder(tmp.path().string(), false);
    ASSERT_TRUE(exact.ok());
    EXPECT_EQ(exact->entries.size(), 2000u);
    EXPECT_FALSE(exact->truncated);
    // Adding "A-first" makes 2001 entries, and it sorts first because 'a' is below 'd'. The cap
    // then drops the last sorted name, d11999, so the list ends at d11998.
    fs::create_directory(tmp.path() / "A-first");
    auto over = list_folder(tmp.path().string(), false);
    ASSERT_TRUE(over.ok());
    EXPECT_EQ(over->entries.size(), 2000u);
    EXPECT_TRUE(over->truncated);
    EXPECT_EQ(over->entries.front().name, "A-first");
    EXPECT_EQ(over->entries.back().name, "d11998");
}

TEST(CreateFolder, ANameIsTrimmedAndNamesWithSlashesOrDotsAreRefused) {
    TempDir tmp;
    fs::path base = fs::canonical(tmp.path());
    testing::ScopedEnv at("HOME", base.string().c_str());
    // The blank parent means home, and the name's outer spaces are trimmed while the inner one is
    // kept.
    auto made = create_folder(" ", "  new one  ");
    ASSERT_TRUE(made.ok()) << made.error().full_text();
    EXPECT_EQ(*made, (base / "new one").string());
    EXPECT_TRUE(fs::is_directory(base / "new one"));

    // Separators, "." and "..", blank or empty names and an embedded NUL are all refused with the
    // same sentence.
    for (const std::string& bad : std::vector<std::string>{"a/b", ".", "..", "  ", "",
                                                           std::string("a\0b", 3), "../../etc"}) {
        SCOPED_TRACE(bad);
        auto r = create_folder(base.string(), bad);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().full_text(), "Use a folder name without slashes.");
    }
    // "~" names the same folder as base, where "new one" was just made.
    auto taken = create_folder("~", "new one");
    ASSERT_FALSE(taken.ok());
    EXPECT_EQ(taken.error().full_text(), "new one already exists here.");
    auto no_parent = create_folder("~/missing", "x");
    ASSERT_FALSE(no_parent.ok());
    EXPECT_EQ(no_parent.error().full_text(), (base / "missing").string() + " doesn't exist.");
    write_file(base / "file", "x");
    auto in_file = create_folder((base / "file").string(), "x");
    ASSERT_FALSE(in_file.ok());
    // The operating system's own error text is passed on after the name.
    EXPECT_EQ(in_file.error().full_text(), "x couldn't be created: Not a directory (os error 20)");
}

TEST(CreateFolder, AFolderWithoutWritePermissionIsNamed) {
    // Permission bits do not stop root, so the test would not fail as expected.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    TempDir tmp;
    fs::path locked = fs::canonical(tmp.path()) / "locked";
    fs::create_directory(locked);
    // Owner read and execute but no write, so the folder can be listed but gets no new entries.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    auto r = create_folder(locked.string(), "x");
    // Write access is restored before asserting, so a failed assertion cannot leave a folder the
    // temporary directory cannot delete.
    fs::permissions(locked, fs::perms::owner_all);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().full_text(), "This user can't create folders in " + locked.string() + ".");
}

TEST(FolderEntriesTest, KeepsFoldersAndLinksToFoldersWithTheirRepoFlag) {
    TempDir dir;
    const auto& root = dir.path();
    fs::create_directory(root / "plain");
    fs::create_directory(root / ".hidden");
    fs::create_directories(root / "repo" / ".git");
    fs::create_directory(root / "worktree");
    // A .git file, as a linked worktree has, also marks a folder as a repository.
    std::ofstream(root / "worktree" / ".git") << "gitdir: /elsewhere\n";
    fs::create_directory_symlink(root / "repo", root / "link");
    fs::create_symlink(root / "nowhere", root / "broken");
    std::ofstream(root / "file.txt") << "x";
    // The 0xFF byte is not valid UTF-8, and the expected name replaces it with U+FFFD.
    fs::create_directory(root / std::string("bad\xff", 4));

    auto listed = [&](bool hidden) {
        auto entries = collect_folder_entries(fs::directory_iterator(root), hidden);
        std::vector<std::string> out;
        for (const auto& e : entries) {
            out.push_back(e.name + (e.repo ? " (repo)" : ""));
        }
        std::sort(out.begin(), out.end());  // the listing order is the system's
        return out;
    };
    // The broken link and the regular file are dropped, while the link to repo keeps its target's
    // repository flag.
    EXPECT_EQ(listed(false), (std::vector<std::string>{"bad\ufffd", "link (repo)", "plain",
                                                       "repo (repo)", "worktree (repo)"}));
    EXPECT_EQ(listed(true), (std::vector<std::string>{".hidden", "bad\ufffd", "link (repo)",
                                                      "plain", "repo (repo)", "worktree (repo)"}));
}

TEST(FolderOrderTest, SortsByLowerCasedNameAsBytesKeepingListingOrderOfEqualNames) {
    struct Case {
        const char* name;
        std::vector<std::string> listed;
        std::vector<std::string> sorted;
    };
    const std::vector<Case> cases = {
        {"digits and underscore before letters; A and a in listing order",
         {"b", "A", "_x", "a", "10", "9"},
         {"10", "9", "_x", "A", "a", "b"}},
        {"a before A when listed first", {"a", "b", "A"}, {"a", "A", "b"}},
        {"names that become equal keep listing order",
         {"docs", "Docs", "DOCS"},
         {"docs", "Docs", "DOCS"}},
        {"a letter outside ASCII after z",
         {"\u00c9mile", "zebra", "apple"},
         {"apple", "zebra", "\u00c9mile"}},
        {"a prefix comes first", {"ab", "a"}, {"a", "ab"}},
        {"empty list", {}, {}},
        {"one entry", {"Only"}, {"Only"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto entries = entries_named(c.listed);
        EXPECT_FALSE(sort_folder_entries(entries));
        EXPECT_EQ(names_of(entries), c.sorted);
    }
}

TEST(FolderOrderTest, CutsAfterTheSortAndReportsTruncatedOnlyAboveTwoThousand) {
    // 2000 entries fit exactly; 2001 needs one cut, so only that count reports truncation.
    for (std::size_t count : {std::size_t{2000}, std::size_t{2001}}) {
        SCOPED_TRACE(count);
        std::vector<std::string> listed;
        // i-- > 0 counts down from count - 1 to 0, so the names are zero-padded to four digits and
        // listed in descending order.
        for (std::size_t i = count; i-- > 0;) {  // listed in descending order
            std::string digits = std::to_string(i);
            listed.push_back("e" + std::string(4 - digits.size(), '0') + digits);
        }
        auto entries = entries_named(listed);
        EXPECT_EQ(sort_folder_entries(entries), count > 2000);
        ASSERT_EQ(entries.size(), 2000u);
        EXPECT_EQ(entries.front().name, "e0000");
        // Sorting happens before cutting, so e0000 survives even though it was listed last, and in
        // the 2001 case e2000 is the name dropped.
        EXPECT_EQ(entries.back().name, "e1999");
    }
}

}  // namespace
}  // namespace pivrad::testing
