#include "Model/Icons/ProjectIconStore.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>

#include "Model/Icons/ProjectIconLookup.hpp"

namespace {

constexpr std::chrono::seconds kRecheckAfter{30};
constexpr int kScalableSide = 256;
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
    if (checked != m_checkedAt.constEnd() && m_clock() - *checked < kRecheckAfter)
        return;
    if (m_pending.contains(path))
        return;
    m_pending.insert(path);
    QPointer<ProjectIconStore> self(this);
    QThreadPool::globalInstance()->start([self, path, lookup = m_lookup] {
        const std::optional<QString> file = lookup(path);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, path, file] {
                if (self)
                    self->finish(path, file);
            },
            Qt::QueuedConnection);
    });
}

void ProjectIconStore::finish(const QString& path, const std::optional<QString>& file) {
    m_checkedAt.insert(path, m_clock());
    Source source{file, std::nullopt};
    if (file) {
        const QFileInfo info(*file);
        if (info.exists())
            source.modified = info.lastModified();
    }
    const auto known = m_sources.constFind(path);
    if (m_icons.contains(path) && known != m_sources.constEnd() && *known == source) {
        m_pending.remove(path);
        return;
    }
    m_sources.insert(path, source);
    const QImage found = file ? picture(*file) : QImage();
    m_icons.insert(path, found.isNull() ? QImage() : trimmed(found));
    m_pending.remove(path);
    emit iconsChanged();
}

void ProjectIconStore::setIcon(const QString& path, const QImage& icon) {
    m_icons.insert(path, icon);
    emit iconsChanged();
}

QImage ProjectIconStore::picture(const QString& file) {
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (reader.format() == "svg" || reader.format() == "svgz") {
        const QSize drawn = size.isValid() && !size.isEmpty()
                                ? size.scaled(kScalableSide, kScalableSide, Qt::KeepAspectRatio)
                                : QSize(kScalableSide, kScalableSide);
        reader.setScaledSize(drawn);
    }
    return reader.read();
}

QImage ProjectIconStore::trimmed(const QImage& picture) {
    if (!picture.hasAlphaChannel())
        return picture;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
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
    return picture.copy(left, top, right - left + 1, bottom - top + 1);
}
