/*
 * Turns dropped files or a pasted image into shell-escaped paths that are typed into a terminal
 * session. On a local host, files under the system temporary folders are linked or copied into a
 * drop folder on a worker thread, other files are typed where they are, and an image is written
 * into a drop folder. On a remote host, each file or image is read as base64 and sent with
 * file.upload one at a time, and the path the daemon stored is typed. Worker results come back
 * through QFuture::then with the transfer as context, and daemon replies are dropped once the
 * transfer is gone.
 */
#include "Model/Terminal/DropTransfer.hpp"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimeZone>
#include <QtConcurrent>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "Connection/DaemonCalls.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Model/Hosts/ShellEscape.hpp"
#include "Model/Terminal/DropFolder.hpp"

namespace {

QString copyError(const QString& path, const QString& reason) {
    return QCoreApplication::translate("DropTransfer", "Could not copy %1: %2").arg(path, reason);
}

// The bytes of a file, or of every file in a folder.
qint64 sizeOf(const QString& path) {
    // A symbolic link counts as a file even if it points to a folder. For a real folder, this sums
    // the sizes of the files in every subfolder; the folders themselves add nothing.
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink())
        return info.size();
    qint64 total = 0;
    QDirIterator files(path, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        total += files.fileInfo().size();
    }
    return total;
}

// Makes `to` the file `from` without copying its bytes: a hard link, or a clone of its blocks
// where the file system shares them. False when neither works here.
bool linkFile(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // A hard link is tried first. If it fails, for example across file systems, FICLONE may still
    // share blocks where the file system supports it. O_EXCL ensures an existing target is never
    // overwritten, and a failed clone unlinks the empty file it created.
    if (::link(source.constData(), target.constData()) == 0)
        return true;
    const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool cloned = false;
    if (out >= 0) {
        cloned = ::ioctl(out, FICLONE, in) == 0;
        ::close(out);
        if (!cloned)
            ::unlink(target.constData());
    }
    ::close(in);
    return cloned;
}

// Copies the bytes of `from` to the new file `to`, adding them to `done` as they go.
Status copyFile(const QString& from, const QString& to, qint64& done, qint64 total,
                const DropTransfer::Progress& progress) {
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly))
        return Error(copyError(from, source.errorString()));
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Error(copyError(from, target.errorString()));
    // Reads in 1 MiB chunks and reports after each write, so a 2.5 MiB file gives three reports.
    // NewOnly refuses to replace an existing target.
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = source.read(chunk.data(), chunk.size());
        if (read < 0)
            return Error(copyError(from, source.errorString()));
        if (read == 0)
            break;
        if (target.write(chunk.constData(), read) != read)
            return Error(copyError(from, target.errorString()));
        done += read;
        if (progress)
            progress(done, total);
    }
    if (!target.flush())
        return Error(copyError(from, target.errorString()));
    return {};
}

// Keeps `from` as `to`: files linked where possible, copied otherwise; folders made anew.
Status keepRecursively(const QString& from, const QString& to, qint64& done, qint64 total,
                       const DropTransfer::Progress& progress) {
    const QFileInfo info(from);
    if (!info.isDir() || info.isSymLink()) {
        // A linked file adds its full size at once, so progress jumps by the whole file.
        if (linkFile(from, to)) {
            done += info.size();
            if (progress)
                progress(done, total);
            return {};
        }
        return copyFile(from, to, done, total, progress);
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(to))
        return Error(copyError(
            from, QCoreApplication::translate("DropTransfer", "the folder was not created")));
    QDirIterator entries(from,
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        const QString entry = entries.next();
        // Stops at the first failure and returns it; the entries kept so far are left for the
        // caller to remove.
        if (auto kept = keepRecursively(entry, QDir(to).filePath(entries.fileName()), done, total,
                                        progress);
            !kept)
            return kept;
    }
    return {};
}

// The file's bytes as base64, or why not: too large (the daemon's words), unreadable.
Result<QString> readForUpload(const QString& path) {
    const QFileInfo info(path);
    // The size is checked before reading, so an oversized file is never loaded. Sizes in the
    // message are whole MB by integer division, so 5,500,000 bytes shows as 5.
    if (info.size() > DropTransfer::kMaxUploadBytes)
        return Error(QStringLiteral("file too large (%1 MB, limit %2 MB)")
                         .arg(info.size() / 1'048'576)
                         .arg(DropTransfer::kMaxUploadBytes / 1'048'576));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Error(file.errorString());
    // Base64 output is ASCII, so fromLatin1 converts it exactly.
    return QString::fromLatin1(bytes.toBase64());
}

// Runs on a worker thread. Each image gets a new drop folder, so its timestamp name cannot clash
// with an earlier image.
Result<QString> writeImage(const QByteArray& png, const QString& name, const QString& sessionID) {
    auto folder = DropFolder::create(sessionID);
    if (!folder)
        return folder.error();
    const QString path = QDir(*folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.flush())
        return Error(file.errorString());
    return path;
}

}  // namespace

DropTransfer::DropTransfer(HostConnection& host, QString sessionID, QObject* parent)
    : QObject(parent), m_host(host), m_sessionID(std::move(sessionID)) {}

void DropTransfer::insert(const DroppedItems& items, std::function<void(const QString& text)> type,
                          std::function<void(const QString& message)> fail) {
    // Checked up front for local and remote hosts alike. After this, fail and type are called
    // later from the event loop.
    if (m_host.state() != HostConnection::State::Connected) {
        fail(tr("Not connected to %1. Try again after it reconnects.").arg(m_host.host().name));
        return;
    }
    resolve(items, [type, fail](Result<QStringList> paths) {
        if (!paths) {
            fail(tr("Could not transfer the file: %1").arg(paths.error().message()));
            return;
        }
        // An empty drop types nothing and reports nothing.
        if (paths->isEmpty())
            return;
        QStringList escaped;
        for (const QString& path : *paths)
            escaped << ShellEscape::path(path);
        // Each path is escaped and joined with spaces, and a trailing space separates it from
        // whatever is typed next.
        type(escaped.join(QLatin1Char(' ')) + QLatin1Char(' '));
    });
}

void DropTransfer::resolve(const DroppedItems& items,
                           std::function<void(Result<QStringList>)> done) {
    const bool local = m_host.host().isLocal();
    // Files go to resolveLocal on this computer and are uploaded one by one otherwise. Any other
    // kind is handled as PNG image bytes.
    if (items.kind == DroppedItems::Kind::Files) {
        if (items.files.isEmpty())
            return done(QStringList());
        if (local)
            return resolveLocal(items, std::move(done));
        return uploadNext(items.files, {}, std::move(done));
    }
    const QString name = imageName(QDateTime::currentDateTimeUtc());
    if (local) {
        // The worker gets copies of its inputs. The continuation runs on the transfer's thread and
        // is not run if the transfer is destroyed first.
        QtConcurrent::run([png = items.png, name, session = m_sessionID] {
            return writeImage(png, name, session);
        }).then(this, [done](Result<QString> path) {
            if (!path)
                return done(path.error());
            done(QStringList{*path});
        });
        return;
    }
    QtConcurrent::run([png = items.png] {
        return QString::fromLatin1(png.toBase64());
    }).then(this, [this, name, done](const QString& base64) {
        upload(name, base64, [done](Result<QString> path) {
            if (!path)
                return done(path.error());
            done(QStringList{*path});
        });
    });
}

void DropTransfer::resolveLocal(const DroppedItems& items,
                                std::function<void(Result<QStringList>)> done) {
    // The worker reports through the transfer while it lives; its progress is thinned to about
    // one report per percent.
    QPointer<DropTransfer> self(this);
    // The worker holds only a QPointer and copies of the inputs, and reaches the transfer only
    // through queued calls that check the pointer again on its own thread.
    QtConcurrent::run([self, files = items.files, session = m_sessionID]() -> Result<QStringList> {
        const QStringList roots = temporaryRoots();
        QStringList paths;
        for (const QUrl& url : files) {
            const QString path = url.toLocalFile();
            const QString name = QFileInfo(path).fileName();
            qint64 reported = -1;
            const Progress progress = [self, name, &reported](qint64 copied, qint64 total) {
                // Example: 3 MiB copied of 200 MiB gives 1 percent, and later chunks at 1 percent
                // are skipped until 2 is reached. A zero total reports 100. reported starts at -1
                // again for each file.
                const qint64 percent = total > 0 ? copied * 100 / total : 100;
                if (percent == reported)
                    return;
                reported = percent;
                QMetaObject::invokeMethod(self, [self, name, copied, total] {
                    if (self)
                        emit self->copyProgress(name, copied, total);
                });
            };
            // The first failure ends the whole drop with its error, and no path is typed.
            auto kept = keepIfLent(path, roots, session, kMaxCopyBytes, progress);
            if (!kept)
                return kept.error();
            paths << *kept;
        }
        return paths;
    }).then(this, [this, done](Result<QStringList> paths) {
        // Emitted after success or failure alike, including when no file needed copying.
        emit copyFinished();
        done(std::move(paths));
    });
}

void DropTransfer::uploadNext(QList<QUrl> files, QStringList paths,
                              std::function<void(Result<QStringList>)> done) {
    // Each upload finishes before the next file is read, so files go one at a time in drop order,
    // and the first failure ends the drop.
    if (files.isEmpty())
        return done(paths);
    const QUrl url = files.takeFirst();
    const QString path = url.toLocalFile();
    const QString name = QFileInfo(path).fileName();
    // A trailing slash gives an empty fileName, so the folder's own name is taken from QDir for
    // the message instead.
    if (url.path().endsWith(QLatin1Char('/')) || QFileInfo(path).isDir()) {
        const QString folder = name.isEmpty() ? QDir(path).dirName() : name;
        return done(Error(tr("Folders can't be sent to a remote session (%1).").arg(folder)));
    }
    QtConcurrent::run([path] {
        return readForUpload(path);
    }).then(this, [this, name, files, paths, done](Result<QString> base64) mutable {
        if (!base64)
            return done(base64.error());
        upload(name, *base64, [this, files, paths, done](Result<QString> stored) mutable {
            if (!stored)
                return done(stored.error());
            paths << *stored;
            uploadNext(files, paths, done);
        });
    });
}

void DropTransfer::upload(const QString& name, const QString& base64,
                          std::function<void(Result<QString>)> done) {
    auto connection = m_host.requireConnection();
    // A missing link is reported synchronously, before any daemon call is made.
    if (!connection)
        return done(Error(connection.error().description()));
    QPointer<DropTransfer> self(this);
    callDaemon<UploadResult>(*connection.value(), QStringLiteral("file.upload"),
                             UploadParams{name, base64},
                             [self, done](LinkResult<UploadResult> stored) {
                                 // A transfer destroyed meanwhile drops the reply without calling
                                 // done.
                                 if (!self)
                                     return;
                                 if (!stored)
                                     return done(Error(stored.error().description()));
                                 done(stored.value().path);
                             });
}

Result<QString> DropTransfer::keepIfLent(const QString& path, const QStringList& roots,
                                         const QString& sessionID, qint64 maxCopyBytes,
                                         const Progress& progress) {
    const QFileInfo info(path);
    // The canonical path resolves links, so a link elsewhere that points into a temporary folder
    // is still kept. A path without a canonical form is used as given.
    const QString resolved = info.canonicalFilePath().isEmpty() ? path : info.canonicalFilePath();
    // Lent means inside a temporary root but not already inside a drop folder, so dropping a kept
    // file again types it as it is. Matching root + '/' stops "/tmp" from matching "/tmpx".
    const bool lent = !resolved.contains(QLatin1String("/pivra-drops/")) &&
                      std::any_of(roots.begin(), roots.end(), [&](const QString& root) {
                          return resolved.startsWith(root + QLatin1Char('/'));
                      });
    if (!lent)
        return path;
    QString name = info.fileName();
    // The Unicode no-break space and narrow no-break space in the name both become plain spaces.
    name.replace(QChar(0x00a0), QLatin1Char(' '));
    name.replace(QChar(0x202f), QLatin1Char(' '));
    auto folder = DropFolder::create(sessionID);
    if (!folder)
        return folder.error();
    const QString kept = QDir(*folder).filePath(name);
    // A file that links costs nothing, whatever its size.
    if (!QFileInfo(resolved).isDir() && linkFile(resolved, kept))
        return kept;
    const qint64 total = sizeOf(resolved);
    if (total > maxCopyBytes) {
        // Too large to copy into memory: the drop is typed as it is.
        QDir(*folder).removeRecursively();
        return path;
    }
    qint64 done = 0;
    // A failed copy removes the drop folder together with everything copied so far, then reports
    // the error.
    if (auto copied = keepRecursively(resolved, kept, done, total, progress); !copied) {
        QDir(*folder).removeRecursively();
        return copied.error();
    }
    return kept;
}

QStringList DropTransfer::temporaryRoots() {
    QStringList roots;
    // Both roots are canonicalised so they compare with canonical drop paths. "/" is never a root,
    // since every path would fall under it, and a folder listed twice appears once.
    for (const QString& folder : {QDir::tempPath(), QStringLiteral("/var/tmp")}) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty() && canonical != QLatin1String("/") && !roots.contains(canonical))
            roots << canonical;
    }
    return roots;
}

QString DropTransfer::imageName(const QDateTime& moment) {
    // Colons become dots, so a drop at 14:05:09 UTC is named "Image yyyy-MM-ddT14.05.09.png" with
    // that day's date.
    QString stamp = moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    stamp.replace(QLatin1Char(':'), QLatin1Char('.'));
    return QStringLiteral("Image ") + stamp + QStringLiteral(".png");
}
