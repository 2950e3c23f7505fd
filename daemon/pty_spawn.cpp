// Opening a terminal pair and starting a program on it.
//
// The daemon is multi-threaded, so between fork and exec the child may only make
// async-signal-safe calls: everything it needs (paths, argv, envp, the folder) is built before
// the fork, and the child reports a failed step to the parent through a close-on-exec pipe that
// carries the errno value. A successful exec closes the pipe, which the parent reads as success.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include "pty.hpp"

namespace pivrad {
namespace {

// Everything the child needs, prepared before the fork.
struct ChildPlan {
    const char* path;
    char* const* argv;
    char* const* envp;
    const char* dir;
    int slave;
    int report;  // write end of the error pipe, never 0, 1 or 2
    int max_fd;  // for closing descriptors where close_range is missing
};

[[noreturn]] void fail_in_child(int report) {
    int err = errno;
    ssize_t n;
    do {
        n = ::write(report, &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::_exit(127);
}

void close_from(unsigned first, unsigned last, int max_fd) {
    if (first > last)
        return;
    if (::close_range(first, last, 0) == 0)
        return;
    for (unsigned fd = first; fd <= last && fd < static_cast<unsigned>(max_fd); ++fd)
        ::close(fd);
}

// Runs in the forked child: async-signal-safe calls only.
[[noreturn]] void run_child(const ChildPlan& plan) {
    // The system call itself, not glibc's sigaction: glibc refuses to touch the two real-time
    // signals it keeps for itself, and the program must not inherit them ignored either.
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
        fail_in_child(plan.report);
    if (::ioctl(plan.slave, TIOCSCTTY, 0) < 0)
        fail_in_child(plan.report);
    for (int target = 0; target < 3; ++target) {
        // dup2 onto itself would keep the close-on-exec flag, so clear it instead.
        int rc = plan.slave == target ? ::fcntl(target, F_SETFD, 0) : ::dup2(plan.slave, target);
        if (rc < 0)
            fail_in_child(plan.report);
    }
    close_from(3, static_cast<unsigned>(plan.report) - 1, plan.max_fd);
    close_from(static_cast<unsigned>(plan.report) + 1, UINT_MAX, plan.max_fd);

    if (::chdir(plan.dir) < 0)
        fail_in_child(plan.report);
    sigset_t none;
    sigemptyset(&none);
    (void)::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(plan.path, plan.argv, plan.envp);
    fail_in_child(plan.report);
}

bool is_directory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool has_nul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

// Texts with a NUL byte would be cut short by exec, so they are refused instead.
Status check_command(const PtyCommand& command) {
    if (has_nul(command.program) || has_nul(command.cwd)) {
        return Error("the program or folder contains a NUL byte");
    }
    for (const auto& arg : command.args) {
        if (has_nul(arg))
            return Error("an argument contains a NUL byte");
    }
    for (const auto& [name, value] : command.env) {
        if (name.empty() || name.find('=') != std::string::npos || has_nul(name)) {
            return Error("the environment variable name \"" + name + "\" is not valid");
        }
        if (has_nul(value))
            return Error("the value of " + name + " contains a NUL byte");
    }
    return {};
}

// Owns the strings that argv and envp point into.
struct ExecStrings {
    std::vector<std::string> env_lines;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

void build_exec_strings(const PtyCommand& command, ExecStrings& out) {
    out.argv.push_back(const_cast<char*>(command.program.c_str()));
    for (const auto& arg : command.args)
        out.argv.push_back(const_cast<char*>(arg.c_str()));
    out.argv.push_back(nullptr);
    out.env_lines.reserve(command.env.size());
    for (const auto& [name, value] : command.env)
        out.env_lines.push_back(name + "=" + value);
    for (auto& line : out.env_lines)
        out.envp.push_back(line.data());
    out.envp.push_back(nullptr);
}

// A close-on-exec pipe whose write end is above 2, so the child's dup2 calls cannot hit it.
Result<std::pair<UniqueFd, UniqueFd>> make_report_pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) < 0)
        return Error::from_errno(errno);
    UniqueFd read_end(fds[0]);
    UniqueFd write_end(fds[1]);
    if (write_end.get() < 3) {
        int moved = ::fcntl(write_end.get(), F_DUPFD_CLOEXEC, 3);
        if (moved < 0)
            return Error::from_errno(errno);
        write_end.reset(moved);
    }
    return std::pair{std::move(read_end), std::move(write_end)};
}

int max_open_fd() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < static_cast<rlim_t>(INT_MAX)) {
        return static_cast<int>(limit.rlim_cur);
    }
    return 65536;
}

// Reads the child's report: 0 when exec succeeded, else the errno of the failed step.
int read_report(int fd) {
    int err = 0;
    ssize_t n;
    do {
        n = ::read(fd, &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof err) ? err : 0;
}

// Forks with every signal blocked, so that no handler of the daemon runs in the child before
// it has reset the dispositions.
pid_t fork_child(const ChildPlan& plan) {
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    pid_t pid = ::fork();
    if (pid == 0)
        run_child(plan);
    int fork_errno = errno;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = fork_errno;
    return pid;
}

Result<PtyChild> start(const PtyCommand& command, int slave) {
    if (auto ok = check_command(command); !ok)
        return std::move(ok).error();
    std::string dir = command.cwd;
    if (!is_directory(dir)) {
        auto home = command.env.find("HOME");
        dir = home == command.env.end() ? std::string() : home->second;
    }
    auto path = find_on_path_from(command.env, command.program, dir);
    if (!path)
        return Error::from_errno(ENOENT);
    ExecStrings strings;
    build_exec_strings(command, strings);
    auto pipe = make_report_pipe();
    if (!pipe)
        return std::move(pipe).error();
    auto& [report_read, report_write] = *pipe;

    ChildPlan plan{path->c_str(), strings.argv.data(), strings.envp.data(), dir.c_str(),
                   slave,         report_write.get(),  max_open_fd()};
    pid_t pid = fork_child(plan);
    if (pid < 0)
        return Error::from_errno(errno);
    report_write.reset();
    PtyChild child(pid);
    if (int err = read_report(report_read.get()); err != 0) {
        (void)child.wait();  // it has exited already; reap it so nothing is left behind
        return Error::from_errno(err);
    }
    return child;
}

}  // namespace

Result<Pty> Pty::open(uint16_t rows, uint16_t cols) {
    UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master)
        return Error::from_errno(errno).context("openpty failed");
    if (::grantpt(master.get()) < 0 || ::unlockpt(master.get()) < 0) {
        return Error::from_errno(errno).context("openpty failed");
    }
    // TIOCGPTPEER opens the child side without a path lookup; older kernels need the name.
    UniqueFd slave(::ioctl(master.get(), TIOCGPTPEER, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!slave) {
        char name[128];
        if (int err = ::ptsname_r(master.get(), name, sizeof name); err != 0) {
            return Error::from_errno(err).context("openpty failed");
        }
        slave.reset(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
        if (!slave)
            return Error::from_errno(errno).context("openpty failed");
    }
    PtyMaster controller(std::move(master));
    if (auto sized = controller.resize(rows, cols); !sized) {
        return std::move(sized).error().context("openpty failed");
    }
    return Pty(std::move(controller), std::move(slave));
}

Result<PtyChild> Pty::spawn(const PtyCommand& command) {
    auto context = "failed to start `" + command.program + "`";
    if (!slave_)
        return Error("the terminal already runs a program").context(context);
    auto child = start(command, slave_.get());
    if (!child)
        return std::move(child).error().context(context);
    slave_.reset();
    return child;
}

}  // namespace pivrad
