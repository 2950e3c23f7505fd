// One agent's usage-limit figures as a reader found them, with the reason when they are missing
// or stale. The readers never fail: a failure is an `AgentUsage` with no windows and a `problem`
// sentence for the user. Never persisted; a plain value, any thread.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "Model/Usage/UsageWindow.hpp"

struct AgentUsage {
    UsageWindows windows;  // in display order; empty when nothing could be read
    std::optional<QDateTime> asOf;
    std::optional<QString> problem;
    // The secret store refused to hand the agent's login to the app; the store then switches the
    // feature off.
    bool denied = false;
    // The vendor asked the app to wait (HTTP 429), for `retryAfter` seconds when it said so.
    bool throttled = false;
    std::optional<double> retryAfter;
    // The vendor rejected the login (HTTP 401).
    bool unauthorized = false;

    // No windows and only a problem: how every failure is reported.
    static AgentUsage failure(const QString& problem);

    friend bool operator==(const AgentUsage& a, const AgentUsage& b);
};
