// The usage values and how they are written: display labels, the cache's JSON (dates as seconds
// since 2001), the reset-time parser, and the numbers and times the views show. The tests run
// without translations, so plural texts read in their source form ("in 2 hour(s)").
#include <gtest/gtest.h>

#include <QLocale>

#include <ctime>
#include <limits>

#include "Model/Usage/AgentUsage.hpp"
#include "Model/Usage/ClaudeCache.hpp"
#include "Model/Usage/UsageDates.hpp"
#include "Model/Usage/UsageFormat.hpp"

namespace {

// Separator put between the parts of a label. The rows build multi-part labels with it, so the
// expected text matches character for character.
const QString kDot = QStringLiteral(" \u00B7 ");
// Infinity and NaN have no finite form. The JSON tests expect toJson to write nothing for them,
// and the formatting tests expect a placeholder.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Builds the instant in UTC, so every expected value is the same whatever zone the machine runs
// in. Seconds and milliseconds default to zero.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// Without translations every label comes back as written, except that a run of spaces collapses:
// "2  hours" becomes "2 hours". The odd counts, words and units check that nothing else is
// rewritten.
TEST(UsageWindowTest, DisplayLabelsTranslateKnownHeadsAndKeepEverythingElse) {
    const struct {
        QString label;
        QString shown;
    } rows[] = {
        {"Session", "Session"},
        {"Week", "Week"},
        {"Week" + kDot + "Opus", "Week" + kDot + "Opus"},
        {"Session" + kDot + "a" + kDot + "b", "Session" + kDot + "a" + kDot + "b"},
        {"2  hours", "2 hours"},
        {"1 days", "1 days"},
        {"90 min", "90 min"},
        {"two hours", "two hours"},
        {"2 fortnights", "2 fortnights"},
        {"2 hours more", "2 hours more"},
        {"99999999999 days", "99999999999 days"},
        {"Sonnet", "Sonnet"},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label.toStdString());
        // The percent is zero and there is no reset, so only the label can affect displayLabel().
        EXPECT_EQ((UsageWindow{row.label, 0, std::nullopt}.displayLabel()), row.shown);
    }
}

// Changes one field at a time from two defaults, so each mismatch shows that the field takes part
// in operator==. A retryAfter of 0 differs from an unset one.
TEST(AgentUsageTest, EveryFieldCountsForEquality) {
    AgentUsage a;
    AgentUsage b;
    b.retryAfter = 0;
    EXPECT_NE(a, b);
    a.retryAfter = 0;
    EXPECT_EQ(a, b);
    b.windows = {UsageWindow{"Week", 1, std::nullopt}};
    EXPECT_NE(a, b);
}

// The JSON counts seconds from 2001. The reset at +3600 s is written as 779198400 + 3600 =
// 779202000, and the throttle end at +600 s as 779199000.
TEST(ClaudeCacheTest, ReadsItsJsonWithDatesCountedFrom2001AndFallsBackToDefaults) {
    const QDateTime at = utc(2025, 9, 10, 12, 0);
    const double seconds = 779198400;  // 2025-09-10T12:00:00Z counted from 2001-01-01
    ClaudeCache full;
    full.windows = {UsageWindow{"Session", 42.5, at.addSecs(3600)}, UsageWindow{"Week", 3, {}}};
    full.asOf = at;
    full.lastFetch = at;
    full.throttledUntil = at.addSecs(600);
    full.backoff = 1200;
    // A cache that has only a throttle end and a back-off, with no asOf or lastFetch.
    ClaudeCache older;
    older.throttledUntil = at;
    older.backoff = 600;
    // Every row that breaks a required part expects a whole default cache. These are a missing
    // backoff or windows, a window without a percent, a text or out-of-range date, and a top level
    // that is not an object. One bad field discards the whole file. A null date only counts as
    // absent.
    const struct {
        const char* name;
        QByteArray json;
        ClaudeCache expected;
    } rows[] = {
        {"everything",
         R"({"windows":[{"label":"Session","percent":42.5,"resetsAt":779202000},)"
         R"({"label":"Week","percent":3}],"asOf":779198400,"lastFetch":779198400,)"
         R"("throttledUntil":779199000,"backoff":1200})",
         full},
        {"an earlier run's cache without lastFetch",
         R"({"windows":[],"throttledUntil":779198400,"backoff":600})", older},
        {"null dates are absent", R"({"windows":[],"asOf":null,"backoff":600})",
         ClaudeCache{{}, {}, {}, {}, 600}},
        {"not JSON", "{windows", ClaudeCache{}},
        {"no backoff", R"({"windows":[]})", ClaudeCache{}},
        {"no windows", R"({"backoff":600})", ClaudeCache{}},
        {"a window without a percent", R"({"windows":[{"label":"Week"}],"backoff":600})",
         ClaudeCache{}},
        {"a date that is text", R"({"windows":[],"asOf":"2025-09-10","backoff":600})",
         ClaudeCache{}},
        {"a date beyond any calendar", R"({"windows":[],"asOf":1e300,"backoff":600})",
         ClaudeCache{}},
        {"an array", "[]", ClaudeCache{}},
    };
    // Pins the 2001-based conversion that the rows' numbers are written in.
    EXPECT_EQ(UsageDates::referenceSeconds(at), seconds);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ClaudeCache::fromJson(row.json), row.expected);
    }
    // Round trip: writing `full` and reading it back must give the same cache. The dereference is
    // valid because every number in `full` is finite.
    EXPECT_EQ(ClaudeCache::fromJson(*full.toJson()), full);
    // The default back-off that the store tests start doubling from.
    EXPECT_EQ(ClaudeCache{}.backoff, 300);
}

TEST(ClaudeCacheTest, ValuesWithoutAJsonFormAreNotWritten) {
    ClaudeCache cache;
    // An empty cache still writes backoff and an empty windows array, the two keys fromJson
    // requires. Absent dates are left out.
    EXPECT_EQ(*cache.toJson(), R"({"backoff":300,"windows":[]})");
    cache.windows = {UsageWindow{"Week", kNaN, {}}};
    // A NaN percent has no JSON form, so toJson returns no value at all rather than part of a
    // file. The same holds for an infinite back-off.
    EXPECT_FALSE(cache.toJson());
    cache.windows = {};
    cache.backoff = kInf;
    EXPECT_FALSE(cache.toJson());
}

TEST(UsageDatesTest, ResetTimesReadWithAnyZoneFormAndAnyFraction) {
    // Every accepted row names this instant. For example, 07:04:56 at -05:30 plus 5:30 gives
    // 12:34:56 UTC.
    const QDateTime at = utc(2025, 9, 10, 12, 34, 56);
    // The zone may be Z, ±hh:mm, ±hhmm or absent, and absent reads as UTC. A fraction of any
    // length is cut to milliseconds, so .123456789 gives 123 ms, not a rounded value. All the
    // other forms give no value.
    const struct {
        const char* text;
        std::optional<QDateTime> expected;
    } rows[] = {
        {"2025-09-10T12:34:56Z", at},
        {"2025-09-10T12:34:56.5Z", at.addMSecs(500)},
        {"2025-09-10T12:34:56.123456789Z", at.addMSecs(123)},
        {"2025-09-10T14:34:56+02:00", at},
        {"2025-09-10T14:34:56.000000+0200", at},
        {"2025-09-10T07:04:56-05:30", at},
        {"2025-09-10T12:34:56", at},
        {"2025-09-10T12:34:56+00:00", at},
        {"2025-09-10 12:34:56Z", std::nullopt},
        {"2025-09-10T12:34:56.Z", std::nullopt},
        {"2025-09-10T12:34:56+2", std::nullopt},
        {"2025-09-10T12:34:56Zjunk", std::nullopt},
        {"2025-13-10T12:34:56Z", std::nullopt},
        {"2025-02-30T12:34:56Z", std::nullopt},
        {"2025-09-10T24:00:00Z", std::nullopt},
        {"2025-09-10", std::nullopt},
        {"", std::nullopt},
        {"Wed, 10 Sep 2025 12:34:56 GMT", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The rows are ASCII, so decoding them as Latin-1 keeps them exactly as written.
        EXPECT_EQ(UsageDates::parseIso8601(QString::fromLatin1(row.text)), row.expected);
    }
}

TEST(UsageDatesTest, NumbersBeyondTheCalendarAreNoDate) {
    // Zero is the Unix epoch. A fraction keeps its milliseconds, so .25 s becomes 250 ms.
    EXPECT_EQ(UsageDates::fromUnixSeconds(0), utc(1970, 1, 1, 0, 0));
    EXPECT_EQ(UsageDates::fromUnixSeconds(1757507696.25), utc(2025, 9, 10, 12, 34, 56, 250));
    for (double odd : {1e300, -1e300, kInf, -kInf, kNaN, 3e11})
        EXPECT_FALSE(UsageDates::fromUnixSeconds(odd)) << odd;
}

// Halves round away from zero both ways, so 2.5 gives 3 and -2.5 gives -3. 999.5 rounds to 1000
// and so shows as ">999". A huge but finite value is clamped the same way, while infinity and NaN
// get the placeholder.
TEST(UsageFormatTest, PercentagesRoundHalfAwayFromZeroAndOddValuesStayReadable) {
    const struct {
        double percent;
        const char* shown;
    } rows[] = {
        {42.5, "43"},    {74.5, "75"},    {74.6, "75"},      {89.5, "90"},     {0.4, "0"},
        {-0.4, "0"},     {-2.5, "-3"},    {2.5, "3"},        {130, "130"},     {999.4, "999"},
        {999.5, ">999"}, {1e300, ">999"}, {-1e300, "<-999"}, {kInf, "\u2013"}, {kNaN, "\u2013"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.percent);
        EXPECT_EQ(UsageFormat::percent(row.percent), QString::fromUtf8(row.shown));
    }
}

TEST(UsageFormatTest, LevelsGoByTheUnroundedPercentage) {
    using L = UsageFormat::Level;
    // 74.6 shows as 75 yet stays Normal, and 89.5 shows as 90 yet stays High: the 75 and 90
    // thresholds compare the raw value. NaN falls to Normal.
    const std::pair<double, L> rows[] = {{74.6, L::Normal}, {75, L::High},      {89.5, L::High},
                                         {90, L::Critical}, {130, L::Critical}, {kNaN, L::Normal}};
    for (const auto& [percent, level] : rows)
        EXPECT_EQ(UsageFormat::level(percent), level) << percent;
}

TEST(UsageFormatTest, TimeLeftCountsDownInMinutesHoursAndDays) {
    const QDateTime now = utc(2025, 9, 10, 12, 0);
    const struct {
        // Past times clamp to 0m. 3599 s shows 59m, so seconds are truncated, not rounded. From a
        // day on, minutes are dropped: 2d 5h 40m shows as 2d 5h.
        qint64 seconds;
        const char* shown;
    } rows[] = {
        {-600, "0m"},
        {0, "0m"},
        {59 * 60 + 59, "59m"},
        {3600, "1h 0m"},
        {23 * 3600 + 59 * 60, "23h 59m"},
        {86400, "1d 0h"},
        {2 * 86400 + 5 * 3600 + 40 * 60, "2d 5h"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(UsageFormat::timeLeft(now.addSecs(row.seconds), now), row.shown);
    }
}

TEST(UsageFormatTest, RelativeDatesNameTheLargestWholeUnit) {
    const QDateTime now = utc(2025, 9, 10, 12, 0);
    const struct {
        // Units are whole and truncated, so 3 h 59 s ago reads "3 hour(s) ago". One day either way
        // reads tomorrow or yesterday, 8 days ahead "next week", 15 days back "2 week(s) ago", and
        // 45 days "next month".
        qint64 seconds;
        const char* shown;
    } rows[] = {
        {0, "now"},
        {30, "in 30 second(s)"},
        {-1, "1 second(s) ago"},
        {120, "in 2 minute(s)"},
        {-3 * 3600 - 59, "3 hour(s) ago"},
        {3 * 3600, "in 3 hour(s)"},
        {86400 + 3600, "tomorrow"},
        {-86400, "yesterday"},
        {2 * 86400 + 5 * 3600, "in 2 day(s)"},
        {8 * 86400, "next week"},
        {-15 * 86400, "2 week(s) ago"},
        {45 * 86400, "next month"},
        {400 * 86400, "next year"},
        {-800 * 86400, "2 year(s) ago"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(UsageFormat::relative(now.addSecs(row.seconds), now), row.shown);
    }
}

// Days count by the calendar where the user lives: the reset two evenings ahead is not
// "tomorrow", however few hours past 24 it lies.
TEST(UsageFormatTest, DaysAreCalendarDaysInTheLocalTimeZone) {
    // Saves TZ so the rows can switch zones. isNull tells an unset TZ from an empty one when
    // restoring it.
    const QByteArray saved = qgetenv("TZ");
    // 22:00 on the 15th plus 47 h is 21:00 on the 17th: two calendar days, though under 48 h.
    // 01:00 plus 30 h is 07:00 on the 16th, which is tomorrow.
    const struct {
        const char* zone;
        QDateTime now;
        qint64 seconds;
        const char* shown;
    } rows[] = {
        {"UTC", utc(2026, 12, 15, 22, 0), 47 * 3600, "in 2 day(s)"},
        {"UTC", utc(2026, 12, 15, 22, 0), 25 * 3600, "tomorrow"},
        {"UTC", utc(2026, 12, 15, 22, 0), -47 * 3600, "2 day(s) ago"},
        {"UTC", utc(2026, 12, 15, 1, 0), 47 * 3600, "in 2 day(s)"},
        {"UTC", utc(2026, 12, 15, 1, 0), 30 * 3600, "tomorrow"},
        // 23:00 on the 15th in Auckland: 26 hours on it is the 17th there, the 16th in UTC.
        {"Pacific/Auckland", utc(2026, 12, 15, 10, 0), 26 * 3600, "in 2 day(s)"},
        {"Pacific/Auckland", utc(2026, 12, 15, 9, 0), 24 * 3600, "tomorrow"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.zone) + " " + std::to_string(row.seconds));
        qputenv("TZ", row.zone);
        // tzset makes the C library reread TZ. Without it, local conversions would keep the
        // previous row's zone.
        tzset();
        EXPECT_EQ(UsageFormat::relative(row.now.addSecs(row.seconds), row.now), row.shown);
    }
    // Restores TZ as it was, unset or set, and tzset again so later tests see the original zone.
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}

TEST(UsageFormatTest, ResetMomentsShowTheDateOnlyADayOrMoreAhead) {
    // The default locale is saved so the expected texts can be pinned to a locale and restored at
    // the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Real current time: resetMoment only compares against `now`. 3 h ahead shows the time alone,
    // 2 days ahead the date and time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime soon = now.addSecs(3 * 3600);
    const QDateTime later = now.addSecs(2 * 86400);
    EXPECT_EQ(UsageFormat::resetMoment(soon, now), UsageFormat::shortTime(soon));
    EXPECT_EQ(UsageFormat::resetMoment(later, now), UsageFormat::dateAndTime(later));
    // Local time, so the expected text holds in any zone the machine runs in.
    const QDateTime local = QDateTime(QDate(2025, 9, 12), QTime(15, 40), Qt::LocalTime);
    EXPECT_EQ(UsageFormat::dateAndTime(local), "Sep 12, 2025 at 3:40 PM");
    // The German locale shows the same moment in 24-hour form.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(UsageFormat::shortTime(local), "15:40");
    QLocale::setDefault(saved);
}

}  // namespace
