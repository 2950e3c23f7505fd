// One agent session: a program in a pseudo-terminal with its screen model, raw output buffer,
// output broadcast and status watch.
//
// `spawn_session` starts the program and a thread per session, "pty-read-<id>", that feeds the
// program's output to the screen model, the output buffer of a shell session and the broadcast;
// the process's one "pty-wait" thread sees the program end and publishes "exited". Input the
// terminal does not take at once is written by another thread, "pty-input-<id>", which lives
// only while such input waits (a program that reads nothing then holds no thread of the daemon's
// runtime). The daemon's tasks reach a session only through the functions below, each of which
// takes the session's own locks for a few statements. Lock order where two are held: the status
// watch before `tracking_`; `terminal_` before `name_` and before `last_cwd_`. The broadcast
// happens under `terminal_`, so a snapshot and a subscription taken under the same lock neither
// miss nor repeat output.
//
// A Session is shared (std::shared_ptr) by the session table, its threads and every output
// forwarder; it lives while any of them holds it.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <asio/awaitable.hpp>

#include "agents/status.hpp"
#include "async/broadcast.hpp"
#include "async/channels.hpp"
#include "async/watch.hpp"
#include "base/guarded.hpp"
#include "host/env.hpp"
#include "proc/pty.hpp"
#include "terminal/terminal.hpp"
#include "wire/records.hpp"

namespace pivrad {

// What a session was made from: the request as it was made, with the rule that resumes this kind
// of agent. A session has one exactly when it can be saved and resumed.
struct SessionOrigin {
    CreateSessionParams params;
    Resume resume;
};

// What a restored or restarted session shows first, and where its shell was last.
struct RestoredOutput {
    std::string output;
    std::optional<std::string> dir;
};

using OutputChunk = std::string;
using OutputReceiver = BroadcastReceiver<OutputChunk>;

inline constexpr std::size_t kOutputBroadcastCapacity = 1024;
inline constexpr std::size_t kOutputLimit = 2'621'440;  // a shell's raw output is cut above this
inline constexpr std::size_t kOutputKeep = 2'097'152;   // ... to at most this tail
inline constexpr std::size_t kAttachTail = 262'144;     // raw output sent to a new subscriber
inline constexpr std::size_t kReadSize = 16'384;
inline constexpr auto kInputQuietPeriod = std::chrono::milliseconds(500);

// Output chunks at most this long are delivered on the reader's own thread (keystroke echoes,
// redrawn lines): a hand-over to another thread would cost more than sending them.
inline constexpr std::size_t kInlineDelivery = 4096;

// Where a subscriber's output goes. After each chunk it sends on the output bus, the session's
// reader calls `pump` of every sink, outside the terminal lock.
class OutputSink {
  public:
    virtual ~OutputSink() = default;
    // `small`: the chunk just sent is at most kInlineDelivery bytes. False once the sink is
    // finished, and the session then lets go of it.
    virtual bool pump(bool small) = 0;
};

// Bytes appended after a shell session's replayed output: mode resets (leaving the alternate
// screen first when the replay ended inside it) and a faint line saying the session was restored.
std::string restore_banner(bool alternate_screen);

// Cuts `buffer` to its tail after the first newline at or after the cut point (or to exactly
// `keep` bytes when there is none there), when it holds more than `limit` bytes.
void limit_output(std::string& buffer, std::size_t limit = kOutputLimit,
                  std::size_t keep = kOutputKeep);
// What a new subscriber of a shell session is sent after ESC c to fill its scrollback, before the
// redraw of the screens: of the last kAttachTail bytes of `output`, from the first line start in
// them (else the first escape sequence, else the first whole character), what the normal screen
// took. Stretches drawn on the alternate screen are left out: a program's display is no output
// to keep, and without the switch that began it, it would land on the normal screen.
// `alternate_now`: whether the alternate screen shows now, which tells where a tail that
// switches no screen was drawn.
std::string scrollback_tail(std::string_view output, bool alternate_now);

class Session {
  public:
    struct TerminalState {
        explicit TerminalState(Terminal model) : screen(std::move(model)) {}

        Terminal screen;
        std::optional<std::string> output;  // present exactly for shell sessions
        bool output_dirty = false;
        std::optional<int32_t> exit_code;
        MonoTime last_output_at;
        MonoTime last_input_at;
        uint16_t cols = 0;
        uint16_t rows = 0;
        // Bumped by every change of the screen; the poller reads the screen again only when it
        // moved on since the last reading (StatusTracking::screen_generation).
        uint64_t generation = 0;
    };

    // The program's input, in arrival order. What the terminal does not take at once waits in
    // `queue` and is written by a thread of its own, which runs exactly while the queue is not
    // empty; so no thread of the daemon's runtime and no reader ever waits for a program to read.
    struct InputState {
        struct Pending {
            std::string bytes;
            std::optional<QueueSender<Status>> done;  // told when the last byte is written
        };
        explicit InputState(PtyMaster writer) : pty(std::move(writer)) {}
        PtyMaster pty;
        std::deque<Pending> queue;
    };

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    // Set once by spawn_session.
    std::string id;
    uint64_t created_at = 0;
    std::string command;
    std::vector<std::string> args;
    std::string cwd;
    std::optional<std::string> agent;
    std::optional<uint32_t> pid;
    std::optional<std::string> companion_of;
    std::optional<WorktreeInfo> worktree;
    std::optional<SessionOrigin> origin;
    MonoTime spawned_at;

    BroadcastSender<OutputChunk> output_tx{kOutputBroadcastCapacity};
    WatchSender<SessionStatus> status_tx{SessionStatus::Starting};

    void add_sink(std::shared_ptr<OutputSink> sink);
    void remove_sink(const OutputSink* sink);
    // Pumps every sink; called by the reader after each chunk.
    void pump_sinks(bool small);

  private:
    friend struct SessionAccess;
    Session(TerminalState terminal, std::string name, PtyMaster master, PtyMaster writer,
            ChildSignaller killer);

    Guarded<TerminalState> terminal_;
    Guarded<std::string> name_;
    Guarded<std::optional<std::string>> git_branch_;
    Guarded<std::optional<std::string>> last_cwd_;
    Guarded<StatusTracking> tracking_;
    Guarded<PtyMaster> master_;
    Guarded<InputState> input_;
    ChildSignaller killer_;
    std::mutex sinks_mutex_;
    std::vector<std::shared_ptr<OutputSink>> sinks_;
};

using SessionPtr = std::shared_ptr<Session>;

// The program `params` starts: its command, or the login shell of `login_env` (SHELL, else
// /bin/sh) when the command is empty.
std::string program_of(const CreateSessionParams& params, const Env& login_env);
// Whether that program is found: on the PATH of `login_env`, or the request sets its own PATH
// (the start itself then tells).
bool program_found(const CreateSessionParams& params, const Env& login_env);

// Starts `params` in a new pseudo-terminal within `login_env`. `origin` is what the session keeps
// for saving and restarting; `restore` is replayed first (shell sessions only). Blocks for the
// PATH check, the program's start and the git lookups. Fails with a message meant for the user.
Result<SessionPtr> spawn_session(std::string id, const CreateSessionParams& params,
                                 const Env& login_env, uint64_t created_at,
                                 std::optional<SessionOrigin> origin,
                                 std::optional<RestoredOutput> restore);

// Sends SIGHUP to the session's program; the waiter thread sees it end. Succeeds when the program
// has already ended (its end may not be published yet).
Status kill_child(Session& s);

// Terminal input and output.
struct Attachment {
    std::string snapshot;
    OutputReceiver receiver;
};
Attachment attach(Session& s);
// Writes `bytes` to the program's input after everything written before, and completes once the
// last byte is in the terminal; a failure is the terminal's. Waits without holding a thread.
asio::awaitable<Status> write_input(SessionPtr s, std::string bytes);
// The same without waiting for the end (the emulator's answers to the program's queries).
void queue_input(const SessionPtr& s, std::string bytes);
bool bracketed_paste(const Session& s);
// `text` as one bracketed paste: between ESC [200~ and ESC [201~, with every ESC [201~ of its own
// taken out (also one that the removal of another would form), so nothing in the text ends the
// paste early and reaches the program as typed keys.
std::string as_bracketed_paste(std::string_view text);
Status resize(Session& s, uint16_t cols, uint16_t rows);
void clear_screen(Session& s);
std::string screen_text(const Session& s);

// Queries and small updates.
SessionInfo session_info(const Session& s);
std::optional<SavedSession> saved_session(const Session& s);
// The request that starts the session again as it is now (its current name and size), with its
// resume rule when it has one.
std::pair<CreateSessionParams, std::optional<Resume>> restart_spec(const Session& s);
std::optional<RestoredOutput> output_and_cwd(const Session& s);
std::optional<std::string> take_dirty_output(Session& s);
// What `take_dirty_output` took could not be saved: the next save tries again.
void mark_output_unsaved(Session& s);
bool has_output_log(const Session& s);
std::string session_name(const Session& s);
void set_name(Session& s, std::string name);
SessionStatus current_status(const Session& s);
bool refresh_cwd(Session& s);
bool refresh_git_branch(Session& s);
std::optional<std::string> claude_session_id(const Session& s);

// Status: one evaluation of the screen and clocks, published through set_status.
bool evaluate_status(Session& s);
// Publishes `next` unless it is the current status or the current one is "exited".
bool set_status(Session& s, SessionStatus next);

}  // namespace pivrad
