/*
 * Arms and reads one non-blocking timerfd on CLOCK_BOOTTIME. `start` sets a one-shot expiry and
 * enables the notifier, and readability reaches `onReadable`, which consumes the expiration count,
 * clears the active flag and emits `timeout`. `stop` disarms the timer and drains it. When
 * timerfd_create fails, the descriptor stays at -1 and `start` and `stop` return at once.
 */
#include "Platform/BootClockTimer.hpp"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

BootClockTimer::BootClockTimer(QObject* parent) : QObject(parent) {
    m_fd = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0) {
        m_error =
            QStringLiteral("timerfd_create: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    m_notifier->setEnabled(false);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &BootClockTimer::onReadable);
}

BootClockTimer::~BootClockTimer() {
    // The notifier is destroyed first so that it is not left watching the descriptor closed next.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void BootClockTimer::start(std::chrono::milliseconds delay) {
    if (m_fd < 0)
        return;
    // A zero it_value would disarm the timer; the shortest wait is one nanosecond.
    const auto ns = std::max<std::int64_t>(
        1, std::chrono::duration_cast<std::chrono::nanoseconds>(delay).count());
    itimerspec spec{};
    spec.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    spec.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    ::timerfd_settime(m_fd, 0, &spec, nullptr);
    m_active = true;
    m_notifier->setEnabled(true);
}

void BootClockTimer::stop() {
    if (m_fd < 0)
        return;
    itimerspec spec{};
    ::timerfd_settime(m_fd, 0, &spec, nullptr);
    m_active = false;
    m_notifier->setEnabled(false);
    std::uint64_t expirations = 0;
    // Drains any expiration already counted; because the descriptor is non-blocking, the loop ends
    // at the first read that finds none.
    while (::read(m_fd, &expirations, sizeof expirations) > 0) {
    }
}

void BootClockTimer::onReadable() {
    std::uint64_t expirations = 0;
    if (::read(m_fd, &expirations, sizeof expirations) != sizeof expirations)
        return;  // disarmed between the wake-up and the read
    m_active = false;
    m_notifier->setEnabled(false);
    emit timeout();
}
