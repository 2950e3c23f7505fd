/*
 * Creates and prunes per-session drop folders under the user's runtime folder, refusing any shared
 * parent that is a symbolic link, not a directory, or owned by another user. createIn sets up the
 * drops folder and then the session's folder through ensurePrivateFolder, and finally makes a
 * fresh random-named leaf with an exclusive mkdir. folderName maps a session id to the same path
 * component for both creation and pruning, so pruneIn can match on-disk folders to live sessions
 * by name. create and prune only supply runtimeDirectory to createIn and pruneIn.
 */
#include "Model/Terminal/DropFolder.hpp"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace DropFolder {
namespace {

// Must run right after the failing call, before anything else can change errno.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Makes `path` a folder of ours with mode 0700, or says why it cannot be one.
Result<void> ensurePrivateFolder(const QString& path) {
    // Creates first, then inspects. An existing entry (EEXIST) is accepted only after lstat shows
    // a real directory owned by the effective user. lstat does not follow links, so a link in the
    // folder's place is seen and refused.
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
    // Only the permission bits are compared, so 0755 is changed to 0700 and 0700 is left alone.
    if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return Error(QCoreApplication::translate("DropFolder", "Could not protect %1: %2")
                         .arg(path, systemError()));
    return {};
}

// A session id as one safe path component: ids that are not plain get a name of their hash.
QString folderName(const QString& sessionID) {
    // A plain id starts with a letter or digit, followed by up to 127 letters, digits, '.', '_' or
    // '-'. That means no '/', no leading dot, and at most 128 characters. Any other id, such as
    // one containing '/', becomes the first 32 hex digits of its SHA-256.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,127}$"));
    if (plain.match(sessionID).hasMatch())
        return sessionID;
    return QString::fromLatin1(
        QCryptographicHash::hash(sessionID.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

}  // namespace

QString runtimeDirectory() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An empty or relative XDG_RUNTIME_DIR is ignored in favour of Qt's runtime location. If that
    // is empty too, createIn reports that there is no private folder and pruneIn returns without
    // doing anything.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

Result<QString> createIn(const QString& runtimeDir, const QString& sessionID) {
    if (runtimeDir.isEmpty())
        return Error(QCoreApplication::translate("DropFolder",
                                                 "There is no private folder for dropped files."));
    const QString drops = QDir(runtimeDir).filePath(QStringLiteral("pivra-drops"));
    if (auto made = ensurePrivateFolder(drops); !made)
        return made.error();
    const QString root = QDir(drops).filePath(folderName(sessionID));
    if (auto made = ensurePrivateFolder(root); !made)
        return made.error();
    // Each attempt uses the first 8 characters of a random UUID in upper case. A collision
    // (EEXIST) retries up to 8 times, and any other mkdir error ends at once.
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

Result<QString> create(const QString& sessionID) {
    return createIn(runtimeDirectory(), sessionID);
}

// A missing drops folder is left missing; pruning never creates it.
void pruneIn(const QString& runtimeDir, const QSet<QString>& sessions) {
    if (runtimeDir.isEmpty())
        return;
    const QString drops = QDir(runtimeDir).filePath(QStringLiteral("pivra-drops"));
    const QFileInfo info(drops);
    // Only a folder of our own is ever cleaned.
    if (!info.isDir() || info.isSymLink() || info.ownerId() != ::geteuid())
        return;
    // Live session ids go through folderName so they compare with on-disk names. Every other entry
    // in the drops folder, stray files included, is removed.
    QSet<QString> kept;
    for (const QString& session : sessions)
        kept.insert(folderName(session));
    const QFileInfoList entries = QDir(drops).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (kept.contains(entry.fileName()))
            continue;
        // A link is removed itself, never what it points to.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

void prune(const QSet<QString>& sessions) {
    pruneIn(runtimeDirectory(), sessions);
}

}  // namespace DropFolder
