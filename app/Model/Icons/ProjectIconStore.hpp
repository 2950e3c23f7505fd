// The app icons that local project folders declare (`ProjectIconLookup`), trimmed of their
// transparent border, kept in memory for the life of the app by folder (exactly as given).
//
// The look-up walks folders on the global thread pool, one search per folder at a time and at most
// one per folder every 30 seconds; a picture is decoded again only when the found file or its
// modification time changed, on the same worker, and only from a regular file inside the project
// folder (a project's files are outside input: a FIFO there must not hang anything, a link must not
// show a picture from elsewhere). Icons are kept at the size they are drawn at, at most 256 pixels
// on the longer side. GUI thread: calls, state and the change signal.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class ProjectIconStore : public QObject {
    Q_OBJECT
  public:
    // Finds a folder's icon file; runs on a worker thread.
    using Lookup = std::function<std::optional<QString>(const QString& directory)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // By default the store looks folders up below the user's home folder by the monotonic clock.
    explicit ProjectIconStore(Lookup lookup = {}, Clock clock = {}, QObject* parent = nullptr);

    // The icon found for the local folder `path`: none both for a folder never looked up and for
    // one without an icon.
    std::optional<QImage> icon(const QString& path) const;
    // Looks the folder's icon up unless a search for it runs or ended less than 30 seconds ago;
    // `iconsChanged` follows when its icon changed.
    void load(const QString& path);
    // Whether a search for the folder is under way.
    bool isSearching(const QString& path) const { return m_pending.contains(path); }
    // Sets a folder's icon directly, as a finished search would.
    void setIcon(const QString& path, const QImage& icon);

    // The picture cropped to its pixels of alpha 9 or more; unchanged when it has no alpha channel
    // or no such pixel.
    static QImage trimmed(const QImage& picture);
    // The picture of the icon file `file` of the project folder `project`, 256 pixels on its
    // longer side (a smaller bitmap keeps its size); null when the file is no regular file inside
    // the folder, is larger than 8 MiB or declares too many pixels, or cannot be read.
    static QImage picture(const QString& file, const QString& project);

  signals:
    void iconsChanged();

  private:
    struct Source {
        std::optional<QString> file;
        std::optional<QDateTime> modified;
        friend bool operator==(const Source&, const Source&) = default;
    };

    // What a search answers: the file found and, when that differs from what the store knew, its
    // trimmed picture (null for none).
    struct Found {
        Source source;
        std::optional<QImage> picture;
    };

    static Source sourceOf(const std::optional<QString>& file);
    void finish(const QString& path, const Found& found);

    Lookup m_lookup;
    Clock m_clock;
    QHash<QString, QImage> m_icons;  // a null picture: looked up, no icon
    QSet<QString> m_pending;
    QHash<QString, Source> m_sources;
    QHash<QString, std::chrono::steady_clock::time_point> m_checkedAt;
};
