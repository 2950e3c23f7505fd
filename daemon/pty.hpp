// The operating-system layer under a session: a pseudo-terminal and the child that runs on it.
//
// `Pty::open` makes a terminal pair of a given size; `Pty::spawn` starts one program on its child
// side with an exact environment and working folder and hands back a `PtyChild`. The controller
// side (`PtyMaster`) carries the program's output and input and takes new sizes; `PtyChild`
// waits for the program's end and `PtyKiller` sends it the hang-up signal.
//
// Nothing here starts threads of its own except the reaper of a `PtyChild` that is dropped
// without being waited for. Each object is used by one thread at a time (the session puts the
// master, its writer and the killer behind their own locks); `PtyKiller` copies and `PtyChild`
// may be used from different threads. Every descriptor made here is close-on-exec, no child is
// ever waited for with waitpid(-1), and SIGCHLD is left alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error.hpp"
#include "process_util.hpp"
#include "unique_fd.hpp"

namespace pivrad {

namespace pty_detail {
struct ChildState;
}

// What to start on a terminal. `program` is looked up on the PATH of `env` (a program with a
// "/" is used as given, a relative one from the working folder) and is also the child's
// argv[0]. The child starts in `cwd`, or in the HOME of `env` when `cwd` is not an existing
// directory, and gets exactly `env` as its environment.
struct PtyCommand {
    std::string program;
    std::vector<std::string> args;
    std::string cwd;
    EnvMap env;
};

// The controller side of a terminal. Reading and writing may happen on two clones at once from
// two threads; each clone itself is for one thread at a time.
class PtyMaster {
  public:
    PtyMaster() = default;
    explicit PtyMaster(UniqueFd fd) : fd_(std::move(fd)) {}

    int fd() const { return fd_.get(); }
    bool valid() const { return fd_.valid(); }

    // Blocks until output arrives; returns 1 to `size` bytes, or 0 at the end of output. Once
    // every copy of the child side is closed (the program and everything that inherited its
    // terminal have ended) Linux fails the read with EIO, which is that end, not an error.
    Result<size_t> read(char* buf, size_t size);

    // Writes what the terminal takes now, without waiting: the number of bytes taken, 0 when its
    // input queue is full. Fails with EIO once no process holds the program's side any more.
    Result<size_t> write_some(std::string_view bytes);

    // Gives the terminal a new size; the program receives SIGWINCH.
    Status resize(uint16_t rows, uint16_t cols);

    // A second owner of the same terminal (a close-on-exec duplicate), e.g. for a reader thread.
    Result<PtyMaster> try_clone() const;

  private:
    UniqueFd fd_;
};

// Waits until the terminal of controller descriptor `fd` takes input again; fails with EIO once
// no process holds the program's side any more (nobody will ever empty its queue then).
Status wait_writable(int fd);

// Sends the hang-up signal to one child. Copies share the child; a default-made killer has no
// child and does nothing. Once the child has been reaped its process id may belong to someone
// else, so signalling it then fails with ESRCH rather than reaching a stranger.
class PtyKiller {
  public:
    PtyKiller() = default;
    Status hangup() const;
    // Whether the child has been reaped (it has ended, and its end was collected).
    bool ended() const;

  private:
    friend class PtyChild;
    explicit PtyKiller(std::shared_ptr<pty_detail::ChildState> state) : state_(std::move(state)) {}
    std::shared_ptr<pty_detail::ChildState> state_;
};

// One started program. A child that is dropped without being waited for is reaped by a detached
// thread, so it never stays a zombie; it is not signalled.
class PtyChild {
  public:
    explicit PtyChild(int pid);
    PtyChild(PtyChild&&) noexcept = default;
    PtyChild& operator=(PtyChild&& other) noexcept;
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;
    ~PtyChild();

    // The process id; nothing for a moved-from child.
    std::optional<uint32_t> pid() const;

    // Blocks until the child ends and reaps it. Returns its exit code, 1 when a signal ended
    // it, and -1 when waiting fails. Later calls return the same code at once.
    int wait();

    // Like `wait`, but returns nothing at once while the child still runs.
    std::optional<int> try_wait();

    PtyKiller killer() const { return PtyKiller(state_); }

  private:
    void reap_in_background();
    std::shared_ptr<pty_detail::ChildState> state_;
};

// Waits for `child` to end on the process's one child-waiting thread ("pty-wait", which watches
// every child through its pidfd), reaps it and calls `on_end` there with what `wait` answers.
// `on_end` runs on that shared thread: it must be short and must not wait. Where the system has
// no pidfds, the child gets a waiting thread of its own instead. Fails only when neither can be
// had.
Status watch_child(PtyChild child, std::function<void(int)> on_end);

// A terminal pair whose child side is not yet handed to a program.
class Pty {
  public:
    // Opens a terminal of `rows` by `cols` (pixel sizes 0), both sides close-on-exec. Errors
    // carry the context "openpty failed".
    static Result<Pty> open(uint16_t rows, uint16_t cols);

    // Starts `command` as the leader of a new session whose controlling terminal is this
    // terminal's child side, then closes the daemon's copy of that side, so that the master
    // reports the end of output when the program's side is gone. A program that cannot be
    // started is reported here, with the context "failed to start `program`", and leaves no
    // process behind. Blocks until the child has called exec.
    Result<PtyChild> spawn(const PtyCommand& command);

    PtyMaster& master() { return master_; }

  private:
    Pty(PtyMaster master, UniqueFd slave) : master_(std::move(master)), slave_(std::move(slave)) {}
    PtyMaster master_;
    UniqueFd slave_;
};

}  // namespace pivrad
