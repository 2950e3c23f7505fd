/*
 * Converts between QDateTime and the numeric and text forms of usage dates. Numbers are checked
 * against the years 1 to 9999 before they become milliseconds, and reference seconds shift to and
 * from Unix seconds by one fixed offset. The ISO parser walks the text with a single cursor,
 * reading fixed-width digit fields and single separators, and leaves the zone and the end of text
 * to zoneOffset.
 */
#include "Model/Usage/UsageDates.hpp"

#include <QTimeZone>

#include <cmath>

namespace {

// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z in seconds since 1970.
constexpr double kFirstSecond = -62135596800.0;
constexpr double kLastSecond = 253402300799.0;
// 2001-01-01T00:00:00Z in seconds since 1970.
constexpr double kReferenceDate = 978307200.0;

// Reads exactly `count` digits at `at`; moves `at` past them.
std::optional<int> digits(QStringView text, qsizetype& at, int count) {
    // Too little text left fails rather than reading fewer digits, so "2025-09-1" has no day.
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[at + i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    // The cursor moves only on success; after a failure it still points at the field's start.
    at += count;
    return value;
}

bool take(QStringView text, qsizetype& at, char c) {
    if (at < text.size() && text[at] == QLatin1Char(c)) {
        ++at;
        return true;
    }
    return false;
}

// The zone at `at` in seconds east of UTC: "Z", "+hh:mm", "+hhmm", "-hh:mm", "-hhmm", or nothing
// (UTC). None for anything else, or for text left over after it.
std::optional<int> zoneOffset(QStringView text, qsizetype at) {
    if (at == text.size())
        return 0;
    if (take(text, at, 'Z'))
        return at == text.size() ? std::optional<int>(0) : std::nullopt;
    int sign = 0;
    if (take(text, at, '+'))
        sign = 1;
    else if (take(text, at, '-'))
        sign = -1;
    else
        return std::nullopt;
    const auto hours = digits(text, at, 2);
    // The colon is optional, so "+05:30" and "+0530" both give 5*3600 + 30*60 = 19800 seconds.
    take(text, at, ':');
    const auto minutes = digits(text, at, 2);
    if (!hours || !minutes || *hours > 23 || *minutes > 59 || at != text.size())
        return std::nullopt;
    return sign * (*hours * 3600 + *minutes * 60);
}

}  // namespace

namespace UsageDates {

std::optional<QDateTime> fromUnixSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds < kFirstSecond || seconds > kLastSecond)
        return std::nullopt;
    // The range check keeps seconds*1000 far inside 64 bits, so llround cannot overflow.
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), Qt::UTC);
}

std::optional<QDateTime> fromReferenceSeconds(double seconds) {
    // The bounds apply to the Unix value, where 0 here is 2001-01-01T00:00:00Z.
    return fromUnixSeconds(seconds + kReferenceDate);
}

double referenceSeconds(const QDateTime& date) {
    return double(date.toMSecsSinceEpoch()) / 1000.0 - kReferenceDate;
}

std::optional<QDateTime> parseIso8601(QStringView text) {
    qsizetype at = 0;
    const auto year = digits(text, at, 4);
    const bool dash1 = take(text, at, '-');
    const auto month = digits(text, at, 2);
    const bool dash2 = take(text, at, '-');
    const auto day = digits(text, at, 2);
    const bool t = take(text, at, 'T');
    const auto hour = digits(text, at, 2);
    const bool colon1 = take(text, at, ':');
    const auto minute = digits(text, at, 2);
    const bool colon2 = take(text, at, ':');
    const auto second = digits(text, at, 2);
    // Every field is read before anything is checked, and this one test covers them all.
    if (!year || !dash1 || !month || !dash2 || !day || !t || !hour || !colon1 || !minute ||
        !colon2 || !second)
        return std::nullopt;
    int millisecond = 0;
    if (take(text, at, '.')) {
        const qsizetype first = at;
        // Only ASCII digits count, and only the first three set the milliseconds: ".123456789"
        // gives 123.
        while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128) {
            if (at - first < 3)
                millisecond = millisecond * 10 + (text[at].unicode() - '0');
            ++at;
        }
        if (at == first)
            return std::nullopt;
        // Short fractions are scaled up: ".5" reads 5 and becomes 500.
        for (qsizetype n = at - first; n < 3; ++n)
            millisecond *= 10;
    }
    // QDate and QTime reject what the digit reads let through, such as month 13, February 30 or
    // hour 24.
    const QDate date(*year, *month, *day);
    const QTime time(*hour, *minute, *second, millisecond);
    const auto offset = zoneOffset(text, at);
    if (!date.isValid() || !time.isValid() || !offset)
        return std::nullopt;
    // A fixed-offset zone, then UTC: "12:00:00+02:00" becomes 10:00:00Z.
    return QDateTime(date, time, QTimeZone(*offset)).toUTC();
}

}  // namespace UsageDates
