// Consistent copies of a live session's state, small updates, and the status evaluation.
#include <unistd.h>

#include <array>

#include "base/process_util.hpp"
#include "base/unicode.hpp"
#include "repo/git.hpp"
#include "session/session.hpp"
#include "session/session_access.hpp"

namespace pivrad {

using A = SessionAccess;

namespace {

// The session's parameters as they would be made now: current name and size.
CreateSessionParams current_params(const Session& s, const Session::TerminalState& t) {
    // Starts from the parameters the session was created with, then replaces the name and size
    // with the live ones, so a later restore or restart keeps renames and resizes. The caller
    // passes `t` from the terminal lock it already holds and has already checked that `origin` is
    // set.
    CreateSessionParams p = s.origin->params;
    p.name = session_name(s);
    p.cols = t.cols;
    p.rows = t.rows;
    return p;
}

}  // namespace

std::string session_name(const Session& s) {
    return A::name(s).get();
}

void set_name(Session& s, std::string name) {
    A::name(s).set(std::move(name));
}

SessionStatus current_status(const Session& s) {
    return s.status_tx.get();
}

// Each guarded part is read under its own lock in turn (status, then tracking, then git branch,
// then terminal). The fields copied after the terminal block are read straight from the session
// without a lock.
SessionInfo session_info(const Session& s) {
    SessionInfo info;
    info.status = s.status_tx.get();
    A::tracking(s).with([&](const StatusTracking& tracking) {
        const StatusTiming& t = tracking.timing;
        info.status_since = t.status_since;
        info.finished_at = t.finished_at;
    });
    info.git_branch = A::git_branch(s).get();
    A::terminal(s).with([&](const Session::TerminalState& t) {
        // The name's own lock is taken while the terminal lock is held, so here the name lock
        // nests inside the terminal lock.
        info.name = session_name(s);
        info.cols = t.cols;
        info.rows = t.rows;
        info.exit_code = t.exit_code;
    });
    info.id = s.id;
    info.cwd = s.cwd;
    info.command = s.command;
    info.args = s.args;
    info.agent = s.agent;
    info.pid = s.pid;
    info.created_at = s.created_at;
    // Resumable means the session has an origin record, which is the same test `saved_session` and
    // `restart_spec` use.
    info.resumable = s.origin.has_value();
    info.companion_of = s.companion_of;
    info.worktree = s.worktree;
    return info;
}

// A record comes back only for a session with an origin whose program has no exit code. An exited
// session yields nullopt, so `session_list_snapshot` leaves it out of the saved list.
std::optional<SavedSession> saved_session(const Session& s) {
    if (!s.origin)
        return std::nullopt;
    return A::terminal(s).with([&](const Session::TerminalState& t) -> std::optional<SavedSession> {
        if (t.exit_code)
            return std::nullopt;
        return SavedSession{s.id, s.created_at, current_params(s, t), s.origin->resume,
                            A::last_cwd(s).get()};
    });
}

// With an origin, the saved parameters and resume info are reused. Without one, the parameters are
// rebuilt from the session's own fields, so every member not set below keeps the default of
// `CreateSessionParams`, and no resume is returned.
std::pair<CreateSessionParams, std::optional<Resume>> restart_spec(const Session& s) {
    return A::terminal(s).with([&](const Session::TerminalState& t) {
        if (s.origin)
            return std::pair{current_params(s, t), std::optional<Resume>(s.origin->resume)};
        CreateSessionParams p;
        p.name = session_name(s);
        p.cwd = s.cwd;
        p.command = s.command;
        p.args = s.args;
        p.cols = t.cols;
        p.rows = t.rows;
        p.companion_of = s.companion_of;
        return std::pair{std::move(p), std::optional<Resume>()};
    });
}

// Nullopt when the session keeps no output log; otherwise the log and the last known directory are
// read together under the terminal lock.
std::optional<RestoredOutput> output_and_cwd(const Session& s) {
    return A::terminal(s).with(
        [&](const Session::TerminalState& t) -> std::optional<RestoredOutput> {
            if (!t.output)
                return std::nullopt;
            return RestoredOutput{*t.output, A::last_cwd(s).get()};
        });
}

// Hands out the log only when it changed since the last take, and clears the flag under the same
// lock. Output that arrives after this point sets the flag again and is caught by the next pass.
std::optional<std::string> take_dirty_output(Session& s) {
    return A::terminal(s).with([](Session::TerminalState& t) -> std::optional<std::string> {
        if (!t.output || !t.output_dirty)
            return std::nullopt;
        t.output_dirty = false;
        return *t.output;
    });
}

void mark_output_unsaved(Session& s) {
    // Called after a failed write so the next periodic save retries. The flag is set only when a
    // log exists, so a session without a log never reports dirty output.
    A::terminal(s).with([](Session::TerminalState& t) { t.output_dirty = t.output.has_value(); });
}

bool has_output_log(const Session& s) {
    return A::terminal(s).with(
        [](const Session::TerminalState& t) { return t.output.has_value(); });
}

// Only sessions that keep a log, have not exited and have a pid are checked. The directory is read
// from the `/proc/<pid>/cwd` symlink.
bool refresh_cwd(Session& s) {
    if (!has_output_log(s) || current_status(s) == SessionStatus::Exited || !s.pid)
        return false;
    std::string link = "/proc/" + std::to_string(*s.pid) + "/cwd";
    std::array<char, 4096> buf{};
    ssize_t n = ::readlink(link.c_str(), buf.data(), buf.size());
    // `readlink` truncates silently and adds no terminator, so a result that fills the whole
    // 4096-byte buffer may be cut short and is treated like an error.
    if (n < 0 || static_cast<size_t>(n) >= buf.size())
        return false;
    std::string dir = utf8_lossy(std::string_view(buf.data(), static_cast<size_t>(n)));
    return A::last_cwd(s).with([&](std::optional<std::string>& old) {
        // True on the first reading or when the path differs, which tells the output saver to ask
        // for a list save.
        bool changed = !old || *old != dir;
        old = std::move(dir);
        return changed;
    });
}

bool refresh_git_branch(Session& s) {
    // The branch is looked up before the `git_branch` lock is taken, so the repository query never
    // runs under it. A change from some branch to none also counts as changed.
    auto branch = current_branch(s.cwd);
    return A::git_branch(s).with([&](std::optional<std::string>& old) {
        bool changed = old != branch;
        old = std::move(branch);
        return changed;
    });
}

// Only a Claude resume yields its session id; other kinds and sessions without an origin give
// nullopt.
std::optional<std::string> claude_session_id(const Session& s) {
    if (!s.origin || s.origin->resume.kind != Resume::Kind::Claude)
        return std::nullopt;
    return s.origin->resume.session_id;
}

// The clock is sampled once, before any lock. The lock order is the status channel first, then
// tracking. `apply_status_change` decides whether the value counts as modified, so receivers are
// woken only on a real change.
bool set_status(Session& s, SessionStatus next) {
    StatusClock clock{MonoClock::now(), unix_now()};
    return s.status_tx.send_if_modified([&](SessionStatus& current) {
        return A::tracking(s).with(
            [&](StatusTracking& t) { return apply_status_change(current, next, t.timing, clock); });
    });
}

bool evaluate_status(Session& s) {
    if (current_status(s) == SessionStatus::Exited)
        return false;
    // Only the poller evaluates, one session at a time, so the reading it keeps in the tracking
    // state is the one it took last.
    const uint64_t read_at =
        A::tracking(s).with([](const StatusTracking& t) { return t.screen_generation; });
    std::optional<std::string> text;
    uint64_t generation = 0;
    MonoTime last_output_at;
    A::terminal(s).with([&](const Session::TerminalState& t) {
        generation = t.generation;
        // Screen text is copied only when the terminal generation moved since the stored reading.
        // For example, with `read_at` 7 and the generation still 7, `text` stays empty and the
        // stored reading is reused.
        if (generation != read_at)
            text = t.screen.screen_text();
        last_output_at = t.last_output_at;
    });
    std::optional<ScreenReading> fresh;
    if (text)
        fresh = read_screen(*text);  // outside the terminal lock, which the reader needs
    std::optional<std::string_view> agent;
    if (s.agent)
        agent = *s.agent;
    const StatusClock clock{MonoClock::now(), unix_now()};
    return s.status_tx.send_if_modified([&](SessionStatus& current) {
        return A::tracking(s).with([&](StatusTracking& tracking) {
            // The fresh reading is stored with the generation it was taken at, so later calls skip
            // parsing until a resize, clear or other terminal change bumps the generation.
            if (fresh) {
                tracking.screen = *fresh;
                tracking.screen_generation = generation;
            }
            // Evaluation runs even without new text, since the input still carries the current
            // clock and the time of the last output.
            StatusInput input{agent, tracking.screen, last_output_at, clock};
            return evaluate_status(input, current, tracking);
        });
    });
}

}  // namespace pivrad
