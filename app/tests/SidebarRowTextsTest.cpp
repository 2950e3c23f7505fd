// The texts of sidebar rows: subtitles, labels and tooltips from the cases users meet.
#include "Views/Sidebar/SidebarRowTexts.hpp"

#include <gtest/gtest.h>

namespace {

// Builds a session with the fixed id "s1" and the given name, folder and command. Agent, args and
// branch stay empty unless a test sets them afterwards.
SessionInfo session(const QString& name, const QString& cwd, const QString& command = "claude") {
    SessionInfo s;
    s.id = "s1";
    s.name = name;
    s.cwd = cwd;
    s.command = command;
    return s;
}

// The preset's display name differs from its id, so a subtitle built with it shows "Claude Code"
// rather than "claude".
const AgentPreset kClaude{"claude", "Claude Code", "claude", {}};

TEST(SidebarRowTexts, SubtitleNamesTheAgentTheFolderUnlessItIsTheNameAndTheShownHost) {
    // Each case holds the inputs to subtitle and the text expected. The name is what SCOPED_TRACE
    // prints when that case fails.
    struct Row {
        const char* name;
        SessionInfo session;
        std::optional<AgentPreset> preset;
        bool showsHost;
        const char* subtitle;
    };
    // With no preset, the subtitle takes the agent "codex". The folder /srv/api adds its last
    // name, "api".
    SessionInfo withAgent = session("x", "/srv/api", "/usr/local/bin/codex");
    withAgent.agent = "codex";
    // Parts are joined by " · ": the agent, then the folder's last name unless it equals the
    // session name, then the host when it is shown. Examples from the cases: "/Users/me/app/"
    // still gives "app", and "/" stays "/".
    const Row rows[] = {
        {"the folder is the name", session("app", "/Users/me/app"), kClaude, false, "Claude Code"},
        {"another name", session("fix", "/Users/me/app"), kClaude, false, "Claude Code · app"},
        {"a shown host follows", session("fix", "/Users/me/app"), kClaude, true,
         "Claude Code · app · Build"},
        {"the root folder", session("fix", "/"), kClaude, false, "Claude Code · /"},
        {"a trailing slash", session("fix", "/Users/me/app/"), kClaude, false, "Claude Code · app"},
        {"no preset: the agent", withAgent, std::nullopt, false, "codex · api"},
        {"no preset, no agent: the command's last part",
         session("fix", "/srv/app", "/opt/bin/claude"), std::nullopt, false, "claude · app"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // "Build" is passed as the host name to every case, but only the case with showsHost true
        // shows it.
        EXPECT_EQ(SidebarRowTexts::subtitle(row.session, row.preset, row.showsHost, "Build")
                      .toStdString(),
                  row.subtitle);
    }
}

TEST(SidebarRowTexts, IconPresetFallsBackToTheAgentThenTheShell) {
    SessionInfo plain = session("a", "/tmp", "/opt/bin/claude");
    // With a preset, its id wins, even though the command's last part is also "claude".
    EXPECT_EQ(SidebarRowTexts::presetID(plain, kClaude), "claude");
    // Neither preset nor agent gives no id at all, whatever the command names.
    EXPECT_EQ(SidebarRowTexts::presetID(plain, std::nullopt), std::nullopt);
    plain.agent = "gemini";
    EXPECT_EQ(SidebarRowTexts::presetID(plain, std::nullopt), "gemini");
    // An empty command with no agent falls back to "shell".
    EXPECT_EQ(SidebarRowTexts::presetID(session("a", "/tmp", ""), std::nullopt), "shell");
}

TEST(SidebarRowTexts, TooltipsAndTheAccessibleLabel) {
    SessionInfo s = session("fix", "/srv/app", "claude");
    s.args = QStringList{"--resume", "abc"};
    // The tooltip has three lines: the folder, the command followed by its args joined with
    // spaces, and the status.
    EXPECT_EQ(SidebarRowTexts::sessionTooltip(s, "Idle"), "/srv/app\nclaude --resume abc\nIdle");
    EXPECT_EQ(SidebarRowTexts::accessibleLabel(s, "Claude Code · app", "Idle", "Build"),
              "fix, Claude Code · app, Idle, on Build");
    // Once a branch is set, the tooltip puts it in parentheses after the folder. The label adds
    // "branch feat/x" before the status.
    s.gitBranch = "feat/x";
    EXPECT_EQ(SidebarRowTexts::sessionTooltip(s, "Idle"),
              "/srv/app (feat/x)\nclaude --resume abc\nIdle");
    EXPECT_EQ(SidebarRowTexts::accessibleLabel(s, "Claude Code · app", "Idle", "Build"),
              "fix, Claude Code · app, branch feat/x, Idle, on Build");
    // With the fifth argument true and the host "This Computer", the label keeps the same form,
    // ending in "on This Computer".
    EXPECT_EQ(
        SidebarRowTexts::accessibleLabel(s, "Claude Code · app", "Idle", "This Computer", true),
        "fix, Claude Code · app, branch feat/x, Idle, on This Computer");
}

TEST(SidebarRowTexts, TaskMarksAndTheirTooltips) {
    TaskInfo task{"feat/login", "main", "/wt/login", 3, 0, true, std::nullopt, std::nullopt};
    // The fourth field, 3, is the count shown with the up arrow and in the tooltip. The base
    // branch "main" is the second field.
    EXPECT_EQ(SidebarRowTexts::aheadText(task), "3↑");
    EXPECT_EQ(SidebarRowTexts::aheadTooltip(task), "3 commit(s) not on main yet");
    // The second argument is a count of sessions in the task: 0 appends " · no session", and 1
    // leaves only branch and base.
    EXPECT_EQ(SidebarRowTexts::taskTooltip(task, 0), "feat/login from main · no session");
    EXPECT_EQ(SidebarRowTexts::taskTooltip(task, 1), "feat/login from main");
}

}  // namespace
