#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "repo/folders.hpp"
#include "support/run_pivrad.hpp"
#include "support/scoped_env.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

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
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string sock_path = (home / "sock").string();
    std::strncpy(addr.sun_path, sock_path.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    testing::ScopedEnv at("HOME", home.string().c_str());

    auto plain = list_folder("  ", false);
    ASSERT_TRUE(plain.ok()) << plain.error().full_text();
    EXPECT_EQ(plain->path, home.string());
    EXPECT_EQ(plain->parent, home.parent_path().string());
    EXPECT_FALSE(plain->repo);
    EXPECT_EQ(names(*plain),
              (std::vector<std::string>{"Alpha", "alpha2", "B", "beta", "link-to-proj", "proj"}));
    EXPECT_TRUE(plain->entries[4].repo);
    EXPECT_TRUE(plain->entries[5].repo);
    EXPECT_FALSE(plain->truncated);

    auto hidden = list_folder("~", true);
    ASSERT_TRUE(hidden.ok());
    EXPECT_EQ(hidden->entries.front().name, ".config");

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
    EXPECT_EQ(root->parent, std::nullopt);

    TempDir tmp;
    testing::ScopedEnv at("HOME", tmp.path().string().c_str());
    auto missing = list_folder("~/nope/..", false);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().full_text(), (tmp.path() / "nope/..").string() + " doesn't exist.");

    write_file(tmp.path() / "plain", "x");
    auto file = list_folder((tmp.path() / "plain").string(), false);
    ASSERT_FALSE(file.ok());
    EXPECT_EQ(file.error().full_text(),
              fs::canonical(tmp.path() / "plain").string() +
                  " can't be opened; it may not be readable for this user.");
}

TEST(ListFolder, AtMost2000EntriesAreKept) {
    TempDir tmp;
    for (int i = 0; i < 2000; ++i)
        fs::create_directory(tmp.path() / ("d" + std::to_string(10000 + i)));
    auto exact = list_folder(tmp.path().string(), false);
    ASSERT_TRUE(exact.ok());
    EXPECT_EQ(exact->entries.size(), 2000u);
    EXPECT_FALSE(exact->truncated);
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
    auto made = create_folder(" ", "  new one  ");
    ASSERT_TRUE(made.ok()) << made.error().full_text();
    EXPECT_EQ(*made, (base / "new one").string());
    EXPECT_TRUE(fs::is_directory(base / "new one"));

    for (const std::string& bad : std::vector<std::string>{"a/b", ".", "..", "  ", "",
                                                           std::string("a\0b", 3), "../../etc"}) {
        SCOPED_TRACE(bad);
        auto r = create_folder(base.string(), bad);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().full_text(), "Use a folder name without slashes.");
    }
    auto taken = create_folder("~", "new one");
    ASSERT_FALSE(taken.ok());
    EXPECT_EQ(taken.error().full_text(), "new one already exists here.");
    auto no_parent = create_folder("~/missing", "x");
    ASSERT_FALSE(no_parent.ok());
    EXPECT_EQ(no_parent.error().full_text(), (base / "missing").string() + " doesn't exist.");
    write_file(base / "file", "x");
    auto in_file = create_folder((base / "file").string(), "x");
    ASSERT_FALSE(in_file.ok());
    EXPECT_EQ(in_file.error().full_text(), "x couldn't be created: Not a directory (os error 20)");
}

TEST(CreateFolder, AFolderWithoutWritePermissionIsNamed) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    TempDir tmp;
    fs::path locked = fs::canonical(tmp.path()) / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    auto r = create_folder(locked.string(), "x");
    fs::permissions(locked, fs::perms::owner_all);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().full_text(), "This user can't create folders in " + locked.string() + ".");
}

}  // namespace
}  // namespace pivrad::testing
