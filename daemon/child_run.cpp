#include "child_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "unique_fd.hpp"

namespace pivrad {

namespace {

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

Result<Pipe> make_pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return Error::from_errno(errno).context("pipe failed");
    Pipe p{UniqueFd(fds[0]), UniqueFd(fds[1])};
    // Only our end is non-blocking; the child writes to an ordinary pipe.
    ::fcntl(p.read.get(), F_SETFL, ::fcntl(p.read.get(), F_GETFL) | O_NONBLOCK);
    return p;
}

// A started child. Until it is reaped, destruction kills and reaps it, so no error path leaves a
// zombie or a runaway git behind.
class Child {
  public:
    explicit Child(pid_t pid) : pid_(pid) {
#ifdef SYS_pidfd_open
        pidfd_.reset(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
#endif
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (reaped_)
            return;
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }

    // -1 on kernels without process descriptors; the caller then polls.
    int pidfd() const {
        return pidfd_.get();
    }
    bool reaped() const {
        return reaped_;
    }
    int wait_status() const {
        return status_;
    }

    void try_reap(bool block) {
        if (reaped_)
            return;
        pid_t r;
        do {
            r = ::waitpid(pid_, &status_, block ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == pid_ || (r < 0 && errno == ECHILD))
            reaped_ = true;
    }

  private:
    pid_t pid_;
    UniqueFd pidfd_;
    int status_ = 0;
    bool reaped_ = false;
};

std::vector<char*> c_strings(std::vector<std::string>& items) {
    std::vector<char*> out;
    out.reserve(items.size() + 1);
    for (std::string& item : items)
        out.push_back(item.data());
    out.push_back(nullptr);
    return out;
}

Result<pid_t> spawn_child(const std::string& program, std::vector<std::string> argv,
                          std::vector<std::string> envp, const std::string& dir, int out_fd,
                          int err_fd) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> c_argv = c_strings(argv);
    std::vector<char*> c_envp = c_strings(envp);
    pid_t pid = -1;
    int err = ::posix_spawn(&pid, program.c_str(), &actions, &attr, c_argv.data(), c_envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (err != 0)
        return Error::from_errno(err);
    return pid;
}

// Reads what is there into `sink`; closes `fd` once the pipe has ended or failed.
void drain(UniqueFd& fd, std::string& sink) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n > 0) {
            sink.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        fd.reset();
        return;
    }
}

// Collects both outputs until the child has ended. Once it has, what is left in the pipes is
// read and the rest dropped: a grandchild that keeps a pipe open (a credential helper's daemon,
// say) must not hold the request.
Status collect(Child& child, UniqueFd out, UniqueFd err, ChildOutput& result) {
    while (!child.reaped()) {
        int timeout = child.pidfd() < 0 ? 20 : -1;
        std::array<pollfd, 3> fds{{{out.valid() ? out.get() : -1, POLLIN, 0},
                                   {err.valid() ? err.get() : -1, POLLIN, 0},
                                   {child.pidfd(), POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            return Error::from_errno(errno).context("waiting for the child failed");
        if (out.valid() && fds[0].revents != 0)
            drain(out, result.out);
        if (err.valid() && fds[1].revents != 0)
            drain(err, result.err);
        // Both pipes closed: the child is about to end (or has closed them on purpose).
        child.try_reap(!out.valid() && !err.valid());
    }
    if (out.valid())
        drain(out, result.out);
    if (err.valid())
        drain(err, result.err);
    return {};
}

}  // namespace

Result<ChildOutput> run_child(const std::string& program, const std::vector<std::string>& argv,
                              const std::map<std::string, std::string>& env,
                              const std::string& dir) {
    auto out = make_pipe();
    if (!out)
        return std::move(out).error();
    auto err = make_pipe();
    if (!err)
        return std::move(err).error();
    std::vector<std::string> envp;
    envp.reserve(env.size());
    for (const auto& [name, value] : env)
        envp.push_back(name + "=" + value);
    auto pid = spawn_child(program, argv, std::move(envp), dir, out->write.get(), err->write.get());
    out->write.reset();
    err->write.reset();
    if (!pid)
        return std::move(pid).error();
    Child child(*pid);
    ChildOutput result;
    if (Status st = collect(child, std::move(out->read), std::move(err->read), result); !st)
        return std::move(st).error();
    int status = child.wait_status();
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return result;
}

}  // namespace pivrad
