/*
 * Runs a child process behind three pipes and keeps the parent's ends. Standard output goes
 * through one buffer, filled by reads that each wait on poll until a deadline. read_line,
 * read_reply and read_to_end all take from that buffer, so bytes read beyond one line stay there
 * for the next call. Standard error is non-blocking and is collected while wait_exit waits. The
 * destructor kills and reaps a child that has not been waited for, then closes the pipes.
 */
#include "piped_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>
#include <utility>

namespace pivrad::testing {
namespace {

// The pointers point into `items`, so `items` must outlive the result and must not be resized. The
// trailing null ends the vector, as posix_spawn requires.
std::vector<char*> c_strings(std::vector<std::string>& items) {
    std::vector<char*> out;
    for (auto& s : items)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// The value is rounded up, so 0.3 ms left becomes 1 ms rather than a zero-timeout poll. A passed
// deadline gives 0, so poll returns at once.
int remaining_ms(std::chrono::steady_clock::time_point deadline) {
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Setting -1 makes a later close_fd or the destructor skip this descriptor.
void close_fd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace

PipedProcess::PipedProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env) {
    int in[2];
    int out[2];
    int err[2];
    // O_CLOEXEC keeps every pipe end out of the exec'd child except the dup2 copies on 0, 1 and 2,
    // which do not carry the flag.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    std::vector<std::string> args = argv;
    std::vector<std::string> envs = env;
    auto c_argv = c_strings(args);
    auto c_env = c_strings(envs);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with no signal blocked and every signal at its default action, whatever the
    // test process has set.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    int rc = ::posix_spawn(&pid_, c_argv[0], &actions, &attr, c_argv.data(), c_env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // The child's ends were closed just above, so end of file on out_ and errfd_ means the child's
    // side has closed, and closing in_ gives the child end of file.
    in_ = in[1];
    out_ = out[0];
    errfd_ = err[0];
    // posix_spawn returns its error number instead of setting errno, hence strerror(rc). Standard
    // error is then made non-blocking so drain_err can read until it is empty.
    if (rc != 0)
        throw std::runtime_error("posix_spawn " + argv[0] + ": " + std::strerror(rc));
    ::fcntl(errfd_, F_SETFL, O_NONBLOCK);
}

// pid_ is -1 once wait_exit has reaped the child. Otherwise the child is killed and reaped here,
// so it leaves no zombie.
PipedProcess::~PipedProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    close_fd(in_);
    close_fd(out_);
    close_fd(errfd_);
}

void PipedProcess::write(const std::string& bytes) {
    size_t done = 0;
    // The loop handles partial writes and retries when interrupted.
    while (done < bytes.size()) {
        ssize_t n = ::write(in_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw std::runtime_error(std::string("write to the child failed: ") +
                                     std::strerror(errno));
        done += static_cast<size_t>(n);
    }
}

void PipedProcess::close_stdin() {
    close_fd(in_);
}

void PipedProcess::close_stdout() {
    close_fd(out_);
}

// Does one read of at most 64 KiB. It returns false on time-out, on poll failure, and at end or
// read error. Reading 0 bytes or failing sets out_ended_, so every later call returns false at
// once.
bool PipedProcess::fill(std::chrono::steady_clock::time_point deadline) {
    if (out_ended_ || out_ < 0)
        return false;
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, remaining_ms(deadline)) <= 0)
        return false;
    char buf[65536];
    ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) {
        out_ended_ = true;
        return false;
    }
    out_buffer_.append(buf, static_cast<size_t>(n));
    return true;
}

std::optional<std::string> PipedProcess::read_line(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The buffer is checked before waiting, so a line already buffered is returned even after
        // the deadline or the end. A final line without a line feed is never returned here.
        size_t nl = out_buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = out_buffer_.substr(0, nl);
            out_buffer_.erase(0, nl + 1);
            return line;
        }
        if (!fill(deadline))
            return std::nullopt;
    }
}

// Each read_line gets only the time left, so skipping events cannot stretch the total wait. With a
// 30 s limit and an event arriving after 10 s, the next read has about 20 s.
std::optional<std::string> PipedProcess::read_reply(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        std::optional<std::string> line = read_line(std::max(left, 0ms));
        if (!line || !line->starts_with(R"({"event":)"))
            return line;
    }
}

std::optional<std::string> PipedProcess::read_to_end(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // Keeps filling until fill fails. The buffer is returned only if the failure was the end of
    // output, and it includes any partial line that read_line left behind.
    while (fill(deadline)) {
    }
    if (!out_ended_)
        return std::nullopt;
    return std::exchange(out_buffer_, "");
}

// Reads until read returns 0, which means end and closes the descriptor, or -1, which means no
// data yet on the non-blocking pipe and keeps it open.
void PipedProcess::drain_err() {
    char buf[4096];
    ssize_t n = 0;
    while (errfd_ >= 0 && (n = ::read(errfd_, buf, sizeof buf)) > 0)
        err_.append(buf, static_cast<size_t>(n));
    if (n == 0)
        close_fd(errfd_);
}

int PipedProcess::wait_exit(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // A pidfd becomes readable when the child exits, so poll wakes on exit. Without one the value
    // is -1, poll ignores that entry and the loop checks about every 50 ms; a closed errfd_ of -1
    // is ignored the same way.
    int pidfd = pid_ > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0)) : -1;
    while (pid_ > 0) {
        drain_err();
        int ws = 0;
        pid_t r = ::waitpid(pid_, &ws, WNOHANG);
        if (r == pid_) {
            // For example, exit(3) gives 3, and death by signal 9 gives 137.
            status_ = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
            pid_ = -1;
            break;
        }
        // On time-out, pid_ stays set, so a later wait_exit or the destructor still deals with the
        // child.
        if (remaining_ms(deadline) == 0) {
            ::close(pidfd);
            return -1;
        }
        // Standard error is drained as it comes, so a chatty child cannot block on a full pipe.
        pollfd p[2] = {{pidfd, POLLIN, 0}, {errfd_, POLLIN, 0}};
        ::poll(p, 2, std::min(remaining_ms(deadline), 50));
    }
    ::close(pidfd);
    // This last drain picks up what the child wrote just before exiting.
    drain_err();
    return status_;
}

}  // namespace pivrad::testing
