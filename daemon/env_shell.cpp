// One try of the login-shell capture: starting the shell, reading its output under a time
// limit, and reaping it. Part of the env module (env.hpp).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <thread>

#include "env.hpp"
#include "unique_fd.hpp"

namespace pivrad {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A profile that floods its output must not exhaust the daemon's memory.
constexpr size_t max_output = 64u << 20;
constexpr auto reap_grace = 1s;

struct PipeEnds {
    UniqueFd read;
    UniqueFd write;
};

Result<PipeEnds> make_pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return Error::from_errno(errno).context("pipe failed");
    PipeEnds ends{UniqueFd(fds[0]), UniqueFd(fds[1])};
    // Only our end is non-blocking; the shell writes to an ordinary blocking pipe.
    ::fcntl(ends.read.get(), F_SETFL, ::fcntl(ends.read.get(), F_GETFL) | O_NONBLOCK);
    return ends;
}

// A descriptor that polls readable once `pid` has ended, or -1 on kernels without them. (The
// glibc wrapper's header lacks C linkage in Debian 12, so the system call is made directly.)
int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// The started shell. Until it is reaped, destruction kills its whole session (the shell runs
// in a session of its own, so the process group's id is its pid) and reaps it.
class ShellChild {
  public:
    explicit ShellChild(pid_t pid) : pid_(pid), pidfd_(open_pidfd(pid)) {}
    ShellChild(const ShellChild&) = delete;
    ShellChild& operator=(const ShellChild&) = delete;
    ~ShellChild() {
        if (reaped_)
            return;
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
        reap_after_kill();
    }

    bool reaped() const { return reaped_; }
    // -1 when this kernel has no process descriptors; the caller then polls.
    int pidfd() const { return pidfd_.get(); }

    void try_reap() {
        if (reaped_)
            return;
        int status = 0;
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        // ECHILD: someone else reaped it (SIGCHLD ignored by the embedding process).
        if (r == pid_ || (r < 0 && errno == ECHILD))
            reaped_ = true;
    }

  private:
    void reap_after_kill() {
        const auto deadline = Clock::now() + reap_grace;
        while (!reaped_ && Clock::now() < deadline) {
            pollfd pfd{pidfd_.get(), POLLIN, 0};
            ::poll(&pfd, pidfd_.valid() ? 1 : 0, 10);
            try_reap();
        }
        if (!reaped_) {
            // Stuck in the kernel (a hung network mount): reap it whenever it lets go.
            std::thread([pid = pid_] { ::waitpid(pid, nullptr, 0); }).detach();
        }
    }

    pid_t pid_;
    UniqueFd pidfd_;
    bool reaped_ = false;
};

bool is_executable_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

// The shell's path: as given when it has a slash, else the first match on the base map's PATH.
std::optional<std::string> resolve_shell(const std::string& shell, const Env& base) {
    if (shell.find('/') != std::string::npos)
        return shell;
    auto path = base.find("PATH");
    if (shell.empty() || path == base.end())
        return std::nullopt;
    std::string_view dirs = path->second;
    while (!dirs.empty()) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty())
            continue;
        std::string candidate = std::string(dir) + "/" + shell;
        if (is_executable_file(candidate))
            return candidate;
    }
    return std::nullopt;
}

// A NULL-terminated vector of C strings over `items`, which must outlive it.
std::vector<char*> c_strings(std::vector<std::string>& items) {
    std::vector<char*> out;
    for (std::string& item : items)
        out.push_back(item.data());
    out.push_back(nullptr);
    return out;
}

// Starts the shell in a session of its own with default signal dispositions, an empty signal
// mask, standard input on /dev/null and no descriptor of ours beyond the two pipes.
Result<pid_t> spawn_shell(const std::string& path, std::vector<std::string> argv,
                          std::vector<std::string> envp, int out_fd, int err_fd) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> c_argv = c_strings(argv);
    std::vector<char*> c_envp = c_strings(envp);
    pid_t pid = -1;
    int err = ::posix_spawn(&pid, path.c_str(), &actions, &attr, c_argv.data(), c_envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0)
        return Error::from_errno(err);
    return pid;
}

// Reads what is there; false once the pipe has ended (or failed).
bool drain(UniqueFd& fd, std::string* sink) {
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n > 0) {
            if (sink != nullptr)
                sink->append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return true;
        fd.reset();
        return false;
    }
}

// Collects the shell's standard output (standard error is read and dropped) until both pipes
// have ended and the shell is reaped, or the deadline passes.
Result<std::string> collect_output(ShellChild& child, UniqueFd out, UniqueFd err,
                                   Clock::time_point deadline) {
    std::string output;
    while (out.valid() || err.valid() || !child.reaped()) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms)
            return Error("login shell timed out");
        // Without a process descriptor the exit can only be noticed by asking now and then.
        if (child.pidfd() < 0 && !child.reaped())
            left = std::min(left, 20ms);
        std::array<pollfd, 3> fds{{{out.get(), POLLIN, 0},
                                   {err.get(), POLLIN, 0},
                                   {child.reaped() ? -1 : child.pidfd(), POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0 && errno != EINTR) {
            return Error::from_errno(errno).context("waiting for the login shell failed");
        }
        if (fds[0].revents != 0)
            drain(out, &output);
        if (fds[1].revents != 0)
            drain(err, nullptr);
        if (output.size() > max_output)
            return Error("login shell printed too much output");
        child.try_reap();
    }
    return output;
}

}  // namespace

Result<Env> run_login_shell(const std::string& shell, const std::vector<std::string>& flags,
                            const Env& base, std::chrono::milliseconds time_limit) {
    const auto deadline = Clock::now() + time_limit;
    std::optional<std::string> path = resolve_shell(shell, base);
    if (!path)
        return Error::from_errno(ENOENT).context("failed to run " + shell);

    std::vector<std::string> argv{shell};
    argv.insert(argv.end(), flags.begin(), flags.end());
    argv.emplace_back("-c");
    argv.emplace_back(env_capture_command);
    std::vector<std::string> envp;
    for (const auto& [name, value] : base)
        envp.push_back(name + "=" + value);

    Result<PipeEnds> out = make_pipe();
    if (!out)
        return std::move(out).error().context("failed to run " + shell);
    Result<PipeEnds> err = make_pipe();
    if (!err)
        return std::move(err).error().context("failed to run " + shell);
    Result<pid_t> pid =
        spawn_shell(*path, std::move(argv), std::move(envp), out->write.get(), err->write.get());
    if (!pid)
        return std::move(pid).error().context("failed to run " + shell);
    out->write.reset();
    err->write.reset();

    ShellChild child(*pid);
    Result<std::string> output =
        collect_output(child, std::move(out->read), std::move(err->read), deadline);
    if (!output)
        return std::move(output).error();
    return parse_login_shell_output(*output);
}

}  // namespace pivrad
