// Lanes: a thread of its own for each holder up to the cap, reuse after a holder lets go, sharing
// beyond the cap, and a shut-down that drops what waits on the lanes and on the shared runtime.
#include "async/lanes.hpp"

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/use_awaitable.hpp>
#include <chrono>
#include <future>
#include <set>
#include <thread>
#include <vector>

#include "async/runtime.hpp"

namespace pivrad {
namespace {

using namespace std::chrono_literals;

// The thread a lane runs its work on.
std::thread::id thread_of(const LaneLease& lane) {
    std::promise<std::thread::id> ran;
    auto on = ran.get_future();
    asio::post(lane.executor(), [&ran] { ran.set_value(std::this_thread::get_id()); });
    EXPECT_EQ(on.wait_for(30s), std::future_status::ready);
    return on.get();
}

TEST(Lanes, EachHolderHasAThreadOfItsOwnUntilTheCapAndALaneIsReusedOnceLetGo) {
    asio::io_context shared;
    const auto ex = shared.get_executor();
    std::vector<LaneLease> held;
    std::set<std::thread::id> threads;
    for (std::size_t i = 0; i < kMaxLanes; ++i) {
        held.push_back(take_lane(ex));
        threads.insert(thread_of(held.back()));
    }
    EXPECT_EQ(threads.size(), kMaxLanes);
    EXPECT_FALSE(threads.contains(std::this_thread::get_id()));

    // Beyond the cap holders share; one that lets go leaves its lane to the next, which makes
    // none of its own.
    LaneLease sharing = take_lane(ex);
    EXPECT_TRUE(threads.contains(thread_of(sharing)));
    const std::thread::id freed = thread_of(held[3]);
    held[3] = LaneLease();
    sharing = LaneLease();
    EXPECT_EQ(thread_of(take_lane(ex)), freed);
    EXPECT_EQ(lane_count(ex), kMaxLanes);

    held.clear();
    for (int i = 0; i < 100; ++i)
        (void)thread_of(take_lane(ex));
    EXPECT_EQ(lane_count(ex), kMaxLanes);
}

// What a daemon leaves behind when it stops with clients connected: a coroutine on a lane that
// holds a timer of the shared runtime, and one on the runtime that holds a lane's strand. Both are
// dropped at the runtime's shut-down, which must neither hang nor touch what is gone.
TEST(Lanes, ShutDownDropsWhatWaitsOnTheLanesAndOnTheRuntime) {
    auto runtime = Runtime::create();
    ASSERT_TRUE(runtime.ok());
    std::promise<void> waiting;
    auto both_wait = waiting.get_future();
    Status status = (*runtime)->run([&]() -> asio::awaitable<Status> {
        auto shared = co_await asio::this_coro::executor;
        auto lane = std::make_shared<LaneLease>(take_lane(shared));
        auto strand = asio::make_strand(lane->executor());
        asio::co_spawn(
            strand,
            [shared, lane]() -> asio::awaitable<void> {
                asio::steady_timer forever(shared, 24h);
                co_await forever.async_wait(asio::use_awaitable);
            },
            asio::detached);
        asio::co_spawn(
            shared,
            [strand, &waiting]() -> asio::awaitable<void> {
                asio::steady_timer forever(strand, 24h);
                waiting.set_value();
                co_await forever.async_wait(asio::use_awaitable);
            },
            asio::detached);
        co_return Status();
    });
    EXPECT_TRUE(status.ok());
    ASSERT_EQ(both_wait.wait_for(30s), std::future_status::ready);
    runtime->reset();
}

}  // namespace
}  // namespace pivrad
