/*
 * Runs opencode's session listing in a folder and matches the listed sessions to pending requests.
 * run_opencode_listing finds the program on the login environment's PATH and starts it in its own
 * process group, with output going to a non-blocking pipe. It then polls the pipe and the child
 * until both have ended, the deadline passes or the output passes 64 MiB. On a deadline or size
 * failure it kills the group and returns nothing. discover_opencode_session lists each distinct
 * folder once and merges the choices made for each one. A listing that fails to run or to decode
 * counts as empty.
 */
#include "opencode.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "process_util.hpp"
#include "records.hpp"
#include "unique_fd.hpp"

namespace pivrad {

namespace {

using Clock = std::chrono::steady_clock;

// The longest a single poll waits, so the child's exit is checked by waitpid at least this often
// even when the pipe is quiet.
constexpr std::chrono::milliseconds kPollPeriod{50};
// Far above 200 listed sessions; a program that prints more is not giving us a listing.
constexpr size_t kMaxListing = 64u << 20;

// The pointers stay valid only while `items` lives unchanged. The list ends with the null entry
// that posix_spawn needs.
std::vector<char*> c_strings(std::vector<std::string>& items) {
    std::vector<char*> out;
    for (std::string& item : items)
        out.push_back(item.data());
    out.push_back(nullptr);
    return out;
}

// Starts opencode in a process group of its own (so a time-out can kill whatever it started),
// with default signal handling, standard input and error on /dev/null and `out_fd` as its output.
std::optional<pid_t> spawn_listing(const std::string& program, const std::string& folder,
                                   const Env& env, int out_fd) {
    std::vector<std::string> argv{"opencode", "session",     "list", "--format",
                                  "json",     "--max-count", "200"};
    std::vector<std::string> envp;
    for (const auto& [name, value] : env)
        envp.push_back(name + "=" + value);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // File actions run in order: out_fd is duplicated onto 1 before descriptors from 3 upward are
    // closed, so the child keeps its output.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    // Group 0 makes the child's own id its group id, so kill(-pid) reaches everything it starts.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    auto c_argv = c_strings(argv);
    auto c_envp = c_strings(envp);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno. Any nonzero result means no
    // child was started.
    int err = ::posix_spawn(&pid, program.c_str(), &actions, &attr, c_argv.data(), c_envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0)
        return std::nullopt;
    return pid;
}

// Reads what the pipe holds now; false once it has ended or failed.
bool drain(int fd, std::string& sink) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            sink.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // True only for EAGAIN, where the pipe is empty but still open. End of file (0) or any
        // other error ends the stream.
        return n < 0 && errno == EAGAIN;
    }
}

int wait_ms(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    // Clamped between 0 and 50 ms: 120 ms left gives 50, 30 ms left gives 30, and a passed
    // deadline gives 0. Rounding up turns a 0.4 ms remainder into 1 rather than a zero-length
    // wait.
    return static_cast<int>(std::clamp(left, std::chrono::milliseconds(0), kPollPeriod).count());
}

// The listing of one folder's group, or nothing.
std::vector<OpenCodeSession> listed_sessions(const Env& login_env, const std::string& folder) {
    auto output = run_opencode_listing(login_env, folder);
    if (!output)
        return {};
    auto sessions = decode_opencode_sessions(*output);
    if (!sessions.ok())
        return {};
    return std::move(*sessions);
}

}  // namespace

std::optional<std::string> run_opencode_listing(const Env& login_env, const std::string& folder,
                                                std::chrono::milliseconds time_limit) {
    auto program = find_on_path_from(login_env, "opencode", folder);
    if (!program)
        return std::nullopt;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    UniqueFd read_end(ends[0]);
    UniqueFd write_end(ends[1]);
    (void)::fcntl(read_end.get(), F_SETFL, O_NONBLOCK);
    const auto deadline = Clock::now() + time_limit;
    auto pid = spawn_listing(*program, folder, login_env, write_end.get());
    // Our copy of the write end must close here. Otherwise the pipe never reports end of file and
    // `open` stays true until the deadline.
    write_end.reset();
    if (!pid)
        return std::nullopt;

    std::string output;
    bool open = true;
    bool exited = false;
    while (!exited || open) {
        if (Clock::now() >= deadline || output.size() > kMaxListing)
            break;
        // After the pipe has ended, fd -1 makes poll ignore the entry and just sleep, which paces
        // the waitpid checks.
        pollfd p{open ? read_end.get() : -1, POLLIN, 0};
        (void)::poll(&p, 1, wait_ms(deadline));
        if (open && p.revents != 0)
            open = drain(read_end.get(), output);
        int status = 0;
        if (!exited && ::waitpid(*pid, &status, WNOHANG) == *pid)
            exited = true;
    }
    // The deadline or size cap was hit before the child exited. The group and the child are
    // killed, and the child is reaped so that no zombie remains.
    if (!exited) {
        ::kill(-*pid, SIGKILL);
        ::kill(*pid, SIGKILL);
        int status = 0;
        while (::waitpid(*pid, &status, 0) < 0 && errno == EINTR) {
        }
        return std::nullopt;
    }
    if (open) {
        // Something it started still holds the pipe past the limit: it goes with its group.
        ::kill(-*pid, SIGKILL);
        return std::nullopt;
    }
    return output;
}

std::map<std::string, std::string> discover_opencode_session(
    const Env& login_env, const std::vector<PendingAgentSession>& requests,
    const std::set<std::string>& in_use) {
    // Requests are grouped by their unexpanded folder text, so each distinct text is listed only
    // once.
    std::map<std::string, std::vector<PendingAgentSession>> groups;
    for (const PendingAgentSession& r : requests)
        groups[r.cwd].push_back(r);
    std::map<std::string, std::string> found;
    for (auto& [folder_text, group] : groups) {
        std::string folder = expand_tilde(folder_text);
        // The group gets the expanded folder, the same one the listing ran in, before
        // choose_opencode_sessions sees it.
        for (PendingAgentSession& r : group)
            r.cwd = folder;
        auto chosen = choose_opencode_sessions(group, listed_sessions(login_env, folder), in_use);
        // merge leaves a key that is already present unchanged, so if two folders give the same
        // key, the folder earlier in map order wins.
        found.merge(chosen);
    }
    return found;
}

}  // namespace pivrad
