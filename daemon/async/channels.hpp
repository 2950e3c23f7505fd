// Channels between the daemon's tasks, for C++20 coroutines on an asio io_context that several
// threads run: the unbounded outgoing queue of a connection (`make_queue`), the wake-one
// notification of the session-list saver (`Notify`) and a set-once event (`Event`). The
// broadcast buses are in broadcast.hpp, the status channel in watch.hpp, tasks in task.hpp and
// the blocking pool in blocking_pool.hpp.
//
// Every operation is thread-safe; senders may live on any thread, also outside the io_context
// (the pty reader threads send output). A waiting coroutine holds no thread: it is resumed on its
// own executor, never inline in the sender's thread, and its wait counts as pending work of the
// io_context like any asio operation.
//
// Stopping: every wait takes an optional `std::stop_token` (a task gets one from `spawn`,
// task.hpp). When stop is requested, a pending wait ends at once with `RecvStatus::Stopped`, and
// every later wait with that token ends with it without suspending, even if items are ready; so
// a task that only suspends on these channels stops at its next suspension point. The channels
// do not use asio's per-operation cancellation slots: asio 1.22's co_spawn emits them on the
// stopping thread, racing with the coroutine.
//
// Lifetimes: a receiver (or `Notify`/`Event`) must outlive every wait on it, and a receiver is
// waited on by one coroutine at a time. Waits must have ended before the io_context is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

#include "async/waiter.hpp"

namespace pivrad {

enum class RecvStatus {
    Item,     // an item was received
    Lagged,   // broadcast only: `lagged` items were lost; the next receive continues
    Closed,   // every sender is gone and nothing is left to receive
    Stopped,  // the wait's stop token was triggered
};

template <class T>
struct Received {
    RecvStatus status = RecvStatus::Closed;
    std::optional<T> item;  // set when status is Item
    uint64_t lagged = 0;    // set when status is Lagged

    static Received of(T value) { return {RecvStatus::Item, std::move(value), 0}; }
    static Received closed() { return {RecvStatus::Closed, std::nullopt, 0}; }
    static Received stopped() { return {RecvStatus::Stopped, std::nullopt, 0}; }
    static Received lag(uint64_t n) { return {RecvStatus::Lagged, std::nullopt, n}; }

    bool has_item() const { return status == RecvStatus::Item; }
    T& operator*() { return *item; }
    T* operator->() { return &*item; }
};

// ---- Unbounded multi-producer, single-consumer queue ------------------------------------------

namespace detail {

template <class T>
struct QueueState {
    using R = Received<T>;
    std::mutex mutex;
    std::deque<T> items;
    std::size_t senders = 1;
    bool receiver_alive = true;
    WaitList<R> waiters;  // at most the one receiver

    std::optional<R> ready() {
        if (!items.empty()) {
            R r = R::of(std::move(items.front()));
            items.pop_front();
            return r;
        }
        if (senders == 0) {
            return R::closed();
        }
        return std::nullopt;
    }
};

}  // namespace detail

template <class T>
class QueueSender;
template <class T>
class QueueReceiver;
template <class T>
std::pair<QueueSender<T>, QueueReceiver<T>> make_queue();

// A sending handle; copies count as senders. The receiver sees Closed once every copy is gone.
template <class T>
class QueueSender {
  public:
    QueueSender(const QueueSender& o) : state_(o.state_) { add_sender(); }
    QueueSender(QueueSender&& o) noexcept = default;
    QueueSender& operator=(QueueSender o) noexcept {
        std::swap(state_, o.state_);
        return *this;
    }
    ~QueueSender() { release(); }

    // Queues `value`; false (and the value is dropped) once the receiver is gone.
    bool send(T value) const {
        detail::Waiter<Received<T>>* w = nullptr;
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->receiver_alive) {
                return false;
            }
            w = state_->waiters.pop_front();
            if (w == nullptr) {
                state_->items.push_back(std::move(value));
                return true;
            }
            w->complete(Received<T>::of(std::move(value)));
        }
        w->fire();
        return true;
    }

    // Gives up this handle early (as its destruction would).
    void reset() { release(); }

  private:
    template <class U>
    friend std::pair<QueueSender<U>, QueueReceiver<U>> make_queue();
    explicit QueueSender(std::shared_ptr<detail::QueueState<T>> s) : state_(std::move(s)) {}

    void add_sender() {
        std::lock_guard lock(state_->mutex);
        ++state_->senders;
    }
    void release() {
        if (!state_) {
            return;
        }
        detail::WaitList<Received<T>> done;
        {
            std::lock_guard lock(state_->mutex);
            if (--state_->senders == 0) {
                state_->waiters.complete_all(done, [](auto*) { return Received<T>::closed(); });
            }
        }
        done.fire_all();
        state_.reset();
    }

    std::shared_ptr<detail::QueueState<T>> state_;
};

template <class T>
class QueueReceiver {
  public:
    QueueReceiver(QueueReceiver&&) noexcept = default;
    QueueReceiver& operator=(QueueReceiver&&) noexcept = default;
    ~QueueReceiver() { close(); }

    // The next item in sending order; Closed when every sender is gone and the queue is empty.
    asio::awaitable<Received<T>> recv(std::stop_token stop = {}) {
        using R = Received<T>;
        auto& s = *state_;
        auto ready = [&s] { return s.ready(); };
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
        detail::StopHook<R, std::mutex> hook(s.mutex, s.waiters, waiter, stop);
        co_return co_await detail::suspend(s.mutex, s.waiters, waiter, stop, ready);
    }

    // The next item if one is queued, without waiting.
    std::optional<T> try_recv() {
        std::lock_guard lock(state_->mutex);
        if (state_->items.empty()) {
            return std::nullopt;
        }
        T v = std::move(state_->items.front());
        state_->items.pop_front();
        return v;
    }

    // Lets go of the receiving end: later sends fail and queued items are dropped.
    void close() {
        if (!state_) {
            return;
        }
        std::deque<T> dropped;
        {
            std::lock_guard lock(state_->mutex);
            state_->receiver_alive = false;
            dropped.swap(state_->items);
        }
    }

  private:
    template <class U>
    friend std::pair<QueueSender<U>, QueueReceiver<U>> make_queue();
    explicit QueueReceiver(std::shared_ptr<detail::QueueState<T>> s) : state_(std::move(s)) {}

    std::shared_ptr<detail::QueueState<T>> state_;
};

template <class T>
std::pair<QueueSender<T>, QueueReceiver<T>> make_queue() {
    auto s = std::make_shared<detail::QueueState<T>>();
    return {QueueSender<T>(s), QueueReceiver<T>(s)};
}

// ---- Wake-one notification ---------------------------------------------------------------------

struct Wake {
    bool woken = false;
    static Wake stopped() { return {false}; }
};

// Wakes one waiter; with nobody waiting it keeps one pending wake-up for the next waiter (many
// notifications without a waiter still make one pending wake-up).
class Notify {
  public:
    Notify() = default;
    Notify(const Notify&) = delete;
    Notify& operator=(const Notify&) = delete;

    void notify_one();

    // True when woken (also by a pending wake-up, which it consumes); false when stopped.
    asio::awaitable<bool> notified(std::stop_token stop = {});

  private:
    std::mutex mutex_;
    bool pending_ = false;
    detail::WaitList<Wake> waiters_;
};

// ---- Set-once event ---------------------------------------------------------------------------

// Starts unset; `set` wakes every waiter and every later wait returns at once.
class Event {
  public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    bool is_set() const;

    // True once the event is set; false when stopped first.
    asio::awaitable<bool> wait(std::stop_token stop = {});

  private:
    mutable std::mutex mutex_;
    bool set_ = false;
    detail::WaitList<Wake> waiters_;
};

}  // namespace pivrad
