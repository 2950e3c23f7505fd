// A value together with the mutex that guards it: the value is reachable only through `with`,
// which runs a function under the lock. Used for the per-session state that several threads
// touch (the reader and waiter threads, request handlers, the status poller).
#pragma once

#include <mutex>
#include <utility>

namespace pivrad {

template <class T>
class Guarded {
  public:
    template <class... Args>
    explicit Guarded(Args&&... args) : value_(std::forward<Args>(args)...) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    template <class F>
    decltype(auto) with(F&& f) {
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(value_);
    }
    template <class F>
    decltype(auto) with(F&& f) const {
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(value_);
    }

    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void set(T v) {
        std::lock_guard lock(mutex_);
        value_ = std::move(v);
    }

  private:
    mutable std::mutex mutex_;
    T value_;
};

}  // namespace pivrad
