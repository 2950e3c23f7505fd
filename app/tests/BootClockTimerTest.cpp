/*
 * Checks the boot clock's sleeps and the timer built on it. Each wait wakes no earlier than its
 * delay, dropping a handle cancels its wait, and a callback may drop its own handle. A stopped
 * timer can be started again, and after firing once it is no longer active.
 */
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
    // When each wait woke, measured on the test's own clock. A busy machine may wake both in one
    // turn, so only "not before its delay" is asked, never which woke first.
    qint64 earlyAt = -1;
    qint64 lateAt = -1;
    bool cancelledFired = false;
    auto earlyHandle = clock.sleep(50ms, [&] { earlyAt = elapsed.elapsed(); });
    auto cancelled = clock.sleep(60ms, [&] { cancelledFired = true; });
    auto lateHandle = clock.sleep(120ms, [&] { lateAt = elapsed.elapsed(); });
    // Dropping the handle cancels the 60 ms wait before it is due, so its callback must never run.
    cancelled.reset();
    ASSERT_TRUE(waitUntil([&] { return earlyAt >= 0 && lateAt >= 0; }, 10s));
    EXPECT_GE(earlyAt, 50);
    EXPECT_GE(lateAt, 120);
    EXPECT_FALSE(cancelledFired);
}

TEST(BootSleepClock, AWakeUpMayDropItsOwnHandle) {
    std::unique_ptr<SleepHandle> handle;
    int fired = 0;
    handle = SleepClock::boot().sleep(0ms, [&] {
        ++fired;
        // The callback drops the handle that scheduled it; this must neither crash nor fire the
        // callback a second time.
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
    // The timer fired once and is no longer active, so each start gives a single timeout.
    EXPECT_FALSE(timer.isActive());
}
