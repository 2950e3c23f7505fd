#include "pty_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace pivra::testing {
namespace {

std::vector<char*> c_strings(std::vector<std::string>& items) {
    std::vector<char*> out;
    for (auto& s : items)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

int remaining_ms(std::chrono::steady_clock::time_point deadline) {
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

PtyProcess::PtyProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       const std::string& folder, unsigned short cols, unsigned short rows) {
    winsize size{rows, cols, 0, 0};
    int slave = -1;
    char slave_name[256];
    if (::openpty(&master_, &slave, slave_name, nullptr, &size) != 0)
        throw std::runtime_error("openpty failed");
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::close(slave);
    std::vector<std::string> args = argv;
    std::vector<std::string> envs = env;
    auto c_argv = c_strings(args);
    auto c_env = c_strings(envs);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened by the new session's leader, the terminal becomes its controlling terminal.
    posix_spawn_file_actions_addopen(&actions, 0, slave_name, O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, 0, 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    int rc = ::posix_spawn(&pid_, c_argv[0], &actions, &attr, c_argv.data(), c_env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        throw std::runtime_error("posix_spawn " + argv[0] + ": " + std::strerror(rc));
}

PtyProcess::~PtyProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
}

void PtyProcess::type(const std::string& keys) {
    if (::write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        throw std::runtime_error("typing into the terminal failed");
}

void PtyProcess::resize(unsigned short cols, unsigned short rows) {
    winsize size{rows, cols, 0, 0};
    ::ioctl(master_, TIOCSWINSZ, &size);
}

termios PtyProcess::settings() const {
    termios t{};
    ::tcgetattr(master_, &t);
    return t;
}

bool PtyProcess::read_some(std::chrono::steady_clock::time_point deadline) {
    if (ended_)
        return false;
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, remaining_ms(deadline)) <= 0)
        return false;
    char buf[65536];
    ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) {
        // Linux reports EIO once the last program on the terminal has gone.
        ended_ = true;
        return false;
    }
    output_.append(buf, static_cast<size_t>(n));
    return true;
}

bool PtyProcess::read_until(const std::function<bool(const std::string&)>& done,
                            std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done(drawn())) {
        if (!read_some(deadline))
            return done(drawn());
    }
    return true;
}

std::string PtyProcess::drawn() const {
    std::string text;
    for (size_t i = 0; i < output_.size(); ++i) {
        if (output_[i] == '\r' && i + 1 < output_.size() && output_[i + 1] == '\n')
            continue;
        text.push_back(output_[i]);
    }
    return text;
}

int PtyProcess::wait_exit(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0) {
        int ws = 0;
        pid_t r = ::waitpid(pid_, &ws, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            while (read_some(std::chrono::steady_clock::now() + 100ms)) {
            }
            return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
        }
        if (remaining_ms(deadline) == 0)
            return -1;
        // Drawing is read meanwhile, so the program never blocks on a full terminal.
        if (!read_some(std::chrono::steady_clock::now() + 20ms) && ended_)
            ::poll(nullptr, 0, 20);
    }
    return -1;
}

}  // namespace pivra::testing
