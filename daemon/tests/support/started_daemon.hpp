// Test helpers for daemons that a test did not start itself (a bridge or `pivra` started them in
// a session of their own): finding them through their socket, stopping them, and looking at
// processes and their threads in /proc.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "base/unique_fd.hpp"

namespace pivrad::testing {

// An exclusive lock held on `<socket>.lock`, the lock under which a starting daemon claims its
// socket: while it is held, a daemon for that socket cannot come up.
struct HeldLock {
    UniqueFd fd;
};
std::optional<HeldLock> hold_socket_claim(const std::string& socket_path);

// Waits for the daemon on `socket_path` to answer, asks its pid with "daemon.info", ends it with
// SIGTERM (SIGKILL when it lingers) and waits until it is gone. Returns the pid, or -1 when no
// daemon answered within 15 seconds.
pid_t stop_daemon_on(const std::string& socket_path);

// True once `pid` has ended (also as a zombie that nobody reaps).
bool process_ended(pid_t pid);

// The parent pid from /proc, or -1.
pid_t parent_of(pid_t pid);

// Every live or zombie child of `pid` (from /proc/<pid>/task/*/children).
std::vector<pid_t> children_of(pid_t pid);

// The names of the threads of `pid` (/proc/<pid>/task/*/comm, cut to 15 bytes).
std::vector<std::string> thread_names(pid_t pid);

// Sends SIGSTOP to `pid` and waits until every thread of it has stopped; true when they all did.
// Until then a thread the stop has not reached yet still runs: on a busy machine, for milliseconds.
bool stop_process(pid_t pid);

// Whether input for session `id` waits in daemon `pid` for its program to read: the session's
// "pty-input-" thread runs exactly while it does (its name is cut to 15 bytes).
bool input_waits(pid_t pid, const std::string& id);

}  // namespace pivrad::testing
