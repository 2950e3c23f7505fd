// How a coroutine waits on the channels of channels.hpp (internal to that module).
//
// A `Waiter` lives in the frame of the waiting coroutine, so the channels allocate nothing of
// their own to wait or wake: the channel links it into its intrusive `WaitList` and keeps the
// coroutine's completion handler in the waiter's inline buffer (the post that resumes it uses
// asio's recycled handler memory). Completing is two-step: under the channel's lock the waiter is
// taken off the list and given its result (`complete`); after the lock is released `fire` posts
// the handler to the coroutine's own executor. A sender therefore never runs a receiver inline,
// whatever thread it sends from. While a waiter holds a handler it also holds work on the
// handler's executor, like any pending asio operation, so `io_context::run()` keeps running.
//
// Stopping: `suspend` and `StopHook` hook a `std::stop_token` into the wait. The stop callback
// is registered before the waiter is linked, and the link step checks the token under the
// channel's lock, so a stop request is never lost between the two.
#pragma once

#include <cstddef>
#include <mutex>
#include <new>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>

#include <asio/any_io_executor.hpp>
#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/awaitable.hpp>
#include <asio/execution/outstanding_work.hpp>
#include <asio/post.hpp>
#include <asio/prefer.hpp>
#include <asio/use_awaitable.hpp>

namespace pivrad::detail {

// Posts `handler(result)` to the handler's executor, holding work until it has run.
template <class H, class R>
void post_result(H&& handler, R&& result) {
    auto ex = asio::prefer(asio::get_associated_executor(handler),
                           asio::execution::outstanding_work.tracked);
    asio::post(ex, [h = std::forward<H>(handler), r = std::forward<R>(result)]() mutable {
        std::move(h)(std::move(r));
    });
}

// One suspended coroutine. `R` is the value the coroutine resumes with; it provides
// `static R stopped()`. Links and the waiting flag are guarded by the owning channel's lock.
template <class R>
class Waiter {
  public:
    Waiter() = default;
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;
    ~Waiter() {
        if (ops_ != nullptr) {
            ops_->destroy(box());
        }
    }

    // Stores the handler; the waiter is waiting from now on. Under the channel's lock.
    template <class H>
    void arm(H&& handler) {
        using Box = Boxed<std::decay_t<H>>;
        static_assert(sizeof(Box) <= kInline && alignof(Box) <= alignof(std::max_align_t),
                      "completion handler too large for the inline buffer");
        new (buffer_) Box(std::forward<H>(handler));
        ops_ = &Box::ops;
        waiting_ = true;
    }

    bool waiting() const { return waiting_; }

    // Gives the result; the waiter stops waiting. Under the channel's lock, once per `arm`.
    void complete(R result) {
        result_.emplace(std::move(result));
        waiting_ = false;
    }

    // Resumes the coroutine with the result. Outside the channel's lock; the waiter may be gone
    // as soon as this returns, so nothing touches it afterwards.
    void fire() {
        const Ops* ops = ops_;
        ops_ = nullptr;
        R r = std::move(*result_);
        result_.reset();
        ops->fire(box(), std::move(r));
    }

    // Owner-defined context, such as the receiver's read position.
    void* context = nullptr;
    Waiter* prev = nullptr;
    Waiter* next = nullptr;

  private:
    static constexpr std::size_t kInline = 96;

    struct Ops {
        void (*fire)(void* box, R&& result);
        void (*destroy)(void* box);
    };

    template <class H>
    static auto track_work(const H& handler) {
        return asio::prefer(asio::get_associated_executor(handler),
                            asio::execution::outstanding_work.tracked);
    }

    template <class H>
    struct Boxed {
        explicit Boxed(H&& h) : handler(std::move(h)), work(track_work(handler)) {}
        H handler;
        decltype(track_work(std::declval<const H&>())) work;

        // Moves the handler out, frees the buffer, then posts: the post is the last step that
        // may touch the waiter's memory (it does not), and `work` is held until it is queued.
        static void fire_box(void* p, R&& result) {
            auto* self = static_cast<Boxed*>(p);
            H h = std::move(self->handler);
            auto work_until_posted = std::move(self->work);
            self->~Boxed();
            post_result(std::move(h), std::move(result));
        }
        static void destroy_box(void* p) { static_cast<Boxed*>(p)->~Boxed(); }
        static constexpr Ops ops{&fire_box, &destroy_box};
    };

    void* box() { return static_cast<void*>(buffer_); }

    alignas(std::max_align_t) unsigned char buffer_[kInline];
    const Ops* ops_ = nullptr;
    std::optional<R> result_;
    bool waiting_ = false;
};

// First-in first-out list of waiters, linked through the waiters themselves.
template <class R>
class WaitList {
  public:
    bool empty() const { return head_ == nullptr; }

    void push_back(Waiter<R>* w) {
        w->next = nullptr;
        w->prev = tail_;
        (tail_ != nullptr ? tail_->next : head_) = w;
        tail_ = w;
    }

    Waiter<R>* pop_front() {
        Waiter<R>* w = head_;
        if (w != nullptr) {
            remove(w);
        }
        return w;
    }

    void remove(Waiter<R>* w) {
        (w->prev != nullptr ? w->prev->next : head_) = w->next;
        (w->next != nullptr ? w->next->prev : tail_) = w->prev;
        w->prev = w->next = nullptr;
    }

    // Completes every waiter with `result_for(waiter)`, moving them to `done` (to be fired
    // after the lock is released).
    template <class F>
    void complete_all(WaitList& done, F&& result_for) {
        while (Waiter<R>* w = pop_front()) {
            w->complete(result_for(w));
            done.push_back(w);
        }
    }

    // Fires and unlinks every waiter. Outside the channel's lock.
    void fire_all() {
        while (Waiter<R>* w = pop_front()) {
            w->fire();
        }
    }

  private:
    Waiter<R>* head_ = nullptr;
    Waiter<R>* tail_ = nullptr;
};

// The stop callback of one wait: ends it with `R::stopped()` if it still waits.
template <class R, class Mutex>
struct CancelWait {
    Mutex* mutex;
    WaitList<R>* list;
    Waiter<R>* waiter;

    void operator()() const noexcept {
        std::unique_lock lock(*mutex);
        if (!waiter->waiting()) {
            return;
        }
        list->remove(waiter);
        waiter->complete(R::stopped());
        lock.unlock();
        waiter->fire();
    }
};

// Registers the stop callback of one wait for as long as it lives (in the waiting frame,
// declared after the waiter so that it goes first).
template <class R, class Mutex>
class StopHook {
  public:
    StopHook(Mutex& mutex, WaitList<R>& list, Waiter<R>& waiter, const std::stop_token& stop) {
        if (stop.stop_possible()) {
            callback_.emplace(stop, CancelWait<R, Mutex>{&mutex, &list, &waiter});
        }
    }

  private:
    std::optional<std::stop_callback<CancelWait<R, Mutex>>> callback_;
};

// The suspension itself. `ready()` runs under the channel's lock and answers the result when the
// wait can end at once; otherwise the waiter is linked into `list` until the channel completes it.
template <class R, class Mutex, class Ready>
auto suspend(Mutex& mutex, WaitList<R>& list, Waiter<R>& waiter, const std::stop_token& stop,
             Ready& ready) {
    return asio::async_initiate<const asio::use_awaitable_t<>&, void(R)>(
        [&mutex, &list, &waiter, &stop, &ready](auto handler) {
            std::unique_lock lock(mutex);
            std::optional<R> now;
            if (stop.stop_requested()) {
                now.emplace(R::stopped());
            } else {
                now = ready();
            }
            if (now) {
                lock.unlock();
                post_result(std::move(handler), std::move(*now));
                return;
            }
            waiter.arm(std::move(handler));
            list.push_back(&waiter);
        },
        asio::use_awaitable);
}

}  // namespace pivrad::detail
