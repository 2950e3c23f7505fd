// Starting outside programs, the one way the daemon (and `pivra`) does it: git, gh and glab,
// the login shell, opencode's listing, systemd-run, the released daemon and, through
// `Pty::spawn`, every session's agent.
//
// `start_child` starts the child with every signal blocked, sharing the daemon's memory until its
// exec; the child then makes async-signal-safe calls only and writes nothing of the daemon's
// (argv, envp and every path are prepared before the start): it resets every signal
// disposition to its default, makes its session or process group, takes its controlling
// terminal, puts its three standard streams in place, closes every other descriptor, enters its
// folder, clears its signal mask and execs. A failed step is reported through a close-on-exec
// pipe, so a program that cannot start is an error of the call that started it and leaves no
// process behind. `ChildProcess` owns a started child until it is reaped; `run_child` runs one to
// its end and collects what it printed.
//
// Every call blocks its caller at most for the child's start, except `run_child` and the waits and
// the kill of `ChildProcess`: call those from the blocking pool (or a thread of a tool that may
// block). No child is ever waited for with waitpid(-1), and SIGCHLD is left alone. No shared
// state.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "base/process_util.hpp"
#include "base/unique_fd.hpp"

namespace pivrad {

// Where a child stands among the daemon's processes.
enum class ChildGroup {
    Same,        // the daemon's process group: killed alone
    OwnGroup,    // a process group of its own, so that a kill reaches whatever it started
    OwnSession,  // a session of its own (and so a group): also no controlling terminal of ours
    // A session of its own under a parent that exits at once: the program is nobody's child of
    // ours and is never waited for (a daemon that must outlive the one that started it).
    Released,
};

// What to start. The descriptors are the caller's and stay open; the child gets copies.
struct ChildSpec {
    std::string program;            // the file exec opens: absolute, or from `dir`
    std::vector<std::string> argv;  // argv[0] included
    // "NAME=value" entries, the child's whole environment; nothing: the daemon's own.
    std::optional<std::vector<std::string>> env;
    std::optional<std::string> dir;  // nothing: the daemon's own folder
    ChildGroup group = ChildGroup::Same;
    // Put on descriptors 0, 1 and 2; -1 puts /dev/null there.
    int stdio[3] = {-1, -1, -1};
    // With `own_session`: a terminal that becomes the session's controlling terminal.
    int terminal = -1;
};

// The environment `env` as exec takes it: "NAME=value" entries in name order.
std::vector<std::string> env_entries(const Env& env);

// Starts `spec` and returns its pid once the program runs. Fails with the system's error of the
// step that failed (a missing program or folder: "No such file or directory (os error 2)").
// Refuses `released`, which has no pid to hand back.
Result<pid_t> start_child(const ChildSpec& spec);

// Starts `spec` as `released` and returns once the program runs. Fails with the system's error
// alone when the new session cannot be made, and with `context` over the system's error when
// anything else fails.
Status start_released(const ChildSpec& spec, const std::string& context);

// Raises this process's soft limit on open descriptors to its hard limit, as servers do (every
// client connection holds one). Programs started afterwards get the soft limit it had, which is
// what they expect (some close every descriptor up to it). Call once at start, before any child
// starts and before other threads do; fails with the system's error.
Status raise_descriptor_limit();

// The exit code the daemon reports for a child, from its wait status: the exit status, 1 when a
// signal ended it, -1 when its end is unknown (someone else reaped it, or waiting failed).
int exit_code_of(const std::optional<int>& wait_status);

class ChildSignaller;

// One started child until it is reaped: the daemon's one owner of a child process, for the
// programs it runs to their end and for every session's agent alike. A child that is still running
// when its owner goes is killed (with its group when it has one) and reaped: no error path leaves a
// zombie or a runaway program behind. Move-only. The owner waits on one thread while signallers
// (`signaller`) reach the child from others; it is reaped and signalled only under one lock, so a
// signal never reaches a process that took over its id.
class ChildProcess {
  public:
    ChildProcess() = default;
    // Takes `pid` and opens its process descriptor.
    ChildProcess(pid_t pid, ChildGroup group);
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const;  // -1 without a child
    bool running() const;
    bool reaped() const;
    // The raw wait status once reaped (decode with WIFEXITED and friends, or `exit_code_of`);
    // nothing while it runs, and when someone else reaped it or it was left to a background
    // reaper.
    std::optional<int> wait_status() const;
    // Polls readable once the child has ended; -1 on kernels without process descriptors, where
    // waiting means asking now and then.
    int pidfd() const;

    // Reaps the child if it has ended; true once it is reaped. A child that someone else reaped
    // (SIGCHLD ignored by an embedding process) counts as reaped.
    bool try_reap();
    // Waits for the child's end, however long that takes, and reaps it.
    void wait();
    // Waits until the child is reaped or `deadline` passes; true when it was reaped.
    bool wait_until(std::chrono::steady_clock::time_point deadline);
    // Sends `sig` to the child while it is not reaped (afterwards its pid may be someone else's).
    void signal(int sig) const;
    // SIGKILL to the child's group (when it has its own, even once the child itself is reaped,
    // for what it left running) and to the child, then reaps it. One that the kernel does not
    // let go of within a second (stuck in a hung mount) is reaped later by a detached thread.
    void kill();

    // A handle that signals this child from any thread while it is not reaped.
    ChildSignaller signaller() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

// Signals one child from any thread. Copies share the child; a default-made signaller has no
// child and does nothing. Once the child has been reaped its process id may belong to someone
// else, so signalling it then fails with ESRCH rather than reaching a stranger.
class ChildSignaller {
  public:
    ChildSignaller() = default;
    Status send(int sig) const;
    // Whether the child has been reaped (it has ended, and its end was collected).
    bool ended() const;

  private:
    friend class ChildProcess;
    explicit ChildSignaller(std::shared_ptr<ChildProcess::State> state)
        : state_(std::move(state)) {}
    std::shared_ptr<ChildProcess::State> state_;
};

// ---- Running a program to its end -----------------------------------------------------------

// Where a child's output goes when it is run to its end.
enum class OutputTo {
    Collect,  // into the result
    Drop,     // read and thrown away, so the program never blocks on a full pipe
    Null,     // /dev/null
};

// When collecting ends.
enum class CollectUntil {
    // The program has ended: what it left in the pipes is taken and the rest dropped, so that a
    // helper it started that keeps a pipe open (a credential helper's daemon, say) cannot hold
    // the caller.
    Exit,
    // The program has ended and both pipes are closed: for output that a program may hand on to
    // something it starts (a launcher script), and that is only complete at the pipe's end.
    OutputEnd,
};

struct ChildOptions {
    std::string program;            // an absolute path
    std::vector<std::string> argv;  // argv[0] included
    // Exactly these variables; nothing: the daemon's own environment.
    std::optional<Env> env;
    std::optional<std::string> dir;  // nothing: the daemon's own folder
    ChildGroup group = ChildGroup::Same;
    OutputTo out = OutputTo::Collect;
    OutputTo err = OutputTo::Collect;
    CollectUntil until = CollectUntil::Exit;
    // At the limit the child is killed (`ChildProcess::kill`) and the run fails with
    // "<name> timed out".
    std::optional<std::chrono::milliseconds> time_limit;
    // More collected output (both streams together) than this kills the child and fails the run
    // with "<name> printed too much output". 0: no cap.
    std::size_t output_cap = 0;
    // Handed a signaller of the child as soon as it runs, so that another thread may stop it.
    std::function<void(const ChildSignaller&)> started;
    // The program as the errors name it.
    std::string name = "child";
    // Put over the errors of getting the program started (not over those of a started one).
    std::string start_context;
};

struct ChildOutput {
    bool exited = false;  // false: ended by a signal
    int status = -1;      // the exit status, or the signal number
    std::string out;
    std::string err;
    bool success() const { return exited && status == 0; }
};

// Runs `options` with standard input on /dev/null until it has ended (see `CollectUntil`). Fails
// with the system's error (under `start_context`) when the program cannot be started (a missing
// program or folder included), with "waiting for the <name> failed" over the system's error when
// its output cannot be waited for, and as the limits above say. The child is always reaped.
Result<ChildOutput> run_child(const ChildOptions& options);

// The repository tools' run of git, gh or glab: `program` (an absolute path) with `argv` in `dir`
// with exactly `env`, both outputs collected, no limits.
Result<ChildOutput> run_child(const std::string& program, const std::vector<std::string>& argv,
                              const Env& env, const std::string& dir);

}  // namespace pivrad
