/*
 * Starts a child program with its standard input, output and error each on a fresh pipe and keeps
 * the test's ends: in_ to write to, out_ read line by line through out_reader_, and errfd_
 * collected into err_. Every pipe is created close-on-exec, so ends not handed over as stdio do
 * not leak into the child through exec. read_reply skips lines that start with an event object so
 * a test sees the next reply. wait_exit reaps the child while draining standard error and caches
 * the shell-style status in status_.
 */
#include "support/piped_process.hpp"
#include "support/run_pivrad.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace pivrad::testing {
namespace {

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

Pipe make_pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    return {UniqueFd(fds[0]), UniqueFd(fds[1])};
}

}  // namespace

PipedProcess::PipedProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env) {
    Pipe in = make_pipe();
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    ChildSpec spec;
    spec.program = argv.at(0);
    spec.argv = argv;
    spec.env = env;
    spec.stdio[0] = in.read.get();
    spec.stdio[1] = out.write.get();
    spec.stdio[2] = err.write.get();
    Result<pid_t> pid = start_child(spec);
    if (!pid)
        throw std::runtime_error("starting " + argv[0] + ": " + pid.error().full_text());
    child_ = ChildProcess(*pid, ChildGroup::Same);
    // The child's ends left in in, out and err close when the constructor returns, which is what
    // lets a read of out_ see end of file once the child closes its output.
    in_ = std::move(in.write);
    out_ = std::move(out.read);
    // errfd_ is then made non-blocking so drain_err stops at an empty pipe (read returns -1 with
    // EAGAIN) instead of hanging while the child lives.
    errfd_ = std::move(err.read);
    ::fcntl(errfd_.get(), F_SETFL, O_NONBLOCK);
}

PipedProcess::~PipedProcess() = default;

void PipedProcess::write(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A short write resumes from done, EINTR retries, and any other error throws.
        ssize_t n = ::write(in_.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw std::runtime_error(std::string("write to the child failed: ") +
                                     std::strerror(errno));
        done += static_cast<size_t>(n);
    }
}

void PipedProcess::close_stdin() {
    // Closing the write end gives the child end of file on its standard input.
    in_.reset();
}

void PipedProcess::close_stdout() {
    out_.reset();
}

std::optional<std::string> PipedProcess::read_line(std::chrono::milliseconds limit) {
    return out_reader_.next_line(out_.get(), limit);
}

std::optional<std::string> PipedProcess::read_reply(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Each pass gets only what is left of the one deadline, clamped at 0ms, so a stream of
        // event lines cannot stretch the wait past limit.
        std::optional<std::string> line = read_line(std::max(left, 0ms));
        // A line beginning {"event": is skipped; any other line, or nullopt at the deadline or end
        // of output, is returned.
        if (!line || !line->starts_with(R"({"event":)"))
            return line;
    }
}

std::optional<std::string> PipedProcess::read_to_end(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // fill is called until it returns false; only a reader that reached the end yields its text,
    // so stopping at the deadline answers nullopt.
    while (out_reader_.fill(out_.get(), deadline)) {
    }
    if (!out_reader_.ended())
        return std::nullopt;
    return out_reader_.take();
}

void PipedProcess::drain_err() {
    char buf[4096];
    ssize_t n = 0;
    // The loop stops at the first read that is not positive; n stays 0 when errfd_ was already
    // closed.
    while (errfd_ && (n = ::read(errfd_.get(), buf, sizeof buf)) > 0)
        err_.append(buf, static_cast<size_t>(n));
    // Only end of file closes errfd_; -1 with EAGAIN just means nothing more has come yet.
    if (n == 0)
        errfd_.reset();
}

int PipedProcess::wait_exit(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!child_.reaped()) {
        drain_err();
        if (child_.try_reap())
            break;
        // On timeout -1 is returned with the child still running and unreaped.
        if (remaining_ms(deadline) == 0)
            return -1;
        // Standard error is drained as it comes, so a chatty child cannot block on a full pipe.
        pollfd p[2] = {{child_.pidfd(), POLLIN, 0}, {errfd_.get(), POLLIN, 0}};
        ::poll(p, 2, std::min(remaining_ms(deadline), 50));
    }
    // A negative status_ means not yet computed; later calls reuse the cached value.
    if (status_ < 0)
        status_ = shell_status(child_.wait_status());
    drain_err();
    return status_;
}

}  // namespace pivrad::testing
