/*
 * Tests NetworkWatcher, which reduces a network report to a signature of status and sorted
 * interface names. It emits networkChanged once, two seconds after the last change in a burst,
 * timed on a ManualClock that the tests advance by hand. A wake from suspend also counts as a
 * change, whether a sleep signal reports it or the suspended time is seen to jump. The last two
 * tests pair up: the parent re-runs this binary under unshare in new user and network namespaces,
 * where the child adds links and an address and watches them arrive.
 */
#include <gtest/gtest.h>

#include "LinkTestSupport.hpp"
#include "Platform/NetworkWatcher.hpp"

#include <QCoreApplication>
#include <QProcess>

using namespace linktest;

// The signature is the status, a bar, then the names sorted and joined by commas, so reports
// listing the same interfaces in any order compare equal.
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

// Traced on the manual clock: "false|eth0" at 10 s arms a call for 12 s, and the change back at 11
// s moves it to 13 s. A repeat at 12.999 s leaves it there, so it fires at 13 s even though the
// network ends as it began. The last two changes are 3 s apart, longer than the delay, so each
// fires on its own, making three calls.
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

// onPrepareForSleep is reached by name through the meta-object. Going to sleep arms nothing; only
// the wake, on an unchanged signature, brings a call two seconds later.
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

// noteChange arms exactly one delay on the clock. Destroying the watcher must take it back, so
// advancing the clock afterwards calls nothing.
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

// While the given function keeps returning 5 s, 30 s of clock bring nothing. A 40-minute jump
// brings one call once the next 10 s and 2 s have passed; a further 500 ms is too little to count.
TEST(NetworkWatcher, WithoutLogindAWakeUpIsSeenFromTheBootClockRunningAhead) {
    ManualClock clock;
    NetworkWatcher watcher(clock);
    int calls = 0;
    QObject::connect(&watcher, &NetworkWatcher::networkChanged, [&] { ++calls; });
    std::chrono::milliseconds suspended = 5s;
    watcher.watchWakeUpsByClock([&] { return suspended; });
    clock.advance(30s);
    EXPECT_EQ(calls, 0) << "awake, the two clocks run alike";

    suspended += 40min;  // a night in suspend
    clock.advance(10s);
    clock.advance(2s);
    EXPECT_EQ(calls, 1);

    suspended += 500ms;  // too little to be a suspend
    clock.advance(30s);
    EXPECT_EQ(calls, 1);
}

// Read from the running system: the value is not negative, and a second read is never earlier than
// the first.
TEST(NetworkWatcher, TheSuspendedTimeOfTheSystemNeverRunsBackwards) {
    const auto first = NetworkWatcher::systemSuspendedTime();
    EXPECT_GE(first.count(), 0);
    EXPECT_GE(NetworkWatcher::systemSuspendedTime(), first);
}

// Inside a network namespace of its own (see the next test), the watcher sees a link pair come up
// and an address arrive through the routing socket. Runs only as that child.
TEST(NetworkWatcherNamespaceChild, SeesLinksAndAddressesChange) {
    if (qEnvironmentVariable("PIVRA_NETNS_CHILD") != QLatin1String("1"))
        GTEST_SKIP() << "runs inside the namespace that NetworkWatcherInANamespace makes";
    // Runs the ip tool to completion, waiting up to 30 seconds, and expects exit code 0, reporting
    // its error output otherwise.
    const auto ip = [](const QStringList& arguments) {
        QProcess tool;
        tool.start("ip", arguments);
        EXPECT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    };
    ManualClock clock;
    NetworkWatcher watcher(clock);
    int calls = 0;
    QObject::connect(&watcher, &NetworkWatcher::networkChanged, [&] { ++calls; });
    watcher.start();
    // The first signature is already taken at start and holds no pv0 yet.
    ASSERT_TRUE(watcher.watchesLinks());
    ASSERT_TRUE(watcher.lastSignature());
    EXPECT_FALSE(watcher.lastSignature()->contains("pv0"));

    ip({"link", "add", "pv0", "type", "veth", "peer", "name", "pv1"});
    ip({"link", "set", "pv0", "up"});
    ip({"link", "set", "pv1", "up"});
    ASSERT_TRUE(waitUntil([&] {
        return watcher.lastSignature()->contains("pv0") && watcher.lastSignature()->contains("pv1");
    })) << watcher.lastSignature()->toStdString();
    // Advancing two seconds lets the debounced call fire; several link events may each count,
    // hence at least one.
    clock.advance(2s);
    EXPECT_GE(calls, 1);

    const int before = calls;
    ip({"address", "add", "10.9.8.7/24", "dev", "pv0"});
    ASSERT_TRUE(waitUntil([&] { return watcher.lastSignature()->contains("10.9.8.7/24"); }))
        << watcher.lastSignature()->toStdString();
    clock.advance(2s);
    EXPECT_GT(calls, before);
}

TEST(NetworkWatcherInANamespace, SeesLinksAndAddressesChange) {
    if (qEnvironmentVariable("PIVRA_NETNS_CHILD") == QLatin1String("1"))
        GTEST_SKIP() << "already inside the namespace";
    // Checks whether a user namespace with its own network can be made here at all, and skips if
    // not.
    QProcess probe;
    probe.start("unshare", {"--user", "--map-root-user", "--net", "ip", "link", "show"});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        GTEST_SKIP() << "no network namespace can be made here: "
                     << probe.readAllStandardError().toStdString();

    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("PIVRA_NETNS_CHILD", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child is this same binary, filtered to the child test and marked by the variable. The
    // passed line shows the child test really ran, since a skipped one would not print it.
    child.start("unshare",
                {"--user", "--map-root-user", "--net", QCoreApplication::applicationFilePath(),
                 "--gtest_filter=NetworkWatcherNamespaceChild.*"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
