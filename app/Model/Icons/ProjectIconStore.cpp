/*
 * Keeps project icons by folder on the GUI thread, while searching and decoding run on the global
 * thread pool. `load` marks a folder pending and hands the look-up and the folder's last known
 * source to a worker. The worker posts a `Found` back to the application object's thread. There
 * `finish` records the check time and, only when a new picture came, stores it and signals.
 * `picture` loads and bounds one file, and `trimmed` crops it.
 */
#include "Model/Icons/ProjectIconStore.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include "Model/Icons/BoundedPicture.hpp"
#include "Model/Icons/ProjectIconLookup.hpp"
#include "Model/Icons/SafeSvg.hpp"
#include "Platform/RegularFile.hpp"

namespace {

constexpr std::chrono::seconds kRecheckAfter{30};
constexpr int kShownSide = 256;
constexpr qint64 kMostIconBytes = 8 * 1024 * 1024;
constexpr int kVisibleAlpha = 9;

}  // namespace

ProjectIconStore::ProjectIconStore(Lookup lookup, Clock clock, QObject* parent)
    : QObject(parent), m_lookup(std::move(lookup)), m_clock(std::move(clock)) {
    if (!m_lookup)
        m_lookup = [home = QDir::homePath()](const QString& directory) {
            return ProjectIconLookup::iconFile(directory, home);
        };
    if (!m_clock)
        m_clock = [] { return std::chrono::steady_clock::now(); };
}

std::optional<QImage> ProjectIconStore::icon(const QString& path) const {
    const auto found = m_icons.constFind(path);
    if (found == m_icons.constEnd() || found->isNull())
        return std::nullopt;
    return *found;
}

void ProjectIconStore::load(const QString& path) {
    const auto checked = m_checkedAt.constFind(path);
    // A folder checked under 30 seconds ago by the injected clock starts no new search, and
    // neither does one still being searched.
    if (checked != m_checkedAt.constEnd() && m_clock() - *checked < kRecheckAfter)
        return;
    if (m_pending.contains(path))
        return;
    m_pending.insert(path);
    // What the store showed last, so that an unchanged file is not decoded again.
    std::optional<Source> known;
    // A known source is passed only once a picture, even a null one, is stored; on a first search
    // `known` is none, so the source always differs and the file is decoded.
    if (m_icons.contains(path))
        known = m_sources.value(path);
    // The guard is dereferenced only on the GUI thread, so a store destroyed meanwhile drops the
    // answer.
    QPointer<ProjectIconStore> self(this);
    QThreadPool::globalInstance()->start([self, path, known, lookup = m_lookup] {
        const std::optional<QString> file = lookup(path);
        Found found{sourceOf(file), std::nullopt};
        // An unchanged file and modification time leave `picture` none, so `finish` keeps the
        // stored image and emits nothing.
        if (found.source != known) {
            const QImage picture = file ? ProjectIconStore::picture(*file, path) : QImage();
            // No file, or one that fails to decode, is stored as a null image, meaning looked up
            // without an icon.
            found.picture = picture.isNull() ? QImage() : trimmed(picture);
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, path, found] {
                if (self)
                    self->finish(path, found);
            },
            Qt::QueuedConnection);
    });
}

ProjectIconStore::Source ProjectIconStore::sourceOf(const std::optional<QString>& file) {
    Source source{file, std::nullopt};
    if (file) {
        const QFileInfo info(*file);
        if (info.exists())
            source.modified = info.lastModified();
    }
    return source;
}

void ProjectIconStore::finish(const QString& path, const Found& found) {
    // Updated even when nothing changed, which starts the 30-second wait.
    m_checkedAt.insert(path, m_clock());
    m_pending.remove(path);
    if (!found.picture)
        return;
    m_sources.insert(path, found.source);
    m_icons.insert(path, *found.picture);
    emit iconsChanged();
}

void ProjectIconStore::setIcon(const QString& path, const QImage& icon) {
    m_icons.insert(path, icon);
    emit iconsChanged();
}

QImage ProjectIconStore::picture(const QString& file, const QString& project) {
    if (!RegularFile::isInside(file, project))
        return QImage();
    std::optional<QByteArray> bytes =
        RegularFile::read(file, kMostIconBytes, RegularFile::Overlong::Refuse);
    if (!bytes)
        return QImage();
    const QByteArray format = BoundedPicture::formatOf(*bytes);
    if (format == "svgz")
        return QImage();  // its text cannot be cleaned before the renderer reads it
    if (format == "svg") {
        // The renderer reads nothing by itself: a file an `<image>` names is read here, only when
        // it is a regular file of the project, and written into the document.
        const QUrl base = QUrl::fromLocalFile(file);
        const auto resolve = [&](const QString& href) -> std::optional<QByteArray> {
            // Resolved against the icon file's own URL, so a relative name points next to the
            // file.
            const QUrl target = base.resolved(QUrl(href));
            if (!target.isLocalFile() || !RegularFile::isInside(target.toLocalFile(), project))
                return std::nullopt;
            return RegularFile::read(target.toLocalFile(), kMostIconBytes,
                                     RegularFile::Overlong::Refuse);
        };
        bytes = SafeSvg::cleaned(*bytes, resolve);
        if (!bytes)
            return QImage();
    }
    return BoundedPicture::read(*bytes, kShownSide, format);
}

QImage ProjectIconStore::trimmed(const QImage& picture) {
    if (!picture.hasAlphaChannel())
        return picture;
    // Converted only to read pixels as 32-bit ARGB; the crop is taken from the original, whose
    // coordinates match.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // Inverted starting bounds let the first visible pixel set all four; right still at -1
    // afterwards means no pixel reached alpha 9.
    int left = argb.width(), top = argb.height(), right = -1, bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) < kVisibleAlpha)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return picture;
    // Example: visible pixels spanning x 20 to 235 and y 30 to 225 give a 216 by 196 copy.
    return picture.copy(left, top, right - left + 1, bottom - top + 1);
}
