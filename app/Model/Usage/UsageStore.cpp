#include "Model/Usage/UsageStore.hpp"

#include <chrono>

#include "Platform/DefaultsStore.hpp"

namespace {
constexpr std::chrono::seconds kInterval{60};
}

UsageStore::UsageStore(DefaultsStore& defaults, SleepClock& clock, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_clock(clock) {}

bool UsageStore::isEnabled() const {
    return m_defaults.boolValue(QString::fromLatin1(kEnabledKey)).value_or(true);
}

void UsageStore::start() {
    if (m_started)
        return;
    m_started = true;
    refresh();
}

void UsageStore::refresh() {
    ++m_refreshes;
    emit refreshed();
    // The handle lives in this object: a released store takes its next refresh with it.
    m_next = m_clock.sleep(kInterval, [this] { refresh(); });
}
