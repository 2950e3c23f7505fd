// Owning a started child until it is reaped. Belongs to the child_run module (child_run.hpp).
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>

#include "proc/child_run.hpp"

namespace pivrad {

// What a child's owner and its signallers share. The child is reaped only under `mutex`, and a
// signal is sent only under `mutex` while `reaped` is false, so no signal can reach a process
// that took over the id after the reaping.
struct ChildProcess::State {
    State(pid_t child, ChildGroup child_group, int child_pidfd)
        : pid(child), group(child_group), pidfd(child_pidfd) {}
    const pid_t pid;
    const ChildGroup group;
    const UniqueFd pidfd;
    std::mutex mutex;
    bool reaped = false;        // guarded by mutex
    std::optional<int> status;  // guarded by mutex
};

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto reap_grace = 1s;

// The process descriptor of `pid`: readable once the process has ended (the C library's
// declaration of pidfd_open is unusable from C++ here, so the system call is made directly).
int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Reaps the child if it has ended, under its lock; true once it is reaped. A child that someone
// else reaped (SIGCHLD ignored by an embedding process) counts as reaped, without a status.
bool reap_locked(ChildProcess::State& s, int flags) {
    if (s.reaped)
        return true;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(s.pid, &status, flags);
    } while (r < 0 && errno == EINTR);
    if (r == s.pid)
        s.status = status;
    if (r == s.pid || (r < 0 && errno == ECHILD))
        s.reaped = true;
    return s.reaped;
}

}  // namespace

int exit_code_of(const std::optional<int>& wait_status) {
    if (!wait_status)
        return -1;
    return WIFEXITED(*wait_status) ? WEXITSTATUS(*wait_status) : 1;
}

ChildProcess::ChildProcess(pid_t pid, ChildGroup group)
    : state_(std::make_shared<State>(pid, group, open_pidfd(pid))) {}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept = default;

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        if (running())
            kill();
        state_ = std::move(other.state_);
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    if (running())
        kill();
}

pid_t ChildProcess::pid() const {
    return state_ ? state_->pid : -1;
}

int ChildProcess::pidfd() const {
    return state_ ? state_->pidfd.get() : -1;
}

bool ChildProcess::reaped() const {
    if (!state_)
        return false;
    std::lock_guard lock(state_->mutex);
    return state_->reaped;
}

bool ChildProcess::running() const {
    return state_ && !reaped();
}

std::optional<int> ChildProcess::wait_status() const {
    if (!state_)
        return std::nullopt;
    std::lock_guard lock(state_->mutex);
    return state_->status;
}

bool ChildProcess::try_reap() {
    if (!state_)
        return false;
    std::lock_guard lock(state_->mutex);
    return reap_locked(*state_, WNOHANG);
}

void ChildProcess::wait() {
    if (!state_ || reaped())
        return;
    // Waits without reaping, so that signallers may still reach the (zombie) child meanwhile.
    siginfo_t info{};
    int rc;
    do {
        rc = ::waitid(P_PID, static_cast<id_t>(state_->pid), &info, WEXITED | WNOWAIT);
    } while (rc < 0 && errno == EINTR);
    std::lock_guard lock(state_->mutex);
    if (!reap_locked(*state_, WNOHANG))
        state_->reaped = true;  // not ours to wait for any more: its id counts as gone
}

bool ChildProcess::wait_until(Clock::time_point deadline) {
    while (!try_reap()) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms)
            return false;
        if (pidfd() >= 0) {
            pollfd p{pidfd(), POLLIN, 0};
            (void)::poll(&p, 1, static_cast<int>(left.count()));
        } else {
            (void)::poll(nullptr, 0, static_cast<int>(std::min(left, 10ms).count()));
        }
    }
    return true;
}

ChildSignaller ChildProcess::signaller() const {
    return ChildSignaller(state_);
}

void ChildProcess::signal(int sig) const {
    (void)signaller().send(sig);
}

void ChildProcess::kill() {
    if (!state_)
        return;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->group == ChildGroup::OwnGroup || state_->group == ChildGroup::OwnSession)
            ::kill(-state_->pid, SIGKILL);
        if (state_->reaped)
            return;
        ::kill(state_->pid, SIGKILL);
    }
    if (wait_until(Clock::now() + reap_grace))
        return;
    try {
        std::thread([pid = state_->pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: it stays a zombie until the daemon ends.
    }
    std::lock_guard lock(state_->mutex);
    state_->status.reset();
    state_->reaped = true;
}

Status ChildSignaller::send(int sig) const {
    if (!state_)
        return {};
    std::lock_guard lock(state_->mutex);
    if (state_->reaped)
        return Error::from_errno(ESRCH);
    if (::kill(state_->pid, sig) < 0)
        return Error::from_errno(errno);
    return {};
}

bool ChildSignaller::ended() const {
    if (!state_)
        return false;
    std::lock_guard lock(state_->mutex);
    return state_->reaped;
}

}  // namespace pivrad
