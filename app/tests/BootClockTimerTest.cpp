#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "LinkTestSupport.hpp"
#include "Platform/BootClockTimer.hpp"
#include "Platform/SleepClock.hpp"

using namespace linktest;

TEST(BootSleepClock, WakesAfterTheDelayAndNotForACancelledWait) {
    auto& clock = SleepClock::boot();
    QElapsedTimer elapsed;
    elapsed.start();
    bool early = false;
    bool cancelledFired = false;
    bool late = false;
    auto earlyHandle = clock.sleep(50ms, [&] { early = true; });
    auto cancelled = clock.sleep(60ms, [&] { cancelledFired = true; });
    auto lateHandle = clock.sleep(120ms, [&] { late = true; });
    cancelled.reset();
    ASSERT_TRUE(waitUntil([&] { return early; }, 5s));
    EXPECT_GE(elapsed.elapsed(), 50);
    EXPECT_FALSE(late);
    ASSERT_TRUE(waitUntil([&] { return late; }, 5s));
    EXPECT_FALSE(cancelledFired);
}

TEST(BootSleepClock, AWakeUpMayDropItsOwnHandle) {
    std::unique_ptr<SleepHandle> handle;
    int fired = 0;
    handle = SleepClock::boot().sleep(0ms, [&] {
        ++fired;
        handle.reset();
    });
    ASSERT_TRUE(waitUntil([&] { return fired == 1; }, 5s));
    EXPECT_FALSE(handle);
}

TEST(BootClockTimer, StopsAndRestarts) {
    BootClockTimer timer;
    ASSERT_TRUE(timer.isValid()) << timer.errorText().toStdString();
    int fired = 0;
    QObject::connect(&timer, &BootClockTimer::timeout, [&] { ++fired; });
    timer.start(20ms);
    EXPECT_TRUE(timer.isActive());
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    timer.start(30ms);
    ASSERT_TRUE(waitUntil([&] { return fired == 1; }, 5s));
    EXPECT_FALSE(timer.isActive());
}
