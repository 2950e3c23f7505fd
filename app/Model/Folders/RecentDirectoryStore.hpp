// The folders in which the user last started sessions, per host, most recently used first and at
// most ten per host, saved as one JSON array under "recentDirectories.v1" after each use. Each
// entry's time is stored as seconds (with fraction) since 1 January 2001 UTC.
//
// Paths are kept exactly as recorded: "/a", "/a/" and "~/a" are three entries. An unreadable
// stored value starts the store empty and stays stored until the next `record` replaces it.
//
// Holds a reference to the defaults store, which must outlive it; GUI thread.
#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class DefaultsStore;

struct RecentDirectory {
    QString hostID;
    QString path;
    QDateTime lastUsedAt;

    friend bool operator==(const RecentDirectory&, const RecentDirectory&) = default;
};

class RecentDirectoryStore : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kKey = "recentDirectories.v1";
    static constexpr int kLimitPerHost = 10;

    // `now` is the clock of the entries' times (the current time when none).
    explicit RecentDirectoryStore(DefaultsStore& defaults, std::function<QDateTime()> now = nullptr,
                                  QObject* parent = nullptr);

    const QList<RecentDirectory>& entries() const { return m_entries; }
    // The host's entries, newest first.
    QList<RecentDirectory> directories(const QString& hostID) const;
    // Moves the folder to the front with the current time, keeps every host's first ten entries
    // and saves.
    void record(const QString& hostID, const QString& path);

    static QByteArray encode(const QList<RecentDirectory>& entries);
    static std::optional<QList<RecentDirectory>> decode(const QByteArray& data);

  signals:
    void entriesChanged();

  private:
    DefaultsStore& m_defaults;
    std::function<QDateTime()> m_now;
    QList<RecentDirectory> m_entries;
};
