/*
 * Keeps each session's viewed marks in memory as a hash from session key to a path-to-fingerprint
 * map plus a last-use time. The constructor loads this hash once from the defaults blob, and every
 * change writes the whole hash back. Queries read only the hash. `setViewed` edits it, stamps the
 * time from the injected clock, and `save` evicts the least recently used sessions before
 * serialising. `canTrack` counts the changed lines in a patch's hunks, so a fingerprint that could
 * miss a change never reads as viewed.
 */
#include "Model/Review/ReviewStore.hpp"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>

#include "Platform/DefaultsStore.hpp"

namespace {

// The stored dates count seconds from 2001-01-01 00:00:00 UTC.
const QDateTime& referenceDate() {
    // A function-local static, built on first call and shared by both conversions below.
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

double secondsSinceReference(const QDateTime& date) {
    // Millisecond precision: 2001-01-01 00:00:01.500 UTC gives 1.5, and a date before the
    // reference gives a negative value.
    return double(referenceDate().msecsTo(date)) / 1000.0;
}

QDateTime fromReference(double seconds) {
    // The cast to qint64 truncates toward zero, so any fraction of a millisecond is dropped.
    return referenceDate().addMSecs(qint64(seconds * 1000.0));
}

// Counts the added and removed lines inside the hunks of `patch`, and tells whether a header
// before the first hunk carries git's "index" line.
struct PatchCensus {
    qint64 changed = 0;
    bool hasIndexLine = false;
};

// Walks the patch as views without copying lines. A "diff --git" line returns to header state, so
// "--- a/f" and "+++ b/f" are never counted. For example, "diff --git a/f b/f", "index 1..2", "---
// a/f", "+++ b/f", "@@ -1 +1 @@", "-a", "+b" gives changed 2 and hasIndexLine true.
PatchCensus census(QStringView patch) {
    PatchCensus out;
    bool inHunk = false;
    qsizetype start = 0;
    while (start < patch.size()) {
        qsizetype end = patch.indexOf(u'\n', start);
        if (end < 0)
            end = patch.size();
        const QStringView line = patch.mid(start, end - start);
        start = end + 1;
        if (line.startsWith(u"diff --git ")) {
            inHunk = false;
        } else if (line.startsWith(u"@@")) {
            inHunk = true;
        } else if (!inHunk) {
            out.hasIndexLine = out.hasIndexLine || line.startsWith(u"index ");
        } else if (line.startsWith(u'+') || line.startsWith(u'-')) {
            ++out.changed;
        }
    }
    return out;
}

}  // namespace

ReviewStore::ReviewStore(DefaultsStore& defaults, std::function<QDateTime()> now, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_now(std::move(now)) {
    // A missing clock falls back to the current UTC time. Loading here makes the marks readable at
    // once, and a failed load leaves the hash empty.
    if (!m_now)
        m_now = [] { return QDateTime::currentDateTimeUtc(); };
    load();
}

ReviewMark ReviewStore::mark(const QString& path, const QString& fingerprint,
                             const QString& session) const {
    const auto record = m_sessions.constFind(session);
    if (record == m_sessions.constEnd())
        return ReviewMark::Unviewed;
    const auto recorded = record->files.constFind(path);
    if (recorded == record->files.constEnd())
        return ReviewMark::Unviewed;
    // Both a missing session and a missing path read as unviewed; otherwise the fingerprints are
    // compared as exact strings.
    return *recorded == fingerprint ? ReviewMark::Viewed : ReviewMark::ChangedSinceViewed;
}

ReviewMark ReviewStore::mark(const DiffFile& file, const QString& session) const {
    const ReviewMark recorded = mark(file.path, fingerprint(file), session);
    // Only downgrades Viewed; the other two marks pass through unchanged.
    if (recorded == ReviewMark::Viewed && !canTrack(file))
        return ReviewMark::ChangedSinceViewed;
    return recorded;
}

void ReviewStore::setViewed(bool viewed, const QString& path, const QString& fingerprint,
                            const QString& session) {
    // A session not yet present starts empty, stamped now. The copy is written back with insert
    // below.
    Session record = m_sessions.value(session, Session{{}, m_now()});
    if (viewed)
        record.files.insert(path, fingerprint);
    else
        record.files.remove(path);
    record.used = m_now();
    m_sessions.insert(session, record);
    // Saves before signalling, so listeners see the store after any eviction that `save` made.
    save();
    emit marksChanged();
}

QString ReviewStore::fingerprint(QStringView patch, qint64 additions, qint64 deletions) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The counts are hashed ahead of the patch, so an empty left-out patch with counts 3/1 and one
    // with 4/1 get different fingerprints.
    hash.addData(QByteArray::number(additions) + '/' + QByteArray::number(deletions) + '\n');
    hash.addData(patch.toUtf8());
    // 12 bytes give 24 hex digits.
    return QString::fromLatin1(hash.result().left(12).toHex());
}

QString ReviewStore::fingerprint(const DiffFile& file) {
    return fingerprint(file.patch, file.additions, file.deletions);
}

bool ReviewStore::canTrack(const DiffFile& file) {
    if (file.path.endsWith(u'/'))
        return true;
    // A real record of git always has its "diff --git" line: an empty patch was left out.
    if (file.patch.isEmpty())
        return false;
    const PatchCensus counted = census(file.patch);
    // For example, additions 5 and deletions 2 with no index line, but only 4 changed lines in the
    // hunks, means the patch was cut, so the file is untrackable.
    return counted.hasIndexLine || counted.changed == file.additions + file.deletions;
}

void ReviewStore::load() {
    const std::optional<QByteArray> data = m_defaults.dataValue(QString::fromLatin1(kKey));
    if (!data)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    // Builds into a local hash and assigns only at the end, so a record that fails halfway leaves
    // nothing of the blob loaded.
    QHash<QString, Session> sessions;
    const QJsonObject top = document.object();
    for (auto it = top.begin(); it != top.end(); ++it) {
        const QJsonObject record = it.value().toObject();
        if (!it.value().isObject() || !record.value("files").isObject() ||
            !record.value("used").isDouble())
            return;
        Session session;
        const QJsonObject files = record.value("files").toObject();
        for (auto file = files.begin(); file != files.end(); ++file) {
            if (!file.value().isString())
                return;
            session.files.insert(file.key(), file.value().toString());
        }
        session.used = fromReference(record.value("used").toDouble());
        sessions.insert(it.key(), session);
    }
    m_sessions = sessions;
}

void ReviewStore::save() {
    // Sorts the keys by last use, oldest first; stable_sort keeps the hash's order for equal
    // times. With 203 sessions, the 3 oldest are removed.
    if (m_sessions.size() > kMaxSessions) {
        QList<QString> keys = m_sessions.keys();
        std::stable_sort(keys.begin(), keys.end(), [this](const QString& a, const QString& b) {
            return m_sessions.constFind(a)->used < m_sessions.constFind(b)->used;
        });
        for (qsizetype i = 0; i < keys.size() - kMaxSessions; ++i)
            m_sessions.remove(keys[i]);
    }
    QJsonObject top;
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        QJsonObject files;
        for (auto file = it->files.begin(); file != it->files.end(); ++file)
            files.insert(file.key(), file.value());
        top.insert(it.key(),
                   QJsonObject{{"files", files}, {"used", secondsSinceReference(it->used)}});
    }
    // Overwrites the whole value under the key with compact JSON.
    m_defaults.setData(QString::fromLatin1(kKey),
                       QJsonDocument(top).toJson(QJsonDocument::Compact));
}
