// What the usage store keeps of Claude Code between runs: the last windows a successful answer
// carried, and the request and wait state that spaces the requests (when the last attempt began,
// until when the vendor asked the app to wait, and the back-off for the next such answer), and
// which stored login the windows were fetched with.
//
// Kept as one compact JSON object in the user defaults. A stored value that lacks "windows" or
// "backoff", or holds anything else that does not read, is no cache at all: every field takes its
// default. Dates are seconds since 2001-01-01 UTC. A plain value; any thread.
#pragma once

#include <QByteArray>
#include <QDateTime>

#include <optional>

#include "Model/Usage/UsageWindow.hpp"

struct ClaudeCache {
    static constexpr double kInitialBackoff = 300;
    static constexpr double kMaximumBackoff = 3600;

    UsageWindows windows;
    std::optional<QDateTime> asOf;
    std::optional<QDateTime> lastFetch;
    std::optional<QDateTime> throttledUntil;
    double backoff = kInitialBackoff;  // seconds
    // A digest of the stored login's stamp (ClaudeLogin::stamp) that `windows` belong to; empty
    // when not known.
    QByteArray login{};

    // None when a value has no JSON form (a percent or back-off that is not finite).
    std::optional<QByteArray> toJson() const;
    // The defaults for anything that does not read.
    static ClaudeCache fromJson(const QByteArray& json);

    friend bool operator==(const ClaudeCache& a, const ClaudeCache& b);
};
