// The watch channel: one current value with a version that advances by one at every published
// change, read under a reader-writer lock. Receivers remember the version they last saw and can
// wait for a newer one; they see Closed once every sender is gone (a version published before
// that is still reported first). A session's status channel is one of these.
//
// `send_if_modified` runs its function with the value's write lock held, so a caller can take a
// further lock inside it (the session state lock is always taken after this one). Waiters are
// woken after the write lock is released.
//
// Thread-safety, stopping and lifetimes are as in channels.hpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <stop_token>
#include <utility>

#include "async/channels.hpp"

namespace pivrad {

namespace detail {

template <class T>
struct WatchState {
    using R = Received<T>;

    explicit WatchState(T v) : value(std::move(v)) {}

    std::shared_mutex mutex;
    T value;
    uint64_t version = 0;
    std::size_t senders = 1;
    WaitList<R> waiters;  // each waiter's context is its receiver's seen version

    // Under the write lock.
    std::optional<R> ready(uint64_t& seen) {
        if (version != seen) {
            seen = version;
            return R::of(value);
        }
        if (senders == 0) {
            return R::closed();
        }
        return std::nullopt;
    }
};

}  // namespace detail

template <class T>
class WatchReceiver;

template <class T>
class WatchSender {
  public:
    explicit WatchSender(T initial)
        : state_(std::make_shared<detail::WatchState<T>>(std::move(initial))) {}
    WatchSender(const WatchSender& o) : state_(o.state_) {
        std::unique_lock lock(state_->mutex);
        ++state_->senders;
    }
    WatchSender(WatchSender&&) noexcept = default;
    WatchSender& operator=(WatchSender o) noexcept {
        std::swap(state_, o.state_);
        return *this;
    }
    ~WatchSender() { reset(); }

    // Runs `modify(T&) -> bool` under the write lock; when it answers true the version advances
    // and every waiting receiver is woken. Answers what `modify` answered.
    template <class F>
    bool send_if_modified(F&& modify) const {
        auto& s = *state_;
        detail::WaitList<Received<T>> done;
        {
            std::unique_lock lock(s.mutex);
            if (!modify(s.value)) {
                return false;
            }
            ++s.version;
            s.waiters.complete_all(done, [&s](auto* w) {
                *static_cast<uint64_t*>(w->context) = s.version;
                return Received<T>::of(s.value);
            });
        }
        done.fire_all();
        return true;
    }

    // Publishes `value` as a change, even when it equals the current one.
    void send(T value) const {
        send_if_modified([&value](T& cur) {
            cur = std::move(value);
            return true;
        });
    }

    // A copy of the current value, under the read lock.
    T get() const {
        std::shared_lock lock(state_->mutex);
        return state_->value;
    }

    uint64_t version() const {
        std::shared_lock lock(state_->mutex);
        return state_->version;
    }

    // A receiver that has seen the current version.
    WatchReceiver<T> subscribe() const { return WatchReceiver<T>(state_); }

    // Gives up this handle early (as its destruction would).
    void reset() {
        if (!state_) {
            return;
        }
        detail::WaitList<Received<T>> done;
        {
            std::unique_lock lock(state_->mutex);
            if (--state_->senders == 0) {
                state_->waiters.complete_all(done, [](auto*) { return Received<T>::closed(); });
            }
        }
        done.fire_all();
        state_.reset();
    }

  private:
    std::shared_ptr<detail::WatchState<T>> state_;
};

// Copies share the channel and start from the copied receiver's seen version.
template <class T>
class WatchReceiver {
  public:
    using R = Received<T>;

    // The current value under the read lock; the seen version stays.
    T get() const {
        std::shared_lock lock(state_->mutex);
        return state_->value;
    }

    // The current value under the read lock, marking its version as seen.
    T get_and_mark_seen() {
        std::shared_lock lock(state_->mutex);
        seen_ = state_->version;
        return state_->value;
    }

    bool has_changed() const {
        std::shared_lock lock(state_->mutex);
        return state_->version != seen_;
    }

    uint64_t seen_version() const { return seen_; }

    // Waits until the version differs from the seen one, marks it seen and gives the value then
    // current; Closed when every sender is gone and no unseen version is left; Stopped on stop.
    asio::awaitable<R> changed(std::stop_token stop = {}) {
        auto& s = *state_;
        auto ready = [this, &s] { return s.ready(seen_); };
        if (stop.stop_requested()) {
            co_return R::stopped();
        }
        {
            std::unique_lock lock(s.mutex);
            if (auto now = ready()) {
                co_return std::move(*now);
            }
        }
        detail::Waiter<R> waiter;
        waiter.context = &seen_;
        detail::StopHook<R, std::shared_mutex> hook(s.mutex, s.waiters, waiter, stop);
        co_return co_await detail::suspend(s.mutex, s.waiters, waiter, stop, ready);
    }

  private:
    friend class WatchSender<T>;
    explicit WatchReceiver(std::shared_ptr<detail::WatchState<T>> s) : state_(std::move(s)) {
        std::shared_lock lock(state_->mutex);
        seen_ = state_->version;
    }

    std::shared_ptr<detail::WatchState<T>> state_;
    uint64_t seen_ = 0;  // guarded by the channel's lock while a wait is pending
};

}  // namespace pivrad
