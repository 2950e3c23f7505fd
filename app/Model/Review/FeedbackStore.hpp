// The review comments of each session, kept in memory until they are sent to the agent. GUI
// thread.
#pragma once

#include <QObject>

class FeedbackStore : public QObject {
    Q_OBJECT
  public:
    explicit FeedbackStore(QObject* parent = nullptr) : QObject(parent) {}
};
