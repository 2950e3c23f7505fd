/*
 * Runs a program on the slave side of a new pseudo-terminal, in its own session with that terminal
 * as its controlling one, and gives a test the master side to type keys, resize, read terminal
 * settings and collect output. The constructor keeps the master and passes the slave to the child.
 * `output_` gathers everything read from the master, while read_until and wait_exit keep filling
 * it up to a deadline. drawn() is that output with each "\r\n" shown as "\n".
 */
#include "pty_process.hpp"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <stdexcept>

namespace pivra::testing {

using pivrad::testing::remaining_ms;

PtyProcess::PtyProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       const std::string& folder, unsigned short cols, unsigned short rows) {
    // winsize lists rows before columns, the reverse of the parameters.
    winsize size{rows, cols, 0, 0};
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("openpty failed");
    master_.reset(master);
    // The parent's copy of the slave is closed when the constructor returns, so once the child
    // exits no process keeps the terminal open and the master reports its end.
    pivrad::UniqueFd slave_end(slave);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    pivrad::ChildSpec spec;
    spec.program = argv.at(0);
    spec.argv = argv;
    spec.env = env;
    spec.dir = folder;
    // A session of its own plus `terminal` makes the slave the child's controlling terminal, so
    // terminal signals such as SIGWINCH reach it.
    spec.group = pivrad::ChildGroup::own_session;
    spec.stdio[0] = spec.stdio[1] = spec.stdio[2] = slave;
    spec.terminal = slave;
    pivrad::Result<pid_t> pid = pivrad::start_child(spec);
    if (!pid)
        throw std::runtime_error("starting " + argv[0] + ": " + pid.error().full_text());
    child_ = pivrad::ChildProcess(*pid, pivrad::ChildGroup::own_session);
}

PtyProcess::~PtyProcess() = default;

void PtyProcess::type(const std::string& keys) {
    if (::write(master_.get(), keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        throw std::runtime_error("typing into the terminal failed");
}

void PtyProcess::resize(unsigned short cols, unsigned short rows) {
    winsize size{rows, cols, 0, 0};
    ::ioctl(master_.get(), TIOCSWINSZ, &size);
}

termios PtyProcess::settings() const {
    termios t{};
    ::tcgetattr(master_.get(), &t);
    return t;
}

bool PtyProcess::read_until(const std::function<bool(const std::string&)>& done,
                            std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // drawn() is rebuilt on each round; true once `done` holds. When fill fails on the deadline or
    // the terminal's end, `done` gets one last look at what was read.
    while (!done(drawn())) {
        if (!output_.fill(master_.get(), deadline))
            return done(drawn());
    }
    return true;
}

std::string PtyProcess::drawn() const {
    const std::string& output = output_.text();
    std::string text;
    // Only a '\r' directly before '\n' is dropped: "a\r\nb\r" becomes "a\nb\r".
    for (size_t i = 0; i < output.size(); ++i) {
        if (output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n')
            continue;
        text.push_back(output[i]);
    }
    return text;
}

int PtyProcess::wait_exit(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // Returns -1 if the child has not been reaped by the deadline.
    while (!child_.try_reap()) {
        if (remaining_ms(deadline) == 0)
            return -1;
        // Drawing is read meanwhile, so the program never blocks on a full terminal.
        if (!output_.fill(master_.get(), std::chrono::steady_clock::now() + 20ms) &&
            output_.ended())
            ::poll(nullptr, 0, 20);
    }
    // The terminal hands on what the program wrote a little later (a busy machine may take a
    // while): it is all read once the terminal reports its end, when the program's last copy of
    // it has closed.
    while (output_.fill(master_.get(), deadline)) {
    }
    // A missing wait status counts as exit code 0.
    return pivrad::exit_code_of(child_.wait_status().value_or(0));
}

}  // namespace pivra::testing
