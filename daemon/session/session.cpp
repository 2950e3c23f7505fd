/*
 * Runs a session's program in a pseudo-terminal and carries its output into the session.
 * spawn_session opens the terminal, checks and starts the program, and builds the Session. The
 * Session gets the master, the child's signaller and one clone of the master for input, and
 * pty_reader runs on its own thread with a second clone. The child watcher's callback,
 * publish_end, records the exit code and then publishes Exited. restore_banner, limit_output and
 * scrollback_tail are pure string helpers over a shell session's raw output.
 */
#include "session/session.hpp"

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <thread>

#include "base/path_compare.hpp"
#include "base/process_util.hpp"
#include "repo/git.hpp"
#include "session/session_access.hpp"

namespace pivrad {

namespace {

using A = SessionAccess;

// The program of a shell session whose login environment has no SHELL.
constexpr const char* kDefaultShell = "/bin/zsh";
// A read at least this long may have left more output waiting in the terminal.
constexpr std::size_t kJoinAfter = 1024;

// "/usr/bin/python3" gives "python3"; a program without a slash is returned whole.
std::string last_component(const std::string& program) {
    auto slash = program.rfind('/');
    return slash == std::string::npos ? program : program.substr(slash + 1);
}

// The program's output, until the terminal reports its end.
void pty_reader(SessionPtr session, PtyMaster reader) {
    set_thread_name("pty-read-" + session->id);
    char buf[kReadSize];
    for (bool open = true; open;) {
        auto n = reader.read(buf, sizeof buf);
        if (!n.ok() || *n == 0)
            break;
        // The terminal hands out at most a page per read; what is already waiting joins this
        // chunk, so a burst of output costs one lock, one screen update and one event per 16 KiB.
        // A short read took all the terminal held (a keystroke's echo, a prompt): nothing to join.
        std::size_t len = *n;
        // For example, a 4096-byte read followed by 12288 waiting bytes makes one 16384-byte chunk
        // and ends the loop because the buffer is full. A read_waiting that returns nothing means
        // the terminal closed: the chunk gathered so far is still delivered, and then the outer
        // loop ends.
        while (len >= kJoinAfter && len < sizeof buf) {
            auto more = reader.read_waiting(buf + len, sizeof buf - len);
            if (!more) {
                open = false;
                break;
            }
            if (*more == 0)
                break;
            len += *more;
        }
        std::string replies;
        auto chunk = std::make_shared<const OutputChunk>(buf, len);
        // The screen, the generation, the shell buffer and the broadcast change together under the
        // terminal lock, so attach's snapshot and subscription, taken under the same lock, line up
        // with the chunks.
        A::terminal(*session).with([&](Session::TerminalState& t) {
            t.screen.feed(*chunk);
            ++t.generation;
            replies = t.screen.take_replies();
            if (t.output) {
                t.output->append(*chunk);
                t.output_dirty = true;
                limit_output(*t.output);
            }
            auto now = MonoClock::now();
            // Output within 500 ms of the last input (echoes of typing, a redraw after resize)
            // does not move last_output_at.
            if (now - t.last_input_at >= kInputQuietPeriod)
                t.last_output_at = now;
            session->output_tx.send(chunk);
        });
        // Sinks are pumped after the terminal lock is released; `small` is true for chunks of at
        // most 4096 bytes.
        session->pump_sinks(len <= kInlineDelivery);
        // The emulator's answers to the program's queries (cursor reports, device attributes).
        if (!replies.empty())
            queue_input(session, std::move(replies));
    }
}

// Records the program's end and publishes "exited". Runs on the shared child-waiting thread.
void publish_end(const SessionPtr& session, int code) {
    // The exit code is stored before Exited is sent, so anyone woken by the status already finds
    // the code.
    A::terminal(*session).with([&](Session::TerminalState& t) { t.exit_code = code; });
    session->status_tx.send(SessionStatus::Exited);
    A::tracking(*session).with([](StatusTracking& t) {
        t.timing.status_since = unix_now();
        t.timing.working_since.reset();
    });
}

// A shell session's output from before the restart, shown again with the restore banner after it.
void replay(Session::TerminalState& t, const std::string& output) {
    t.screen.feed(output);
    // The banner leaves the alternate screen only when the replayed bytes left it switched on.
    std::string banner = restore_banner(t.screen.alternate_screen());
    t.screen.feed(banner);
    // The raw buffer becomes the replay plus the banner, which is what a later attach rebuilds its
    // scrollback from.
    t.output->assign(output).append(banner);
    limit_output(*t.output);
    t.output_dirty = true;
    (void)t.screen.take_replies();  // a replay never answers queries again
}

// The request's name wins, then the detected agent, then the program's last path component.
std::string display_name(const CreateSessionParams& params, const std::optional<std::string>& agent,
                         const std::string& program) {
    if (params.name)
        return *params.name;
    if (agent)
        return *agent;
    return last_component(program);
}

}  // namespace

std::string restore_banner(bool alternate_screen) {
    std::string out;
    if (alternate_screen)
        out += "\x1b[?1049l";
    out += "\x1b[?1l\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?2004l\x1b[?25h\x1b[0m";
    out += "\r\n\x1b[2m\u2500\u2500 Restored after Pivra restarted \u2500\u2500\x1b[0m\r\n";
    return out;
}

// With the defaults, a 3,000,000-byte buffer gives tail_start 902,848. Everything up to and
// including the first newline at or after that point is erased, or exactly the first 902,848 bytes
// when no newline follows. That leaves at most 2,097,152 bytes.
void limit_output(std::string& buffer, std::size_t limit, std::size_t keep) {
    if (buffer.size() <= limit)
        return;
    std::size_t tail_start = buffer.size() - keep;
    auto nl = buffer.find('\n', tail_start);
    buffer.erase(0, nl == std::string::npos ? tail_start : nl + 1);
}

namespace {

// A switch between the normal and the alternate screen (?1047 or ?1049, set or reset).
struct ScreenSwitch {
    std::size_t at;
    std::size_t end;
    bool to_alternate;
};

std::optional<ScreenSwitch> next_screen_switch(std::string_view bytes, std::size_t from) {
    // Matches the shared prefix of ?1047 and ?1049. A hit not followed by 7 or 9 and then h or l
    // is skipped by searching again from the next byte. A sequence cut off by the end of `bytes`
    // is not reported.
    static constexpr std::string_view kIntroducer = "\x1b[?104";
    for (auto at = bytes.find(kIntroducer, from); at != std::string_view::npos;
         at = bytes.find(kIntroducer, at + 1)) {
        const std::size_t mode = at + kIntroducer.size();
        if (mode + 1 < bytes.size() && (bytes[mode] == '7' || bytes[mode] == '9') &&
            (bytes[mode + 1] == 'h' || bytes[mode + 1] == 'l'))
            return ScreenSwitch{at, mode + 2, bytes[mode + 1] == 'h'};
    }
    return std::nullopt;
}

// For 300,000 bytes the cut point is 37,856. The tail starts just after the first newline from
// there, else at the first ESC, else at the first byte that is not a UTF-8 continuation byte.
std::size_t tail_start(std::string_view output) {
    if (output.size() <= kAttachTail)
        return 0;
    const std::size_t start = output.size() - kAttachTail;
    if (auto nl = output.find('\n', start); nl != std::string_view::npos)
        return nl + 1;
    if (auto escape = output.find('\x1b', start); escape != std::string_view::npos)
        return escape;
    std::size_t at = start;
    while (at < output.size() && (static_cast<unsigned char>(output[at]) & 0xc0) == 0x80)
        ++at;
    return at;
}

}  // namespace

std::string scrollback_tail(std::string_view output, bool alternate_now) {
    const std::string_view tail = output.substr(tail_start(output));
    const auto first = next_screen_switch(tail, 0);
    // The first switch tells where the bytes before it were drawn: a switch to the alternate
    // screen means they were on the normal one.
    bool alternate = first ? !first->to_alternate : alternate_now;
    std::string out;
    std::size_t from = 0;
    // Example: "a ESC[?1049h b ESC[?1049l c" keeps "a" and "c" and drops "b" along with both
    // switch sequences.
    for (auto at = first; at; at = next_screen_switch(tail, at->end)) {
        if (!alternate)
            out.append(tail.substr(from, at->at - from));
        alternate = at->to_alternate;
        from = at->end;
    }
    if (!alternate)
        out.append(tail.substr(from));
    return out;
}

Session::Session(TerminalState terminal, std::string name, PtyMaster master, PtyMaster writer,
                 ChildSignaller killer)
    : terminal_(std::move(terminal)),
      name_(std::move(name)),
      master_(std::move(master)),
      input_(std::move(writer)),
      killer_(std::move(killer)) {}

Session::~Session() = default;

void Session::add_sink(std::shared_ptr<OutputSink> sink) {
    std::lock_guard lock(sinks_mutex_);
    sinks_.push_back(std::move(sink));
}

void Session::remove_sink(const OutputSink* sink) {
    std::lock_guard lock(sinks_mutex_);
    // Sinks are matched by address, so a sink registered twice loses both entries.
    std::erase_if(sinks_, [sink](const auto& s) { return s.get() == sink; });
}

void Session::pump_sinks(bool small) {
    std::lock_guard lock(sinks_mutex_);
    // A sink whose pump returns false is finished and is released here.
    std::erase_if(sinks_, [small](const auto& s) { return !s->pump(small); });
}

std::string program_of(const CreateSessionParams& params, const Env& login_env) {
    // A non-empty command is the program as given; only an empty one falls back to the login
    // shell.
    if (!params.command.empty())
        return params.command;
    auto it = login_env.find("SHELL");
    return it != login_env.end() ? it->second : kDefaultShell;
}

bool program_found(const CreateSessionParams& params, const Env& login_env) {
    // When the request sets PATH, no lookup is done and the spawn itself reports a missing
    // program.
    const bool request_sets_path = std::any_of(params.env.begin(), params.env.end(),
                                               [](const auto& v) { return v.first == "PATH"; });
    return request_sets_path || find_on_path(login_env, program_of(params, login_env));
}

Result<SessionPtr> spawn_session(std::string id, const CreateSessionParams& params,
                                 const Env& login_env, uint64_t created_at,
                                 std::optional<SessionOrigin> origin,
                                 std::optional<RestoredOutput> restore) {
    auto pty = Pty::open(params.rows, params.cols);
    if (!pty.ok())
        return std::move(pty).error();

    const bool shell = params.command.empty();
    std::string program = program_of(params, login_env);
    // A shell runs as a login shell and ignores params.args.
    std::vector<std::string> args = shell ? std::vector<std::string>{"-l"} : params.args;

    std::string cwd = expand_tilde(params.cwd);
    std::string start_dir = cwd;
    // The restored directory is only a start point, and only when it is still a folder;
    // session->cwd keeps the requested one.
    if (shell && restore && restore->dir && is_folder(*restore->dir))
        start_dir = *restore->dir;

    PtyCommand command{program, args, start_dir, login_env};
    for (const auto& [name, value] : params.env)
        command.env[name] = value;
    // Set after the request's variables, so a request cannot override the session id.
    command.env["PIVRA_SESSION_ID"] = id;

    if (!program_found(params, login_env))
        return not_on_path_error(program);

    auto child = pty->spawn(command);
    if (!child.ok())
        return std::move(child).error();
    // Two independent handles: one for the reader thread, one for input; the original master stays
    // with the session for resizes.
    auto reader = pty->master().try_clone();
    if (!reader.ok())
        return std::move(reader).error();
    auto writer = pty->master().try_clone();
    if (!writer.ok())
        return std::move(writer).error();

    auto agent = detect_agent(program, args);
    std::string name = display_name(params, agent, program);

    auto now = MonoClock::now();
    Session::TerminalState terminal(Terminal(params.rows, params.cols));
    terminal.last_output_at = now;
    terminal.last_input_at = now;
    terminal.cols = params.cols;
    terminal.rows = params.rows;
    // Only shell sessions keep the raw output that limit_output caps and attach replays.
    if (shell) {
        terminal.output.emplace();
        if (restore && !restore->output.empty())
            replay(terminal, restore->output);
    }

    SessionPtr session(SessionAccess::make(std::move(terminal), std::move(name),
                                           std::move(pty->master()), std::move(*writer),
                                           child->signaller()));
    session->id = std::move(id);
    session->created_at = created_at;
    session->command = program;
    session->args = args;
    session->cwd = cwd;
    session->agent = agent;
    session->pid = static_cast<uint32_t>(child->pid());
    session->companion_of = params.companion_of;
    session->worktree = worktree_info(cwd);
    session->origin = std::move(origin);
    session->spawned_at = now;
    A::git_branch(*session).set(current_branch(cwd));
    if (shell && restore)
        A::last_cwd(*session).set(restore->dir);
    A::tracking(*session).with([&](StatusTracking& t) {
        t.timing.status_since = unix_now();
        t.timing.spawned_at = now;
    });

    // A thread that cannot be created becomes an error result instead of an exception.
    try {
        std::thread(pty_reader, session, std::move(*reader)).detach();
    } catch (const std::system_error& e) {
        return Error(e.what());
    }
    // The callback holds a SessionPtr, so the session outlives the program at least until its end
    // is published.
    if (Status st =
            watch_child(std::move(*child), [session](int code) { publish_end(session, code); });
        !st)
        return std::move(st).error();
    return session;
}

Status kill_child(Session& s) {
    // A session without a pid has nothing to signal and succeeds at once.
    if (!s.pid)
        return {};
    const ChildSignaller& killer = A::killer(s);
    Status st = killer.send(SIGHUP);
    // The program ended between the caller's look at its status and the signal: what the caller
    // asked for has happened, and the waiter publishes the end in a moment.
    if (!st && killer.ended())
        return {};
    return st;
}

}  // namespace pivrad
