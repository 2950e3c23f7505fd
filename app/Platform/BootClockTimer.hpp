// A single-shot timer that counts on CLOCK_BOOTTIME, so that a wait goes on counting while the
// computer is suspended (QTimer's monotonic clock stops during suspend).
//
// Owns one timerfd, watched by a QSocketNotifier on the thread that created the timer (the GUI
// thread in the app). `timeout` is emitted from that thread's event loop.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <chrono>
#include <memory>

class BootClockTimer : public QObject {
    Q_OBJECT
  public:
    explicit BootClockTimer(QObject* parent = nullptr);
    ~BootClockTimer() override;
    BootClockTimer(const BootClockTimer&) = delete;
    BootClockTimer& operator=(const BootClockTimer&) = delete;

    // False when the kernel refused the timerfd; `start` then does nothing and `errorText` says
    // why.
    bool isValid() const { return m_fd >= 0; }
    QString errorText() const { return m_error; }

    // (Re)arms the timer; a delay of zero or less fires on the next pass of the event loop.
    void start(std::chrono::milliseconds delay);
    void stop();
    bool isActive() const { return m_active; }

  signals:
    void timeout();

  private:
    void onReadable();

    int m_fd = -1;
    bool m_active = false;
    QString m_error;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
