/*
 * Process and file plumbing for the benchmark: starting programs with posix_spawn or inside a
 * pseudo-terminal, waiting for and killing them, capturing a command's output, reading memory and
 * per-thread CPU time from /proc, and polled reads and full writes on descriptors. Errors are
 * thrown as BenchFailure through fail, so callers unwind to one catch. Waits run against a Clock
 * deadline with poll or short sleeps instead of blocking without limit.
 */
#include "bench_proc.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace pivra_bench {

namespace fs = std::filesystem;

void fail(const std::string& message) {
    throw BenchFailure{message};
}

void fail_errno(const std::string& what) {
    fail(what + ": " + std::strerror(errno));
}

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double seconds_between(Clock::time_point t0, Clock::time_point t1) {
    return std::chrono::duration<double>(t1 - t0).count();
}

TempRoot::TempRoot(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    // Falls back to /tmp when TMPDIR is unset or empty; mkdtemp replaces the six X's in place and
    // creates a folder only its owner can use.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        fail_errno("mkdtemp " + pattern);
    path_ = pattern;
}

TempRoot::~TempRoot() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

namespace {

// Keeps the strings and a null-terminated array of pointers into them together, as exec-style
// calls need; items is complete before pointers are taken, so the pointers stay valid for the
// object's life.
struct CStrings {
    std::vector<std::string> items;
    std::vector<char*> pointers;
    explicit CStrings(std::vector<std::string> strings) : items(std::move(strings)) {
        for (auto& s : items)
            pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
    char** get() { return pointers.data(); }
};

std::vector<std::string> env_strings(const Env& env) {
    std::vector<std::string> out;
    for (const auto& [k, v] : env)
        out.push_back(k + "=" + v);
    return out;
}

// A name with a slash is used as given; otherwise PATH is searched, since posix_spawn and execve
// do not search it.
std::string resolve(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return program;
    std::string found = find_program(program);
    if (found.empty())
        fail(program + " is not on PATH");
    return found;
}

}  // namespace

std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

pid_t spawn_process(const std::vector<std::string>& argv, const Env& env, Stdio stdio,
                    bool new_session) {
    CStrings args(argv);
    CStrings envp(env_strings(env));
    std::string program = resolve(argv.at(0));
    UniqueFd null_fd(::open("/dev/null", O_RDWR | O_CLOEXEC));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdio.in >= 0 ? stdio.in : null_fd.get(), 0);
    posix_spawn_file_actions_adddup2(&actions, stdio.out >= 0 ? stdio.out : null_fd.get(), 1);
    posix_spawn_file_actions_adddup2(&actions, stdio.err >= 0 ? stdio.err : null_fd.get(), 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with no blocked signals, whatever the driver blocks.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // The driver ignores SIGPIPE; its children get the default back.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGHUP, SIGINT, SIGTERM, SIGCHLD})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (new_session)
        flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attr, flags);
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attr, args.get(), envp.get());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        fail("cannot start " + program + ": " + std::strerror(rc));
    return pid;
}

PtyProcess spawn_in_pty(const std::vector<std::string>& argv, const Env& env, uint16_t cols,
                        uint16_t rows) {
    // Everything the child needs is built before the fork.
    CStrings args(argv);
    CStrings envp(env_strings(env));
    std::string program = resolve(argv.at(0));
    winsize size{};
    size.ws_col = cols;
    size.ws_row = rows;
    int master = -1;
    pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0)
        fail_errno("forkpty");
    if (pid == 0) {
        // In the child every signal is unblocked and reset to its default before exec; a failed
        // exec exits with 127 through _exit, skipping the parent's cleanup.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int sig = 1; sig < NSIG; ++sig)
            ::signal(sig, SIG_DFL);
        ::execve(program.c_str(), args.get(), envp.get());
        ::_exit(127);
    }
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    return PtyProcess{pid, UniqueFd(master)};
}

// Polls waitpid every 2 ms until the deadline: the exit code, 128 plus the signal for a killed
// child, -1 for other states or errors, nullopt on time-out. A zero limit checks exactly once.
std::optional<int> wait_child(pid_t pid, std::chrono::milliseconds limit) {
    auto deadline = Clock::now() + limit;
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            if (WIFSIGNALED(status))
                return 128 + WTERMSIG(status);
            return -1;
        }
        if (r < 0 && errno != EINTR)
            return -1;
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(2ms);
    }
}

// SIGKILL and then a blocking reap, retried on EINTR, so no zombie remains.
void kill_child(pid_t pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

namespace {

// A process that has ended but whose parent has not reaped it yet holds nothing any more.
bool ended(pid_t pid) {
    // Signal 0 only probes existence. A process that still exists counts as ended when its stat
    // shows state Z after the last ')', which is used because the command name may itself hold
    // parentheses; an unreadable stat also counts as ended.
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    std::string stat = read_text_file("/proc/" + std::to_string(pid) + "/stat");
    auto paren = stat.rfind(')');
    return paren == std::string::npos || (paren + 2 < stat.size() && stat[paren + 2] == 'Z');
}

}  // namespace

bool wait_gone(pid_t pid, std::chrono::milliseconds limit) {
    auto deadline = Clock::now() + limit;
    while (!ended(pid)) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::string run_capture(const std::vector<std::string>& argv, const Env& env,
                        std::chrono::milliseconds limit) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        fail_errno("pipe");
    UniqueFd read_end(fds[0]);
    UniqueFd write_end(fds[1]);
    pid_t pid = spawn_process(argv, env, Stdio{-1, write_end.get(), -1});
    // Dropping the parent's write end lets read return 0 once the child, then the only writer,
    // closes its output.
    write_end.reset();
    std::string out;
    auto deadline = Clock::now() + limit;
    char buf[65536];
    while (wait_readable(read_end.get(), deadline)) {
        ssize_t n = ::read(read_end.get(), buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    // The exit is awaited with the time left but at least 100 ms, so a child that closed its
    // output right at the deadline still gets a moment to exit.
    auto code = wait_child(
        pid,
        std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                 100ms));
    if (!code) {
        kill_child(pid);
        fail(argv[0] + " did not finish in time");
    }
    if (*code != 0)
        fail(argv[0] + " " + (argv.size() > 1 ? argv[1] : "") + " exited with " +
             std::to_string(*code));
    return out;
}

// Reads the kB values of VmRSS, VmHWM and RssAnon and stores them in bytes, skipping the rest of
// each line; a zero or missing VmRSS is a failure.
Resident resident_memory(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    Resident r;
    std::string key;
    while (in >> key) {
        uint64_t kib = 0;
        if (key == "VmRSS:" && in >> kib)
            r.rss = kib * 1024;
        if (key == "VmHWM:" && in >> kib)
            r.peak = kib * 1024;
        if (key == "RssAnon:" && in >> kib)
            r.anon = kib * 1024;
        in.ignore(1 << 20, '\n');
    }
    if (r.rss == 0)
        fail("cannot read the memory of process " + std::to_string(pid));
    return r;
}

// Collects, per thread id, the first schedstat field, the nanoseconds that thread has run on a
// CPU.
ThreadTimes thread_cpu_times_ns(pid_t pid) {
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir)
        fail_errno("opendir " + tasks);
    ThreadTimes times;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream in(tasks + "/" + e->d_name + "/schedstat");
        uint64_t on_cpu = 0;
        if (in >> on_cpu)
            times[static_cast<pid_t>(std::stol(e->d_name))] = on_cpu;
    }
    ::closedir(dir);
    return times;
}

// Adds each thread's growth between two snapshots; a thread absent before counts with its whole
// time, and threads gone by the second snapshot add nothing.
uint64_t cpu_time_between_ns(const ThreadTimes& before, const ThreadTimes& after) {
    uint64_t total = 0;
    for (const auto& [tid, now] : after) {
        const auto then = before.find(tid);
        // A thread id seen again with less time is a new thread that was given the same id.
        total += then != before.end() && then->second <= now ? now - then->second : now;
    }
    return total;
}

// poll gets the remaining milliseconds plus one, so a remainder truncated to 0 still waits; EINTR
// retries with the time recomputed. True also when poll reports a hang-up or error rather than
// data.
bool wait_readable(int fd, Clock::time_point deadline) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
        if (r > 0)
            return true;
        if (r == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

// Collects output until it is quiet for `quiet`, the limit passes or the descriptor ends: with
// quiet 50 ms and limit 2 s, a stream that pauses 60 ms returns what came before the pause.
std::string drain_quiet(int fd, std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
    std::string out;
    auto end = Clock::now() + limit;
    char buf[65536];
    while (Clock::now() < end) {
        if (!wait_readable(fd, std::min(end, Clock::now() + quiet)))
            break;
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

// Loops because write may take only part of the bytes; EINTR is retried.
void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail_errno("write");
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

std::string read_text_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_text_file(const std::string& path, std::string_view data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out)
        fail("cannot write " + path);
}

}  // namespace pivra_bench
