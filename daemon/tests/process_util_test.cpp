/*
 * Tests process helpers: tilde expansion with a given home and from the environment or password
 * database, program lookup along PATH, the format of session ids, and the truncation of thread
 * names. The FindOnPath fixture builds a fresh temporary tree of candidate "tool" files with
 * different modes before each test and deletes it afterwards.
 */
#include "base/process_util.hpp"

#include <pthread.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "support/scoped_env.hpp"

namespace pivrad {
namespace {

namespace fs = std::filesystem;

TEST(ExpandTilde, OnlyTildeAndTildeSlashBecomeTheHomeFolder) {
    struct Case {
        std::string name;
        std::string input;
        std::optional<std::string> home;
        std::string expected;
    };
    // Only a leading "~" on its own or "~/" is replaced. "~user" forms, later tildes and an
    // unknown home leave the input unchanged.
    const Case cases[] = {
        {"tilde alone", "~", "/home/tester", "/home/tester"},
        {"tilde slash keeps the slash", "~/src", "/home/tester", "/home/tester/src"},
        {"tilde slash alone", "~/", "/home/tester", "/home/tester/"},
        {"another user's home stays", "~bob/x", "/home/tester", "~bob/x"},
        {"tilde later in the path stays", "src/~", "/home/tester", "src/~"},
        {"absolute path stays", "/srv/~/x", "/home/tester", "/srv/~/x"},
        {"empty path stays", "", "/home/tester", ""},
        {"unknown home leaves tilde", "~/src", std::nullopt, "~/src"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(expand_tilde(c.input, c.home), c.expected);
    }
}

TEST(ExpandTilde, UsesTheDaemonsHomeElseThePasswordDatabase) {
    {
        testing::ScopedEnv home("HOME", "/home/from-env");
        // Called without a home argument, expand_tilde takes the home from HOME while it is set.
        EXPECT_EQ(expand_tilde("~/x"), "/home/from-env/x");
    }
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    // HOME unset and HOME empty both fall back to the current user's password database entry.
    for (const char* unset_or_empty : {static_cast<const char*>(nullptr), ""}) {
        testing::ScopedEnv home("HOME", unset_or_empty);
        EXPECT_EQ(expand_tilde("~"), entry->pw_dir);
    }
}

class FindOnPath : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pivrad-path-XXXXXX").string();
        // The root is canonical, so paths built with at() contain no symbolic link in the
        // temporary folder part.
        root_ = fs::canonical(::mkdtemp(pattern.data()));
        // There is one candidate of each kind: owner-executable, executable by others only, no
        // execute bits, a directory, a link to an executable, a dangling link, and a base folder
        // with a relative subfolder.
        make_tool("exec/tool", fs::perms::owner_all);
        make_tool("others/tool", fs::perms::owner_read | fs::perms::others_exec);
        make_tool("plain/tool", fs::perms::owner_read | fs::perms::owner_write);
        fs::create_directories(at("dir/tool"));
        fs::create_directories(at("link"));
        fs::create_symlink(at("exec/tool"), at("link/tool"));
        fs::create_directories(at("dangling"));
        fs::create_symlink(at("nowhere"), at("dangling/tool"));
        // Having base/tool next to base/rel/tool means an empty PATH part taken as the current
        // folder would be caught.
        make_tool("base/rel/tool", fs::perms::owner_all);
        make_tool("base/tool", fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string at(const std::string& name) const { return (root_ / name).string(); }
    void make_tool(const std::string& name, fs::perms mode) {
        fs::create_directories(fs::path(at(name)).parent_path());
        std::ofstream(at(name)) << "#!/bin/sh\n";
        fs::permissions(at(name), mode);
    }

    fs::path root_;
};

TEST_F(FindOnPath, TakesTheFirstEntryThatHoldsAnExecutableFile) {
    struct Case {
        std::string name;
        std::optional<std::string> path;
        std::string program;
        std::optional<std::string> expected;
    };
    // A program containing a slash is returned as given, with no check. Otherwise the PATH parts
    // are tried in order and the first regular executable wins, following links.
    const Case cases[] = {
        {"a program with a slash is returned unchecked", at("plain"), "./nope", "./nope"},
        {"an absolute program is returned unchecked", std::nullopt, "/no/such", "/no/such"},
        {"no PATH finds nothing", std::nullopt, "tool", std::nullopt},
        {"empty PATH finds nothing", "", "tool", std::nullopt},
        {"first qualifying entry wins", at("exec") + ":" + at("others"), "tool", at("exec/tool")},
        {"a file without execute bits is skipped", at("plain") + ":" + at("exec"), "tool",
         at("exec/tool")},
        {"a directory is skipped", at("dir") + ":" + at("exec"), "tool", at("exec/tool")},
        {"an execute bit for others suffices", at("others"), "tool", at("others/tool")},
        {"symbolic links are followed", at("link"), "tool", at("link/tool")},
        {"a dangling link is skipped", at("dangling") + ":" + at("exec"), "tool", at("exec/tool")},
        {"empty parts are skipped", "::" + at("exec") + ":", "tool", at("exec/tool")},
        {"a trailing slash adds no second one", at("exec") + "/", "tool", at("exec/tool")},
        {"nothing qualifies", at("plain") + ":" + at("dir"), "tool", std::nullopt},
        {"an empty program finds nothing", at("exec"), "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh environment, so PATH is absent unless the case sets it.
        Env env{{"HOME", "/home/tester"}};
        if (c.path)
            env["PATH"] = *c.path;
        EXPECT_EQ(find_on_path(env, c.program), c.expected);
    }
}

TEST_F(FindOnPath, RelativeEntriesAreAnchoredAtTheChildsFolderAndEmptyOnesStaySkipped) {
    // base/ holds a "tool" of its own: an empty part read as "." would find it.
    Env env{{"PATH", ":rel"}};
    // The empty part is skipped and "rel" is resolved against the base folder, giving
    // base/rel/tool rather than base/tool.
    EXPECT_EQ(find_on_path_from(env, "tool", at("base")), at("base/rel/tool"));
    // ":" holds only empty parts, so nothing is found even though base/tool exists.
    EXPECT_EQ(find_on_path_from({{"PATH", ":"}}, "tool", at("base")), std::nullopt);
}

TEST(NewSessionId, IsEightLowerCaseHexDigitsAndFresh) {
    std::string a = new_session_id();
    std::string b = new_session_id();
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9a-f]{8}"))) << a;
    // Two calls giving different ids show only that they vary, not that they never repeat.
    EXPECT_NE(a, b);
}

// Thread names hold 15 bytes plus the terminator. "pty-read-0123abcd" has 17 bytes and is cut to
// 15. The third input is eight two-byte characters, 16 bytes, and cutting at 15 would split the
// eighth, so seven characters (14 bytes) remain.
TEST(SetThreadName, CutsToFifteenBytesWithoutSplittingACharacter) {
    struct Case {
        std::string name;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"short names stay", "pty-wait-1", "pty-wait-1"},
        {"long names are cut", "pty-read-0123abcd", "pty-read-0123ab"},
        {"a two-byte character is not split",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string seen;
        // Each case runs on its own thread, so the renaming does not touch the test's thread. The
        // name is read back through pthread_getname_np.
        std::thread([&] {
            set_thread_name(c.input);
            char buf[64] = {};
            ::pthread_getname_np(::pthread_self(), buf, sizeof buf);
            seen = buf;
        }).join();
        EXPECT_EQ(seen, c.expected);
    }
}

}  // namespace
}  // namespace pivrad
