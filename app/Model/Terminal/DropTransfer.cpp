#include "Model/Terminal/DropTransfer.hpp"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimeZone>
#include <QtConcurrent>

#include "Connection/DaemonCalls.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Model/Hosts/ShellEscape.hpp"
#include "Model/Terminal/DropFolder.hpp"

namespace {

QString copyError(const QString& path, const QString& reason) {
    return QCoreApplication::translate("DropTransfer", "Could not copy %1: %2").arg(path, reason);
}

Status copyRecursively(const QString& from, const QString& to) {
    if (!QFileInfo(from).isDir()) {
        QFile source(from);
        if (!source.copy(to))
            return Error(copyError(from, source.errorString()));
        return {};
    }
    if (!QDir().mkpath(to))
        return Error(copyError(
            from, QCoreApplication::translate("DropTransfer", "the folder was not created")));
    QDirIterator entries(from,
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        const QString entry = entries.next();
        if (auto copied = copyRecursively(entry, QDir(to).filePath(entries.fileName())); !copied)
            return copied;
    }
    return {};
}

// The file's bytes as base64, or why not: too large (the daemon's words), unreadable.
Result<QString> readForUpload(const QString& path) {
    const QFileInfo info(path);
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
    return QString::fromLatin1(bytes.toBase64());
}

Result<QString> writeImage(const QByteArray& png, const QString& name) {
    auto folder = DropFolder::create();
    if (!folder)
        return folder.error();
    const QString path = QDir(*folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.flush())
        return Error(file.errorString());
    return path;
}

}  // namespace

DropTransfer::DropTransfer(HostConnection& host, QObject* parent) : QObject(parent), m_host(host) {}

void DropTransfer::insert(const DroppedItems& items, std::function<void(const QString& text)> type,
                          std::function<void(const QString& message)> fail) {
    if (m_host.state() != HostConnection::State::Connected) {
        fail(tr("Not connected to %1. Try again after it reconnects.").arg(m_host.host().name));
        return;
    }
    resolve(items, [type, fail](Result<QStringList> paths) {
        if (!paths) {
            fail(tr("Could not transfer the file: %1").arg(paths.error().message()));
            return;
        }
        if (paths->isEmpty())
            return;
        QStringList escaped;
        for (const QString& path : *paths)
            escaped << ShellEscape::path(path);
        type(escaped.join(QLatin1Char(' ')) + QLatin1Char(' '));
    });
}

void DropTransfer::resolve(const DroppedItems& items,
                           std::function<void(Result<QStringList>)> done) {
    const bool local = m_host.host().isLocal();
    if (items.kind == DroppedItems::Kind::Files) {
        if (items.files.isEmpty())
            return done(QStringList());
        if (local)
            return resolveLocal(items, std::move(done));
        return uploadNext(items.files, {}, std::move(done));
    }
    const QString name = imageName(QDateTime::currentDateTimeUtc());
    if (local) {
        QtConcurrent::run([png = items.png, name] {
            return writeImage(png, name);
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
    QtConcurrent::run([files = items.files]() -> Result<QStringList> {
        const QStringList roots = temporaryRoots();
        QStringList paths;
        for (const QUrl& url : files) {
            auto path = keepIfLent(url.toLocalFile(), roots);
            if (!path)
                return path.error();
            paths << *path;
        }
        return paths;
    }).then(this, [done](Result<QStringList> paths) { done(std::move(paths)); });
}

void DropTransfer::uploadNext(QList<QUrl> files, QStringList paths,
                              std::function<void(Result<QStringList>)> done) {
    if (files.isEmpty())
        return done(paths);
    const QUrl url = files.takeFirst();
    const QString path = url.toLocalFile();
    const QString name = QFileInfo(path).fileName();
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
    if (!connection)
        return done(Error(connection.error().description()));
    QPointer<DropTransfer> self(this);
    callDaemon<UploadResult>(*connection.value(), QStringLiteral("file.upload"),
                             UploadParams{name, base64},
                             [self, done](LinkResult<UploadResult> stored) {
                                 if (!self)
                                     return;
                                 if (!stored)
                                     return done(Error(stored.error().description()));
                                 done(stored.value().path);
                             });
}

Result<QString> DropTransfer::keepIfLent(const QString& path, const QStringList& roots) {
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath().isEmpty() ? path : info.canonicalFilePath();
    const bool lent = !resolved.contains(QLatin1String("/pivra-drops/")) &&
                      std::any_of(roots.begin(), roots.end(), [&](const QString& root) {
                          return resolved.startsWith(root + QLatin1Char('/'));
                      });
    if (!lent)
        return path;
    QString name = info.fileName();
    name.replace(QChar(0x00a0), QLatin1Char(' '));
    name.replace(QChar(0x202f), QLatin1Char(' '));
    auto folder = DropFolder::create();
    if (!folder)
        return folder.error();
    const QString copy = QDir(*folder).filePath(name);
    if (auto copied = copyRecursively(path, copy); !copied)
        return copied.error();
    return copy;
}

QStringList DropTransfer::temporaryRoots() {
    QStringList roots;
    for (const QString& folder : {QDir::tempPath(), QStringLiteral("/var/tmp")}) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty() && canonical != QLatin1String("/") && !roots.contains(canonical))
            roots << canonical;
    }
    return roots;
}

QString DropTransfer::imageName(const QDateTime& moment) {
    QString stamp = moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    stamp.replace(QLatin1Char(':'), QLatin1Char('.'));
    return QStringLiteral("Image ") + stamp + QStringLiteral(".png");
}
