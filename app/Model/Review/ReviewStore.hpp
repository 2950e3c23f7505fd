// The review marks of each session's changed files, stored under "review.v1" with the time each
// was last used. Holds a reference to the defaults store, which must outlive it; GUI thread.
#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>

class DefaultsStore;

class ReviewStore : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kKey = "review.v1";

    // `now` is the clock of the last-use times (the current time when none).
    explicit ReviewStore(DefaultsStore& defaults, std::function<QDateTime()> now = nullptr,
                         QObject* parent = nullptr);

  private:
    DefaultsStore& m_defaults;
    std::function<QDateTime()> m_now;
};
