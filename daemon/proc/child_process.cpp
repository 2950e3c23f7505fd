// Owning a started child until it is reaped. Part of the child_run module (child_run.hpp).
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <thread>

#include "proc/child_run.hpp"

namespace pivrad {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto reap_grace = 1s;

int open_pidfd(pid_t pid) {
    // The glibc wrapper's header lacks C linkage in Debian 12, so the call is made directly.
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// One waitpid for `pid`, repeated when a signal interrupts it: the pid when it was reaped, 0 while
// it runs (with WNOHANG), -1 with errno on failure.
pid_t wait_for(pid_t pid, int& status, int flags) {
    pid_t r;
    do {
        r = ::waitpid(pid, &status, flags);
    } while (r < 0 && errno == EINTR);
    return r;
}

}  // namespace

int exit_code_of(int wait_status) {
    if (WIFEXITED(wait_status))
        return WEXITSTATUS(wait_status);
    return 128 + WTERMSIG(wait_status);
}

ChildProcess::ChildProcess(pid_t pid, ChildGroup group)
    : pid_(pid), group_(group), pidfd_(open_pidfd(pid)) {}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      group_(other.group_),
      pidfd_(std::move(other.pidfd_)),
      status_(other.status_),
      reaped_(other.reaped_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        if (running())
            kill();
        pid_ = std::exchange(other.pid_, -1);
        group_ = other.group_;
        pidfd_ = std::move(other.pidfd_);
        status_ = other.status_;
        reaped_ = other.reaped_;
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    if (running())
        kill();
}

bool ChildProcess::try_reap() {
    if (!running())
        return reaped_;
    int status = 0;
    pid_t r = wait_for(pid_, status, WNOHANG);
    if (r == pid_)
        status_ = status;
    if (r == pid_ || (r < 0 && errno == ECHILD))
        reaped_ = true;
    return reaped_;
}

void ChildProcess::wait() {
    if (!running())
        return;
    int status = 0;
    if (wait_for(pid_, status, 0) == pid_)
        status_ = status;
    reaped_ = true;
}

bool ChildProcess::wait_until(Clock::time_point deadline) {
    while (!try_reap()) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms)
            return false;
        if (pidfd_.valid()) {
            pollfd p{pidfd_.get(), POLLIN, 0};
            (void)::poll(&p, 1, static_cast<int>(left.count()));
        } else {
            (void)::poll(nullptr, 0, static_cast<int>(std::min(left, 10ms).count()));
        }
    }
    return true;
}

void ChildProcess::signal(int sig) const {
    if (running())
        ::kill(pid_, sig);
}

void ChildProcess::kill() {
    if (pid_ <= 0)
        return;
    if (group_ == ChildGroup::own_group || group_ == ChildGroup::own_session)
        ::kill(-pid_, SIGKILL);
    if (reaped_)
        return;
    ::kill(pid_, SIGKILL);
    if (wait_until(Clock::now() + reap_grace))
        return;
    try {
        std::thread([pid = pid_] {
            int status = 0;
            (void)wait_for(pid, status, 0);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: it stays a zombie until the daemon ends.
    }
    status_.reset();
    reaped_ = true;
}

}  // namespace pivrad
