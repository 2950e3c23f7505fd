#include "Model/Usage/ClaudeCache.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "Model/Usage/UsageDates.hpp"

namespace {

void putDate(QJsonObject& object, const char* key, const std::optional<QDateTime>& date) {
    if (date)
        object.insert(QLatin1String(key), UsageDates::referenceSeconds(*date));
}

// An optional date member: absent (or null) is none; anything but a readable number fails.
bool readDate(const QJsonObject& object, const char* key, std::optional<QDateTime>& date) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isDouble())
        return false;
    date = UsageDates::fromReferenceSeconds(value.toDouble());
    return date.has_value();
}

}  // namespace

std::optional<QByteArray> ClaudeCache::toJson() const {
    if (!std::isfinite(backoff))
        return std::nullopt;
    QJsonArray array;
    for (const UsageWindow& window : windows) {
        const auto object = window.toJson();
        if (!object)
            return std::nullopt;
        array.append(*object);
    }
    QJsonObject object{{QStringLiteral("windows"), array}, {QStringLiteral("backoff"), backoff}};
    putDate(object, "asOf", asOf);
    putDate(object, "lastFetch", lastFetch);
    putDate(object, "throttledUntil", throttledUntil);
    if (!login.isEmpty())
        object.insert(QStringLiteral("login"), QString::fromLatin1(login));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

ClaudeCache ClaudeCache::fromJson(const QByteArray& json) {
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    const QJsonValue windows = object.value(QStringLiteral("windows"));
    const QJsonValue backoff = object.value(QStringLiteral("backoff"));
    if (!windows.isArray() || !backoff.isDouble() || !std::isfinite(backoff.toDouble()))
        return {};
    ClaudeCache cache;
    for (const QJsonValue& value : windows.toArray()) {
        const auto window = UsageWindow::fromJson(value);
        if (!window)
            return {};
        cache.windows << *window;
    }
    cache.backoff = backoff.toDouble();
    if (!readDate(object, "asOf", cache.asOf) || !readDate(object, "lastFetch", cache.lastFetch) ||
        !readDate(object, "throttledUntil", cache.throttledUntil))
        return {};
    cache.login = object.value(QStringLiteral("login")).toString().toLatin1();
    return cache;
}

bool operator==(const ClaudeCache& a, const ClaudeCache& b) {
    return a.windows == b.windows && a.asOf == b.asOf && a.lastFetch == b.lastFetch &&
           a.throttledUntil == b.throttledUntil && a.backoff == b.backoff && a.login == b.login;
}
