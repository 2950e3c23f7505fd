// Turns files and images dropped or pasted onto a session's terminal into the paths the session
// can use, and those into the text typed: each path shell-escaped, one space between them and
// one after the last.
//
// On this computer the paths are the files' own, except files that another program only lent
// from a temporary folder (they may vanish once the drag ends): those are copied to a new drop
// folder first (`DropFolder`), and images are written there. On a server every file and image is
// uploaded to its daemon ("file.upload", one after the other) and the stored path is used; a
// folder cannot be sent, and a file over 50 MiB is refused before it is read. Copying, reading
// and encoding run off the GUI thread; a failure types nothing and becomes one message.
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

    explicit DropTransfer(HostConnection& host, QObject* parent = nullptr);

    // The whole road: refuses at once when the host is not connected, else resolves and hands
    // the text to type to `type`, or the user's message to `fail`.
    void insert(const DroppedItems& items, std::function<void(const QString& text)> type,
                std::function<void(const QString& message)> fail);
    // The paths of `items` (files copied or uploaded as above).
    void resolve(const DroppedItems& items, std::function<void(Result<QStringList>)> done);

    // The path to type for a local file: a copy in a new drop folder when the file (its links
    // resolved) lies in a temporary folder of `temporaryRoots` outside any drop folder, else the
    // path as given.
    static Result<QString> keepIfLent(const QString& path, const QStringList& temporaryRoots);
    // The temporary folders whose files count as lent: the system's temporary folder and
    // /var/tmp.
    static QStringList temporaryRoots();
    // "Image 2025-01-31T09.05.07.png" for that moment in UTC.
    static QString imageName(const QDateTime& moment);

  private:
    void resolveLocal(const DroppedItems& items, std::function<void(Result<QStringList>)> done);
    void uploadNext(QList<QUrl> files, QStringList paths,
                    std::function<void(Result<QStringList>)> done);
    void upload(const QString& name, const QString& base64,
                std::function<void(Result<QString>)> done);

    HostConnection& m_host;
};
