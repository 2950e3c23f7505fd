// How the usage views write numbers and times: percentages rounded half away from zero (42.5
// reads 43), the time left until a reset ("2d 5h"), relative dates ("in 3 hours", "yesterday")
// and dates with times in the user's locale. Percentages that are not finite or beyond any
// sensible figure never reach an integer conversion: they read "–", ">999" or "<-999".
// Pure functions; GUI thread (the texts are translated).
#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

class UsageFormat {
    Q_DECLARE_TR_FUNCTIONS(UsageFormat)

  public:
    // Colours go by the unrounded value: from 90 critical, from 75 high.
    enum class Level { Normal, High, Critical };
    static Level level(double percent);

    // The whole number a percentage shows as, without the percent sign.
    static QString percent(double percent);

    // "45m" up to an hour, "3h 5m" up to a day, "2d 5h" from then on (minutes dropped); a reset
    // that has passed reads "0m".
    static QString timeLeft(const QDateTime& until, const QDateTime& now);

    // `date` seen from `now` in words: "now", "in 3 hours", "2 minutes ago", "tomorrow", "last
    // week", by the largest whole unit; from a day to a week apart, by calendar days in the local
    // time zone ("tomorrow" is the next date, not any time 24 to 48 hours ahead).
    static QString relative(const QDateTime& date, const QDateTime& now);

    // The time of day in the locale's short form ("15:40").
    static QString shortTime(const QDateTime& date);
    // An abbreviated date and the time ("Sep 12, 2025 at 3:40 PM").
    static QString dateAndTime(const QDateTime& date);
    // The time alone when `date` lies less than 24 hours after `now`, else the date and the time.
    static QString resetMoment(const QDateTime& date, const QDateTime& now);
};
