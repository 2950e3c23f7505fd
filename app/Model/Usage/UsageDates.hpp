// Dates as the usage sources write them: seconds since 1970 (Codex's reset times), seconds since
// 2001-01-01 UTC (the cache's JSON form) and ISO 8601 texts (the vendor's reset times, Codex's line
// times). Numbers that are not finite or lie beyond the years 1 to 9999 are no date, so that no
// conversion to an integer ever sees them. Pure functions; any thread.
#pragma once

#include <QDateTime>
#include <QStringView>

#include <optional>

namespace UsageDates {

std::optional<QDateTime> fromUnixSeconds(double seconds);
std::optional<QDateTime> fromReferenceSeconds(double seconds);
double referenceSeconds(const QDateTime& date);

// "2025-09-10T12:34:56Z", with any number of fraction digits after the seconds (".5",
// ".123456789") and a zone of "Z", "+hh:mm" or "+hhmm" (or "-"); without a zone the time is UTC.
// Fractions finer than a millisecond are dropped. Anything else, or a date or time out of range,
// is none.
std::optional<QDateTime> parseIso8601(QStringView text);

}  // namespace UsageDates
