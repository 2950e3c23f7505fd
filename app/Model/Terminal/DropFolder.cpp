#include "Model/Terminal/DropFolder.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace DropFolder {
namespace {

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Makes `path` a folder of ours with mode 0700, or says why it cannot be one.
Result<void> ensurePrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return Error(QCoreApplication::translate("DropFolder", "Could not create %1: %2")
                         .arg(path, systemError()));
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return Error(QCoreApplication::translate("DropFolder", "Could not create %1: %2")
                         .arg(path, systemError()));
    if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode))
        return Error(QCoreApplication::translate("DropFolder",
                                                 "%1 is not a folder of its own; it was not used.")
                         .arg(path));
    if (info.st_uid != ::geteuid())
        return Error(QCoreApplication::translate("DropFolder",
                                                 "%1 belongs to another user; it was not used.")
                         .arg(path));
    if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return Error(QCoreApplication::translate("DropFolder", "Could not protect %1: %2")
                         .arg(path, systemError()));
    return {};
}

}  // namespace

QString runtimeDirectory() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

Result<QString> createIn(const QString& runtimeDir) {
    if (runtimeDir.isEmpty())
        return Error(QCoreApplication::translate("DropFolder",
                                                 "There is no private folder for dropped files."));
    const QString root = QDir(runtimeDir).filePath(QStringLiteral("pivra-drops"));
    if (auto made = ensurePrivateFolder(root); !made)
        return made.error();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper();
        const QString folder = QDir(root).filePath(name);
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0)
            return folder;
        if (errno != EEXIST)
            return Error(QCoreApplication::translate("DropFolder", "Could not create %1: %2")
                             .arg(folder, systemError()));
    }
    return Error(
        QCoreApplication::translate("DropFolder", "Could not create a folder in %1.").arg(root));
}

Result<QString> create() {
    return createIn(runtimeDirectory());
}

}  // namespace DropFolder
