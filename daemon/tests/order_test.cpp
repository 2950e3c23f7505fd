/*
 * Tests the ordering and trimming helpers of repo/order.hpp. These cover folder entries sorted by
 * lower-cased name with a 2000-entry cut, a 200-path untracked sample, the order of logind
 * configuration files, environment building, a stable oldest-first session sort, and matching
 * pending agent sessions to listed OpenCode sessions. TempFolder gives the filesystem cases a
 * fresh folder.
 */
#include "repo/order.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pivrad {
namespace {

namespace fs = std::filesystem;

// Owns a new folder made by mkdtemp under the temp path. The destructor deletes it recursively and
// passes an error_code, so cleanup does not throw.
class TempFolder {
  public:
    TempFolder() {
        std::string tmpl = (fs::temp_directory_path() / "pivrad-order-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }
    void touch(const std::string& relative) const {
        fs::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative) << "";
    }

  private:
    fs::path path_;
};

// Sets the second field to true at odd indexes, so neighbouring entries differ in more than their
// names.
std::vector<FolderEntry> entries_named(const std::vector<std::string>& names) {
    std::vector<FolderEntry> out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        out.push_back({names[i], i % 2 == 1});
    }
    return out;
}

std::vector<std::string> names_of(const std::vector<FolderEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) {
        out.push_back(e.name);
    }
    return out;
}

// Tracing the first case: the lower-cased keys b, a, _x, a, 10, 9 compare as bytes with '1' < '9'
// < '_' < 'a' < 'b'. The two keys equal to a keep A before a, as listed, so the sort is stable. A
// false return means nothing was cut.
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

// Names are zero-padded to four digits, so byte order matches numeric order. They are listed
// backwards, so keeping e0000 through e1999 proves the sort runs before the cut. Only the 2001
// case drops e2000 and returns true.
TEST(FolderOrderTest, CutsAfterTheSortAndReportsTruncatedOnlyAboveTwoThousand) {
    for (std::size_t count : {std::size_t{2000}, std::size_t{2001}}) {
        SCOPED_TRACE(count);
        std::vector<std::string> listed;
        for (std::size_t i = count; i-- > 0;) {  // listed in descending order
            std::string digits = std::to_string(i);
            listed.push_back("e" + std::string(4 - digits.size(), '0') + digits);
        }
        auto entries = entries_named(listed);
        EXPECT_EQ(sort_folder_entries(entries), count > 2000);
        ASSERT_EQ(entries.size(), 2000u);
        EXPECT_EQ(entries.front().name, "e0000");
        EXPECT_EQ(entries.back().name, "e1999");
    }
}

// The 201 paths run from f1200 down to f1000. The sample keeps the 200 smallest by bytes, so f1200
// is the one dropped even though it came first.
TEST(UntrackedSampleTest, KeepsTheFirstTwoHundredInByteOrder) {
    std::vector<std::string> paths;
    for (int i = 200; i >= 0; --i) {
        paths.push_back("f" + std::to_string(1000 + i));
    }
    auto sample = untracked_sample(paths);
    ASSERT_EQ(sample.size(), 200u);
    EXPECT_EQ(sample.front(), "f1000");
    EXPECT_EQ(sample.back(), "f1199");

    paths.pop_back();  // 200 files: all of them
    EXPECT_EQ(untracked_sample(paths).size(), 200u);
    // Unlike folder entries, these are not lower-cased: 'B' (0x42) sorts before '_' (0x5f) and
    // 'a', and the multi-byte é comes last.
    EXPECT_EQ(untracked_sample({"a.txt", "B.txt", "\u00e9.txt", "_.txt"}),
              (std::vector<std::string>{"B.txt", "_.txt", "a.txt", "\u00e9.txt"}));
}

TEST(LogindConfigTest, MainFileThenEachDropInFolderInItsOwnByteOrder) {
    TempFolder root;
    root.touch("etc/systemd/logind.conf.d/10-a.conf");
    root.touch("etc/systemd/logind.conf.d/9-b.conf");
    root.touch("etc/systemd/logind.conf.d/notes.txt");
    fs::create_directories(root.str() + "/etc/systemd/logind.conf.d/folder.conf");
    root.touch("usr/lib/systemd/logind.conf.d/99-z.conf");
    const std::string r = root.str();
    EXPECT_EQ(logind_config_paths(r), (std::vector<std::string>{
                                          r + "/etc/systemd/logind.conf",
                                          r + "/usr/lib/systemd/logind.conf.d/99-z.conf",
                                          r + "/etc/systemd/logind.conf.d/10-a.conf",
                                          r + "/etc/systemd/logind.conf.d/9-b.conf",
                                      }));
}

TEST(LogindConfigTest, WithoutDropInFoldersOnlyTheMainFileIsListed) {
    TempFolder root;
    EXPECT_EQ(logind_config_paths(root.str()),
              std::vector<std::string>{root.str() + "/etc/systemd/logind.conf"});
    EXPECT_EQ(read_logind_config().front(), "/etc/systemd/logind.conf");
}

// B is given twice, and the later value 3 replaces 1. Env iterates in byte order, so the names
// come out as B, _, a, é.
TEST(EnvOrderTest, LastValueOfANameWinsAndNamesIterateInByteOrder) {
    const Env env = env_from_pairs({{"B", "1"}, {"A", "2"}, {"B", "3"}});
    EXPECT_EQ(env, (Env{{"A", "2"}, {"B", "3"}}));
    EXPECT_EQ(env.begin()->first, "A");

    const Env mixed = env_from_pairs({{"\u00e9", "1"}, {"a", "1"}, {"_", "1"}, {"B", "1"}});
    std::vector<std::string> names;
    for (const auto& [name, value] : mixed) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"B", "_", "a", "\u00e9"}));
}

// y and w share time 3, and x and z share time 5. Each pair keeps its given order, so the sort is
// stable.
TEST(SessionOrderTest, OldestFirstAndEqualTimesKeepTheirOrder) {
    std::vector<SavedSession> saved(4);
    const std::vector<std::pair<std::string, uint64_t>> given = {
        {"x", 5}, {"y", 3}, {"z", 5}, {"w", 3}};
    for (std::size_t i = 0; i < given.size(); ++i) {
        saved[i].id = given[i].first;
        saved[i].created_at = given[i].second;
    }
    sort_by_created_at(saved);
    std::vector<std::string> ids;
    for (const auto& s : saved) {
        ids.push_back(s.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"y", "w", "x", "z"}));
}

// Takes the creation time in seconds and stores milliseconds, while pending sessions carry
// seconds.
OpenCodeSession listed(std::string id, uint64_t created_s, uint64_t updated,
                       std::string dir = "/work/app") {
    return {std::move(id), created_s * 1000, updated, std::move(dir)};
}

TEST(OpenCodeChoiceTest, NewerPendingSessionChoosesFirst) {
    // Q was created 10 s after P; X 1 s before Q, Y 2 s after Q and updated later than X.
    const std::vector<PendingAgentSession> pending = {{"P", "/work/app", 1000},
                                                      {"Q", "/work/app", 1010}};
    // Q's threshold is 1,005,000 ms, so X (1,009,000) and Y (1,012,000) both qualify. Q chooses
    // first and takes Y for its later update of 60. P's threshold of 995,000 then admits the
    // remaining X.
    const std::vector<OpenCodeSession> agents = {listed("X", 1009, 50), listed("Y", 1012, 60)};
    EXPECT_EQ(choose_opencode_sessions(pending, agents, {}),
              (std::map<std::string, std::string>{{"P", "X"}, {"Q", "Y"}}));
    // Alone, the older one would have taken Y.
    EXPECT_EQ(choose_opencode_sessions({pending[0]}, agents, {}),
              (std::map<std::string, std::string>{{"P", "Y"}}));
}

TEST(OpenCodeChoiceTest, CandidateRules) {
    using Choice = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        std::vector<PendingAgentSession> pending;
        std::vector<OpenCodeSession> agents;
        std::set<std::string> claimed;
        Choice expected;
    };
    // kMax seconds times 1000 would overflow. B can only win if the threshold does not wrap to a
    // small value, which would also admit A with its larger update.
    const uint64_t kMax = std::numeric_limits<uint64_t>::max();
    // The threshold is inclusive and clamps at 0, and ties in updated go to the session listed
    // later. Among pending sessions with equal times, the one earlier in the caller's list chooses
    // first.
    const std::vector<Case> cases = {
        {"equal updated: the one listed later",
         {{"P", "/work/app", 100}},
         {listed("A", 100, 7), listed("B", 100, 7)},
         {},
         {{"P", "B"}}},
        {"created exactly 5 s before is a candidate, 1 ms earlier is not",
         {{"P", "/work/app", 100}},
         {{"early", 94999, 9, "/work/app"}, {"edge", 95000, 1, "/work/app"}},
         {},
         {{"P", "edge"}}},
        {"created_at below 5 gives threshold 0",
         {{"P", "/work/app", 3}},
         {listed("old", 0, 1)},
         {},
         {{"P", "old"}}},
        {"claimed ids are not candidates",
         {{"P", "/work/app", 100}},
         {listed("A", 100, 9), listed("B", 100, 1)},
         {"A"},
         {{"P", "B"}}},
        {"other folders are not candidates",
         {{"P", "/work/app", 100}},
         {listed("A", 100, 9, "/work/other"), listed("B", 100, 1, "/work/app/")},
         {},
         {{"P", "B"}}},
        {"without candidates no entry", {{"P", "/work/app", 100}}, {listed("A", 10, 9)}, {}, {}},
        {"the threshold saturates",
         {{"P", "/work/app", kMax}},
         {listed("A", 100, 9), {"B", kMax, 1, "/work/app"}},
         {},
         {{"P", "B"}}},
        {"each folder chooses on its own",
         {{"P", "/work/app", 100}, {"R", "/work/lib", 100}},
         {listed("A", 100, 1, "/work/lib"), listed("B", 100, 1, "/work/app")},
         {},
         {{"P", "B"}, {"R", "A"}}},
        {"equal times keep the caller's order",
         {{"P", "/work/app", 100}, {"Q", "/work/app", 100}},
         {listed("A", 100, 2), listed("B", 100, 1)},
         {},
         {{"P", "A"}, {"Q", "B"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(choose_opencode_sessions(c.pending, c.agents, c.claimed), c.expected);
    }
}

TEST(OpenCodeChoiceTest, SameFolderAlsoWhenBothResolveToOneCanonicalPath) {
    TempFolder root;
    const std::string real = root.str() + "/real";
    const std::string link = root.str() + "/link";
    fs::create_directory(real);
    fs::create_directory_symlink(real, link);
    // Folders match after symlinks are resolved and trailing slashes, doubled slashes and dot
    // parts are dropped.
    EXPECT_TRUE(same_folder(link, real + "/"));
    EXPECT_TRUE(same_folder("/a//b/./", "/a/b"));
    EXPECT_FALSE(same_folder(root.str() + "/missing", real));
    // choose_opencode_sessions uses this same comparison, so a request made through the symlink
    // takes a session listed under the real folder.
    EXPECT_EQ(choose_opencode_sessions({{"P", link, 100}}, {listed("A", 100, 1, real)}, {}),
              (std::map<std::string, std::string>{{"P", "A"}}));
}

}  // namespace
}  // namespace pivrad
