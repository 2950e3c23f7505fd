// The broadcast bus: the daemon-wide event bus (capacity 256) and each session's output bus
// (capacity 1024 chunks). Every receiver gets every item sent after it subscribed, unless it falls
// more than `capacity` items behind: its next receive then reports how many it lost (Lagged) and
// continues with the oldest item still held. Sending never waits. Receivers see Closed once
// every sender is gone and they have taken what is left.
//
// Items are shared, not copied: the bus stores `std::shared_ptr<const T>` in a ring of
// `capacity` slots under one mutex. A slot lets go of its item as soon as every receiver that
// was subscribed when it was sent has taken it (or lagged past it, or gone). Sending to waiting
// receivers hands them the item at once and wakes them without allocating.
//
// Thread-safety, stopping and lifetimes are as in channels.hpp.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

#include "async/channels.hpp"

namespace pivrad {

namespace detail {

template <class T>
struct BroadcastState {
    using Item = std::shared_ptr<const T>;
    using R = Received<Item>;

    struct Slot {
        Item item;
        uint64_t pos = 0;
        std::size_t unread = 0;  // receivers that still have to take this slot's item
    };

    explicit BroadcastState(std::size_t cap) : cap_(std::max<std::size_t>(cap, 1)) {}

    std::mutex mutex;
    // Made at the first item sent to a receiver: a bus nobody listens to (an idle session
    // without subscribers) holds no slots.
    std::vector<Slot> ring;
    std::size_t cap_;
    uint64_t tail = 0;  // position of the next item sent
    std::size_t senders = 1;
    std::size_t receivers = 0;
    WaitList<R> waiters;  // each waiter's context is its receiver's read position

    uint64_t capacity() const { return cap_; }
    Slot& slot(uint64_t pos) { return ring[pos % cap_]; }

    // Takes one read of `slot` by a receiver; frees the item after the last one.
    static Item take(Slot& s, bool keep_for_caller) {
        Item out = keep_for_caller ? s.item : Item();
        if (--s.unread == 0) {
            s.item.reset();
        }
        return out;
    }

    std::optional<R> ready(uint64_t& next) {
        const uint64_t oldest = tail > capacity() ? tail - capacity() : 0;
        if (next < oldest) {
            const uint64_t lost = oldest - next;
            next = oldest;
            return R::lag(lost);
        }
        if (next < tail) {
            return R::of(take(slot(next++), true));
        }
        if (senders == 0) {
            return R::closed();
        }
        return std::nullopt;
    }

    // A receiver at `next` goes away: it will not take the items it has not read.
    void forget(uint64_t next) {
        const uint64_t oldest = tail > capacity() ? tail - capacity() : 0;
        for (uint64_t p = std::max(next, oldest); p < tail; ++p) {
            take(slot(p), false);
        }
        --receivers;
    }
};

}  // namespace detail

template <class T>
class BroadcastReceiver;

// A sending handle; copies count as senders.
template <class T>
class BroadcastSender {
  public:
    using Item = std::shared_ptr<const T>;

    explicit BroadcastSender(std::size_t capacity)
        : state_(std::make_shared<detail::BroadcastState<T>>(capacity)) {}
    BroadcastSender(const BroadcastSender& o) : state_(o.state_) {
        std::lock_guard lock(state_->mutex);
        ++state_->senders;
    }
    BroadcastSender(BroadcastSender&&) noexcept = default;
    BroadcastSender& operator=(BroadcastSender o) noexcept {
        std::swap(state_, o.state_);
        return *this;
    }
    ~BroadcastSender() { reset(); }

    // Sends to every current receiver and answers how many there are; with none the item is
    // dropped and 0 is answered.
    std::size_t send(Item item) const {
        auto& s = *state_;
        detail::WaitList<typename detail::BroadcastState<T>::R> done;
        Item overwritten;
        std::size_t receivers = 0;
        {
            std::lock_guard lock(s.mutex);
            receivers = s.receivers;
            if (receivers == 0) {
                return 0;
            }
            if (s.ring.empty()) {
                s.ring.resize(s.cap_);
            }
            auto& slot = s.slot(s.tail);
            overwritten = std::move(slot.item);
            slot.item = std::move(item);
            slot.pos = s.tail;
            slot.unread = receivers;
            ++s.tail;
            // A waiting receiver has read everything before this item: hand it over.
            s.waiters.complete_all(done, [&slot](auto* w) {
                ++*static_cast<uint64_t*>(w->context);
                return Received<Item>::of(detail::BroadcastState<T>::take(slot, true));
            });
        }
        done.fire_all();
        return receivers;
    }
    std::size_t send(T value) const { return send(std::make_shared<const T>(std::move(value))); }

    // A new receiver that gets the items sent from now on.
    BroadcastReceiver<T> subscribe() const { return BroadcastReceiver<T>(state_); }

    std::size_t receiver_count() const {
        std::lock_guard lock(state_->mutex);
        return state_->receivers;
    }

    // Gives up this handle early (as its destruction would).
    void reset() {
        if (!state_) {
            return;
        }
        detail::WaitList<typename detail::BroadcastState<T>::R> done;
        {
            std::lock_guard lock(state_->mutex);
            if (--state_->senders == 0) {
                state_->waiters.complete_all(done, [](auto*) { return Received<Item>::closed(); });
            }
        }
        done.fire_all();
        state_.reset();
    }

  private:
    std::shared_ptr<detail::BroadcastState<T>> state_;
};

template <class T>
class BroadcastReceiver {
  public:
    using Item = std::shared_ptr<const T>;
    using R = Received<Item>;

    BroadcastReceiver(BroadcastReceiver&& o) noexcept
        : state_(std::move(o.state_)), next_(o.next_) {}
    BroadcastReceiver& operator=(BroadcastReceiver&& o) noexcept {
        if (this != &o) {
            release();
            state_ = std::move(o.state_);
            next_ = o.next_;
        }
        return *this;
    }
    ~BroadcastReceiver() { release(); }

    // The next item, Lagged when items were lost, Closed when every sender is gone and nothing
    // is left, Stopped when `stop` was triggered.
    asio::awaitable<R> recv(std::stop_token stop = {}) {
        auto& s = *state_;
        auto ready = [this, &s] { return s.ready(next_); };
        if (stop.stop_requested()) {
            co_return R::stopped();
        }
        {
            std::lock_guard lock(s.mutex);
            if (auto now = ready()) {
                co_return std::move(*now);
            }
        }
        detail::Waiter<R> waiter;
        waiter.context = &next_;
        detail::StopHook<R, std::mutex> hook(s.mutex, s.waiters, waiter, stop);
        co_return co_await detail::suspend(s.mutex, s.waiters, waiter, stop, ready);
    }

    // What `recv` would answer, without waiting: nullopt when nothing is there yet.
    std::optional<R> try_recv() {
        std::lock_guard lock(state_->mutex);
        return state_->ready(next_);
    }

    // A new receiver of the same bus that gets the items sent from now on.
    BroadcastReceiver resubscribe() const { return BroadcastReceiver(state_); }

  private:
    friend class BroadcastSender<T>;
    explicit BroadcastReceiver(std::shared_ptr<detail::BroadcastState<T>> s)
        : state_(std::move(s)) {
        std::lock_guard lock(state_->mutex);
        ++state_->receivers;
        next_ = state_->tail;
    }

    void release() {
        if (!state_) {
            return;
        }
        {
            std::lock_guard lock(state_->mutex);
            state_->forget(next_);
        }
        state_.reset();
    }

    std::shared_ptr<detail::BroadcastState<T>> state_;
    uint64_t next_ = 0;  // guarded by the bus's mutex while a wait is pending
};

}  // namespace pivrad
