// Reaching the daemon of this host: connecting to its control socket, and starting it when
// nobody answers there (as a transient systemd user unit when the user has lingering enabled,
// else directly in a session of its own), then waiting for the socket.
//
// `pivrad bridge` and the command-line tool `pivra` share these rules; they differ only in the
// daemon executable they start (the bridge its own program, `pivra` the `pivrad` beside it).
// Every function blocks its caller: the bridge runs them on the blocking pool, `pivra` on its
// only thread. Log records go to the target "pivrad::bridge" (nowhere in a process that set up
// no logging). Nothing here keeps state between calls.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error.hpp"
#include "unique_fd.hpp"

namespace pivrad {

inline constexpr std::chrono::milliseconds socket_poll_interval{100};
inline constexpr std::chrono::milliseconds systemd_run_limit{5000};
inline constexpr std::chrono::milliseconds socket_wait_limit{5000};
inline constexpr std::string_view linger_folder_path = "/var/lib/systemd/linger";
// Replaces the lingering marker folder, for tests only: it decides nothing but whether a start
// is first tried through systemd-run, which the same caller can already pick through PATH.
inline constexpr const char* linger_folder_override = "PIVRAD_TEST_LINGER_DIR";

// A blocking connection to the Unix socket at `path`; the system's error when nobody answers
// (also for a path too long for a socket address). Whose socket it is, is not looked at.
Result<UniqueFd> connect_control_socket(const std::string& path);

// "another user (name, uid N)", or "another user (uid N)" without a password entry.
std::string other_user(uid_t uid);

// The socket may lie in a folder that everyone may write to (a shared /tmp), where another user
// could bind the path first and read what this user's clients send. These fail, naming the path
// and the owner, unless the file at `path` (a link is not followed; no file is fine) and the
// process answering on the connected `fd` belong to this user.
Status check_socket_file(const std::string& path);
Status check_socket_peer(int fd, const std::string& path);

// Connects to this user's daemon on `path`: nothing when nobody answers there; fails, before
// anything is sent, when the socket or the process answering on it belongs to another user.
Result<std::optional<UniqueFd>> connect_own_daemon(const std::string& path);

// How a wait pauses between two attempts; tests record the pauses instead of sleeping.
using Pause = std::function<void(std::chrono::milliseconds)>;
void sleep_pause(std::chrono::milliseconds duration);

// Tries to connect `limit / 100 ms` times, pausing 100 ms after every failed attempt (the first
// attempt is immediate). Fails with "daemon did not come up on " followed by the path, and at
// once when the socket turns out to be another user's (connect_own_daemon).
Result<UniqueFd> wait_for_socket(const std::string& path, std::chrono::milliseconds limit,
                                 const Pause& pause = sleep_pause);

// "pivrad-" and the low 24 bits of the 64-bit FNV-1a hash of the path's bytes as six lower-case
// hexadecimal digits, so that every bridge for one socket asks for the same unit.
std::string unit_name(std::string_view socket_path);

// The name of the real user from the password database (invalid UTF-8 replaced); empty when
// there is no entry.
std::string user_name();

// False for an empty name; else whether `folder`/`user` exists (symbolic links followed).
bool has_linger(const std::string& folder, const std::string& user);

// "/var/lib/systemd/linger", unless the test override names another folder.
std::string linger_folder();

// The "--setenv=NAME=value" arguments for the environment `entries` ("NAME=value" each): the
// variables that a daemon inherits (is_inherited_var), plus PIVRA_LOG, in ascending byte order of
// the names. Entries whose name or value is not valid UTF-8 are left out.
std::vector<std::string> setenv_arguments(const std::vector<std::string>& entries);

// The whole systemd-run command line that starts `daemon_exe` on `socket_path` as a unit.
std::vector<std::string> systemd_run_command(const std::string& systemd_run,
                                             const std::string& daemon_exe,
                                             const std::string& socket_path,
                                             const std::vector<std::string>& entries);

// The running program's own path (the target of /proc/self/exe).
Result<std::string> own_executable();

// Finds the daemon executable to start; called only when a start is needed.
using ExecutableLookup = std::function<Result<std::string>()>;

// True when lingering is enabled for the user and systemd-run (looked up on our PATH) exited with
// status 0 within 5 seconds; logs why not when it was tried and failed.
bool start_systemd_unit(const std::string& socket_path, const ExecutableLookup& daemon_exe);

// Starts `daemon --socket <path> serve` in a new session without waiting for it.
Status spawn_daemon_directly(const std::string& socket_path, const ExecutableLookup& daemon_exe);

// The ways of starting in order (systemd unit, then direct), each followed by a socket wait.
Result<UniqueFd> start_daemon(const std::string& socket_path, const ExecutableLookup& daemon_exe);

// Connects, or starts the daemon when nobody answers; another user's socket is no reason to
// start one, but an error.
Result<UniqueFd> connect_or_start(const std::string& socket_path,
                                  const ExecutableLookup& daemon_exe);

}  // namespace pivrad
