// Lanes: single-threaded io_contexts beside the runtime's shared one, for work whose wake-up
// latency matters more than sharing threads: a client's connection. On the shared io_context the
// thread that takes an event wakes another to go on waiting while it runs the handler, and a
// strand's handler may be handed to yet another thread; each hand-over wakes a thread, often on
// an idle processor, and a keystroke's round trip pays for it. On a lane the one thread that wakes
// for a client's bytes also serves them and sends the answer.
//
// A lane has one holder at a time while there are at most `kMaxLanes` holders; beyond that,
// holders share the lane with the fewest. Lanes are made on first use and reused, and they live
// as long as the io_context they belong to (an asio service of it): an executor of a lane never
// dangles, and what is posted to a lane after its holder let go still runs there. An idle lane
// waits in the kernel and takes no processor time. Blocking work started from a lane runs on the
// lane's own blocking pool (blocking_pool.hpp).
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include <asio/any_io_executor.hpp>

namespace pivrad {

inline constexpr std::size_t kMaxLanes = 64;

// One holder's claim on a lane; the lane counts one holder less when it is destroyed. Movable,
// thread-safe to destroy.
class LaneLease {
  public:
    LaneLease() = default;
    LaneLease(asio::any_io_executor executor, std::shared_ptr<std::atomic<std::size_t>> holders);
    ~LaneLease();
    LaneLease(LaneLease&& other) noexcept;
    LaneLease& operator=(LaneLease&& other) noexcept;
    LaneLease(const LaneLease&) = delete;
    LaneLease& operator=(const LaneLease&) = delete;

    // The lane's executor (single-threaded).
    const asio::any_io_executor& executor() const { return executor_; }

  private:
    void release();

    asio::any_io_executor executor_;
    std::shared_ptr<std::atomic<std::size_t>> holders_;
};

// A lane of the io_context of `ex` for one more holder. When no thread can be started for a new
// lane and none exists yet, the lease's executor is `ex` itself.
LaneLease take_lane(const asio::any_io_executor& ex);

// The lanes made so far for the io_context of `ex` (for tests and diagnostics).
std::size_t lane_count(const asio::any_io_executor& ex);

}  // namespace pivrad
