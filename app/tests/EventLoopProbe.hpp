// How responsive the test thread's event loop stays while the app works: a timer that should fire
// every 10 ms notes the longest gap between two firings beyond that, and the process's resident
// memory, for tests that check that outside input neither stalls the GUI thread nor fills memory.
// Test thread only.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <chrono>

class EventLoopProbe {
  public:
    EventLoopProbe() {
        m_timer.setInterval(kTick);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 elapsed = m_clock.restart();
            m_longest = std::max(m_longest, std::chrono::milliseconds(elapsed) - kTick);
            ++m_ticks;
        });
        m_clock.start();
        m_timer.start();
    }

    // The longest the event loop went without answering, beyond the timer's own interval.
    std::chrono::milliseconds longestStall() const { return m_longest; }
    // How often the timer has fired: a test that held the loop waits for one more to count that
    // stall too.
    int ticks() const { return m_ticks; }
    void reset() {
        m_longest = {};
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
    static constexpr std::chrono::milliseconds kTick{10};
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::chrono::milliseconds m_longest{0};
    int m_ticks = 0;
};
