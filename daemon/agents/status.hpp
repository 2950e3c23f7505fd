// Activity detection: whether a session's agent is working, blocked on the user, or idle.
//
// Everything here is a pure function of its inputs: the screen text, the agent kind and the
// monotonic instants are handed in, and nothing reads a clock or takes a lock. The session owns
// the state (its `StatusTracking` and the status watch) and runs `evaluate_status` under its own
// locks from the status poller (every 300 ms, one evaluation per session at a time). Any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// json.hpp, which records.hpp pulls in, trips -Wshadow (its Kind names repeat its type
// aliases); silenced here until that header is fixed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "wire/records.hpp"
#pragma GCC diagnostic pop

namespace pivrad {

using MonoClock = std::chrono::steady_clock;
using MonoTime = MonoClock::time_point;

// The status times of a session, kept under its `timing` lock.
struct StatusTiming {
    // Unix seconds of the end of the last working stretch of 3 seconds or more.
    std::optional<std::uint64_t> finished_at;
    // The first `working` instant of the current working stretch (`blocked` interludes included).
    std::optional<MonoTime> working_since;
    // Unix seconds of the last status change, of the exit, or of the spawn.
    std::uint64_t status_since = 0;
    // The creation instant; never changes, so the session reads it without the lock.
    MonoTime spawned_at;
};

// One evaluation's view of the clocks, taken once by the caller.
struct StatusClock {
    MonoTime now;
    std::uint64_t unix_now = 0;
};

// The agent kind of a command line ("claude", "codex", ...), or nothing for other programs.
// Package runners (npx, bunx, pnpx) are recognised by the package they run.
std::optional<std::string> detect_agent(std::string_view program,
                                        const std::vector<std::string>& args);

// A horizontal rule: at least 10 characters after trimming white space, all U+2500.
bool is_rule_line(std::string_view line);

// What a screen's text says by itself. The screen is read once per change of it, not at every
// evaluation: an idle session's screen stays as it is for hours.
struct ScreenReading {
    // Working or Blocked when the text says so; nothing when only the agent kind and the output
    // timing can tell.
    std::optional<SessionStatus> shown;
    // The footer under the input box names running background shells or monitors ("2 shells ·
    // ctrl+t to show"); looked for only when the text shows no status.
    bool background_jobs = false;
};
ScreenReading read_screen(std::string_view screen);

// The status that a screen shows. `since_output` is the time since the last counted output; it
// decides only for agents whose screens are not recognised.
SessionStatus status_from_screen(const ScreenReading& screen, std::chrono::nanoseconds since_output,
                                 std::optional<std::string_view> agent);

// ---- The evaluation, step by step, for a session that holds its state behind several locks ----

// What the screen and the clocks say before the background-job rule is applied.
struct ScreenVerdict {
    SessionStatus status = SessionStatus::Starting;
    // Only an idle screen is searched for background jobs.
    bool background_jobs = false;
};

// Steps that need only the `terminal` data: `starting` during the first 2 seconds after the
// spawn, otherwise the screen's status. Durations that went backwards count as zero.
ScreenVerdict judge_screen(const ScreenReading& screen, std::optional<std::string_view> agent,
                           MonoTime spawned_at, MonoTime last_output_at, MonoTime now);

// The background-job rule, under the `jobs_since` lock: an idle screen whose footer keeps naming
// background jobs stays `working` for up to 20 minutes of that uninterrupted stretch. A
// `starting` verdict leaves `jobs_since` untouched.
SessionStatus apply_background_jobs(const ScreenVerdict& verdict,
                                    std::optional<MonoTime>& jobs_since, MonoTime now);

// Under the `timing` lock, for a new status of `working`: a working stretch that has lasted 3
// seconds clears the previous `finished_at`.
void clear_finished_after_long_work(StatusTiming& timing, MonoTime now);

// Keeps the status times on a published change; called with the `timing` lock held inside the
// status watch's write lock.
void note_status_change(StatusTiming& timing, SessionStatus old_status, SessionStatus new_status,
                        const StatusClock& clock);

// The rule of publishing a status, for the watch's write-lock holder: a change away from a
// status other than `exited` updates the times and `current`, and returns true.
bool apply_status_change(SessionStatus& current, SessionStatus next, StatusTiming& timing,
                         const StatusClock& clock);

// ---- The whole evaluation ----

struct StatusInput {
    std::optional<std::string_view> agent;
    const ScreenReading& screen;  // of the active screen
    MonoTime last_output_at;
    StatusClock clock;
};

// What a session keeps for its status beside the status itself, under one lock.
struct StatusTracking {
    StatusTiming timing;
    // The first instant of the current stretch of background jobs on an idle screen.
    std::optional<MonoTime> jobs_since;
    // The last reading of the screen, and the screen's generation it was taken at.
    ScreenReading screen;
    std::uint64_t screen_generation = ~std::uint64_t{0};
};

// One evaluation of a session: the screen's verdict, the background-job rule and the status
// change, which updates `status` and `tracking`. Returns whether the status changed. An `exited`
// session is left alone.
bool evaluate_status(const StatusInput& input, SessionStatus& status, StatusTracking& tracking);

}  // namespace pivrad
