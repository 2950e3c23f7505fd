#include "Model/Usage/UsageFormat.hpp"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace {

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;
constexpr qint64 kWeek = 7 * kDay;
constexpr qint64 kMonth = 30 * kDay;
constexpr qint64 kYear = 365 * kDay;
constexpr double kLargestShown = 999;

// The locale's long date without the weekday and with the month abbreviated: "Sep 12, 2025",
// "12. Sep. 2025".
QString abbreviatedDate(const QDate& date) {
    const QLocale locale;
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("dddd[,.]?\\s*"));
    pattern.remove(weekday);
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return locale.toString(date, pattern.trimmed());
}

QString future(qint64 n, qint64 unit) {
    const int count = int(n / unit);
    switch (unit) {
        case 1:
            return UsageFormat::tr("in %n second(s)", nullptr, count);
        case kMinute:
            return UsageFormat::tr("in %n minute(s)", nullptr, count);
        case kHour:
            return UsageFormat::tr("in %n hour(s)", nullptr, count);
        case kDay:
            return count == 1 ? UsageFormat::tr("tomorrow")
                              : UsageFormat::tr("in %n day(s)", nullptr, count);
        case kWeek:
            return count == 1 ? UsageFormat::tr("next week")
                              : UsageFormat::tr("in %n week(s)", nullptr, count);
        case kMonth:
            return count == 1 ? UsageFormat::tr("next month")
                              : UsageFormat::tr("in %n month(s)", nullptr, count);
        default:
            return count == 1 ? UsageFormat::tr("next year")
                              : UsageFormat::tr("in %n year(s)", nullptr, count);
    }
}

QString past(qint64 n, qint64 unit) {
    const int count = int(n / unit);
    switch (unit) {
        case 1:
            return UsageFormat::tr("%n second(s) ago", nullptr, count);
        case kMinute:
            return UsageFormat::tr("%n minute(s) ago", nullptr, count);
        case kHour:
            return UsageFormat::tr("%n hour(s) ago", nullptr, count);
        case kDay:
            return count == 1 ? UsageFormat::tr("yesterday")
                              : UsageFormat::tr("%n day(s) ago", nullptr, count);
        case kWeek:
            return count == 1 ? UsageFormat::tr("last week")
                              : UsageFormat::tr("%n week(s) ago", nullptr, count);
        case kMonth:
            return count == 1 ? UsageFormat::tr("last month")
                              : UsageFormat::tr("%n month(s) ago", nullptr, count);
        default:
            return count == 1 ? UsageFormat::tr("last year")
                              : UsageFormat::tr("%n year(s) ago", nullptr, count);
    }
}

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
    if (rounded > kLargestShown)
        return QStringLiteral(">999");
    if (rounded < -kLargestShown)
        return QStringLiteral("<-999");
    return QString::number(int(rounded) + 0);
}

QString UsageFormat::timeLeft(const QDateTime& until, const QDateTime& now) {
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
    const qint64 seconds = now.secsTo(date);
    const qint64 size = std::llabs(seconds);
    if (size == 0)
        return UsageFormat::tr("now");
    qint64 unit = kYear;
    for (const auto& [below, candidate] :
         {std::pair{kMinute, qint64(1)}, std::pair{kHour, kMinute}, std::pair{kDay, kHour},
          std::pair{kWeek, kDay}, std::pair{kMonth, kWeek}, std::pair{kYear, kMonth}}) {
        if (size < below) {
            unit = candidate;
            break;
        }
    }
    return seconds > 0 ? future(size, unit) : past(size, unit);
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
    return now.secsTo(date) < kDay ? shortTime(date) : dateAndTime(date);
}
