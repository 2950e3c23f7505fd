// Opening a terminal pair and starting a program on it. The program is started the daemon's one
// way (child_run.hpp): in a session of its own whose controlling terminal is the child side.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>

#include "base/fd_io.hpp"
#include "base/path_compare.hpp"
#include "proc/child_run.hpp"
#include "proc/pty.hpp"

namespace pivrad {
namespace {

bool has_nul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

// Texts with a NUL byte would be cut short by exec, so they are refused instead.
Status check_command(const PtyCommand& command) {
    if (has_nul(command.program) || has_nul(command.cwd)) {
        return Error("the program or folder contains a NUL byte");
    }
    for (const auto& arg : command.args) {
        if (has_nul(arg))
            return Error("an argument contains a NUL byte");
    }
    for (const auto& [name, value] : command.env) {
        if (name.empty() || name.find('=') != std::string::npos || has_nul(name)) {
            return Error("the environment variable name \"" + name + "\" is not valid");
        }
        if (has_nul(value))
            return Error("the value of " + name + " contains a NUL byte");
    }
    return {};
}

Result<ChildProcess> start(const PtyCommand& command, int slave) {
    if (auto ok = check_command(command); !ok)
        return std::move(ok).error();
    std::string dir = command.cwd;
    if (!is_folder(dir)) {
        auto home = command.env.find("HOME");
        dir = home == command.env.end() ? std::string() : home->second;
    }
    auto path = find_on_path_from(command.env, command.program, dir);
    if (!path)
        return Error::from_errno(ENOENT);
    ChildSpec spec;
    spec.program = *path;
    spec.argv = {command.program};
    spec.argv.insert(spec.argv.end(), command.args.begin(), command.args.end());
    spec.env = env_entries(command.env);
    spec.dir = dir;
    spec.group = ChildGroup::OwnSession;
    spec.stdio[0] = spec.stdio[1] = spec.stdio[2] = slave;
    spec.terminal = slave;
    auto pid = start_child(spec);
    if (!pid)
        return std::move(pid).error();
    return ChildProcess(*pid, ChildGroup::OwnSession);
}

}  // namespace

Result<Pty> Pty::open(uint16_t rows, uint16_t cols) {
    UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master)
        return Error::from_errno(errno).context("openpty failed");
    if (::grantpt(master.get()) < 0 || ::unlockpt(master.get()) < 0) {
        return Error::from_errno(errno).context("openpty failed");
    }
    // Our side never blocks in the kernel: reads and writes wait in `poll`, which also sees the
    // program's side close (a blocking write would wait for good once nobody reads it).
    if (Status st = set_non_blocking(master.get()); !st)
        return std::move(st).error().context("openpty failed");
    // TIOCGPTPEER opens the child side without a path lookup; older kernels need the name.
    UniqueFd slave(::ioctl(master.get(), TIOCGPTPEER, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!slave) {
        char name[128];
        if (int err = ::ptsname_r(master.get(), name, sizeof name); err != 0) {
            return Error::from_errno(err).context("openpty failed");
        }
        slave.reset(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
        if (!slave)
            return Error::from_errno(errno).context("openpty failed");
    }
    PtyMaster controller(std::move(master));
    if (auto sized = controller.resize(rows, cols); !sized) {
        return std::move(sized).error().context("openpty failed");
    }
    return Pty(std::move(controller), std::move(slave));
}

Result<ChildProcess> Pty::spawn(const PtyCommand& command) {
    auto context = "failed to start `" + command.program + "`";
    if (!slave_)
        return Error("the terminal already runs a program").context(context);
    auto child = start(command, slave_.get());
    if (!child)
        return std::move(child).error().context(context);
    slave_.reset();
    return child;
}

}  // namespace pivrad
