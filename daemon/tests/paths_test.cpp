// The state-directory and default-socket rules, over the real environment and over a home-less
// password database.
#include "base/paths.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <map>
#include <optional>

namespace pivrad {
namespace {

using Env = std::map<std::string, std::optional<std::string>>;

// The five variables every case controls: SetUp saves exactly these and set_only clears exactly
// these, so a variable that a rule starts reading must be added here or the host's value leaks
// into the cases.
const char* const rule_vars[] = {"XDG_RUNTIME_DIR", "XDG_STATE_HOME", "HOME", "TMPDIR",
                                 "PIVRA_SOCKET"};

// Sets the variables of one case and gives the process its own values back afterwards.
class PathEnv : public ::testing::Test {
  protected:
    // Keeps an unset variable as nullopt rather than an empty string, so TearDown can tell "was
    // empty" from "was unset" and restore each one as it was.
    void SetUp() override {
        for (const char* name : rule_vars) {
            const char* value = std::getenv(name);
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    void TearDown() override { apply(saved_); }

    // A present value, even an empty one, is set with overwrite, and nullopt unsets the variable;
    // names absent from the map are left as they are.
    static void apply(const Env& env) {
        for (const auto& [name, value] : env) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    // Every rule variable unset except those given.
    static void set_only(const Env& env) {
        // Clearing first makes every row start from the same blank environment, whatever the
        // previous row or the host had set.
        for (const char* name : rule_vars)
            ::unsetenv(name);
        apply(env);
    }

  private:
    Env saved_;
};

// Looks up the current uid in the password database and treats a missing entry, a null pw_dir or
// an empty pw_dir alike as no home.
std::optional<std::string> password_home() {
    passwd* entry = ::getpwuid(::getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] == '\0')
        return std::nullopt;
    return std::string(entry->pw_dir);
}

// The rows run one after another in a single test, each replacing the whole environment through
// set_only; for example XDG_STATE_HOME "state" is relative, so HOME "/h" gives
// "/h/.local/state/pivra".
TEST_F(PathEnv, StateDirectoryTakesTheFirstUsableBase) {
    struct Row {
        const char* name;
        Env env;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"state home first, not the runtime folder the system empties",
         {{"XDG_RUNTIME_DIR", "/run/user/7"}, {"XDG_STATE_HOME", "/s"}, {"HOME", "/h"}},
         "/s/pivra"},
        {"empty state home is ignored",
         {{"XDG_STATE_HOME", ""}, {"HOME", "/h"}},
         "/h/.local/state/pivra"},
        {"relative state home is ignored",
         {{"XDG_STATE_HOME", "state"}, {"HOME", "/h"}},
         "/h/.local/state/pivra"},
        {"home with a trailing slash", {{"HOME", "/h/"}}, "/h/.local/state/pivra"},
        {"HOME beats TMPDIR",
         {{"XDG_RUNTIME_DIR", "/r"}, {"HOME", "/h"}, {"TMPDIR", "/t"}},
         "/h/.local/state/pivra"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        set_only(row.env);
        EXPECT_EQ(state_dir().string(), row.expected);
    }
}

// The expected folder comes from this machine's password entry, so the test is skipped for a user
// without one; TMPDIR is set to show that the password home wins over it.
TEST_F(PathEnv, EmptyOrMissingHomeFallsBackToThePasswordDatabase) {
    auto home = password_home();
    if (!home)
        GTEST_SKIP() << "this user has no home in the password database";
    const std::string expected = (std::filesystem::path(*home) / ".local/state/pivra").string();
    set_only({{"HOME", ""}, {"TMPDIR", "/t"}});
    EXPECT_EQ(state_dir().string(), expected);
    // Unset HOME must give the same result as the empty HOME above.
    set_only({{"TMPDIR", "/t"}});
    EXPECT_EQ(state_dir().string(), expected);
}

// Goes through PathSources instead of the process environment, so the temporary-folder branch is
// reached even though the real password database would supply a home.
TEST_F(PathEnv, WithoutAnyHomeTheTemporaryFolderIsUsedAsItIs) {
    struct Row {
        const char* name;
        Env env;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"TMPDIR unset", {}, "/tmp/pivra"},
        {"TMPDIR set", {{"TMPDIR", "/var/tmp"}}, "/var/tmp/pivra"},
        {"empty TMPDIR is kept, not replaced by /tmp", {{"TMPDIR", ""}}, "pivra"},
        {"relative TMPDIR is kept", {{"TMPDIR", "tmp"}}, "tmp/pivra"},
        {"empty HOME counts as none", {{"HOME", ""}}, "/tmp/pivra"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Captures row by reference, which is valid only within this iteration; a name missing
        // from the map and a name mapped to nullopt both read as unset.
        PathSources homeless{[&row](const char* name) -> std::optional<std::string> {
                                 auto it = row.env.find(name);
                                 return it == row.env.end() ? std::nullopt : it->second;
                             },
                             [] { return std::optional<std::string>(); }};
        // For example TMPDIR "" is kept as it is, so the result is the bare relative "pivra".
        EXPECT_EQ(state_dir(homeless).string(), row.expected);
    }
}

// The socket path is compared as a plain string, so an empty or non-UTF-8 PIVRA_SOCKET must come
// back byte for byte.
TEST_F(PathEnv, DefaultSocketIsPivraSocketRawElseInTheRuntimeFolder) {
    struct Row {
        const char* name;
        Env env;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"runtime folder",
         {{"XDG_RUNTIME_DIR", "/run/user/7"}, {"HOME", "/h"}},
         "/run/user/7/pivra/pivrad.sock"},
        {"relative runtime folder is ignored",
         {{"XDG_RUNTIME_DIR", "run/7"}, {"HOME", "/h"}},
         "/h/.local/state/pivra/pivrad.sock"},
        {"without one, the state directory", {{"XDG_STATE_HOME", "/s"}}, "/s/pivra/pivrad.sock"},
        {"PIVRA_SOCKET wins", {{"XDG_RUNTIME_DIR", "/r"}, {"PIVRA_SOCKET", "/x/ctl"}}, "/x/ctl"},
        {"relative PIVRA_SOCKET as it is", {{"PIVRA_SOCKET", "ctl"}}, "ctl"},
        {"empty PIVRA_SOCKET is the empty path",
         {{"XDG_RUNTIME_DIR", "/r"}, {"PIVRA_SOCKET", ""}},
         ""},
        {"bytes that are not UTF-8", {{"PIVRA_SOCKET", "/x/\xff\xfe.sock"}}, "/x/\xff\xfe.sock"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // default_socket_path takes no sources, so each row sets the real environment through
        // set_only.
        set_only(row.env);
        EXPECT_EQ(default_socket_path(), row.expected);
    }
}

// The default socket lives in the runtime folder, which the system empties at logout and reboot;
// its sessions and their output must not go with it. Any other socket keeps its state beside it.
TEST_F(PathEnv, TheDefaultSocketKeepsItsStateInTheStateDirectoryAndOthersBesideThemselves) {
    // socket is passed to state_folder_of directly; the environment only decides which path counts
    // as the default one.
    struct Row {
        const char* name;
        Env env;
        std::string socket;
        std::string expected;
    };
    // For example, with XDG_RUNTIME_DIR "/r", "/r/pivra/pivrad.sock" maps to the state directory
    // "/s/pivra", while "/r/pivra/other.sock" maps to its own parent "/r/pivra".
    const std::vector<Row> rows = {
        {"default socket",
         {{"XDG_RUNTIME_DIR", "/r"}, {"XDG_STATE_HOME", "/s"}},
         "/r/pivra/pivrad.sock",
         "/s/pivra"},
        {"default socket given as PIVRA_SOCKET",
         {{"XDG_RUNTIME_DIR", "/r"},
          {"XDG_STATE_HOME", "/s"},
          {"PIVRA_SOCKET", "/r/pivra/pivrad.sock"}},
         "/r/pivra/pivrad.sock",
         "/s/pivra"},
        {"another socket",
         {{"XDG_RUNTIME_DIR", "/r"}, {"XDG_STATE_HOME", "/s"}},
         "/x/ctl.sock",
         "/x"},
        {"another name in the runtime folder",
         {{"XDG_RUNTIME_DIR", "/r"}, {"XDG_STATE_HOME", "/s"}},
         "/r/pivra/other.sock",
         "/r/pivra"},
        {"no runtime folder",
         {{"HOME", "/h"}},
         "/h/.local/state/pivra/pivrad.sock",
         "/h/.local/state/pivra"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        set_only(row.env);
        EXPECT_EQ(state_folder_of(row.socket).string(), row.expected);
    }
}

}  // namespace
}  // namespace pivrad
