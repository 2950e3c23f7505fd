// The app's `SleepClock`: every wake-up is one `BootClockTimer`, so waits keep counting while the
// computer is suspended. GUI thread only.
#pragma once

#include "Platform/SleepClock.hpp"

class BootSleepClock final : public SleepClock {
  public:
    std::unique_ptr<SleepHandle> sleep(std::chrono::milliseconds delay,
                                       std::function<void()> fire) override;
};
