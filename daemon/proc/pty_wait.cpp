// One thread waits for every child of the daemon's sessions: each child's pidfd (readable once the
// child has ended) sits in one poll set, beside an eventfd that announces new children.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "proc/pty.hpp"

namespace pivrad {
namespace {

struct Watched {
    ChildProcess child;
    std::function<void(int)> on_end;
};

class ChildWaiter {
  public:
    // The process's one waiter, started at first use; nothing when the system cannot provide it.
    static ChildWaiter* instance() {
        // Never destroyed: its thread waits for as long as the process lives.
        static ChildWaiter* waiter = start();
        return waiter;
    }

    void add(Watched watched) {
        {
            std::lock_guard lock(mutex_);
            added_.push_back(std::move(watched));
        }
        uint64_t one = 1;
        (void)!::write(wake_.get(), &one, sizeof one);
    }

  private:
    static ChildWaiter* start() {
        auto* waiter = new ChildWaiter;
        waiter->wake_.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
        if (!waiter->wake_) {
            delete waiter;
            return nullptr;
        }
        try {
            std::thread([waiter] { waiter->run(); }).detach();
        } catch (const std::system_error&) {
            delete waiter;
            return nullptr;
        }
        return waiter;
    }

    void run() {
        set_thread_name("pty-wait");
        std::vector<Watched> watched;
        std::vector<pollfd> fds;
        for (;;) {
            fds.assign(1, pollfd{wake_.get(), POLLIN, 0});
            for (const Watched& w : watched)
                fds.push_back(pollfd{w.child.pidfd(), POLLIN, 0});
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                // Interrupted, or short of memory for the set: try again, without spinning.
                if (errno != EINTR)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            if (fds[0].revents != 0) {
                uint64_t count = 0;
                (void)!::read(wake_.get(), &count, sizeof count);
                std::lock_guard lock(mutex_);
                for (Watched& w : added_)
                    watched.push_back(std::move(w));
                added_.clear();
            }
            // Children that ended: newest first, so erasing keeps the earlier indexes valid.
            for (std::size_t i = fds.size() - 1; i >= 1; --i) {
                if (fds[i].revents == 0)
                    continue;
                Watched ended = std::move(watched[i - 1]);
                watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(i - 1));
                ended.child.wait();
                ended.on_end(exit_code_of(ended.child.wait_status()));
            }
        }
    }

    std::mutex mutex_;
    std::vector<Watched> added_;  // guarded by mutex_
    UniqueFd wake_;
};

}  // namespace

Status watch_child(ChildProcess child, std::function<void(int)> on_end) {
    ChildWaiter* waiter = child.pidfd() >= 0 ? ChildWaiter::instance() : nullptr;
    if (waiter != nullptr) {
        waiter->add(Watched{std::move(child), std::move(on_end)});
        return {};
    }
    try {
        std::thread([child = std::move(child), on_end = std::move(on_end)]() mutable {
            set_thread_name("pty-wait-" + std::to_string(child.pid()));
            child.wait();
            on_end(exit_code_of(child.wait_status()));
        }).detach();
    } catch (const std::system_error& e) {
        return Error::from_errno(e.code().value()).context("failed to wait for the program");
    }
    return {};
}

}  // namespace pivrad
