// The risk assessments of changes, per session and file, kept in memory. GUI thread.
#pragma once

#include <QObject>

class AssessmentStore : public QObject {
    Q_OBJECT
  public:
    explicit AssessmentStore(QObject* parent = nullptr) : QObject(parent) {}
};
