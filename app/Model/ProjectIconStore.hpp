// The icons found for local project folders, kept in memory for the life of the app. GUI thread.
#pragma once

#include <QObject>

class ProjectIconStore : public QObject {
    Q_OBJECT
  public:
    explicit ProjectIconStore(QObject* parent = nullptr) : QObject(parent) {}
};
