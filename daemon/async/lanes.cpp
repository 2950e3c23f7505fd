#include "async/lanes.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <asio/execution_context.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include "base/process_util.hpp"

namespace pivrad {

LaneLease::LaneLease(asio::any_io_executor executor,
                     std::shared_ptr<std::atomic<std::size_t>> holders)
    : executor_(std::move(executor)), holders_(std::move(holders)) {}

LaneLease::~LaneLease() {
    release();
}

LaneLease::LaneLease(LaneLease&& other) noexcept
    : executor_(std::move(other.executor_)), holders_(std::exchange(other.holders_, nullptr)) {}

LaneLease& LaneLease::operator=(LaneLease&& other) noexcept {
    if (this != &other) {
        release();
        executor_ = std::move(other.executor_);
        holders_ = std::exchange(other.holders_, nullptr);
    }
    return *this;
}

void LaneLease::release() {
    if (holders_)
        --*holders_;
    holders_.reset();
}

namespace {

// A lane's io_context, whose two stages of ending run apart (see LanesService::shutdown).
class LaneContext : public asio::io_context {
  public:
    // One thread runs it: the scheduler need not hand work between threads.
    LaneContext() : asio::io_context(1) {}
    // Drops the work left on it; its services stay.
    void drop_work() { shutdown(); }
};

struct Lane {
    LaneContext context;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work{
        asio::make_work_guard(context)};
    std::thread thread;
    std::shared_ptr<std::atomic<std::size_t>> holders =
        std::make_shared<std::atomic<std::size_t>>(0);
};

class LanesService : public asio::execution_context::service {
  public:
    static asio::execution_context::id id;
    explicit LanesService(asio::execution_context& owner)
        : asio::execution_context::service(owner) {}

    LaneLease take(const asio::any_io_executor& fallback) {
        std::lock_guard lock(mutex_);
        Lane* chosen = nullptr;
        for (auto& lane : lanes_)
            if (chosen == nullptr || *lane->holders < *chosen->holders)
                chosen = lane.get();
        if ((chosen == nullptr || *chosen->holders != 0) && lanes_.size() < kMaxLanes && !stopped_)
            if (Lane* made = start_lane())
                chosen = made;
        if (chosen == nullptr)
            return LaneLease(fallback, nullptr);
        ++*chosen->holders;
        return LaneLease(chosen->context.get_executor(), chosen->holders);
    }

    std::size_t count() {
        std::lock_guard lock(mutex_);
        return lanes_.size();
    }

    // The owner's io_context is ending, its workers already stopped. Coroutines on a lane may
    // hold objects of the owner's (a timer), and the owner's coroutines objects of a lane's (a
    // strand), so both are dropped before any service of either is destroyed: here the lanes
    // stop, their threads are joined and their work is dropped; the owner drops its own work
    // after this; the lanes' services go when this service is destroyed.
    void shutdown() override {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        for (auto& lane : lanes_) {
            lane->work.reset();
            lane->context.stop();
        }
        for (auto& lane : lanes_) {
            if (lane->thread.joinable())
                lane->thread.join();
            lane->context.drop_work();
        }
    }

  private:
    // Under the lock. Nothing when no thread can be started.
    Lane* start_lane() {
        auto lane = std::make_unique<Lane>();
        const std::size_t number = lanes_.size() + 1;
        try {
            lane->thread = std::thread([context = &lane->context, number] {
                set_thread_name("lane-" + std::to_string(number));
                context->run();
            });
        } catch (const std::system_error&) {
            return nullptr;
        }
        lanes_.push_back(std::move(lane));
        return lanes_.back().get();
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<Lane>> lanes_;
    bool stopped_ = false;
};

asio::execution_context::id LanesService::id;

LanesService& lanes_of(const asio::any_io_executor& ex) {
    return asio::use_service<LanesService>(asio::query(ex, asio::execution::context));
}

}  // namespace

LaneLease take_lane(const asio::any_io_executor& ex) {
    return lanes_of(ex).take(ex);
}

std::size_t lane_count(const asio::any_io_executor& ex) {
    return lanes_of(ex).count();
}

}  // namespace pivrad
