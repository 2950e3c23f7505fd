/*
 * Notify and Event share one pattern: a mutex guards a flag and a wait list. The signalling side
 * completes waiters under the lock and fires them only after releasing it. The waiting side
 * returns false at once if stop was requested, then checks the flag under the lock, and only then
 * suspends with a StopHook in place.
 */
#include "async/channels.hpp"

namespace pivrad {

void Notify::notify_one() {
    detail::Waiter<Wake>* w = nullptr;
    {
        std::lock_guard lock(mutex_);
        w = waiters_.pop_front();
        // No one is waiting, so the wake-up is kept in a bool: three notifications in a row still
        // leave one pending wake-up.
        if (w == nullptr) {
            pending_ = true;
            return;
        }
        w->complete(Wake{true});
    }
    // The waiter is fired outside the lock, so its resumption never runs while the mutex is held.
    w->fire();
}

asio::awaitable<bool> Notify::notified(std::stop_token stop) {
    auto ready = [this]() -> std::optional<Wake> {
        if (!pending_) {
            return std::nullopt;
        }
        // Consuming the flag makes one pending wake-up satisfy exactly one waiter.
        pending_ = false;
        return Wake{true};
    };
    if (stop.stop_requested()) {
        co_return false;
    }
    {
        std::lock_guard lock(mutex_);
        if (ready()) {
            co_return true;
        }
    }
    detail::Waiter<Wake> waiter;
    detail::StopHook<Wake, std::mutex> hook(mutex_, waiters_, waiter, stop);
    Wake w = co_await detail::suspend(mutex_, waiters_, waiter, stop, ready);
    co_return w.woken;
}

void Event::set() {
    detail::WaitList<Wake> done;
    {
        std::lock_guard lock(mutex_);
        // set_ is never reset: every wait after this returns true at once.
        set_ = true;
        waiters_.complete_all(done, [](auto*) { return Wake{true}; });
    }
    done.fire_all();
}

bool Event::is_set() const {
    std::lock_guard lock(mutex_);
    return set_;
}

asio::awaitable<bool> Event::wait(std::stop_token stop) {
    auto ready = [this]() -> std::optional<Wake> {
        // Unlike Notify's ready, this leaves the flag set, so every waiter sees it.
        return set_ ? std::optional<Wake>(Wake{true}) : std::nullopt;
    };
    if (stop.stop_requested()) {
        co_return false;
    }
    {
        std::lock_guard lock(mutex_);
        if (set_) {
            co_return true;
        }
    }
    detail::Waiter<Wake> waiter;
    detail::StopHook<Wake, std::mutex> hook(mutex_, waiters_, waiter, stop);
    Wake w = co_await detail::suspend(mutex_, waiters_, waiter, stop, ready);
    co_return w.woken;
}

}  // namespace pivrad
