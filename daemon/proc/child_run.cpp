// Running a child to its end and collecting what it printed (child_run.hpp).
#include "proc/child_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "base/fd_io.hpp"

namespace pivrad {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Without a process descriptor the child's end can only be noticed by asking now and then.
constexpr std::chrono::milliseconds reap_poll_period{20};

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
    (void)set_non_blocking(p.read.get());
    return p;
}

// Our end of one of the child's outputs.
struct Stream {
    UniqueFd fd;
    std::string* sink = nullptr;  // nullptr: what arrives is dropped
};

// Reads what is there into the sink; closes the stream once the pipe has ended or failed.
void drain(Stream& stream) {
    char buf[65536];
    while (stream.fd.valid()) {
        ssize_t n = ::read(stream.fd.get(), buf, sizeof buf);
        if (n > 0) {
            if (stream.sink != nullptr)
                stream.sink->append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        stream.fd.reset();
    }
}

// The pipe for one output, unless it goes to /dev/null; `child_end` receives its write end.
Result<Stream> open_stream(OutputTo to, std::string& sink, UniqueFd& child_end) {
    if (to == OutputTo::Null)
        return Stream{};
    Result<Pipe> pipe = make_pipe();
    if (!pipe)
        return std::move(pipe).error();
    child_end = std::move(pipe->write);
    return Stream{std::move(pipe->read), to == OutputTo::Collect ? &sink : nullptr};
}

class Collector {
  public:
    Collector(const ChildOptions& options, Clock::time_point started, ChildOutput& result)
        : options_(options), result_(result) {
        if (options.time_limit)
            deadline_ = started + *options.time_limit;
    }

    // Collects until the child has ended as `options.until` says, or a limit is reached.
    Status run(ChildProcess& child, Stream& out, Stream& err) {
        while (!done(child, out, err)) {
            Result<int> timeout = poll_timeout(child);
            if (!timeout)
                return std::move(timeout).error();
            std::array<pollfd, 3> fds{{{out.fd.valid() ? out.fd.get() : -1, POLLIN, 0},
                                       {err.fd.valid() ? err.fd.get() : -1, POLLIN, 0},
                                       {child.reaped() ? -1 : child.pidfd(), POLLIN, 0}}};
            if (::poll(fds.data(), fds.size(), *timeout) < 0 && errno != EINTR)
                return Error::from_errno(errno).context("waiting for the " + options_.name +
                                                        " failed");
            if (fds[0].revents != 0)
                drain(out);
            if (fds[1].revents != 0)
                drain(err);
            if (Status within = check_cap(); !within)
                return within;
            // Both pipes closed and no limit: the child is about to end, so wait for that.
            if (!out.fd.valid() && !err.fd.valid() && !deadline_)
                child.wait();
            else
                child.try_reap();
        }
        drain(out);
        drain(err);
        return check_cap();
    }

  private:
    bool done(const ChildProcess& child, const Stream& out, const Stream& err) const {
        bool open = out.fd.valid() || err.fd.valid();
        return child.reaped() && (!open || options_.until == CollectUntil::Exit);
    }

    // How long the next poll may wait (-1: for ever); fails once the time limit has passed.
    Result<int> poll_timeout(const ChildProcess& child) const {
        std::optional<std::chrono::milliseconds> wait;
        if (deadline_) {
            wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline_ - Clock::now());
            if (*wait <= 0ms)
                return Error(options_.name + " timed out");
        }
        if (child.pidfd() < 0 && !child.reaped())
            wait = wait ? std::min(*wait, reap_poll_period) : reap_poll_period;
        return wait ? static_cast<int>(wait->count()) : -1;
    }

    Status check_cap() const {
        size_t collected = result_.out.size() + result_.err.size();
        if (options_.output_cap != 0 && collected > options_.output_cap)
            return Error(options_.name + " printed too much output");
        return {};
    }

    const ChildOptions& options_;
    ChildOutput& result_;
    std::optional<Clock::time_point> deadline_;
};

ChildSpec spec_of(const ChildOptions& options) {
    ChildSpec spec;
    spec.program = options.program;
    spec.argv = options.argv;
    if (options.env)
        spec.env = env_entries(*options.env);
    spec.dir = options.dir;
    spec.group = options.group;
    return spec;
}

// The errors of getting the program started, with the caller's context over them.
Error start_error(Error error, const ChildOptions& options) {
    if (options.start_context.empty())
        return error;
    return std::move(error).context(options.start_context);
}

}  // namespace

Result<ChildOutput> run_child(const ChildOptions& options) {
    const auto started = Clock::now();
    ChildOutput result;
    UniqueFd out_end;
    UniqueFd err_end;
    Result<Stream> out = open_stream(options.out, result.out, out_end);
    if (!out)
        return start_error(std::move(out).error(), options);
    Result<Stream> err = open_stream(options.err, result.err, err_end);
    if (!err)
        return start_error(std::move(err).error(), options);
    ChildSpec spec = spec_of(options);
    spec.stdio[1] = out_end.get();
    spec.stdio[2] = err_end.get();
    Result<pid_t> pid = start_child(spec);
    out_end.reset();
    err_end.reset();
    if (!pid)
        return start_error(std::move(pid).error(), options);

    ChildProcess child(*pid, options.group);
    if (options.started)
        options.started(child.signaller());
    if (Status collected = Collector(options, started, result).run(child, *out, *err); !collected) {
        child.kill();
        return std::move(collected).error();
    }
    // A child that someone else reaped (SIGCHLD ignored by an embedding process) left no status;
    // it counts as a clean exit.
    int status = child.wait_status().value_or(0);
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return result;
}

Result<ChildOutput> run_child(const std::string& program, const std::vector<std::string>& argv,
                              const Env& env, const std::string& dir) {
    ChildOptions options;
    options.program = program;
    options.argv = argv;
    options.env = env;
    options.dir = dir;
    return run_child(options);
}

}  // namespace pivrad
