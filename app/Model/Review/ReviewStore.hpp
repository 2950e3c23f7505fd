// Which changed files the user marked as viewed, per session (the session key: host id, "|",
// session id), kept under "review.v1" in the defaults. A mark records the file's review
// fingerprint at the moment of marking, so a file whose diff changes again falls back from
// viewed to changed-since-viewed by itself.
//
// The fingerprint is the first 12 bytes of SHA-256 over the decimal additions, "/", the decimal
// deletions, a line feed and the patch, as 24 lower-case hex digits. A file whose patch the daemon
// cut or left out can change without its fingerprint changing; unless its patch still carries
// git's "index" line (the blob ids), it cannot be tracked: it is never shown as viewed and cannot
// be marked.
//
// The stored value is a data blob of UTF-8 JSON: {session key: {"files": {path: fingerprint},
// "used": seconds since 2001-01-01 UTC}}; a value of another shape gives an empty store and is
// replaced by the next save. At most 200 sessions are kept: the ones changed least recently go.
//
// Holds a reference to the defaults store, which must outlive it; GUI thread.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringView>

#include <functional>

#include "Connection/GitRecords.hpp"

class DefaultsStore;

enum class ReviewMark { Unviewed, Viewed, ChangedSinceViewed };

class ReviewStore : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kKey = "review.v1";
    static constexpr qsizetype kMaxSessions = 200;

    // `now` is the clock of the last-use times (the current time when none).
    explicit ReviewStore(DefaultsStore& defaults, std::function<QDateTime()> now = nullptr,
                         QObject* parent = nullptr);

    // The mark of `path` in `session` for its current fingerprint. A pure query.
    ReviewMark mark(const QString& path, const QString& fingerprint, const QString& session) const;
    // The mark of a file of the current diff: as above for a file that can be tracked; else
    // changed-since-viewed when a mark is recorded, unviewed otherwise.
    ReviewMark mark(const DiffFile& file, const QString& session) const;
    // Records (viewed) or forgets the mark, stamps the session as used now and saves.
    void setViewed(bool viewed, const QString& path, const QString& fingerprint,
                   const QString& session);

    static QString fingerprint(QStringView patch, qint64 additions, qint64 deletions);
    static QString fingerprint(const DiffFile& file);
    // Whether a later change of the file is sure to change its fingerprint: a folder entry, a
    // patch that holds git's "index" line, or one that holds every changed line its counts name.
    static bool canTrack(const DiffFile& file);

    // The sessions that have a record (for tests and diagnostics).
    QStringList sessionKeys() const { return m_sessions.keys(); }

  signals:
    // Any mark of any session changed (a new mark, an unmark, an eviction).
    void marksChanged();

  private:
    struct Session {
        QHash<QString, QString> files;  // path to fingerprint
        QDateTime used;
    };

    void load();
    void save();

    DefaultsStore& m_defaults;
    std::function<QDateTime()> m_now;
    QHash<QString, Session> m_sessions;
};
