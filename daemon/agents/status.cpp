/*
 * Turns a terminal screen, a command line and monotonic instants handed in by the caller into a
 * session status. read_screen lower-cases the bottom lines and looks for working and blocked
 * phrases, then for an input box framed by U+2500 rules whose label mentions background agents or
 * whose footer counts background jobs. evaluate_status runs judge_screen, apply_background_jobs
 * and apply_status_change in that order, updating the caller's StatusTracking. Stretches carry
 * across calls through jobs_since and working_since, so each evaluation of a session needs the
 * same StatusTracking as the one before.
 */
#include "agents/status.hpp"
#include "base/unicode.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace pivrad {
namespace {

using namespace std::chrono_literals;

constexpr std::array<std::string_view, 12> known_agents = {
    "claude", "codex", "gemini", "opencode", "cursor-agent", "copilot",
    "aider",  "goose", "crush",  "qwen",     "grok",         "amp"};
// Only for these runners are the arguments searched for an agent.
constexpr std::array<std::string_view, 3> package_runners = {"npx", "bunx", "pnpx"};
// Agents whose screens we understand well enough to trust them over output timing.
constexpr std::array<std::string_view, 3> screen_agents = {"claude", "codex", "opencode"};

// Matched against the lower-cased tail, so each phrase must be written in lower case.
constexpr std::array<std::string_view, 5> working_phrases = {
    "esc to interrupt", "ctrl+c to interrupt", "press esc to stop", "esc interrupt",
    "(esc to cancel"};
constexpr std::array<std::string_view, 10> blocked_phrases = {"do you want to",
                                                              "would you like to",
                                                              "allow this",
                                                              "approve",
                                                              "(y/n)",
                                                              "[y/n]",
                                                              "\u276f 1. yes",
                                                              "\u203a 1. yes",
                                                              "press enter to continue",
                                                              "waiting for your input"};
constexpr std::array<std::string_view, 2> background_agent_phrases = {
    "background agent to finish", "background agents to finish"};
constexpr std::array<std::string_view, 4> background_job_words = {"shell", "shells", "monitor",
                                                                  "monitors"};

constexpr size_t tail_lines = 15;
constexpr size_t max_box_label_indent = 19;  // bytes of leading white space
constexpr std::string_view footer_separator = " \u00b7 ";
constexpr auto starting_period = 2s;
constexpr auto output_recency = 1500ms;
constexpr auto background_jobs_limit = 1200s;
// A working stretch shorter than this ends without setting finished_at.
constexpr auto finished_min_stretch = 3s;
constexpr char32_t rule_char = 0x2500;

template <size_t N>
bool is_one_of(std::string_view s, const std::array<std::string_view, N>& set) {
    return std::find(set.begin(), set.end(), s) != set.end();
}

template <size_t N>
bool contains_any(std::string_view text, const std::array<std::string_view, N>& phrases) {
    return std::any_of(phrases.begin(), phrases.end(),
                       [&](std::string_view p) { return text.find(p) != std::string_view::npos; });
}

bool is_space(int32_t c) {
    // A negative result from next_code_point is never white space.
    return c >= 0 && is_white_space(static_cast<char32_t>(c));
}

// Byte length of the leading white space.
size_t leading_space(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        // next_code_point advances i, so at holds the byte offset that is returned once a
        // non-space appears.
        size_t at = i;
        if (!is_space(next_code_point(s, i)))
            return at;
    }
    return s.size();
}

// The last `tail_lines` non-blank lines, bottom line first, joined with "\n" and lower-cased.
std::string lower_tail(const std::vector<std::string_view>& lines) {
    std::string tail;
    size_t taken = 0;
    // taken counts lines; reading from rbegin, a list of 20 lines yields the 20th down to the 6th.
    for (auto it = lines.rbegin(); it != lines.rend() && taken < tail_lines; ++it, ++taken) {
        if (taken > 0)
            tail += '\n';
        tail += *it;
    }
    return to_lower_full(tail);
}

std::vector<size_t> rule_positions(const std::vector<std::string_view>& lines) {
    std::vector<size_t> rules;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (is_rule_line(lines[i]))
            rules.push_back(i);
    }
    return rules;
}

// The line that labels the input box (the first line above its top rule that is not indented
// past the limit) says the agent waits for background agents.
bool waits_for_background_agents(const std::vector<std::string_view>& lines) {
    std::vector<size_t> rules = rule_positions(lines);
    if (rules.size() < 2)
        return false;
    for (size_t i = rules[rules.size() - 2]; i-- > 0;) {
        // The first line within 19 bytes of indent decides, match or not; deeper lines are
        // skipped.
        if (leading_space(lines[i]) <= max_box_label_indent) {
            return contains_any(to_lower_full(lines[i]), background_agent_phrases);
        }
    }
    return false;
}

std::vector<std::string_view> split_words(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0, word_start = std::string_view::npos;
    while (i < s.size()) {
        size_t at = i;
        bool space = is_space(next_code_point(s, i));
        // Runs of spaces give no empty words: "2  shells " gives "2" and "shells".
        if (space && word_start != std::string_view::npos) {
            words.push_back(s.substr(word_start, at - word_start));
            word_start = std::string_view::npos;
        } else if (!space && word_start == std::string_view::npos) {
            word_start = at;
        }
    }
    if (word_start != std::string_view::npos)
        words.push_back(s.substr(word_start));
    return words;
}

bool names_background_jobs(std::string_view part) {
    std::vector<std::string_view> words = split_words(part);
    // "2 shells" matches; "ctrl+t to show" and "2 running shells" do not.
    return words.size() == 2 && parse_u32(words[0]).has_value() &&
           is_one_of(words[1], background_job_words);
}

// The footer under the input box (the line below its bottom rule) names background jobs.
bool footer_names_background_jobs(const std::vector<std::string_view>& lines) {
    std::vector<size_t> rules = rule_positions(lines);
    // A last rule on the last line leaves no footer.
    if (rules.size() < 2 || rules.back() + 1 >= lines.size())
        return false;
    std::string_view footer = lines[rules.back() + 1];
    while (true) {
        // With no separator left, substr(0, npos) takes the remainder, so the last part is still
        // checked.
        size_t sep = footer.find(footer_separator);
        if (names_background_jobs(footer.substr(0, sep)))
            return true;
        if (sep == std::string_view::npos)
            return false;
        // E.g. "2 shells · ctrl+t to show" succeeds on its first part, "2 shells ".
        footer.remove_prefix(sep + footer_separator.size());
    }
}

// `to - from`, or zero when the clock went backwards.
std::chrono::nanoseconds elapsed(MonoTime from, MonoTime to) {
    return to > from ? std::chrono::nanoseconds(to - from) : std::chrono::nanoseconds::zero();
}

std::string_view last_component(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The agent a package argument names: "@scope/claude-code" names claude.
std::optional<std::string> package_agent(std::string_view arg) {
    // Every leading "@" goes: "@scope/claude-code" becomes "scope/claude-code", then
    // "claude-code", then "claude".
    while (arg.starts_with('@'))
        arg.remove_prefix(1);
    std::string_view name = last_component(arg);
    constexpr std::string_view code_suffix = "-code";
    // The size check keeps a bare "-code" from becoming empty.
    if (name.size() > code_suffix.size() && name.ends_with(code_suffix)) {
        name.remove_suffix(code_suffix.size());
    }
    if (is_one_of(name, known_agents))
        return std::string(name);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> detect_agent(std::string_view program,
                                        const std::vector<std::string>& args) {
    std::string_view name = last_component(program);
    if (name.empty())
        return std::nullopt;
    if (is_one_of(name, known_agents))
        return std::string(name);
    if (!is_one_of(name, package_runners))
        return std::nullopt;
    // The first argument naming an agent wins; flags such as "-y" just fail to match.
    for (const std::string& arg : args) {
        if (auto agent = package_agent(arg))
            return agent;
    }
    return std::nullopt;
}

bool is_rule_line(std::string_view line) {
    std::string_view text = trim_white_space(line);
    size_t count = 0;
    // count counts code points, not bytes: ten U+2500 characters, 30 bytes of UTF-8, make a rule.
    for (size_t i = 0; i < text.size(); ++count) {
        if (next_code_point(text, i) != static_cast<int32_t>(rule_char))
            return false;
    }
    return count >= 10;
}

ScreenReading read_screen(std::string_view screen) {
    std::vector<std::string_view> lines = nonblank_lines(screen);
    std::string tail = lower_tail(lines);
    // Working phrases are checked before blocked ones, so a tail holding both reads as Working.
    if (contains_any(tail, working_phrases))
        return {SessionStatus::Working, false};
    if (contains_any(tail, blocked_phrases))
        return {SessionStatus::Blocked, false};
    if (waits_for_background_agents(lines))
        return {SessionStatus::Working, false};
    return {std::nullopt, footer_names_background_jobs(lines)};
}

SessionStatus status_from_screen(const ScreenReading& screen, std::chrono::nanoseconds since_output,
                                 std::optional<std::string_view> agent) {
    if (screen.shown)
        return *screen.shown;
    // Screen agents with no shown status are Idle at once, whatever their recent output.
    if (agent && is_one_of(*agent, screen_agents))
        return SessionStatus::Idle;
    // Output 1.2 s ago gives Working; 1.5 s or more gives Idle.
    return since_output < output_recency ? SessionStatus::Working : SessionStatus::Idle;
}

ScreenVerdict judge_screen(const ScreenReading& screen, std::optional<std::string_view> agent,
                           MonoTime spawned_at, MonoTime last_output_at, MonoTime now) {
    std::chrono::nanoseconds since_output = elapsed(last_output_at, now);
    // Both must hold: spawned 1 s ago with output 0.5 s ago is Starting; spawned 3 s ago is judged
    // by the screen.
    if (elapsed(spawned_at, now) < starting_period && since_output < starting_period) {
        return {SessionStatus::Starting, false};
    }
    SessionStatus status = status_from_screen(screen, since_output, agent);
    bool jobs = status == SessionStatus::Idle && screen.background_jobs;
    return {status, jobs};
}

SessionStatus apply_background_jobs(const ScreenVerdict& verdict,
                                    std::optional<MonoTime>& jobs_since, MonoTime now) {
    if (verdict.status == SessionStatus::Starting)
        return verdict.status;
    if (!verdict.background_jobs) {
        // Any evaluation without jobs ends the stretch, so jobs seen later start a fresh window.
        jobs_since.reset();
        return verdict.status;
    }
    if (!jobs_since)
        jobs_since = now;
    // Past the limit the verdict's Idle shows through until a job-free evaluation resets the
    // stretch.
    return elapsed(*jobs_since, now) < background_jobs_limit ? SessionStatus::Working
                                                             : verdict.status;
}

void clear_finished_after_long_work(StatusTiming& timing, MonoTime now) {
    // Called on every Working evaluation, not only on a change, so finished_at goes once the
    // stretch reaches 3 s while the status is still Working.
    if (timing.working_since && elapsed(*timing.working_since, now) >= finished_min_stretch) {
        timing.finished_at.reset();
    }
}

void note_status_change(StatusTiming& timing, SessionStatus old_status, SessionStatus new_status,
                        const StatusClock& clock) {
    timing.status_since = clock.unix_now;
    if (new_status == SessionStatus::Working) {
        // An existing start is kept: Working, Blocked, Working again counts from the first
        // Working.
        if (!timing.working_since)
            timing.working_since = clock.now;
    } else if (new_status == SessionStatus::Blocked) {
        // A question in the middle of the work belongs to the same working stretch.
    } else if (new_status == SessionStatus::Idle && old_status == SessionStatus::Working) {
        // E.g. Working at 0 s, Blocked at 2 s, Working at 4 s, Idle at 5 s: 5 s is at least 3 s,
        // so finished_at is set.
        std::optional<MonoTime> since = std::exchange(timing.working_since, std::nullopt);
        if (since && elapsed(*since, clock.now) >= finished_min_stretch) {
            timing.finished_at = clock.unix_now;
        }
    } else {
        // Every other case, Idle after Blocked included, drops the stretch without setting
        // finished_at.
        timing.working_since.reset();
    }
}

bool apply_status_change(SessionStatus& current, SessionStatus next, StatusTiming& timing,
                         const StatusClock& clock) {
    // An unchanged status leaves status_since alone.
    if (next == current || current == SessionStatus::Exited)
        return false;
    note_status_change(timing, current, next, clock);
    current = next;
    return true;
}

bool evaluate_status(const StatusInput& input, SessionStatus& status, StatusTracking& tracking) {
    // An exited session returns before anything in tracking changes.
    if (status == SessionStatus::Exited)
        return false;
    MonoTime now = input.clock.now;
    ScreenVerdict verdict = judge_screen(input.screen, input.agent, tracking.timing.spawned_at,
                                         input.last_output_at, now);
    // The background rule needs the verdict, and the finished check and the change both see the
    // status it decides.
    SessionStatus next = apply_background_jobs(verdict, tracking.jobs_since, now);
    if (next == SessionStatus::Working)
        clear_finished_after_long_work(tracking.timing, now);
    return apply_status_change(status, next, tracking.timing, input.clock);
}

}  // namespace pivrad
