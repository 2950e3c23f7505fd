/*
 * Opens a file named from outside the app without ever waiting on a FIFO or a device, checks its
 * kind and size on that same descriptor, then reads it in 64 KiB chunks up to the caller's limit;
 * isInside compares canonical paths by prefix.
 */
#include "Platform/RegularFile.hpp"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

std::optional<QByteArray> read(const QString& path, qint64 limit, Overlong overlong) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, and it has no effect on reads
    // from a regular file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const auto closer = qScopeGuard([fd] { ::close(fd); });
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    if (overlong == Overlong::Refuse && status.st_size > limit)
        return std::nullopt;
    // One byte past the limit tells a file that grew after the check from one that fits.
    const qint64 wanted = overlong == Overlong::Refuse ? limit + 1 : limit;
    QByteArray bytes;
    char chunk[64 * 1024];
    while (bytes.size() < wanted) {
        const ssize_t got = ::read(
            fd, chunk, static_cast<size_t>(std::min<qint64>(sizeof chunk, wanted - bytes.size())));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    // With Cut, the loop reads at most limit bytes, so this never trips; with Refuse and a limit
    // of 10, up to 11 bytes are read, and 11 means the file grew after the size check.
    if (bytes.size() > limit)
        return std::nullopt;
    return bytes;
}

bool isInside(const QString& path, const QString& root) {
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString folder = QFileInfo(root).canonicalFilePath();
    if (file.isEmpty() || folder.isEmpty())
        return false;
    // The added slash keeps a root of /home/a from matching /home/ab/x, so the root folder itself
    // is not inside itself; a root of / already ends in one.
    return file.startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/'));
}

}  // namespace RegularFile
