/*
 * Keeps the recent-folder list in memory and mirrors it into the defaults store as compact JSON.
 * Construction decodes the stored value once. `record` rebuilds the list with the new entry in
 * front, drops the older copy of the same host and path, caps each host at `kLimitPerHost`, and
 * writes the result back. `encode` and `decode` convert times to and from seconds after the 2001
 * reference.
 */
#include "Model/Folders/RecentDirectoryStore.hpp"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Platform/DefaultsStore.hpp"

namespace {

// 2001-01-01T00:00:00Z in milliseconds since the Unix epoch.
constexpr qint64 kReferenceMs = 978307200000LL;

double referenceSeconds(const QDateTime& time) {
    // E.g. the reference plus 1,500 ms gives 1.5.
    return double(time.toMSecsSinceEpoch() - kReferenceMs) / 1000.0;
}

QDateTime fromReferenceSeconds(double seconds) {
    // Rounds to the nearest millisecond and returns UTC, so 1.5 gives the reference plus 1,500 ms.
    return QDateTime::fromMSecsSinceEpoch(kReferenceMs + qint64(std::llround(seconds * 1000.0)),
                                          Qt::UTC);
}

}  // namespace

RecentDirectoryStore::RecentDirectoryStore(DefaultsStore& defaults, std::function<QDateTime()> now,
                                           QObject* parent)
    : QObject(parent), m_defaults(defaults), m_now(std::move(now)) {
    // A null clock falls back to the current UTC time.
    if (!m_now)
        m_now = [] { return QDateTime::currentDateTimeUtc(); };
    if (const auto data = m_defaults.dataValue(QString::fromLatin1(kKey)))
        m_entries = decode(*data).value_or(QList<RecentDirectory>());
}

QList<RecentDirectory> RecentDirectoryStore::directories(const QString& hostID) const {
    QList<RecentDirectory> found;
    for (const auto& entry : m_entries)
        if (entry.hostID == hostID)
            found << entry;
    return found;
}

void RecentDirectoryStore::record(const QString& hostID, const QString& path) {
    // The new entry goes first, and the loop keeps everything else in order except the same host
    // and path, so recording a folder again moves it to the front.
    QList<RecentDirectory> list{{hostID, path, m_now()}};
    for (const auto& entry : m_entries)
        if (entry.hostID != hostID || entry.path != path)
            list << entry;
    // Counting per host while walking the newest-first list keeps each host's ten newest. An
    // eleventh entry of one host is dropped, and other hosts are untouched.
    QHash<QString, int> counts;
    QList<RecentDirectory> kept;
    for (const auto& entry : list)
        if (++counts[entry.hostID] <= kLimitPerHost)
            kept << entry;
    // The new time usually makes even a repeated folder count as a change.
    if (kept != m_entries) {
        m_entries = std::move(kept);
        emit entriesChanged();
    }
    // Saved even when nothing changed, which also replaces an unreadable stored value.
    m_defaults.setData(QString::fromLatin1(kKey), encode(m_entries));
}

QByteArray RecentDirectoryStore::encode(const QList<RecentDirectory>& entries) {
    QJsonArray array;
    for (const auto& entry : entries)
        array.append(
            QJsonObject{{QStringLiteral("hostID"), entry.hostID},
                        {QStringLiteral("path"), entry.path},
                        {QStringLiteral("lastUsedAt"), referenceSeconds(entry.lastUsedAt)}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<RecentDirectory>> RecentDirectoryStore::decode(const QByteArray& data) {
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isArray())
        return std::nullopt;
    QList<RecentDirectory> entries;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        const QJsonValue host = object.value(QStringLiteral("hostID"));
        const QJsonValue path = object.value(QStringLiteral("path"));
        const QJsonValue used = object.value(QStringLiteral("lastUsedAt"));
        // One entry of a wrong shape rejects the whole array rather than being skipped.
        if (!value.isObject() || !host.isString() || !path.isString() || !used.isDouble())
            return std::nullopt;
        entries << RecentDirectory{host.toString(), path.toString(),
                                   fromReferenceSeconds(used.toDouble())};
    }
    return entries;
}
