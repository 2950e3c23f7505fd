/*
 * Tests how a session's status is derived. detect_agent names a known agent from the program, or
 * from the package a runner such as npx launches. read_screen turns screen text into a
 * ScreenReading, including whether the footer under the input box lists background jobs.
 * status_from_screen maps a reading, the time since the last output and the agent to a
 * SessionStatus. evaluate_status applies these over time through StatusTracking: a starting
 * period, an allowance for background jobs, the status_since and working_since times, and
 * finished_at after a long enough working stretch. StatusTimeline drives it all with a clock the
 * test moves.
 */
#include "agents/status.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pivrad {
namespace {

using namespace std::chrono_literals;

// Gives each status a word so that failure messages are readable. The "?" only covers a value
// outside the five listed cases.
const char* name_of(SessionStatus s) {
    switch (s) {
        case SessionStatus::Starting:
            return "starting";
        case SessionStatus::Working:
            return "working";
        case SessionStatus::Blocked:
            return "blocked";
        case SessionStatus::Idle:
            return "idle";
        case SessionStatus::Exited:
            return "exited";
    }
    return "?";
}

// Joins piece the given number of times; a count of zero or less gives an empty string.
std::string repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Forty U+2500 characters, well over the ten that is_rule_line needs.
const std::string rule = repeat("\u2500", 40);

// A screen laid out like the agents' own: text, then the input box between two rules, then a
// footer line under the box.
std::string boxed_screen(std::string_view above, std::string_view footer = "? for shortcuts") {
    // The text, a blank line, the top rule, a "> " prompt, the bottom rule, the footer indented by
    // two spaces, then empty lines. Those empty lines are left for the footer readers to skip.
    return std::string(above) + "\n\n" + rule + "\n> \n" + rule + "\n  " + std::string(footer) +
           "\n\n\n";
}

// ---- detect_agent ----

TEST(DetectAgent, NamesTheAgentFromTheProgramOrThePackageItRuns) {
    struct Row {
        const char* name;
        std::string program;
        std::vector<std::string> args;
        std::optional<std::string> expected;
    };
    // The program's last path component must match a known agent exactly, and case counts. For
    // npx, bunx or pnpx, arguments starting with '-' are skipped, and the first argument that
    // names an agent wins. Before matching, leading @ signs and a scope up to the slash are
    // removed, and a trailing -code is stripped. A version tag keeps -code from being stripped,
    // and -code is never stripped from the program name itself.
    const std::vector<Row> rows = {
        {"program path's last component", "/opt/bin/claude", {}, "claude"},
        {"bare program name", "codex", {"--full-auto"}, "codex"},
        {"every known agent by name", "cursor-agent", {}, "cursor-agent"},
        {"npx runs a scoped package whose name ends in -code",
         "npx",
         {"example/claude-code"},
         "claude"},
        {"npx skips options before the package",
         "npx",
         {"-y", "@anthropic-ai/claude-code"},
         "claude"},
        {"bunx runs the agent by its own name", "bunx", {"claude"}, "claude"},
        {"pnpx with leading at signs", "pnpx", {"@@gemini"}, "gemini"},
        {"the first package that names an agent wins", "npx", {"codex", "claude"}, "codex"},
        {"a version tag hides the -code suffix",
         "npx",
         {"@anthropic-ai/claude-code@latest"},
         std::nullopt},
        {"-code is never dropped from the program itself", "claude-code", {}, std::nullopt},
        {"-code alone is no agent", "npx", {"-code"}, std::nullopt},
        {"package runner path is recognised by its last component",
         "/usr/local/bin/npx",
         {"opencode"},
         "opencode"},
        {"a runner with no agent package", "npx", {"prettier", "--write"}, std::nullopt},
        {"comparisons are case-sensitive", "Claude", {}, std::nullopt},
        {"runner names are exact", "npx2", {"claude"}, std::nullopt},
        {"program ending in a slash", "/usr/bin/", {}, std::nullopt},
        {"empty program", "", {"claude"}, std::nullopt},
        {"plain program", "/usr/bin/vim", {"claude"}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(detect_agent(row.program, row.args), row.expected);
    }
}

// ---- is_rule_line ----

TEST(IsRuleLine, NeedsTenBoxDrawingDashesAfterTrimming) {
    struct Row {
        const char* name;
        std::string line;
        bool expected;
    };
    // After trimming ASCII and Unicode white space, the line must consist only of U+2500, at least
    // ten of them. A heavy U+2501, ASCII hyphens, an inner space, a trailing character or broken
    // UTF-8 all fail.
    const std::vector<Row> rows = {
        {"nine dashes are too few", repeat("\u2500", 9), false},
        {"ten dashes", repeat("\u2500", 10), true},
        {"surrounding spaces and tabs", "  \t" + repeat("\u2500", 12) + "   ", true},
        {"Unicode white space around (no-break, ideographic)",
         "\u00a0" + repeat("\u2500", 10) + "\u3000", true},
        {"nine dashes padded with spaces", " " + repeat("\u2500", 9) + " ", false},
        {"space inside the rule", repeat("\u2500", 5) + " " + repeat("\u2500", 5), false},
        {"another character at the end", repeat("\u2500", 12) + "x", false},
        {"heavy box drawing is not a rule", repeat("\u2501", 12), false},
        {"ascii dashes", "----------------", false},
        {"empty", "", false},
        {"invalid UTF-8 inside", repeat("\u2500", 10) + "\xe2\x94", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(is_rule_line(row.line), row.expected);
    }
}

// ---- status_from_screen ----

struct ScreenRow {
    const char* name;
    std::optional<std::string> agent;
    std::string screen;
    // Time since the session last printed. The rows show it matters only for agents without their
    // own screen rules.
    std::chrono::nanoseconds since_output;
    SessionStatus expected;
};

void check_screens(const std::vector<ScreenRow>& rows) {
    for (const ScreenRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The screen goes through read_screen before status_from_screen, just as a live session's
        // does. Names are compared as strings so that a failure shows words.
        EXPECT_STREQ(
            name_of(status_from_screen(read_screen(row.screen), row.since_output, row.agent)),
            name_of(row.expected));
    }
}

std::string lines_below(std::string_view top, int count) {
    std::string out(top);
    for (int i = 0; i < count; ++i)
        out += "\nline " + std::to_string(i) + "\n   \n";
    return out;
}

TEST(StatusFromScreen, RecognisedAgentsAreJudgedByTheirScreenAlone) {
    // For claude, codex and opencode the time since output is ignored. A working phrase gives
    // Working even after 10 s of quiet, a blocked phrase gives Blocked, and neither gives Idle
    // even with output just now. A working phrase beats a blocked one, and matching ignores case.
    check_screens({
        {"claude at work", "claude",
         boxed_screen(
             "\u273b Thinking\u2026 (12s \u00b7 \u2191 1.2k tokens \u00b7 esc to interrupt)"),
         0s, SessionStatus::Working},
        {"working phrase ignores case", "claude", boxed_screen("Pondering (ESC to Interrupt)"), 0s,
         SessionStatus::Working},
        {"claude asks for permission", "claude",
         "Bash command\n  rm -rf build\nDo you want to proceed?\n\u276f 1. Yes\n  2. No\n", 10s,
         SessionStatus::Blocked},
        {"claude neither working nor asking is idle however recent its output", "claude",
         boxed_screen("\u23fa Done. All tests pass."), 0s, SessionStatus::Idle},
        {"working and blocked phrases together are working", "claude",
         "Do you want to proceed?\n\u273b Running\u2026 (esc to interrupt)\n", 10s,
         SessionStatus::Working},
        {"codex at work", "codex", "\u2022 Working (5s \u2022 Esc to interrupt)\n\u203a \n", 10s,
         SessionStatus::Working},
        {"codex approval menu", "codex",
         "Allow command?\n\u203a 1. Yes, proceed\n  2. No, tell Codex what to do\n", 10s,
         SessionStatus::Blocked},
        {"codex approval menu in capitals", "codex", "\u203a 1. YES\n", 10s,
         SessionStatus::Blocked},
        {"opencode at work", "opencode", "\u2b1d\u2b1d\u2b1d  esc interrupt\n", 10s,
         SessionStatus::Working},
        {"opencode without phrase is idle", "opencode", "ask anything\n", 0s, SessionStatus::Idle},
        {"every blocked phrase: would you like to", "claude", "Would you like to continue?\n", 10s,
         SessionStatus::Blocked},
        {"every blocked phrase: allow this", "claude", "Allow this edit?\n", 10s,
         SessionStatus::Blocked},
        {"every blocked phrase: approve", "claude", "Approve plan\n", 10s, SessionStatus::Blocked},
        {"every blocked phrase: (y/n)", "claude", "Overwrite? (Y/n)\n", 10s,
         SessionStatus::Blocked},
        {"every blocked phrase: press enter", "claude", "Press Enter to continue\u2026\n", 10s,
         SessionStatus::Blocked},
        {"every blocked phrase: waiting for input", "claude", "Waiting for your input\n", 10s,
         SessionStatus::Blocked},
        {"every working phrase: ctrl+c", "claude", "Building (ctrl+c to interrupt)\n", 10s,
         SessionStatus::Working},
        {"every working phrase: press esc to stop", "claude", "Press Esc to stop\n", 10s,
         SessionStatus::Working},
    });
}

TEST(StatusFromScreen, OnlyTheLastFifteenNonBlankLinesCount) {
    // With 14 lines below, the phrase is the fifteenth non-blank line from the bottom and still
    // counts; with 15 it is the sixteenth and is ignored. Whitespace-only lines are not counted
    // and CRLF ends are accepted. A phrase split over two lines is not matched.
    check_screens({
        {"phrase with fourteen non-blank lines below it", "claude",
         lines_below("esc to interrupt", 14), 10s, SessionStatus::Working},
        {"phrase above the last fifteen non-blank lines", "claude",
         lines_below("esc to interrupt", 15), 10s, SessionStatus::Idle},
        {"blocked phrase above the tail", "claude", lines_below("Do you want to proceed?", 15), 10s,
         SessionStatus::Idle},
        {"blank lines at the bottom do not push the phrase out", "claude",
         "esc to interrupt" + repeat("\n  \t ", 40), 10s, SessionStatus::Working},
        {"CRLF line ends", "claude", "Do you want to proceed?\r\n" + repeat("x\r\n", 14), 10s,
         SessionStatus::Blocked},
        {"phrases do not span lines", "claude", "esc to\ninterrupt\n", 10s, SessionStatus::Idle},
    });
}

TEST(StatusFromScreen, OtherProgramsAreWorkingWhileOutputIsRecent) {
    // Without screen rules for the agent, output in the last 1.5 s means Working. At exactly 1500
    // ms it is Idle, so that bound is exclusive. Working and blocked phrases still decide
    // regardless of timing, as in gemini's 30 s case.
    check_screens({
        {"plain program printed just now", std::nullopt, "$ make\n", 0s, SessionStatus::Working},
        {"plain program quiet for just under 1.5 s", std::nullopt, "", 1499999999ns,
         SessionStatus::Working},
        {"plain program quiet for 1.5 s", std::nullopt, "", 1500ms, SessionStatus::Idle},
        {"unrecognised agent uses the timing too", "aider", "> ", 200ms, SessionStatus::Working},
        {"unrecognised agent after a pause", "gemini", "> ", 5s, SessionStatus::Idle},
        {"unrecognised agent's working phrase", "gemini", "\u2807 Reading (esc to cancel, 3s)\n",
         30s, SessionStatus::Working},
        {"unrecognised agent's blocked phrase", "gemini", "Apply this change? [y/N]\n", 0s,
         SessionStatus::Blocked},
    });
}

TEST(StatusFromScreen, TheLineAboveTheInputBoxCanSayBackgroundAgentsRun) {
    // Twenty spaces is the indentation at which a line above the box is passed over; nineteen is
    // not enough.
    const std::string deep = repeat(" ", 20);
    // The box is framed by the last two rules. Going upward from the top rule, the first non-blank
    // line indented by fewer than twenty spaces must say the agent is waiting for background
    // agents. That line turns Idle into Working even when it is far above the fifteen-line tail.
    check_screens({
        {"waiting for background agents", "claude",
         boxed_screen("Waiting for 2 background agents to finish"), 10s, SessionStatus::Working},
        {"one background agent, mixed case", "claude",
         boxed_screen("  \u273b Waiting for 1 Background Agent to finish"), 10s,
         SessionStatus::Working},
        {"deeper-indented lines are passed over", "claude",
         boxed_screen("Waiting for 1 background agent to finish\n" + deep + "\u2514 task 1"), 10s,
         SessionStatus::Working},
        {"only the first line with shallow indentation is examined", "claude",
         boxed_screen("Waiting for 1 background agent to finish\n" + repeat(" ", 19) +
                      "\u2514 task 1"),
         10s, SessionStatus::Idle},
        {"the phrase below the box does not count", "claude",
         "text\n" + rule + "\n> \n" + rule + "\nWaiting for 1 background agent to finish\n", 10s,
         SessionStatus::Idle},
        {"one rule is no input box", "claude",
         "Waiting for 1 background agent to finish\n" + rule + "\n> \n", 10s, SessionStatus::Idle},
        {"the box's top rule is the second-to-last rule", "claude",
         "Waiting for 1 background agent to finish\n" + rule + "\nnewer text\n" +
             boxed_screen("Done."),
         10s, SessionStatus::Idle},
        {"phrase far above the tail still counts", "claude",
         boxed_screen(lines_below("x", 0) + "\nWaiting for 1 background agent to finish\n" +
                      repeat(deep + "detail\n", 20)),
         10s, SessionStatus::Working},
    });
}

// ---- background jobs ----

TEST(BackgroundJobs, ReadsTheFooterUnderTheInputBox) {
    struct Row {
        const char* name;
        std::string screen;
        bool expected;
    };
    // Only the first non-blank line after the last rule is read, and only when an earlier rule
    // makes a box. The line is split at " · ", and some part must be exactly a count and a word.
    // The count is digits, with at most one leading plus, that fit in 32 bits. The word is
    // "shell", "shells", "monitor" or "monitors", in lower case.
    const std::vector<Row> rows = {
        {"shells before a hint", boxed_screen("Done.", "2 shells \u00b7 ctrl+t to show"), true},
        {"a single shell", boxed_screen("Done.", "1 shell"), true},
        {"monitors with a plus sign", boxed_screen("Done.", "+3 monitors"), true},
        {"a single monitor in a later part", boxed_screen("Done.", "? for help \u00b7 1 monitor"),
         true},
        {"zero shells still count", boxed_screen("Done.", "0 shells"), true},
        {"largest 32-bit count", boxed_screen("Done.", "4294967295 shells"), true},
        {"leading zeros", boxed_screen("Done.", "007 shells"), true},
        {"count past 32 bits", boxed_screen("Done.", "4294967296 shells"), false},
        {"three words", boxed_screen("Done.", "2 shells running \u00b7 ctrl+t to show"), false},
        {"words are case-sensitive", boxed_screen("Done.", "2 Shells"), false},
        {"a lone plus is no number", boxed_screen("Done.", "+ shells"), false},
        {"a minus sign is no number", boxed_screen("Done.", "-1 shells"), false},
        {"two plus signs", boxed_screen("Done.", "++1 shells"), false},
        {"separator without spaces", boxed_screen("Done.", "2 shells\u00b7ctrl+t"), false},
        {"other words", boxed_screen("Done.", "2 files \u00b7 3 tasks"), false},
        {"blank lines between rule and footer are skipped",
         "x\n" + rule + "\n>\n" + rule + "\n\n   \n2 shells\n", true},
        {"only the line right after the last rule", boxed_screen("Done.", "hint\n2 shells"), false},
        {"nothing after the last rule", "x\n" + rule + "\n>\n" + rule + "\n\n", false},
        {"a single rule", "x\n" + rule + "\n2 shells\n", false},
        {"no rules", "2 shells\n", false},
        {"empty screen", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(read_screen(row.screen).background_jobs, row.expected);
    }
}

// ---- the evaluation over time ----

const std::string claude_working = boxed_screen("\u273b Thinking\u2026 (esc to interrupt)");
// Fixed screens for the timelines. Working has the working phrase and blocked has the permission
// menu. Idle has neither, and jobs is idle with a shell count in the footer.
const std::string claude_blocked = "Do you want to proceed?\n\u276f 1. Yes\n  2. No\n";
const std::string claude_idle = boxed_screen("\u23fa Done.");
const std::string claude_jobs = boxed_screen("\u23fa Done.", "2 shells \u00b7 ctrl+t to show");

// A session's status state driven by a clock the test moves.
constexpr std::uint64_t unix0 = 1'700'000'000;

class StatusTimeline : public ::testing::Test {
  protected:
    // All offsets are added to t0, so every time a test uses lies at or after it.
    const MonoTime t0 = MonoTime(24h);
    std::optional<std::string> agent = "claude";
    SessionStatus status = SessionStatus::Starting;
    // Carried across eval calls like a live session's state. The tests set last_output and status
    // directly to simulate events.
    StatusTracking state;
    MonoTime last_output;
    bool changed = false;

    // The session was spawned at t0, its status dates from unix0, and its last output is taken to
    // be the spawn itself.
    void SetUp() override {
        state.timing.spawned_at = t0;
        state.timing.status_since = unix0;
        last_output = t0;
    }

    MonoTime at(std::chrono::milliseconds offset) const { return t0 + offset; }
    std::uint64_t unix_at(std::chrono::milliseconds offset) const {
        // Whole seconds only: 5900 ms gives unix0 + 5.
        return unix0 + static_cast<std::uint64_t>(offset.count() / 1000);
    }

    std::string eval(std::chrono::milliseconds offset, const std::string& screen) {
        ScreenReading reading = read_screen(screen);
        // Passes both clocks at the same offset. changed keeps whether evaluate_status reported a
        // change in status.
        StatusInput input{agent, reading, last_output, {at(offset), unix_at(offset)}};
        changed = evaluate_status(input, status, state);
        return name_of(status);
    }
};

TEST_F(StatusTimeline, AQuietProgramIsStartingForTwoSecondsThenIdle) {
    agent.reset();
    // With no output and no agent, the session stays Starting for two seconds from spawn. It is
    // still Starting at 1999 ms and becomes Idle at 2000 ms, when status_since moves to unix0 + 2.
    EXPECT_EQ(eval(0ms, ""), "starting");
    EXPECT_FALSE(changed);
    EXPECT_EQ(eval(1999ms, ""), "starting");
    EXPECT_EQ(eval(2000ms, ""), "idle");
    EXPECT_TRUE(changed);
    EXPECT_EQ(state.timing.status_since, unix0 + 2);
}

TEST_F(StatusTimeline, AProgramThatKeepsPrintingIsWorkingAfterTheStartingPeriod) {
    agent.reset();
    for (auto t : {300ms, 900ms, 1800ms}) {
        last_output = at(t - 100ms);
        // Inside the first two seconds even fresh output leaves the status Starting.
        EXPECT_EQ(eval(t, "$ build\n"), "starting");
    }
    last_output = at(2000ms);
    // Output 100 ms old, after the starting period, gives Working, and working_since records the
    // time of this evaluation.
    EXPECT_EQ(eval(2100ms, "$ build\n"), "working");
    EXPECT_EQ(state.timing.working_since, at(2100ms));
}

TEST_F(StatusTimeline, OutputAfterTheStartingPeriodNeverReturnsToStarting) {
    // Idle is reached at 2.5 s, and later output does not bring back Starting.
    EXPECT_EQ(eval(2500ms, claude_idle), "idle");
    last_output = at(2600ms);
    EXPECT_EQ(eval(2700ms, claude_idle), "idle");
}

TEST_F(StatusTimeline, AClockThatWentBackwardsCountsAsNoTimeSinceOutput) {
    agent.reset();
    last_output = at(10s);
    // The output is newer than the evaluation time, so the time since output counts as zero, which
    // gives Working.
    EXPECT_EQ(eval(5s, "x"), "working");
}

TEST_F(StatusTimeline, BackgroundJobsKeepAnIdleAgentWorkingForTwentyMinutes) {
    EXPECT_EQ(eval(1s, claude_jobs), "starting");
    EXPECT_FALSE(state.jobs_since) << "the starting period leaves the stretch alone";
    // Jobs in the footer of an otherwise idle screen give Working, and the stretch starts at this
    // evaluation.
    EXPECT_EQ(eval(5s, claude_jobs), "working");
    EXPECT_EQ(state.jobs_since, at(5s));
    EXPECT_EQ(eval(5s + 1199999ms, claude_jobs), "working");
    // The stretch ends exactly 1200 s after jobs_since; 1199.999 s still counted as Working.
    EXPECT_EQ(eval(5s + 1200s, claude_jobs), "idle");
    EXPECT_EQ(state.jobs_since, at(5s)) << "the stretch goes on while the footer stays";
    EXPECT_EQ(eval(5s + 1300s, claude_jobs), "idle");
    // A screen without the footer clears jobs_since, so the next footer at 1302 s starts a fresh
    // stretch.
    EXPECT_EQ(eval(5s + 1301s, claude_idle), "idle");
    EXPECT_FALSE(state.jobs_since);
    EXPECT_EQ(eval(5s + 1302s, claude_jobs), "working") << "a new stretch starts";
}

TEST_F(StatusTimeline, BackgroundJobsDoNotCountWhileTheScreenIsBlocked) {
    EXPECT_EQ(eval(3s, claude_jobs), "working");
    // A blocked screen wins over the footer and clears the jobs stretch.
    EXPECT_EQ(eval(4s, claude_blocked + claude_jobs), "blocked");
    EXPECT_FALSE(state.jobs_since);
}

struct FinishStep {
    std::chrono::milliseconds at;
    // Points at one of the fixed screens so that rows can be built as plain values.
    const std::string* screen;
};

struct FinishRow {
    const char* name;
    std::vector<FinishStep> steps;
    // The finished_at expected once all steps have run, or nullopt when it is never set.
    std::optional<std::uint64_t> finished_at;
};

// The row's name, so that the test's name stays the same from build to build (gtest would print
// the row's bytes, pointers included).
void PrintTo(const FinishRow& row, std::ostream* out) {
    *out << row.name;
}

class FinishedAt : public StatusTimeline, public ::testing::WithParamInterface<FinishRow> {};

// finished_at is set when an idle evaluation ends a working stretch of at least 3 s. Working from
// 3 s to 6 s gives unix0 + 6, while 3 s to 5.9 s gives nothing. A blocked step that returns to
// working keeps the stretch, but blocked straight to idle sets nothing. A later short stretch
// keeps the earlier time, and a later long one replaces it.
TEST_P(FinishedAt, IsSetOnlyAfterAWorkingStretchOfThreeSeconds) {
    for (const FinishStep& step : GetParam().steps)
        eval(step.at, *step.screen);
    EXPECT_EQ(state.timing.finished_at, GetParam().finished_at);
    EXPECT_EQ(name_of(status), std::string("idle"));
}

INSTANTIATE_TEST_SUITE_P(
    Timelines, FinishedAt,
    ::testing::Values(FinishRow{"idle after 2.9 s of work",
                                {{3s, &claude_working}, {5900ms, &claude_idle}},
                                std::nullopt},
                      FinishRow{"idle after 3.0 s of work",
                                {{3s, &claude_working}, {6s, &claude_idle}},
                                unix0 + 6},
                      FinishRow{"working then blocked then idle",
                                {{3s, &claude_working}, {4s, &claude_blocked}, {10s, &claude_idle}},
                                std::nullopt},
                      FinishRow{"a question inside the stretch counts towards it",
                                {{3s, &claude_working},
                                 {4s, &claude_blocked},
                                 {5s, &claude_working},
                                 {6s, &claude_idle}},
                                unix0 + 6},
                      FinishRow{"idle from starting", {{3s, &claude_idle}}, std::nullopt},
                      FinishRow{"kept through a short second stretch",
                                {{3s, &claude_working},
                                 {7s, &claude_idle},
                                 {8s, &claude_working},
                                 {10900ms, &claude_idle}},
                                unix0 + 7},
                      FinishRow{"replaced by a later long stretch",
                                {{3s, &claude_working},
                                 {7s, &claude_idle},
                                 {20s, &claude_working},
                                 {25s, &claude_idle}},
                                unix0 + 25}),
    [](const auto& row_info) {
        // gtest needs parameter names made of letters, digits and underscores, so every other
        // character becomes '_'.
        std::string name = row_info.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

TEST_F(StatusTimeline, ALongWorkingStretchClearsTheLastFinishedTime) {
    eval(3s, claude_working);
    eval(7s, claude_idle);
    ASSERT_EQ(state.timing.finished_at, unix0 + 7);
    eval(8s, claude_working);
    eval(10900ms, claude_working);
    // At 10.9 s the new stretch has run only 2.9 s, so the earlier finished_at stays.
    EXPECT_EQ(state.timing.finished_at, unix0 + 7);
    eval(11s, claude_working);
    EXPECT_FALSE(state.timing.finished_at) << "cleared while the new stretch is still running";
}

TEST_F(StatusTimeline, StatusSinceMovesOnlyOnAChange) {
    eval(3s, claude_working);
    // The change from Starting to Working at 3 s moves status_since to unix0 + 3.
    EXPECT_EQ(state.timing.status_since, unix0 + 3);
    eval(4s, claude_working);
    EXPECT_FALSE(changed);
    EXPECT_EQ(state.timing.status_since, unix0 + 3);
    eval(9s, claude_blocked);
    EXPECT_TRUE(changed);
    EXPECT_EQ(state.timing.status_since, unix0 + 9);
    EXPECT_EQ(state.timing.working_since, at(3s)) << "blocked keeps the working stretch";
}

TEST_F(StatusTimeline, AnExitedSessionIsNeverEvaluatedAgain) {
    eval(3s, claude_working);
    status = SessionStatus::Exited;
    const StatusTracking before = state;
    // An Exited status is left as it is: changed is false and the timing fields keep their values.
    EXPECT_EQ(eval(10s, claude_idle), "exited");
    EXPECT_FALSE(changed);
    EXPECT_EQ(state.timing.status_since, before.timing.status_since);
    EXPECT_EQ(state.timing.working_since, before.timing.working_since);
}

TEST(ApplyStatusChange, PublishesOnlyRealChangesAndNeverReplacesExited) {
    StatusTiming timing;
    const StatusClock clock{MonoTime(1h), 42};
    SessionStatus current = SessionStatus::Idle;
    // The same status reports no change and leaves status_since untouched.
    EXPECT_FALSE(apply_status_change(current, SessionStatus::Idle, timing, clock));
    EXPECT_EQ(timing.status_since, 0u);
    current = SessionStatus::Exited;
    // Exited cannot be replaced, and working_since stays unset.
    EXPECT_FALSE(apply_status_change(current, SessionStatus::Working, timing, clock));
    EXPECT_EQ(current, SessionStatus::Exited);
    EXPECT_FALSE(timing.working_since);
}

}  // namespace
}  // namespace pivrad
