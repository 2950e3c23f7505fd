/*
 * Turns percentages and instants into the short texts the usage views show. Levels and percent
 * texts are plain threshold checks on the value, and the time left counts whole minutes. Relative
 * dates take the largest unit of kUnits the distance reaches, counting calendar days for the day
 * unit. Absolute dates follow the current QLocale.
 */
#include "Model/Usage/UsageFormat.hpp"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;
constexpr qint64 kWeek = 7 * kDay;
// Months and years are fixed at 30 and 365 days, so relative texts at those sizes are approximate.
constexpr qint64 kMonth = 30 * kDay;
constexpr qint64 kYear = 365 * kDay;
constexpr double kLargestShown = 999;

// The locale's long date without the weekday and with the month abbreviated: "Sep 12, 2025",
// "12. Sep. 2025".
QString abbreviatedDate(const QDate& date) {
    const QLocale locale;
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    // Built once; removes the weekday and what trails it, so "dddd, MMMM d, yyyy" becomes "MMMM d,
    // yyyy" and then, below, "MMM d, yyyy".
    static const QRegularExpression weekday(QStringLiteral("dddd[,.]?\\s*"));
    pattern.remove(weekday);
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    // Trimming drops whitespace the removed weekday leaves at either end.
    return locale.toString(date, pattern.trimmed());
}

// The units of relative dates, smallest first: each is used below the next one's size. The
// texts are translated where they are used; a count of one has a name of its own from days on.
struct Unit {
    qint64 seconds;
    const char* ahead;
    const char* ago;
    const char* next;
    const char* last;
};
// The order matters: relative() steps up this array while the next unit still fits. The NOOP
// macros only mark texts for translation; tr translates them where they are used.
constexpr Unit kUnits[] = {
    {1, QT_TRANSLATE_N_NOOP("UsageFormat", "in %n second(s)"),
     QT_TRANSLATE_N_NOOP("UsageFormat", "%n second(s) ago"), nullptr, nullptr},
    {kMinute, QT_TRANSLATE_N_NOOP("UsageFormat", "in %n minute(s)"),
     QT_TRANSLATE_N_NOOP("UsageFormat", "%n minute(s) ago"), nullptr, nullptr},
    {kHour, QT_TRANSLATE_N_NOOP("UsageFormat", "in %n hour(s)"),
     QT_TRANSLATE_N_NOOP("UsageFormat", "%n hour(s) ago"), nullptr, nullptr},
    {kDay, QT_TRANSLATE_N_NOOP("UsageFormat", "in %n day(s)"),
     QT_TRANSLATE_N_NOOP("UsageFormat", "%n day(s) ago"),
     QT_TRANSLATE_NOOP("UsageFormat", "tomorrow"), QT_TRANSLATE_NOOP("UsageFormat", "yesterday")},
    {kWeek, QT_TRANSLATE_N_NOOP("UsageFormat", "in %n week(s)"),
     QT_TRANSLATE_N_NOOP("UsageFormat", "%n week(s) ago"),
     QT_TRANSLATE_NOOP("UsageFormat", "next week"), QT_TRANSLATE_NOOP("UsageFormat", "last week")},
    {kMonth, QT_TRANSLATE_N_NOOP("UsageFormat", "in %n month(s)"),
     QT_TRANSLATE_N_NOOP("UsageFormat", "%n month(s) ago"),
     QT_TRANSLATE_NOOP("UsageFormat", "next month"),
     QT_TRANSLATE_NOOP("UsageFormat", "last month")},
    {kYear, QT_TRANSLATE_N_NOOP("UsageFormat", "in %n year(s)"),
     QT_TRANSLATE_N_NOOP("UsageFormat", "%n year(s) ago"),
     QT_TRANSLATE_NOOP("UsageFormat", "next year"), QT_TRANSLATE_NOOP("UsageFormat", "last year")},
};

}  // namespace

UsageFormat::Level UsageFormat::level(double percent) {
    if (percent >= 90)
        return Level::Critical;
    if (percent >= 75)
        return Level::High;
    return Level::Normal;
}

QString UsageFormat::percent(double percent) {
    if (!std::isfinite(percent))
        return QStringLiteral("\u2013");
    // std::round takes halves away from zero.
    const double rounded = std::round(percent);
    // The bounds apply after rounding: 999.4 reads "999", 999.5 reads ">999".
    if (rounded > kLargestShown)
        return QStringLiteral(">999");
    if (rounded < -kLargestShown)
        return QStringLiteral("<-999");
    return QString::number(int(rounded) + 0);
}

QString UsageFormat::timeLeft(const QDateTime& until, const QDateTime& now) {
    // Whole minutes, truncated: 59.9 seconds left reads "0m", and a passed reset is held at 0. For
    // 1500 minutes the last branch gives 1500/1440 = 1 day and 60/60 = 1 hour, "1d 1h".
    const qint64 minutes = std::max<qint64>(0, now.msecsTo(until) / 60000);
    if (minutes < 60)
        return UsageFormat::tr("%1m", "Minutes until a usage limit resets").arg(minutes);
    if (minutes < 1440)
        return UsageFormat::tr("%1h %2m", "Hours and minutes until a usage limit resets")
            .arg(minutes / 60)
            .arg(minutes % 60);
    return UsageFormat::tr("%1d %2h", "Days and hours until a usage limit resets")
        .arg(minutes / 1440)
        .arg((minutes % 1440) / 60);
}

QString UsageFormat::relative(const QDateTime& date, const QDateTime& now) {
    // Positive when `date` lies after `now`.
    const qint64 seconds = now.secsTo(date);
    const qint64 size = std::llabs(seconds);
    if (size == 0)
        return UsageFormat::tr("now");
    const Unit* unit = std::begin(kUnits);
    // For 7200 seconds this passes the minute and the hour and stops short of the day, giving a
    // count of 2 and "in 2 hours".
    while (unit + 1 != std::end(kUnits) && size >= (unit + 1)->seconds)
        ++unit;
    int count = int(size / unit->seconds);
    const bool ahead = seconds > 0;
    // Days are calendar days where the user lives: a reset 47 hours ahead on the evening of the
    // 15th falls on the 17th, which is not "tomorrow".
    if (unit->seconds == kDay) {
        // At least 1, so the day unit never says zero; since this unit covers up to just under 7
        // days, calendar days can reach 7 ("in 7 days").
        const qint64 days = std::llabs(now.toLocalTime().date().daysTo(date.toLocalTime().date()));
        count = int(std::max<qint64>(days, 1));
    }
    // Only the day and larger units have a name for one; seconds, minutes and hours use the plural
    // form with a count of 1.
    if (count == 1 && unit->next)
        return UsageFormat::tr(ahead ? unit->next : unit->last);
    return UsageFormat::tr(ahead ? unit->ahead : unit->ago, nullptr, count);
}

QString UsageFormat::shortTime(const QDateTime& date) {
    return QLocale().toString(date.toLocalTime().time(), QLocale::ShortFormat);
}

QString UsageFormat::dateAndTime(const QDateTime& date) {
    const QDateTime local = date.toLocalTime();
    return UsageFormat::tr("%1 at %2", "An abbreviated date and a time of day")
        .arg(abbreviatedDate(local.date()), shortTime(local));
}

QString UsageFormat::resetMoment(const QDateTime& date, const QDateTime& now) {
    // A date in the past also counts as under a day and shows as a time alone.
    return now.secsTo(date) < kDay ? shortTime(date) : dateAndTime(date);
}
