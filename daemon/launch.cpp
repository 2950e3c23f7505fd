// Between fork and exec the caller is a multi-threaded process, so the children below make
// async-signal-safe calls only: argv, envp and every path are prepared before the fork, and a
// failed step is reported to the parent through a close-on-exec pipe (a successful exec closes
// it, which the parent reads as success).
#include "launch.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <optional>
#include <thread>

#include "unique_fd.hpp"

extern char** environ;

namespace pivrad {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<char*> c_strings(std::vector<std::string>& items) {
    std::vector<char*> out;
    out.reserve(items.size() + 1);
    for (std::string& item : items)
        out.push_back(item.data());
    out.push_back(nullptr);
    return out;
}

int wait_status_code(int ws) {
    if (WIFEXITED(ws))
        return WEXITSTATUS(ws);
    return 128 + WTERMSIG(ws);
}

// Non-blocking reap; true once `pid` is gone, with its status in `code`.
bool try_reap(pid_t pid, int& code) {
    int ws = 0;
    pid_t r = 0;
    do {
        r = ::waitpid(pid, &ws, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid)
        code = wait_status_code(ws);
    return r == pid || (r < 0 && errno == ECHILD);
}

void reap(pid_t pid) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Waits for `pid` until `deadline`; true when it exited (and was reaped) in time.
bool wait_until(pid_t pid, Clock::time_point deadline, int& code) {
    UniqueFd pidfd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    while (!try_reap(pid, code)) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        if (pidfd.valid()) {
            pollfd p{pidfd.get(), POLLIN, 0};
            (void)::poll(&p, 1, static_cast<int>(left.count()));
        } else {
            // Without a process descriptor the exit can only be noticed by asking now and then.
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(10)));
        }
    }
    return true;
}

// What a released child reports when a step before its program fails.
struct ChildFailure {
    int stage;  // 0: the new session, 1: the program
    int err;
};

[[noreturn]] void fail_in_child(int report, int stage) {
    ChildFailure failure{stage, errno};
    ssize_t n;
    do {
        n = ::write(report, &failure, sizeof failure);
    } while (n < 0 && errno == EINTR);
    ::_exit(127);
}

void close_from(unsigned first, unsigned last) {
    if (first > last || ::close_range(first, last, 0) == 0)
        return;
    long max_fd = ::sysconf(_SC_OPEN_MAX);
    for (unsigned fd = first; fd <= last && static_cast<long>(fd) < max_fd; ++fd)
        ::close(static_cast<int>(fd));
}

struct ReleasePlan {
    const char* path;
    char* const* argv;
    char* const* envp;
    int null_fd;
    int report;  // never 0, 1 or 2: /dev/null was opened first
};

// The grandchild: async-signal-safe calls only.
[[noreturn]] void exec_released(const ReleasePlan& plan) {
    for (int target = 0; target < 3; ++target) {
        if (::dup2(plan.null_fd, target) < 0)
            fail_in_child(plan.report, 1);
    }
    close_from(3, static_cast<unsigned>(plan.report) - 1);
    close_from(static_cast<unsigned>(plan.report) + 1, UINT_MAX);
    sigset_t none;
    sigemptyset(&none);
    (void)::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(plan.path, plan.argv, plan.envp);
    fail_in_child(plan.report, 1);
}

// The intermediate child: a new session, then the grandchild, then gone, so that the program's
// parent becomes init (or the nearest subreaper) right away.
[[noreturn]] void run_intermediate(const ReleasePlan& plan) {
    // The system call itself: glibc's sigaction refuses the real-time signals it keeps for
    // itself, and the program must not inherit any disposition of ours.
    struct KernelSigaction {
        void (*handler)(int);
        unsigned long flags;
        void (*restorer)();
        unsigned long mask;
    } dfl{SIG_DFL, 0, nullptr, 0};
    for (int sig = 1; sig <= 64; ++sig) {
        if (sig != SIGKILL && sig != SIGSTOP)
            (void)::syscall(SYS_rt_sigaction, sig, &dfl, nullptr, sizeof dfl.mask);
    }
    if (::setsid() < 0)
        fail_in_child(plan.report, 0);
    pid_t pid = ::_Fork();
    if (pid < 0)
        fail_in_child(plan.report, 1);
    if (pid == 0)
        exec_released(plan);
    ::_exit(0);
}

// Forks with every signal blocked, so that no handler of ours runs in the child.
pid_t fork_blocked(const ReleasePlan& plan) {
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    pid_t pid = ::fork();
    if (pid == 0)
        run_intermediate(plan);
    int fork_errno = errno;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = fork_errno;
    return pid;
}

// Reads the child's report until the pipe closes: nothing means the program started.
std::optional<ChildFailure> read_report(int fd) {
    ChildFailure failure{};
    size_t got = 0;
    while (got < sizeof failure) {
        ssize_t n = ::read(fd, reinterpret_cast<char*>(&failure) + got, sizeof failure - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (got < sizeof failure)
        return std::nullopt;
    return failure;
}

}  // namespace

LimitedRun run_with_limit(const std::vector<std::string>& argv, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    std::vector<std::string> args = argv;
    std::vector<char*> c_argv = c_strings(args);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    for (int fd = 0; fd < 3; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    int err = ::posix_spawn(&pid, c_argv[0], &actions, &attr, c_argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0)
        return {};
    int code = -1;
    if (wait_until(pid, deadline, code))
        return {RunOutcome::exited, code};
    ::kill(pid, SIGKILL);
    reap(pid);
    return {RunOutcome::timed_out, -1};
}

Status spawn_released(const std::vector<std::string>& argv, const std::string& what) {
    std::vector<std::string> args = argv;
    std::vector<char*> c_argv = c_strings(args);
    UniqueFd null_fd(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (!null_fd)
        return Error::from_errno(errno).context("failed to spawn " + what);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return Error::from_errno(errno).context("failed to spawn " + what);
    UniqueFd report_read(fds[0]);
    UniqueFd report_write(fds[1]);

    ReleasePlan plan{c_argv[0], c_argv.data(), environ, null_fd.get(), report_write.get()};
    pid_t pid = fork_blocked(plan);
    if (pid < 0)
        return Error::from_errno(errno).context("failed to spawn " + what);
    report_write.reset();
    reap(pid);
    std::optional<ChildFailure> failure = read_report(report_read.get());
    if (!failure)
        return {};
    if (failure->stage == 0)
        return Error::from_errno(failure->err);
    return Error::from_errno(failure->err).context("failed to spawn " + what);
}

}  // namespace pivrad
