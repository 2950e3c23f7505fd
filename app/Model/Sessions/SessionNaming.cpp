/*
 * Implements the naming helpers, passing UTF-16 units between QString and ICU strings without
 * conversion. trimmed and oneLine work per QChar. monthAndDay asks ICU for the locale's month-day
 * pattern and formats the instant in the locale's calendar and the given zone. branchSlug
 * lower-cases, turns non-alphanumeric graphemes into dashes and collapses them. sessionName builds
 * on branchName, which takes the trimmed Task name or the suggestion built by suggestedBranch.
 */
#include "Model/Sessions/SessionNaming.hpp"

#include <QLocale>
#include <QStringList>
#include <QTimeZone>

#include <unicode/brkiter.h>
#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

icu::UnicodeString toIcu(const QString& text) {
    // The length is passed explicitly, so no terminating null is needed.
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

bool isSpace(QChar c) {
    // Tab is named apart because its category is control, not space; a newline, also a control, is
    // therefore kept.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// Letters and numbers in Unicode's sense, judged by the grapheme's first code point.
bool isLetterOrNumber(UChar32 c) {
    // The numeric type catches digits of any script and other numerals that are not alphabetic.
    return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) ||
           u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// Every grapheme that is neither a letter nor a number becomes "-".
QString dashOutGraphemes(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> graphemes(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // Without a break iterator the text comes back unchanged, and branchSlug then splits only at
    // dashes already there.
    if (U_FAILURE(status))
        return fromIcu(text);
    graphemes->setText(text);
    QString out;
    int32_t start = graphemes->first();
    for (int32_t end = graphemes->next(); end != icu::BreakIterator::DONE;
         start = end, end = graphemes->next()) {
        // A combining mark shares its base letter's grapheme, so an e followed by an accent mark
        // stays whole.
        if (isLetterOrNumber(text.char32At(start)))
            out += fromIcu(icu::UnicodeString(text, start, end - start));
        else
            out += QLatin1Char('-');
    }
    return out;
}

}  // namespace

SessionNaming::Moment SessionNaming::Moment::current() {
    return {QDateTime::currentDateTimeUtc(), QLocale::system().name().toUtf8(),
            QTimeZone::systemTimeZoneId()};
}

QString SessionNaming::trimmed(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    // Example: "\t a \n " trims to "a \n": the trailing space goes, then the newline stops the
    // loop.
    while (start < end && isSpace(text[start]))
        ++start;
    while (end > start && isSpace(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString SessionNaming::oneLine(const QString& text) {
    QString line = text;
    // CR LF is merged first so it yields one space; a lone CR or LF is a control character and the
    // loop turns it into a space.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    return line;
}

QString SessionNaming::monthAndDay(const Moment& moment) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(moment.locale.constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    // Without a pattern generator the date falls back to a fixed MM-dd in the QDateTime's own time
    // spec, ignoring locale and zone.
    if (U_FAILURE(status))
        return moment.now.toString(QStringLiteral("MM-dd"));
    // The skeleton asks for two-digit month and day; the generator orders them and adds the
    // locale's separators.
    const icu::UnicodeString pattern = generator->getBestPattern(u"MMdd", status);
    icu::SimpleDateFormat format(pattern, locale, status);
    // The calendar of the locale (its "@calendar=" keyword, else its region's), in the time zone.
    icu::TimeZone* zone =
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(moment.timeZone.toStdString()));
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone, locale, status));
    if (U_FAILURE(status))
        return moment.now.toString(QStringLiteral("MM-dd"));
    // The format takes ownership of the calendar, hence release.
    format.adoptCalendar(calendar.release());
    icu::UnicodeString text;
    format.format(UDate(moment.now.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

QString SessionNaming::branchSlug(const QString& base) {
    icu::UnicodeString lower = toIcu(base);
    // Root-locale lower-casing, so the slug does not depend on the user's locale.
    lower.toLower(icu::Locale::getRoot());
    // Example: "Fix Bug #42!" lowers to "fix bug #42!", dashes out to "fix-bug--42-", and joins to
    // "fix-bug-42".
    const QStringList pieces = dashOutGraphemes(lower).split(QLatin1Char('-'), Qt::SkipEmptyParts);
    const QString slug = pieces.join(QLatin1Char('-'));
    // Input with no letters or digits, such as "!!!", gives "session".
    return slug.isEmpty() ? QStringLiteral("session") : slug;
}

QString SessionNaming::suggestedBranch(const QString& name, const QString& directory,
                                       const std::optional<QString>& prefix, const Moment& moment) {
    QString base = name;
    // Example: "~/src/app" on 14 February in US English gives "app-02/14", slugged to "app-02-14";
    // the prefix is added after slugging, so its case and "/" stay.
    if (trimmed(name).isEmpty())
        base = folderName(directory).value_or(QStringLiteral("session")) + QLatin1Char('-') +
               monthAndDay(moment);
    return prefix.value_or(QString()) + branchSlug(base);
}

QString SessionNaming::branchName(const QString& taskName, const QString& suggested) {
    const QString typed = trimmed(taskName);
    return typed.isEmpty() ? suggested : typed;
}

std::optional<QString> SessionNaming::folderName(const QString& path) {
    QString text = path;
    // Trailing slashes go except a lone "/": "a/b//" becomes "a/b" and yields "b".
    while (text.size() > 1 && text.endsWith(QLatin1Char('/')))
        text.chop(1);
    // A lone "/" is kept apart because its last section would be empty.
    const QString last = text == QStringLiteral("/") ? text : text.section(QLatin1Char('/'), -1);
    if (last.isEmpty() || last == QStringLiteral("~") || last == QStringLiteral("/"))
        return std::nullopt;
    return last;
}

QString SessionNaming::lastComponent(const QString& branch) {
    const QStringList pieces = branch.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A branch made only of slashes, such as "/", comes back unchanged.
    return pieces.isEmpty() ? branch : pieces.last();
}

std::optional<QString> SessionNaming::sessionName(const QString& name, bool taskMode,
                                                  const QString& branchName,
                                                  const QString& directory) {
    // A Name made only of spaces is not empty and is used as typed.
    if (!name.isEmpty())
        return oneLine(name);
    if (taskMode)
        return oneLine(lastComponent(branchName));
    const auto folder = folderName(trimmed(directory));
    return folder ? std::optional(oneLine(*folder)) : std::nullopt;
}
