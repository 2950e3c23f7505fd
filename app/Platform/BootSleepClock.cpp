#include "Platform/BootSleepClock.hpp"

#include "Platform/BootClockTimer.hpp"
#include "Platform/LogCategories.hpp"

namespace {

class BootSleepHandle final : public SleepHandle {
  public:
    BootSleepHandle(std::chrono::milliseconds delay, std::function<void()> fire)
        : m_fire(std::move(fire)) {
        if (!m_timer.isValid()) {
            // Without a timerfd nothing would ever wake up; say so once per wait.
            qCWarning(lcConnection) << "boot clock unavailable:" << m_timer.errorText();
            return;
        }
        // `fire` may destroy this handle and with it the timer, so it runs on a later pass of the
        // event loop rather than inside the timer's own signal; `m_timer` as the context drops the
        // posted call when the handle is gone by then.
        QObject::connect(&m_timer, &BootClockTimer::timeout, &m_timer, [this] {
            QMetaObject::invokeMethod(
                &m_timer,
                [this] {
                    auto due = std::move(m_fire);
                    if (due)
                        due();
                },
                Qt::QueuedConnection);
        });
        m_timer.start(delay);
    }

  private:
    BootClockTimer m_timer;
    std::function<void()> m_fire;
};

}  // namespace

std::unique_ptr<SleepHandle> BootSleepClock::sleep(std::chrono::milliseconds delay,
                                                   std::function<void()> fire) {
    return std::make_unique<BootSleepHandle>(delay, std::move(fire));
}

SleepClock& SleepClock::boot() {
    static BootSleepClock clock;
    return clock;
}
