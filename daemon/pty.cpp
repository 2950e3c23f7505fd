#include "pty.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <system_error>
#include <thread>

namespace pivrad {

namespace pty_detail {

// What the child, its waiters and its killers share. The child is reaped only under `mu`, and
// the killer signals only under `mu` while `reaped` is false, so a signal can never reach a
// process that took over the id after the reaping.
struct ChildState {
    explicit ChildState(pid_t child_pid) : pid(child_pid) {}
    const pid_t pid;
    std::mutex mu;
    bool reaped = false;  // guarded by mu
    int exit_code = -1;   // guarded by mu
};

}  // namespace pty_detail

namespace {

using pty_detail::ChildState;

// Waits for a child whose end is already known (or that is already gone). Holds `state.mu`.
int reap_locked(ChildState& state) {
    siginfo_t info{};
    int rc;
    do {
        rc = ::waitid(P_PID, static_cast<id_t>(state.pid), &info, WEXITED);
    } while (rc < 0 && errno == EINTR);
    state.reaped = true;
    if (rc < 0) {
        state.exit_code = -1;
    } else {
        state.exit_code = info.si_code == CLD_EXITED ? info.si_status : 1;
    }
    return state.exit_code;
}

int wait_blocking(ChildState& state) {
    {
        std::lock_guard lock(state.mu);
        if (state.reaped)
            return state.exit_code;
    }
    // Wait without reaping, so that killers may still signal the (zombie) child meanwhile.
    siginfo_t info{};
    int rc;
    do {
        rc = ::waitid(P_PID, static_cast<id_t>(state.pid), &info, WEXITED | WNOWAIT);
    } while (rc < 0 && errno == EINTR);
    std::lock_guard lock(state.mu);
    if (state.reaped)
        return state.exit_code;
    if (rc < 0) {
        // The child is not ours to wait for any more; treat its id as gone.
        state.reaped = true;
        state.exit_code = -1;
        return -1;
    }
    return reap_locked(state);
}

std::optional<int> poll_exit(ChildState& state) {
    std::lock_guard lock(state.mu);
    if (state.reaped)
        return state.exit_code;
    siginfo_t info{};
    int rc = ::waitid(P_PID, static_cast<id_t>(state.pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if (rc == 0 && info.si_pid == 0)
        return std::nullopt;
    if (rc < 0 && errno == EINTR)
        return std::nullopt;
    if (rc < 0) {
        state.reaped = true;
        state.exit_code = -1;
        return -1;
    }
    return reap_locked(state);
}

}  // namespace

// ---- PtyMaster ---------------------------------------------------------------------------------

Result<size_t> PtyMaster::read(char* buf, size_t size) {
    while (true) {
        ssize_t n = ::read(fd_.get(), buf, size);
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno == EINTR)
            continue;
        if (errno == EIO)
            return size_t{0};
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Error::from_errno(errno);
        pollfd pfd{fd_.get(), POLLIN, 0};
        if (::poll(&pfd, 1, -1) < 0 && errno != EINTR)
            return Error::from_errno(errno);
    }
}

Result<size_t> PtyMaster::write_some(std::string_view bytes) {
    // Linux takes writes into a terminal that nobody holds any more until its queue is full: a
    // write to an ended program must fail as its reads do, whatever its size.
    pollfd pfd{fd_.get(), POLLOUT, 0};
    if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLHUP))
        return Error::from_errno(EIO);
    while (true) {
        ssize_t n = ::write(fd_.get(), bytes.data(), bytes.size());
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return size_t{0};
        return Error::from_errno(errno);
    }
}

Status wait_writable(int fd) {
    // Linux keeps accepting writes into a terminal nobody holds until its queue is full, and
    // then never wakes the writer: poll's hang-up is how that end shows.
    pollfd pfd{fd, POLLOUT, 0};
    int ready = ::poll(&pfd, 1, -1);
    if (ready < 0 && errno != EINTR)
        return Error::from_errno(errno);
    if (ready > 0 && !(pfd.revents & POLLOUT) && (pfd.revents & (POLLHUP | POLLERR)))
        return Error::from_errno(EIO);
    return {};
}

Status PtyMaster::resize(uint16_t rows, uint16_t cols) {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = cols;
    if (::ioctl(fd_.get(), TIOCSWINSZ, &size) < 0)
        return Error::from_errno(errno);
    return {};
}

Result<PtyMaster> PtyMaster::try_clone() const {
    int copy = ::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 3);
    if (copy < 0)
        return Error::from_errno(errno);
    return PtyMaster(UniqueFd(copy));
}

// ---- PtyKiller ---------------------------------------------------------------------------------

Status PtyKiller::hangup() const {
    if (!state_)
        return {};
    std::lock_guard lock(state_->mu);
    if (state_->reaped)
        return Error::from_errno(ESRCH);
    if (::kill(state_->pid, SIGHUP) < 0)
        return Error::from_errno(errno);
    return {};
}

bool PtyKiller::ended() const {
    if (!state_)
        return false;
    std::lock_guard lock(state_->mu);
    return state_->reaped;
}

// ---- PtyChild ----------------------------------------------------------------------------------

PtyChild::PtyChild(int pid) : state_(std::make_shared<ChildState>(pid)) {}

PtyChild& PtyChild::operator=(PtyChild&& other) noexcept {
    if (this != &other) {
        reap_in_background();
        state_ = std::move(other.state_);
    }
    return *this;
}

PtyChild::~PtyChild() {
    reap_in_background();
}

std::optional<uint32_t> PtyChild::pid() const {
    if (!state_)
        return std::nullopt;
    return static_cast<uint32_t>(state_->pid);
}

int PtyChild::wait() {
    return state_ ? wait_blocking(*state_) : -1;
}

std::optional<int> PtyChild::try_wait() {
    return state_ ? poll_exit(*state_) : -1;
}

void PtyChild::reap_in_background() {
    if (!state_ || try_wait().has_value())
        return;
    try {
        std::thread([state = state_] { wait_blocking(*state); }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child stays a zombie until the daemon ends. Nothing better
        // is possible without waiting for it here.
    }
}

}  // namespace pivrad
