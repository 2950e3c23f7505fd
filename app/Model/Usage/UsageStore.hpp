// The agents' usage limits: whether reading them is switched on ("claudeUsageEnabled") and the
// figures last read ("claudeUsageCache"), refreshed every 60 seconds once started. Holds a
// reference to the defaults store, which must outlive it; GUI thread.
#pragma once

#include <QObject>

#include <memory>

#include "Platform/SleepClock.hpp"

class DefaultsStore;

class UsageStore : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kEnabledKey = "claudeUsageEnabled";
    static constexpr const char* kCacheKey = "claudeUsageCache";

    // `clock` must outlive the store.
    UsageStore(DefaultsStore& defaults, SleepClock& clock, QObject* parent = nullptr);

    bool isEnabled() const;
    // Starts the poller: a refresh now, then one every 60 seconds. A second call does nothing.
    void start();
    bool isStarted() const { return m_started; }
    // How many refreshes have run.
    int refreshes() const { return m_refreshes; }

  signals:
    void refreshed();

  private:
    void refresh();

    DefaultsStore& m_defaults;
    SleepClock& m_clock;
    bool m_started = false;
    int m_refreshes = 0;
    std::unique_ptr<SleepHandle> m_next;
};
