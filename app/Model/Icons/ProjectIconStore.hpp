// The icons found for local project folders, kept in memory for the life of the app. GUI thread.
//
// For now it only keeps what it is given (`setIcon`); looking a folder's own icon up comes with
// the project icons, so `load` finds nothing yet.
#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

class ProjectIconStore : public QObject {
    Q_OBJECT
  public:
    explicit ProjectIconStore(QObject* parent = nullptr) : QObject(parent) {}

    // The icon found for the local folder `path`, if any.
    std::optional<QImage> icon(const QString& path) const;
    // Looks for the folder's icon; `iconsChanged` follows when one is found.
    void load(const QString& path);
    void setIcon(const QString& path, const QImage& icon);

  signals:
    void iconsChanged();

  private:
    QHash<QString, QImage> m_icons;
};
