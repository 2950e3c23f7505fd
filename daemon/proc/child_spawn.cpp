// Starting a child: the fork, the child's set-up and its failure report. Belongs to the
// child_run module (child_run.hpp).
//
// The daemon is multi-threaded and the child shares its memory until the exec, so in between the
// child may only make async-signal-safe calls and write nothing of the daemon's: everything it
// needs is built before the start, and the child reports a failed step to the parent through a
// close-on-exec pipe that carries the step and the errno value. A successful exec closes the
// pipe, which the parent reads as success. posix_spawn is not used: glibc's leaves its two
// internal real-time signals ignored in the child, and an ignored signal survives exec into the
// program and everything it starts.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <optional>

#include "proc/child_run.hpp"

extern char** environ;

namespace pivrad {
namespace {

// The steps of the child's set-up, as its failure report names them. `prepare` is the daemon's
// own side (a pipe, /dev/null, the fork).
enum class Step : int { Prepare, Session, Terminal, Streams, Folder, Program };

struct Report {
    Step step;
    int err;
};

// Everything the child needs, prepared before the fork.
struct ExecPlan {
    const char* path;
    char* const* argv;
    char* const* envp;
    const char* dir;  // nullptr: stay in the daemon's folder
    ChildGroup group;
    int stdio[3];  // every one above 2, so that no dup2 below overwrites another
    int terminal;
    int report;                      // write end of the report pipe, above 2
    int max_fd;                      // for closing descriptors where close_range is missing
    const rlimit* descriptor_limit;  // nullptr: the daemon's own
};

// The descriptor limit that the daemon had before it raised its own (raise_descriptor_limit);
// set once at start, before any child.
std::optional<rlimit> children_descriptor_limit;

[[noreturn]] void fail_in_child(int report, Step step) {
    Report failure{step, errno};
    ssize_t n;
    do {
        n = ::write(report, &failure, sizeof failure);
    } while (n < 0 && errno == EINTR);
    ::_exit(127);
}

// The system call itself, not glibc's sigaction: glibc refuses to touch the two real-time
// signals it keeps for itself, and the program must not inherit them ignored either.
void reset_signal_dispositions() {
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
}

void close_from(unsigned first, unsigned last, int max_fd) {
    if (first > last || ::close_range(first, last, 0) == 0)
        return;
    for (unsigned fd = first; fd <= last && fd < static_cast<unsigned>(max_fd); ++fd)
        ::close(static_cast<int>(fd));
}

void enter_group(const ExecPlan& plan) {
    if (plan.group == ChildGroup::OwnGroup && ::setpgid(0, 0) < 0)
        fail_in_child(plan.report, Step::Session);
    bool session = plan.group == ChildGroup::OwnSession || plan.group == ChildGroup::Released;
    if (session && ::setsid() < 0)
        fail_in_child(plan.report, Step::Session);
    if (plan.group != ChildGroup::Released)
        return;
    // The program's parent exits at once, so that init (or the nearest subreaper) adopts it.
    pid_t pid = ::_Fork();
    if (pid < 0)
        fail_in_child(plan.report, Step::Program);
    if (pid > 0)
        ::_exit(0);
}

// Runs in the forked child, which starts with every signal blocked: async-signal-safe calls
// only. The dispositions are reset first, so no handler of the daemon can run once the mask is
// cleared just before exec.
[[noreturn]] void run_in_child(const ExecPlan& plan) {
    reset_signal_dispositions();
    enter_group(plan);
    if (plan.terminal >= 0 && ::ioctl(plan.terminal, TIOCSCTTY, 0) < 0)
        fail_in_child(plan.report, Step::Terminal);
    for (int target = 0; target < 3; ++target) {
        if (::dup2(plan.stdio[target], target) < 0)
            fail_in_child(plan.report, Step::Streams);
    }
    close_from(3, static_cast<unsigned>(plan.report) - 1, plan.max_fd);
    close_from(static_cast<unsigned>(plan.report) + 1, UINT_MAX, plan.max_fd);
    if (plan.dir != nullptr && ::chdir(plan.dir) < 0)
        fail_in_child(plan.report, Step::Folder);
    if (plan.descriptor_limit != nullptr)
        (void)::setrlimit(RLIMIT_NOFILE, plan.descriptor_limit);
    sigset_t none;
    sigemptyset(&none);
    (void)::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(plan.path, plan.argv, plan.envp);
    fail_in_child(plan.report, Step::Program);
}

// Owns the strings that argv and envp point into.
struct ExecStrings {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

std::vector<char*> c_strings(std::vector<std::string>& items) {
    std::vector<char*> out;
    out.reserve(items.size() + 1);
    for (std::string& item : items)
        out.push_back(item.data());
    out.push_back(nullptr);
    return out;
}

void build_exec_strings(const ChildSpec& spec, ExecStrings& out) {
    out.args = spec.argv;
    out.argv = c_strings(out.args);
    if (spec.env) {
        out.env = *spec.env;
        out.envp = c_strings(out.env);
    }
}

// The daemon's side of the descriptors: every one the child takes is above 2, so that none of
// its dup2 calls overwrites another.
struct Descriptors {
    UniqueFd null;
    std::vector<UniqueFd> lifted;  // close-on-exec copies of the caller's 0, 1 or 2
    UniqueFd report_read;
    UniqueFd report_write;
};

// `fd` itself when it is above 2, else a close-on-exec copy above 2 that `fds` keeps.
Result<int> above_stdio(int fd, Descriptors& fds) {
    if (fd > 2)
        return fd;
    int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (copy < 0)
        return Error::from_errno(errno);
    fds.lifted.emplace_back(copy);
    return copy;
}

// Moves a descriptor of our own above 2 (a daemon started with its standard streams closed gets
// 0, 1 and 2 for its first descriptors).
Status move_above_stdio(UniqueFd& fd) {
    if (fd.get() > 2)
        return {};
    int moved = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 3);
    if (moved < 0)
        return Error::from_errno(errno);
    fd.reset(moved);
    return {};
}

// Opens /dev/null and the report pipe and puts every descriptor of `plan` above 2.
Status prepare_descriptors(ExecPlan& plan, Descriptors& fds) {
    fds.null.reset(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (!fds.null)
        return Error::from_errno(errno);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return Error::from_errno(errno);
    fds.report_read.reset(report[0]);
    fds.report_write.reset(report[1]);
    for (UniqueFd* own : {&fds.null, &fds.report_write}) {
        if (Status moved = move_above_stdio(*own); !moved)
            return moved;
    }
    plan.report = fds.report_write.get();
    for (int& fd : plan.stdio) {
        if (fd < 0)
            fd = fds.null.get();
    }
    for (int* fd : {&plan.terminal, &plan.stdio[0], &plan.stdio[1], &plan.stdio[2]}) {
        if (*fd < 0)
            continue;
        Result<int> lifted = above_stdio(*fd, fds);
        if (!lifted)
            return std::move(lifted).error();
        *fd = *lifted;
    }
    return {};
}

int max_open_fd() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < static_cast<rlim_t>(INT_MAX)) {
        return static_cast<int>(limit.rlim_cur);
    }
    return 65536;
}

// Reads the child's report until the pipe closes: nothing means the program started.
std::optional<Report> read_report(int fd) {
    Report failure{};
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

int child_entry(void* plan) {
    run_in_child(*static_cast<const ExecPlan*>(plan));
}

// Starts the child with every signal blocked, so that no handler of the daemon runs in the child
// before it has reset the dispositions. The child shares the daemon's memory until its exec, as
// posix_spawn's does, on a stack of its own here, while this thread waits: a copy of the daemon's
// memory (and its undoing at the exec) cost more than the start of git itself. It only reads the
// plan. A released child forks once more in the child, so it gets a copy of its own.
pid_t fork_child(const ExecPlan& plan) {
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    pid_t pid;
    if (plan.group == ChildGroup::Released) {
        pid = ::fork();
        if (pid == 0)
            run_in_child(plan);
    } else {
        alignas(64) std::array<char, 32 * 1024> stack;
        pid = ::clone(child_entry, stack.data() + stack.size(), CLONE_VM | CLONE_VFORK | SIGCHLD,
                      const_cast<ExecPlan*>(&plan));
    }
    int fork_errno = errno;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = fork_errno;
    return pid;
}

struct Started {
    pid_t pid = -1;  // the running child; for `released` the parent that has already gone
    Step step = Step::Prepare;
    Error error{""};
};

Started start(const ChildSpec& spec) {
    ExecStrings strings;
    build_exec_strings(spec, strings);
    ExecPlan plan{spec.program.c_str(),
                  strings.argv.data(),
                  spec.env ? strings.envp.data() : environ,
                  spec.dir ? spec.dir->c_str() : nullptr,
                  spec.group,
                  {spec.stdio[0], spec.stdio[1], spec.stdio[2]},
                  spec.terminal,
                  -1,
                  max_open_fd(),
                  children_descriptor_limit ? &*children_descriptor_limit : nullptr};
    Descriptors fds;
    if (Status ready = prepare_descriptors(plan, fds); !ready)
        return {-1, Step::Prepare, std::move(ready).error()};
    pid_t pid = fork_child(plan);
    if (pid < 0)
        return {-1, Step::Prepare, Error::from_errno(errno)};
    fds.report_write.reset();
    std::optional<Report> failure = read_report(fds.report_read.get());
    if (failure || spec.group == ChildGroup::Released)
        ChildProcess(pid, ChildGroup::Same).wait();  // gone already, or right after its fork
    if (failure)
        return {-1, failure->step, Error::from_errno(failure->err)};
    return {pid};
}

}  // namespace

std::vector<std::string> env_entries(const Env& env) {
    std::vector<std::string> entries;
    entries.reserve(env.size());
    for (const auto& [name, value] : env)
        entries.push_back(name + "=" + value);
    return entries;
}

Status raise_descriptor_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return Error::from_errno(errno);
    if (limit.rlim_cur == limit.rlim_max)
        return {};
    const rlimit before = limit;
    limit.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return Error::from_errno(errno);
    children_descriptor_limit = before;
    return {};
}

Result<pid_t> start_child(const ChildSpec& spec) {
    if (spec.group == ChildGroup::Released)
        return Error("a released child has no pid to hand back");
    Started started = start(spec);
    if (started.pid < 0)
        return std::move(started.error);
    return started.pid;
}

Status start_released(const ChildSpec& spec, const std::string& context) {
    ChildSpec released = spec;
    released.group = ChildGroup::Released;
    Started started = start(released);
    if (started.pid >= 0)
        return {};
    if (started.step == Step::Session)
        return std::move(started.error);
    return std::move(started.error).context(context);
}

}  // namespace pivrad
