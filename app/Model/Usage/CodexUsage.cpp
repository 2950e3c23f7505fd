#include "Model/Usage/CodexUsage.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

#include "Model/Usage/UsageDates.hpp"

namespace {

constexpr qint64 kTailBytes = 512 * 1024;
constexpr int kDayFolders = 3;
constexpr int kFiles = 10;
// Integers beyond this have no exact 64-bit form; a window length beyond it counts as missing.
constexpr double kLargestMinutes = 9.0e18;

// A folder's visible entries, newest name first (names compared as text, not as numbers). A folder
// that cannot be listed, or a plain file, has none.
QStringList listed(const QString& folder) {
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::NoSort);
    std::sort(names.begin(), names.end(), std::greater<>());
    QStringList paths;
    for (const QString& name : names)
        paths << QDir(folder).filePath(name);
    return paths;
}

QDateTime modified(const QString& file) {
    const QDateTime date = QFileInfo(file).lastModified();
    return date.isValid() ? date : QDateTime::fromMSecsSinceEpoch(0, Qt::UTC).addYears(-1000);
}

QStringList newestFiles(const QString& sessions) {
    QStringList days;
    for (const QString& year : listed(sessions)) {
        for (const QString& month : listed(year)) {
            for (const QString& day : listed(month)) {
                days << day;
                if (days.size() == kDayFolders)
                    break;
            }
            if (days.size() == kDayFolders)
                break;
        }
        if (days.size() == kDayFolders)
            break;
    }
    struct Candidate {
        QString path;
        QDateTime modified;
    };
    std::vector<Candidate> files;
    for (const QString& day : days)
        for (const QString& path : listed(day))
            if (QFileInfo(path).suffix() == QLatin1String("jsonl"))
                files.push_back({path, modified(path)});
    std::stable_sort(files.begin(), files.end(), [](const Candidate& a, const Candidate& b) {
        return a.modified > b.modified;
    });
    QStringList newest;
    for (std::size_t i = 0; i < files.size() && i < kFiles; ++i)
        newest << files[i].path;
    return newest;
}

// The last line of the file's tail that names "rate_limits"; none when there is none.
std::optional<QString> lastRateLimitLine(const QString& path) {
    // Only plain files: a pipe would block the read.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = std::max<qint64>(0, file.size());
    file.seek(std::max<qint64>(0, size - kTailBytes));
    const QByteArray tail = file.readAll();
    if (tail.isEmpty())
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(tail).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        if (line->contains(QLatin1String("\"rate_limits\"")))
            return *line;
    return std::nullopt;
}

qint64 minutesOf(const QJsonValue& value) {
    const double minutes = value.toDouble(0);
    if (!value.isDouble() || !std::isfinite(minutes) || std::fabs(minutes) > kLargestMinutes)
        return 0;
    return qint64(std::trunc(minutes));
}

std::optional<UsageWindow> window(const QJsonValue& value, const QDateTime& now) {
    const QJsonValue used = value.toObject().value(QStringLiteral("used_percent"));
    if (!value.isObject() || !used.isDouble())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    UsageWindow window{CodexUsage::label(minutesOf(object.value(QStringLiteral("window_minutes")))),
                       used.toDouble(), std::nullopt};
    const QJsonValue resets = object.value(QStringLiteral("resets_at"));
    const double seconds = resets.toDouble();
    if (resets.isDouble() && std::isfinite(seconds)) {
        const auto at = UsageDates::fromUnixSeconds(seconds);
        // Beyond the year 9999 it lies ahead but has no date; before the year 1 it has passed.
        if (at ? *at > now : seconds > 0)
            window.resetsAt = at;
        else
            window.percent = 0;
    }
    return window;
}

std::optional<AgentUsage> limits(const QString& path, const QDateTime& now) {
    const auto line = lastRateLimitLine(path);
    if (!line)
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(line->toUtf8()).object();
    const QJsonValue payload = object.value(QStringLiteral("payload"));
    const QJsonValue rateLimits = payload.toObject().value(QStringLiteral("rate_limits"));
    if (!payload.isObject() || !rateLimits.isObject())
        return std::nullopt;
    AgentUsage usage;
    for (const char* key : {"primary", "secondary"})
        if (auto found = window(rateLimits.toObject().value(QLatin1String(key)), now))
            usage.windows << *found;
    if (usage.windows.isEmpty())
        return std::nullopt;
    const QJsonValue timestamp = object.value(QStringLiteral("timestamp"));
    usage.asOf =
        timestamp.isString() ? UsageDates::parseIso8601(timestamp.toString()) : std::nullopt;
    if (!usage.asOf)
        usage.asOf = modified(path);
    return usage;
}

}  // namespace

namespace CodexUsage {

QString homeFolder() {
    if (qEnvironmentVariableIsSet("CODEX_HOME"))
        return qEnvironmentVariable("CODEX_HOME");
    return QDir::home().filePath(QStringLiteral(".codex"));
}

std::optional<AgentUsage> read(const QString& home, const QDateTime& now) {
    const QString sessions = QDir(home).filePath(QStringLiteral("sessions"));
    if (!QFileInfo::exists(sessions))
        return std::nullopt;
    for (const QString& file : newestFiles(sessions))
        if (auto usage = limits(file, now))
            return usage;
    return AgentUsage::failure(
        QCoreApplication::translate("CodexUsage", "Codex hasn't reported its limits yet."));
}

QString label(qint64 minutes) {
    if (minutes == 10080)
        return QStringLiteral("Week");
    if (minutes == 300)
        return QStringLiteral("Session");
    if (minutes % 1440 == 0)
        return QStringLiteral("%1 days").arg(minutes / 1440);
    if (minutes % 60 == 0)
        return QStringLiteral("%1 hours").arg(minutes / 60);
    return QStringLiteral("%1 min").arg(minutes);
}

}  // namespace CodexUsage
