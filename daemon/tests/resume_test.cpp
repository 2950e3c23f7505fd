/*
 * Tests how agent sessions are marked as resumable and relaunched. resume_for_command looks at the
 * program name and its arguments, and returns a Resume kind or nothing. For Resume::Kind::Claude
 * and Resume::Kind::Gemini it also picks a fresh version-4 id, which add_session_id_arg puts
 * first. split_agent_args and remove_flags parse arguments against per-agent flag tables.
 * resume_args later rewrites only the arguments, choosing between resuming a found transcript and
 * starting again under the same id. The ResumeArgs fixture builds fake agent home folders in a
 * TempDir, so these transcript lookups have something to find.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "agents/resume.hpp"
#include "support/run_pivrad.hpp"

namespace pivrad {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_file;
using Args = std::vector<std::string>;

// Fixes every field besides command and args, so relaunch can check that resume_args changes
// nothing but args.
CreateSessionParams params_of(std::string command, Args args) {
    CreateSessionParams p;
    p.name = "task";
    p.cwd = "/w";
    p.command = std::move(command);
    p.args = std::move(args);
    p.env = {{"A", "1"}};
    p.cols = 90;
    p.rows = 20;
    return p;
}

// The expected result for commands that cannot be resumed.
constexpr std::optional<Resume::Kind> kNone = std::nullopt;

// Classification goes by the part of the command after its last slash, compared case-sensitively.
// An empty command is the login shell whatever its arguments. Disqualifying flags (-p, --continue,
// --resume=..., --session-id) or a subcommand word as the first positional make a command
// non-resumable. Words consumed as flag values are not taken as subcommands, but a disqualifying
// flag still counts even when it appears as a value. After "--" every word is positional, and for
// the Codex kind, flags like --resume do not disqualify.
TEST(ResumeForCommand, ClassifiesInteractiveRunsOfKnownAgents) {
    using K = Resume::Kind;
    struct Case {
        const char* name;
        std::string command;
        Args args;
        std::optional<Resume::Kind> expected;
    };
    const Case cases[] = {
        {"empty command is the login shell", "", {"-x"}, K::Shell},
        {"claude alone", "claude", {}, K::Claude},
        {"claude by path with a model and a prompt",
         "/usr/local/bin/claude",
         {"--model", "opus", "fix it"},
         K::Claude},
        {"claude printing", "claude", {"-p", "hello"}, kNone},
        {"claude continuing", "claude", {"--continue"}, kNone},
        {"claude resuming with a joined value", "claude", {"--resume=abc"}, kNone},
        {"claude with its own session id", "claude", {"--session-id", "x"}, kNone},
        {"claude subcommand", "claude", {"mcp", "list"}, kNone},
        {"subcommand word as a flag's value", "claude", {"--model", "mcp"}, K::Claude},
        {"multi-value flag takes words up to the next flag",
         "claude",
         {"--add-dir", "a", "mcp", "--verbose"},
         K::Claude},
        {"optional value taken when it is no flag", "claude", {"-d", "mcp"}, K::Claude},
        {"after -- everything is positional", "claude", {"-d", "--", "mcp"}, kNone},
        {"a disqualifying word as a flag's value still counts", "claude", {"--model", "-p"}, kNone},
        {"codex alone", "codex", {}, K::Codex},
        {"codex flags are not examined", "codex", {"--resume", "-m", "o3"}, K::Codex},
        {"codex exec", "codex", {"exec", "do it"}, kNone},
        {"codex resume", "codex", {"resume"}, kNone},
        {"codex subcommand word as a value", "codex", {"-m", "exec"}, K::Codex},
        {"gemini interactive prompt", "gemini", {"-i", "hello"}, K::Gemini},
        {"gemini prompt", "gemini", {"-p", "x"}, kNone},
        {"gemini prompt joined", "gemini", {"--prompt=x"}, kNone},
        {"gemini worktree", "gemini", {"-w"}, kNone},
        {"gemini extensions", "gemini", {"extensions", "list"}, kNone},
        {"opencode with a prompt and a folder",
         "opencode",
         {"--prompt", "go", "/proj"},
         K::OpenCode},
        {"opencode run", "opencode", {"run", "task"}, kNone},
        {"opencode continue", "opencode", {"-c"}, kNone},
        {"opencode session list", "opencode", {"session", "list"}, kNone},
        {"other programs", "bash", {}, kNone},
        {"an editor", "/usr/bin/vi", {"notes"}, kNone},
        {"names are case-sensitive", "Claude", {}, kNone},
        {"a command ending in a slash has no program name", "/opt/claude/", {}, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto resume = resume_for_command(params_of(c.command, c.args));
        // ASSERT stops this case when resumability differs, so the dereference of c.expected below
        // only runs when both sides have a value.
        ASSERT_EQ(resume.has_value(), c.expected.has_value());
        if (!resume)
            continue;
        EXPECT_EQ(resume->kind, *c.expected);
        // Only Claude and Gemini get a chosen id. 36 is the length of a hyphenated UUID in text
        // form.
        bool chosen_id = resume->kind == K::Claude || resume->kind == K::Gemini;
        ASSERT_EQ(resume->session_id.has_value(), chosen_id);
        if (chosen_id) {
            EXPECT_EQ(resume->session_id->size(), 36u);
        }
    }
}

// In the 8-4-4-4-12 layout, index 8 is the first hyphen and index 14 is the version digit, which
// must be '4'. Only lowercase hex and hyphens are allowed.
TEST(ResumeForCommand, ChoosesAFreshVersion4IdEachTime) {
    auto a = resume_for_command(params_of("claude", {}));
    auto b = resume_for_command(params_of("claude", {}));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->session_id, b->session_id);
    const std::string& id = *a->session_id;
    EXPECT_EQ(id[8], '-');
    EXPECT_EQ(id[14], '4');
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos);
}

// A new argument list is returned with "--session-id <id>" in front for Claude and Gemini. Every
// other kind gets p.args back unchanged.
TEST(AddSessionIdArg, PutsTheChosenIdFirstForClaudeAndGeminiOnly) {
    CreateSessionParams p = params_of("claude", {"--model", "m"});
    EXPECT_EQ(add_session_id_arg(Resume{Resume::Kind::Claude, "id-1"}, p),
              (Args{"--session-id", "id-1", "--model", "m"}));
    EXPECT_EQ(add_session_id_arg(Resume{Resume::Kind::Gemini, "id-2"}, p),
              (Args{"--session-id", "id-2", "--model", "m"}));
    EXPECT_EQ(add_session_id_arg(Resume{Resume::Kind::Codex, std::nullopt}, p), p.args);
    EXPECT_EQ(add_session_id_arg(Resume{Resume::Kind::OpenCode, std::nullopt}, p), p.args);
    EXPECT_EQ(add_session_id_arg(Resume{Resume::Kind::Shell, std::nullopt}, p), p.args);
}

// In claude_arg_table, a value flag takes the next word even when it starts with a dash, and it
// takes nothing at the end of the list. A joined "=" value takes nothing further. A multi-value
// flag runs until the next flag. An optional value is taken only when the next word is not a flag,
// and an empty word counts. "-" and "" are positional, while "--" is dropped and ends flag
// parsing.
TEST(SplitAgentArgs, SeparatesFlagsWithTheirValuesFromPositionalArguments) {
    struct Case {
        const char* name;
        Args args;
        Args flags;
        Args positional;
    };
    const Case cases[] = {
        {"value flag takes the next argument whatever it is",
         {"--model", "-x", "p"},
         {"--model", "-x"},
         {"p"}},
        {"value flag at the end", {"--model"}, {"--model"}, {}},
        {"joined value takes nothing more", {"--model=a", "b"}, {"--model=a"}, {"b"}},
        {"multi-value stops at the next flag",
         {"--tools", "a", "b", "-c", "d"},
         {"--tools", "a", "b", "-c"},
         {"d"}},
        {"optional value skipped before a flag", {"-r", "--verbose"}, {"-r", "--verbose"}, {}},
        {"optional value may be empty", {"-r", ""}, {"-r", ""}, {}},
        {"dash and empty are positional", {"-", ""}, {}, {"-", ""}},
        {"double dash ends flags and is dropped",
         {"a", "--", "--model", "x"},
         {},
         {"a", "--model", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplitArgs split = split_agent_args(c.args, claude_arg_table());
        EXPECT_EQ(split.flags, c.flags);
        EXPECT_EQ(split.positional, c.positional);
    }
}

// -i is a value flag in the gemini table, so its separate value "hello" goes with it. The joined
// --prompt-interactive=hi is matched by its name before the "=".
TEST(RemoveFlags, DropsNamedFlagsAndTheValueOfASeparateValueFlag) {
    static constexpr std::array<std::string_view, 2> kNames{"-i", "--prompt-interactive"};
    Args flags{"-i", "hello", "-m", "pro", "--prompt-interactive=hi", "--sandbox"};
    EXPECT_EQ(remove_flags(flags, kNames, gemini_arg_table().value_flags),
              (Args{"-m", "pro", "--sandbox"}));
}

// A match needs the "session-" prefix and a .json or .jsonl extension. The id part must directly
// follow a dash, so "00abcdef12" fails, and "abcdef13" does not match.
TEST(FindTranscript, MatchesGeminiChatFilesOfTheIdsFirstEightCharacters) {
    struct Case {
        const char* name;
        bool expected;
    };
    const Case cases[] = {
        {"session-2025-01-01T10-00-abcdef12.jsonl", true},
        {"session-2025-01-01T10-00-abcdef12.json", true},
        {"session-abcdef12.json", true},
        {"session-2025-01-01T10-00-abcdef12.txt", false},
        {"chat-2025-01-01T10-00-abcdef12.json", false},
        {"session-2025-01-01T10-00-abcdef13.json", false},
        {"session-2025-01-01T10-00abcdef12.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find_transcript(c.name, "abcdef12"), c.expected);
    }
}

// Folders that stand in for the agents' homes.
class ResumeArgs : public ::testing::Test {
  protected:
    // kGeminiId begins with the eight characters that gemini_chat_under puts in its chat file
    // name.
    static constexpr const char* kClaudeId = "11111111-2222-4333-8444-555555555555";
    static constexpr const char* kGeminiId = "abcdef12-2222-4333-8444-555555555555";

    // Separate folders for HOME, CLAUDE_CONFIG_DIR and GEMINI_CLI_HOME, so each test can show
    // which one a lookup honours.
    fs::path home() const { return tmp_.path() / "home"; }
    fs::path config() const { return tmp_.path() / "claude-config"; }
    fs::path gemini_home() const { return tmp_.path() / "gemini-home"; }

    // Writes an unrelated decoy file in another project folder next to the real <id>.jsonl
    // transcript.
    void claude_transcript_under(const fs::path& projects) const {
        write_file(projects / "-w-other" / "unrelated.jsonl", "");
        write_file(projects / "-w" / (std::string(kClaudeId) + ".jsonl"), "{}\n");
    }
    // The empty project folder checks that a folder with no chats is passed over without failing.
    void gemini_chat_under(const fs::path& base) const {
        fs::create_directories(base / ".gemini" / "tmp" / "empty-project");
        write_file(
            base / ".gemini" / "tmp" / "hash1" / "chats" / "session-2025-06-01T10-00-abcdef12.json",
            "{}");
    }
    // Kinds other than Claude, Codex and Gemini map to opencode, so this helper is not meant for
    // Shell.
    Args relaunch(Resume resume, Args args, const Env& env, bool only_one = true) const {
        std::string command = resume.kind == Resume::Kind::Claude   ? "claude"
                              : resume.kind == Resume::Kind::Codex  ? "codex"
                              : resume.kind == Resume::Kind::Gemini ? "gemini"
                                                                    : "opencode";
        CreateSessionParams p = params_of(command, std::move(args));
        CreateSessionParams out = resume_args(resume, p, env, only_one);
        // Copies the output, puts the input's args back, and compares with the input. This relies
        // on CreateSessionParams having operator==.
        CreateSessionParams rest = out;
        rest.args = p.args;
        EXPECT_EQ(rest, p) << "only the arguments change";
        return out.args;
    }

    TempDir tmp_;
};

// Both outcomes keep the flags and drop the positional prompt. With no HOME in env there is
// nowhere to look, so the id is started fresh. CLAUDE_CONFIG_DIR replaces HOME as the search root
// rather than adding to it.
TEST_F(ResumeArgs, ClaudeResumesWhenItsTranscriptExistsAndOtherwiseStartsUnderTheSameId) {
    const Resume claude{Resume::Kind::Claude, kClaudeId};
    const Args request{"--model", "opus", "fix the bug"};
    const Args started{"--session-id", kClaudeId, "--model", "opus"};
    const Args resumed{"--resume", kClaudeId, "--model", "opus"};
    EXPECT_EQ(relaunch(claude, request, {{"HOME", home()}}), started) << "no transcript yet";
    EXPECT_EQ(relaunch(claude, request, {}), started) << "no folder to look in";

    claude_transcript_under(home() / ".claude" / "projects");
    EXPECT_EQ(relaunch(claude, request, {{"HOME", home()}}), resumed);
    EXPECT_EQ(relaunch(claude, request, {{"HOME", home()}, {"CLAUDE_CONFIG_DIR", config()}}),
              started)
        << "CLAUDE_CONFIG_DIR replaces HOME even when only HOME holds the transcript";
    claude_transcript_under(config() / "projects");
    EXPECT_EQ(relaunch(claude, request, {{"CLAUDE_CONFIG_DIR", config()}}), resumed);
}

// A directory with the transcript's name does not count. A symlink to a regular file, even in
// another project folder, does. An id containing "../" finds nothing.
TEST_F(ResumeArgs, ClaudeTranscriptsMustBeRegularFilesReachedThroughLinks) {
    const Resume claude{Resume::Kind::Claude, kClaudeId};
    fs::path projects = home() / ".claude" / "projects";
    fs::create_directories(projects / "-w" / (std::string(kClaudeId) + ".jsonl"));
    EXPECT_EQ(relaunch(claude, {}, {{"HOME", home()}}), (Args{"--session-id", kClaudeId}));
    write_file(tmp_.path() / "real.jsonl", "{}");
    fs::create_directories(projects / "-x");
    fs::create_symlink(tmp_.path() / "real.jsonl",
                       projects / "-x" / (std::string(kClaudeId) + ".jsonl"));
    EXPECT_EQ(relaunch(claude, {}, {{"HOME", home()}}), (Args{"--resume", kClaudeId}));
    EXPECT_EQ(find_claude_transcript({{"HOME", home()}}, "../../real"), std::nullopt);
}

// When only_one is true, "--last" continues the folder's latest conversation. Otherwise plain
// "resume" is used. The positional prompt is dropped and the flags follow.
TEST_F(ResumeArgs, CodexContinuesTheFoldersLastConversationOnlyWhenItIsAlone) {
    const Resume codex{Resume::Kind::Codex, std::nullopt};
    EXPECT_EQ(relaunch(codex, {"-m", "o3", "fix it"}, {}, true),
              (Args{"resume", "--last", "-m", "o3"}));
    EXPECT_EQ(relaunch(codex, {"-m", "o3", "fix it"}, {}, false), (Args{"resume", "-m", "o3"}));
}

// Both interactive-prompt forms and the positional "notes" are dropped. GEMINI_CLI_HOME replaces
// HOME, so chats found only under HOME no longer count.
TEST_F(ResumeArgs, GeminiDropsItsInteractivePromptAndLooksForChatFiles) {
    const Resume gemini{Resume::Kind::Gemini, kGeminiId};
    const Args request{"-i", "hello", "-m", "pro", "--prompt-interactive=hi", "notes"};
    EXPECT_EQ(relaunch(gemini, request, {{"HOME", home()}}),
              (Args{"--session-id", kGeminiId, "-m", "pro"}));
    gemini_chat_under(home());
    EXPECT_EQ(relaunch(gemini, request, {{"HOME", home()}}),
              (Args{"--resume", kGeminiId, "-m", "pro"}));
    EXPECT_EQ(relaunch(gemini, request, {{"HOME", home()}, {"GEMINI_CLI_HOME", gemini_home()}}),
              (Args{"--session-id", kGeminiId, "-m", "pro"}));
    gemini_chat_under(gemini_home());
    EXPECT_EQ(relaunch(gemini, request, {{"GEMINI_CLI_HOME", gemini_home()}}),
              (Args{"--resume", kGeminiId, "-m", "pro"}));
}

// --prompt and its value are dropped, but the positional folder "/proj" is kept. A known session
// id gives --session. Without one, --continue is added only when only_one is true.
TEST_F(ResumeArgs, OpenCodeUsesItsDiscoveredSessionOrTheFoldersLatestWhenAlone) {
    const Args request{"--prompt", "go", "--model", "m", "/proj"};
    EXPECT_EQ(relaunch(Resume{Resume::Kind::OpenCode, "ses_9"}, request, {}),
              (Args{"--session", "ses_9", "--model", "m", "/proj"}));
    EXPECT_EQ(relaunch(Resume{Resume::Kind::OpenCode, std::nullopt}, request, {}, true),
              (Args{"--continue", "--model", "m", "/proj"}));
    EXPECT_EQ(relaunch(Resume{Resume::Kind::OpenCode, std::nullopt}, request, {}, false),
              (Args{"--model", "m", "/proj"}));
}

// The Shell kind comes back with every field unchanged.
TEST_F(ResumeArgs, ShellSessionsKeepTheirArguments) {
    CreateSessionParams p = params_of("", {"-x"});
    EXPECT_EQ(resume_args(Resume{Resume::Kind::Shell, std::nullopt}, p, {}, true), p);
}

}  // namespace
}  // namespace pivrad
