// The clock on which the daemon link waits: call time-outs, reconnect delays, the pause of a daemon
// restart and the network debounce.
//
// A seam so that tests can move time by hand (a manual clock in the tests); the app's own clock is
// `BootSleepClock`, which keeps counting while the computer sleeps. Used on the GUI thread only:
// `fire` runs there, from the event loop, never from inside `sleep`.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

// One scheduled wake-up. Destroying the handle cancels it; a handle whose `fire` has run is inert.
class SleepHandle {
  public:
    virtual ~SleepHandle() = default;
};

class SleepClock {
  public:
    virtual ~SleepClock() = default;

    // Calls `fire` once, `delay` from now, unless the returned handle is destroyed first. The
    // owner keeps the handle; an owner that goes away therefore takes its wake-ups with it.
    [[nodiscard]] virtual std::unique_ptr<SleepHandle> sleep(std::chrono::milliseconds delay,
                                                             std::function<void()> fire) = 0;

    // The app's clock (a `BootSleepClock`), created on first use and kept for the process.
    static SleepClock& boot();
};
