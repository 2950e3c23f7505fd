#include <gtest/gtest.h>

#include "LinkTestSupport.hpp"
#include "Model/NetworkWatcher.hpp"

using namespace linktest;

TEST(NetworkWatcher, SignatureListsTheInterfacesInOrder) {
    struct Row {
        const char* name;
        bool usable;
        QStringList interfaces;
        const char* expected;
    };
    const Row rows[] = {
        {"usable with two interfaces", true, {"wlan0", "eth0"}, "true|eth0,wlan0"},
        {"unusable without interfaces ends with the bar", false, {}, "false|"},
        {"order of the report does not matter",
         true,
         {"tun0", "eth0", "br0"},
         "true|br0,eth0,tun0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NetworkWatcher::signature(row.usable, row.interfaces), row.expected);
    }
}

TEST(NetworkWatcher, CallsOnceTwoSecondsAfterTheLastOfABurst) {
    ManualClock clock;
    NetworkWatcher watcher(clock);
    int calls = 0;
    QObject::connect(&watcher, &NetworkWatcher::networkChanged, [&] { ++calls; });

    watcher.update("true|eth0");  // the first report only records
    clock.advance(5s);
    EXPECT_EQ(calls, 0);

    watcher.update(NetworkWatcher::signature(true, {"eth0"}));  // unchanged
    clock.advance(5s);
    EXPECT_EQ(calls, 0);

    watcher.update("false|eth0");  // the status alone is a change
    clock.advance(1s);
    watcher.update("true|eth0");
    clock.advance(1999ms);
    EXPECT_EQ(calls, 0);
    // The same signature again does not postpone the pending call.
    watcher.update("true|eth0");
    clock.advance(1ms);
    EXPECT_EQ(calls, 1);

    watcher.update("true|eth0,wlan0");
    clock.advance(3s);
    watcher.update("true|wlan0");
    clock.advance(3s);
    EXPECT_EQ(calls, 3);
}

TEST(NetworkWatcher, AWakeUpCountsAsAChangeEvenOnTheSameNetwork) {
    ManualClock clock;
    NetworkWatcher watcher(clock);
    int calls = 0;
    QObject::connect(&watcher, &NetworkWatcher::networkChanged, [&] { ++calls; });
    watcher.update("true|eth0");
    QMetaObject::invokeMethod(&watcher, "onPrepareForSleep", Q_ARG(bool, true));
    clock.advance(10s);
    EXPECT_EQ(calls, 0);
    QMetaObject::invokeMethod(&watcher, "onPrepareForSleep", Q_ARG(bool, false));
    clock.advance(2s);
    EXPECT_EQ(calls, 1);
}

TEST(NetworkWatcher, APendingCallDiesWithTheWatcher) {
    ManualClock clock;
    int calls = 0;
    {
        NetworkWatcher watcher(clock);
        QObject::connect(&watcher, &NetworkWatcher::networkChanged, [&] { ++calls; });
        watcher.noteChange();
        EXPECT_EQ(clock.armedDelays().size(), 1u);
    }
    EXPECT_TRUE(clock.armedDelays().empty());
    clock.advance(5s);
    EXPECT_EQ(calls, 0);
}

TEST(NetworkWatcher, StartsWithWhateverSourcesTheSystemHas) {
    ManualClock clock;
    NetworkWatcher watcher(clock);
    int calls = 0;
    QObject::connect(&watcher, &NetworkWatcher::networkChanged, [&] { ++calls; });
    watcher.start();  // no backend and no system bus are normal here
    clock.advance(5s);
    EXPECT_EQ(calls, 0) << "the first report only records";
}
