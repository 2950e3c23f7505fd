/*
 * Drives discover_opencode_session and run_opencode_listing against a shell script installed as
 * opencode in a temporary bin folder, which only the login environment's PATH reaches. The fixture
 * creates a project folder and a symlink to it, and sets a variable in the test process itself.
 * The listing script records its working directory and environment into files and then prints a
 * prepared JSON file, so each test can check both the chosen sessions and how the child was
 * started.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "opencode.hpp"
#include "run_pivrad.hpp"

namespace pivrad {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Builds one listing object with extra title and extra members that the decoder has to skip. The
// id and dir are pasted in unescaped, so they must not contain a quote or a backslash.
std::string entry(const std::string& id, uint64_t created, uint64_t updated,
                  const std::string& dir) {
    return "{\"id\":\"" + id + "\",\"title\":\"t\",\"created\":" + std::to_string(created) +
           ",\"updated\":" + std::to_string(updated) + ",\"directory\":\"" + dir +
           "\",\"extra\":{\"a\":[1]}}";
}

// Puts a line feed before each element and after the closing bracket, so the decoder sees
// multi-line output that ends in a line feed.
std::string listing(const std::vector<std::string>& entries) {
    std::string out = "[";
    for (size_t i = 0; i < entries.size(); ++i)
        out += (i ? ",\n  " : "\n  ") + entries[i];
    return out + "\n]\n";
}

// A stand-in `opencode` on the login PATH: for the listing command it notes where and with which
// environment it ran and prints the fixture; anything else is an error.
class OpenCodeDiscovery : public ::testing::Test {
  protected:
    // The variable is set in this process's own environment, so finding it in the child would show
    // that the child inherited more than login_env.
    void SetUp() override {
        project_ = tmp_.path() / "project";
        fs::create_directories(project_);
        fs::create_directory_symlink(project_, tmp_.path() / "link");
        ::setenv("PIVRAD_TEST_OWN_VARIABLE", "daemon-only", 1);
    }
    void TearDown() override { ::unsetenv("PIVRAD_TEST_OWN_VARIABLE"); }

    void stand_in(const std::string& body) {
        fs::path bin = tmp_.path() / "bin" / "opencode";
        write_file(bin, "#!/bin/sh\n" + body);
        fs::permissions(bin, fs::perms::owner_all);
    }
    // The script exits 3 unless its arguments are exactly the listing command, so a changed
    // command line makes discovery find nothing.
    void listing_stand_in(const std::string& text) {
        write_file(tmp_.path() / "listing.json", text);
        stand_in(
            "[ \"$*\" = 'session list --format json --max-count 200' ] || exit 3\n"
            "/bin/pwd > '" +
            (tmp_.path() / "ran-in").string() +
            "'\n"
            "/usr/bin/env > '" +
            (tmp_.path() / "ran-with").string() +
            "'\n"
            "/bin/cat '" +
            (tmp_.path() / "listing.json").string() + "'\n");
    }
    Env login_env() const {
        return {{"PATH", (tmp_.path() / "bin").string() + ":/usr/bin:/bin"}, {"LOGIN_ONLY", "1"}};
    }

    TempDir tmp_;
    fs::path project_;
};

TEST_F(OpenCodeDiscovery, PicksTheMostRecentlyUpdatedFreeSessionOfTheFolderNewestRequestFirst) {
    const std::string dir = project_.string();
    listing_stand_in(listing({
        entry("ses_taken", 1'011'000, 9'999, dir),
        entry("ses_a", 1'008'000, 500, dir + "/"),
        entry("ses_b", 996'000, 400, (tmp_.path() / "link").string()),
        entry("ses_elsewhere", 1'009'000, 1'000, "/somewhere/else"),
        entry("ses_too_old", 990'000, 9'000, dir),
    }));
    // Requests carry seconds and listings carry milliseconds, and a session qualifies only if it
    // was created no earlier than 5 s before the request. For newer (1010), the threshold is
    // 1,005,000: ses_taken is claimed, so ses_a wins, because its folder differs only by a
    // trailing slash. For older (1000), the threshold is 995,000: ses_a is already taken and
    // ses_too_old (990,000) falls below, so ses_b wins by reaching the project through the
    // symlink.
    std::vector<PendingAgentSession> requests{{"older", dir, 1000}, {"newer", dir, 1010}};
    auto found = discover_opencode_session(login_env(), requests, {"ses_taken"});
    EXPECT_EQ(found, (std::map<std::string, std::string>{{"newer", "ses_a"}, {"older", "ses_b"}}));
    EXPECT_EQ(read_file(tmp_.path() / "ran-in"), dir + "\n");
    std::string env = read_file(tmp_.path() / "ran-with");
    EXPECT_NE(env.find("LOGIN_ONLY=1"), std::string::npos);
    EXPECT_EQ(env.find("PIVRAD_TEST_OWN_VARIABLE"), std::string::npos)
        << "only the login environment";
}

TEST_F(OpenCodeDiscovery, ReadsAListingLargerThanAPipeBufferWhileOpenCodeRuns) {
    std::vector<std::string> entries;
    for (int i = 0; i < 3000; ++i)
        entries.push_back(
            entry("ses_other_" + std::to_string(i), 5, 5, "/elsewhere/" + std::to_string(i)));
    // Created at 2,000,000 ms, the request's own time, so it qualifies, while the 3000 other
    // sessions belong to other folders.
    entries.push_back(entry("ses_mine", 2'000'000, 7, project_.string()));
    std::string text = listing(entries);
    // Guards the premise: the output must exceed four 64 KiB buffers for this test to mean
    // anything.
    ASSERT_GT(text.size(), 4u * 65536u);
    listing_stand_in(text);
    // A reader that waited for the end before reading would be killed at the time limit and
    // find nothing.
    auto found = discover_opencode_session(login_env(), {{"s1", project_.string(), 2000}}, {});
    EXPECT_EQ(found, (std::map<std::string, std::string>{{"s1", "ses_mine"}}));
}

TEST_F(OpenCodeDiscovery, FindsNothingWhenTheListingCannotBeHad) {
    const std::vector<PendingAgentSession> requests{{"s1", project_.string(), 2000}};
    const std::string good = listing({entry("ses_mine", 2'000'000, 7, project_.string())});
    struct Case {
        const char* name;
        std::string script;  // empty: no opencode on PATH
    };
    write_file(tmp_.path() / "good.json", good);
    const Case cases[] = {
        {"not on the PATH", ""},
        {"a warning before the JSON",
         "echo 'warning: old config'\n/bin/cat '" + (tmp_.path() / "good.json").string() + "'\n"},
        {"two documents", "/bin/cat '" + (tmp_.path() / "good.json").string() + "' '" +
                              (tmp_.path() / "good.json").string() + "'\n"},
        {"a record without its folder",
         "echo '[{\"id\":\"x\",\"created\":2000000,\"updated\":1}]'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no script. fs::remove on a missing file just returns false, so the
        // first pass does not throw.
        fs::remove(tmp_.path() / "bin" / "opencode");
        if (!c.script.empty())
            stand_in(c.script);
        EXPECT_TRUE(discover_opencode_session(login_env(), requests, {}).empty());
    }
    stand_in("/bin/cat '" + (tmp_.path() / "good.json").string() + "'\nexit 7\n");
    EXPECT_EQ(discover_opencode_session(login_env(), requests, {}).size(), 1u)
        << "the exit status is not looked at";
}

TEST_F(OpenCodeDiscovery, AListingThatDoesNotEndInTimeIsKilledAndGivesNothing) {
    fs::path pid_file = tmp_.path() / "pid";
    // exec keeps the shell's pid, so the recorded pid belongs to the sleeping process. The single
    // '[' means some output arrives before the hang.
    stand_in("echo $$ > '" + pid_file.string() + "'\necho '['\nexec /bin/sleep 30\n");
    auto started = std::chrono::steady_clock::now();
    // Long enough for the stand-in to start and write its pid on a busy machine.
    EXPECT_EQ(run_opencode_listing(login_env(), project_.string(), std::chrono::seconds(3)),
              std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(25))
        << "ended at the limit, not with the stand-in's sleep";
    pid_t pid = std::stoi(read_file(pid_file));
    // kill with signal 0 fails once no process with that pid exists. An unreaped child would still
    // answer, so this also shows the listing waited for it.
    EXPECT_NE(::kill(pid, 0), 0) << "the stand-in was killed and reaped";
}

}  // namespace
}  // namespace pivrad
