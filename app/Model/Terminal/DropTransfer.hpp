// Turns files and images dropped or pasted onto a session's terminal into the paths the session
// can use, and those into the text typed: each path shell-escaped, one space between them and
// one after the last.
//
// On this computer the paths are the files' own, except files that another program only lent
// from a temporary folder (they may vanish once the drag ends): those are kept in a new drop
// folder of the session (`DropFolder`), linked where the file system allows it (a hard link, or
// a clone of the file's blocks), copied otherwise; a lent drop too large to copy (over
// `kMaxCopyBytes`, which would fill the runtime folder's memory) is typed as it is. A copy reports
// its progress (`copyProgress`, then `copyFinished`). Images are written to a drop folder too. On a
// server every file and image is uploaded to its daemon ("file.upload", one after the other) and
// the stored path is used; a folder cannot be sent, and a file over 50 MiB is refused before it is
// read. Copying, reading and encoding run off the GUI thread; a failure types nothing and becomes
// one message.
//
// Owned by a terminal pane; GUI thread, the file work on the thread pool. Results arrive only
// while the transfer lives.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <functional>

#include "Model/Terminal/DroppedItems.hpp"
#include "Platform/Result.hpp"

class HostConnection;

class DropTransfer : public QObject {
    Q_OBJECT

  public:
    static constexpr qint64 kMaxUploadBytes = 52'428'800;
    static constexpr qint64 kMaxCopyBytes = 67'108'864;
    // Bytes copied of the whole; called on the copying thread.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // Files kept for the session `sessionID` of `host` go to that session's drop folders.
    DropTransfer(HostConnection& host, QString sessionID, QObject* parent = nullptr);

    // The whole road: refuses at once when the host is not connected, else resolves and hands
    // the text to type to `type`, or the user's message to `fail`.
    void insert(const DroppedItems& items, std::function<void(const QString& text)> type,
                std::function<void(const QString& message)> fail);
    // The paths of `items` (files copied or uploaded as above).
    void resolve(const DroppedItems& items, std::function<void(Result<QStringList>)> done);

    // The path to type for a local file: when the file (its links resolved) lies in a temporary
    // folder of `temporaryRoots` outside any drop folder, its link or copy in a new drop folder of
    // `sessionID` (or the path as given when it is too large to copy, over `maxCopyBytes`), else
    // the path as given. A copy reports to `progress`.
    static Result<QString> keepIfLent(const QString& path, const QStringList& temporaryRoots,
                                      const QString& sessionID, qint64 maxCopyBytes = kMaxCopyBytes,
                                      const Progress& progress = {});
    // The temporary folders whose files count as lent: the system's temporary folder and
    // /var/tmp.
    static QStringList temporaryRoots();
    // "Image 2025-01-31T09.05.07.png" for that moment in UTC.
    static QString imageName(const QDateTime& moment);

  signals:
    // A copy of a lent drop is under way: `done` of `total` bytes of `name`.
    void copyProgress(const QString& name, qint64 done, qint64 total);
    // The copies of one drop ended (done or failed).
    void copyFinished();

  private:
    void resolveLocal(const DroppedItems& items, std::function<void(Result<QStringList>)> done);
    void uploadNext(QList<QUrl> files, QStringList paths,
                    std::function<void(Result<QStringList>)> done);
    void upload(const QString& name, const QString& base64,
                std::function<void(Result<QString>)> done);

    HostConnection& m_host;
    QString m_sessionID;
};
