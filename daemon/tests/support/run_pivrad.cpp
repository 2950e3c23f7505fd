/*
 * Runs the pivrad binary at PIVRAD_BIN as a child with the environment from options, capturing
 * standard output through a pipe and standard error through either a pipe or a pseudo-terminal.
 * run closes the child's ends in the parent right after starting it, reads every source until each
 * ends under one 30-second deadline, and only then reaps the child and decodes its wait status.
 * The remaining helpers are small: shell_status turns a wait status into a shell exit code,
 * TempDir makes and removes a unique folder, and read_file and write_file move whole files as
 * bytes.
 */
#include "support/run_pivrad.hpp"

#include "proc/child_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pivrad::testing {
namespace {

constexpr auto deadline = std::chrono::seconds(30);

// Holds raw descriptors with no destructor, so run closes each end itself.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
        read = fds[0];
        write = fds[1];
    }
};

// Reads every source until each reaches its end (a terminal reports EIO once the child is gone).
void drain(std::vector<std::pair<int, std::string*>> sources) {
    auto until = std::chrono::steady_clock::now() + deadline;
    while (!sources.empty()) {
        std::vector<pollfd> fds;
        for (auto& [fd, sink] : sources)
            fds.push_back({fd, POLLIN, 0});
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        // A spent deadline and a poll that times out both throw, and whatever was read so far is
        // lost.
        if (left.count() <= 0 ||
            ::poll(fds.data(), fds.size(), static_cast<int>(left.count())) == 0) {
            throw std::runtime_error("pivrad did not finish in time");
        }
        // Walking backwards lets a finished source be erased without shifting the indexes of those
        // not yet visited; fds and sources share indexes.
        for (size_t i = fds.size(); i-- > 0;) {
            if (fds[i].revents == 0)
                continue;
            char buf[4096];
            ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            // A read of 0 is end of file; a pty master fails with EIO instead once the child is
            // gone, and every error but EINTR ends that source the same way.
            if (n > 0) {
                sources[i].second->append(buf, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                sources.erase(sources.begin() + static_cast<long>(i));
            }
        }
    }
}

RunResult run(const RunOptions& options, bool broken_stdout) {
    std::vector<std::string> argv{PIVRAD_BIN};
    argv.insert(argv.end(), options.args.begin(), options.args.end());

    Pipe out;
    Pipe err;
    int term_master = -1;
    int term_slave = -1;
    // The pty is opened only for StderrTo::Terminal; otherwise term_slave stays -1, which selects
    // err.write below.
    if (options.stderr_to == StderrTo::Terminal &&
        ::openpty(&term_master, &term_slave, nullptr, nullptr, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }
    ChildSpec spec;
    spec.program = argv[0];
    spec.argv = argv;
    spec.env = options.env;
    spec.stdio[1] = out.write;
    spec.stdio[2] = term_slave >= 0 ? term_slave : err.write;
    // The parent closes its copies of the write ends and the pty slave right after, whether or not
    // the start worked; an open copy would keep drain from ever seeing end of file.
    Result<pid_t> pid = start_child(spec);
    ::close(out.write);
    ::close(err.write);
    if (term_slave >= 0)
        ::close(term_slave);
    if (!pid)
        throw std::runtime_error("starting pivrad failed: " + pid.error().full_text());
    // Killed and reaped when the run fails part-way.
    ChildProcess child(*pid, ChildGroup::Same);

    RunResult result;
    std::vector<std::pair<int, std::string*>> sources;
    // With broken_stdout the read end is closed before anything is read, so the child's writes to
    // standard output meet a broken pipe.
    if (broken_stdout) {
        ::close(out.read);
    } else {
        sources.emplace_back(out.read, &result.out);
    }
    // With a terminal the unused err pipe is closed and the master is drained in its place.
    if (term_master >= 0) {
        ::close(err.read);
        sources.emplace_back(term_master, &result.err);
    } else {
        sources.emplace_back(err.read, &result.err);
    }
    drain(std::move(sources));
    child.wait();
    // A missing status is read as 0, which decodes as a normal exit with status 0.
    int wstatus = child.wait_status().value_or(0);
    result.exited = WIFEXITED(wstatus);
    // status holds the exit code when exited, otherwise the bare signal number with no 128 added.
    result.status = result.exited ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus);
    return result;
}

}  // namespace

int shell_status(std::optional<int> wait_status) {
    int status = wait_status.value_or(0);
    // For example a child killed by SIGKILL (9) gives 137, and one that calls exit(3) gives 3.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

RunResult run_pivrad(const RunOptions& options) {
    return run(options, false);
}

RunResult run_pivrad_with_broken_stdout(const RunOptions& options) {
    return run(options, true);
}

TempDir::TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so pattern itself becomes the new folder's
    // path.
    std::string pattern = (std::filesystem::temp_directory_path() / "pivrad-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Errors go into ignored so the destructor never throws.
    std::error_code ignored;
    // Tests may leave folders without permissions behind; give them back before removing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::filesystem::path& path) {
    // A file that cannot be opened reads as an empty string, since its stream contributes no
    // bytes.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ignored;
    // Folder creation errors are ignored; a failure then shows up as a file that was not written.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace pivrad::testing
