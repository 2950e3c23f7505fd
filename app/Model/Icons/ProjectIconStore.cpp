#include "Model/Icons/ProjectIconStore.hpp"

std::optional<QImage> ProjectIconStore::icon(const QString& path) const {
    const auto found = m_icons.constFind(path);
    if (found == m_icons.constEnd())
        return std::nullopt;
    return *found;
}

void ProjectIconStore::load(const QString&) {}

void ProjectIconStore::setIcon(const QString& path, const QImage& icon) {
    m_icons.insert(path, icon);
    emit iconsChanged();
}
