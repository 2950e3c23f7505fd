// Helpers of the daemon-link tests: waiting on the event loop with a deadline, a clock moved by
// hand, and the real `pivrad serve` on a private socket in a temporary folder.
//
// Test thread only (the GUI thread of the test program).
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Connection/LinkTools.hpp"
#include "Platform/SleepClock.hpp"

namespace linktest {

using namespace std::chrono_literals;

// Runs the event loop until `done` holds or `limit` has passed; returns whether it holds.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s);

// Sends SIGSTOP to `pid` and waits until every thread of it has stopped; true when they all did.
// Until then a thread the stop has not reached yet still runs: on a busy machine, for milliseconds.
bool stopProcess(qint64 pid);

// A clock whose time moves only by `advance`. Wake-ups that fall due run in time order, from
// `advance` itself (call it from the test, never from a handler); posted events are delivered
// after each.
class ManualClock final : public SleepClock {
  public:
    std::unique_ptr<SleepHandle> sleep(std::chrono::milliseconds delay,
                                       std::function<void()> fire) override;
    void advance(std::chrono::milliseconds by);
    // The delays of the wake-ups that are armed now, in the order they were asked for.
    std::vector<std::chrono::milliseconds> armedDelays() const;
    std::chrono::milliseconds now() const { return m_now; }

    struct Entry {
        std::chrono::milliseconds due;
        std::chrono::milliseconds delay;
        std::function<void()> fire;
    };
    using Entries = std::map<quint64, Entry>;

  private:
    std::chrono::milliseconds m_now{0};
    quint64 m_nextKey = 0;
    // Shared with the handles, which may outlive the clock (a connection deleted later).
    std::shared_ptr<Entries> m_entries = std::make_shared<Entries>();
};

// Moves `clock` in steps of `step` until `done` holds or `limit` has passed, letting events run
// in between (each look about 10 ms apart); returns whether it holds. The default runs the clock at
// about twice real time: much faster, a time-out counted on this clock (a call's, a connect's)
// could end what a loaded machine is still serving.
bool advanceUntil(ManualClock& clock, const std::function<bool()>& done,
                  std::chrono::milliseconds step = 20ms, std::chrono::milliseconds limit = 60s);

// The real `pivrad serve` with HOME, the XDG folders, TMPDIR and its socket in a fresh temporary
// folder.
class TestDaemon {
  public:
    TestDaemon();
    ~TestDaemon();

    // Starts the daemon and waits until its socket exists; false (with the log) when it does not.
    bool start();
    void stop();
    QString root() const { return m_dir.path(); }
    QString socketPath() const;
    // The environment of the daemon and of every bridge child that should reach it.
    QProcessEnvironment environment() const;
    QString log() const;
    qint64 pid() const { return m_process.processId(); }

  private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

// The built daemon, whose `bridge` the local connections run.
QString localBridgeDaemon();

// Writes an executable shell script.
bool writeScript(const QString& path, const QString& body);

// Tools for a bridge to `daemon`: the stand-in or real daemon, its environment, `clock`.
LinkTools toolsFor(const TestDaemon& daemon, SleepClock* clock);

}  // namespace linktest
