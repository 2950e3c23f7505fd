// The operating-system layer under a session: a pseudo-terminal and the child that runs on it.
//
// `Pty::open` makes a terminal pair of a given size; `Pty::spawn` starts one program on its child
// side with an exact environment and working folder and hands back its `ChildProcess`
// (child_run.hpp). The controller side (`PtyMaster`) carries the program's output and input and
// takes new sizes; `watch_child` hands the child to the one thread that waits for every session's
// program.
//
// Each object is used by one thread at a time (the session puts the master and its writer behind
// their own locks). Every descriptor made here is close-on-exec, no child is ever waited for with
// waitpid(-1), and SIGCHLD is left alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "base/process_util.hpp"
#include "base/unique_fd.hpp"
#include "proc/child_run.hpp"

namespace pivrad {

// What to start on a terminal. `program` is looked up on the PATH of `env` (a program with a
// "/" is used as given, a relative one from the working folder) and is also the child's
// argv[0]. The child starts in `cwd`, or in the HOME of `env` when `cwd` is not an existing
// directory, and gets exactly `env` as its environment.
struct PtyCommand {
    std::string program;
    std::vector<std::string> args;
    std::string cwd;
    Env env;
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
    // What output is waiting now, without blocking: 1 to `size` bytes, or 0 when none is;
    // nothing at the end of output or on a failure (the next `read` tells which).
    std::optional<size_t> read_waiting(char* buf, size_t size);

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

// Waits for `child` to end on the process's one child-waiting thread ("pty-wait", which watches
// every child through its pidfd), reaps it and calls `on_end` there with its exit code
// (`exit_code_of`).
// `on_end` runs on that shared thread: it must be short and must not wait. Where the system has
// no pidfds, the child gets a waiting thread of its own instead. Fails only when neither can be
// had.
Status watch_child(ChildProcess child, std::function<void(int)> on_end);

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
    Result<ChildProcess> spawn(const PtyCommand& command);

    PtyMaster& master() { return master_; }

  private:
    Pty(PtyMaster master, UniqueFd slave) : master_(std::move(master)), slave_(std::move(slave)) {}
    PtyMaster master_;
    UniqueFd slave_;
};

}  // namespace pivrad
