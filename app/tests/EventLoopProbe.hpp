// How responsive the test thread's event loop stays while the app works: a timer that should fire
// every 10 ms notes the longest gap between two firings beyond that, and the process's resident
// memory, for tests that check that outside input neither stalls the GUI thread nor fills memory.
// A gap counts the time the thread ran or waited for something, not the time it stood ready while
// a loaded machine gave its processors to others: that is no stall of ours. Test thread only.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

class EventLoopProbe {
  public:
    EventLoopProbe() : m_schedstat(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {
        m_timer.setInterval(kTick);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 elapsed = m_clock.restart();
            const qint64 waited = std::exchange(m_waited, readyNanoseconds());
            const auto gap = std::chrono::milliseconds(elapsed - (m_waited - waited) / 1'000'000);
            m_longest = std::max(m_longest, gap - kTick);
            ++m_ticks;
        });
        m_waited = readyNanoseconds();
        m_clock.start();
        m_timer.start();
    }
    ~EventLoopProbe() {
        if (m_schedstat >= 0)
            ::close(m_schedstat);
    }
    EventLoopProbe(const EventLoopProbe&) = delete;
    EventLoopProbe& operator=(const EventLoopProbe&) = delete;

    // The longest the event loop went without answering, beyond the timer's own interval.
    std::chrono::milliseconds longestStall() const { return m_longest; }
    // How often the timer has fired: a test that held the loop waits for one more to count that
    // stall too.
    int ticks() const { return m_ticks; }
    void reset() {
        m_longest = {};
        m_waited = readyNanoseconds();
        m_clock.restart();
    }

    // The process's resident memory, in bytes (0 when /proc cannot tell).
    static qint64 residentBytes() {
        QFile status(QStringLiteral("/proc/self/statm"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> fields = status.readAll().split(' ');
        return fields.value(1).toLongLong() * 4096;
    }

  private:
    // How long this thread has stood ready to run without a processor, in all (0 when the kernel
    // does not tell).
    qint64 readyNanoseconds() const {
        char text[128];
        const ssize_t size = m_schedstat < 0 ? -1 : ::pread(m_schedstat, text, sizeof text - 1, 0);
        if (size <= 0)
            return 0;
        text[size] = 0;
        unsigned long long ran = 0;
        unsigned long long ready = 0;
        return std::sscanf(text, "%llu %llu", &ran, &ready) == 2 ? static_cast<qint64>(ready) : 0;
    }

    static constexpr std::chrono::milliseconds kTick{10};
    int m_schedstat;
    qint64 m_waited = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::chrono::milliseconds m_longest{0};
    int m_ticks = 0;
};
