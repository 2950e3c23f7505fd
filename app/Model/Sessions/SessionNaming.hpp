// The names and branches of new sessions: the branch a task start suggests (from the typed name,
// or the folder and today's date, behind the project's branch prefix), the branch a task start
// asks for, and the name a new session is given. Pure functions of the sheet's texts, the clock
// and the locale; nothing is stored.
//
// Text work goes through ICU: the date is the locale's pattern for the skeleton "MMdd" in the
// locale's calendar and the given time zone, lower-casing is Unicode's full mapping, and letters
// and numbers are judged per grapheme (a grapheme counts by its first code point), so accented
// letters and digits of every script survive. Any thread.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class SessionNaming {
  public:
    // When and where a suggestion is made: the instant, the ICU locale id ("en_US", "de_DE",
    // "th_TH@calendar=buddhist") and the IANA time zone id ("Europe/Berlin").
    struct Moment {
        QDateTime now;
        QByteArray locale;
        QByteArray timeZone;

        // Now, in the user's locale and time zone.
        static Moment current();
    };

    // The text without spaces, tabs and the other Unicode space characters at both ends; line
    // breaks stay.
    static QString trimmed(const QString& text);

    // A name is one line: every line break (CR LF counted as one) and every other control
    // character (tab, escape, the Unicode line and paragraph separators) becomes a space.
    static QString oneLine(const QString& text);

    // Month and day, two digits each, in the locale's order and with its separators ("02/14" in
    // US English, "14.02." in German).
    static QString monthAndDay(const Moment& moment);

    // Lower-cased, every grapheme that is neither a letter nor a number replaced by "-", runs of
    // "-" joined and none at the ends; "session" when nothing is left.
    static QString branchSlug(const QString& base);

    // The placeholder of the Task name field: the typed name (when it is not blank), else the
    // folder's name (or "session") and the date, made a branch slug, behind `prefix` as stored.
    static QString suggestedBranch(const QString& name, const QString& directory,
                                   const std::optional<QString>& prefix, const Moment& moment);

    // The branch a task start asks for: the Task name trimmed and otherwise as typed, else the
    // suggestion.
    static QString branchName(const QString& taskName, const QString& suggested);

    // The last component of a path, a trailing "/" ignored; none for "", "~" and "/".
    static std::optional<QString> folderName(const QString& path);

    // The last non-empty piece of a branch split at "/"; the text itself when there is none.
    static QString lastComponent(const QString& branch);

    // The name sent with session.create: the Name as typed when it is not empty, else (for a
    // task) the branch's last piece, else the folder's name; none when that gives nothing.
    // Always one line (`oneLine`).
    static std::optional<QString> sessionName(const QString& name, bool taskMode,
                                              const QString& branchName, const QString& directory);
};
