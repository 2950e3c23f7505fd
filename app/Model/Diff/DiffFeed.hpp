// One session's working-tree diff, kept current while a view shows it: `run` asks the session's
// daemon for "git.diff" at once and then 5 seconds after each answer (on the clock that keeps
// counting while the computer sleeps), and `load` asks once more (Refresh, a status change).
//
// The feed owns its three observable fields only; the views that show it own the feed and the
// poll. A failed load drops the diff and keeps the error text; a host that is not connected leaves
// everything as it is. Overlapping loads are allowed: each applies its own outcome when it ends,
// so the last to finish decides `diff` and `error`, and the first to finish clears `loading`.
//
// GUI thread only. The feed and its polls hold the host weakly; a load that ends after its feed is
// gone is dropped.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "Connection/GitRecords.hpp"
#include "Connection/LinkError.hpp"
#include "Platform/SleepClock.hpp"

class HostConnection;

class DiffFeed : public QObject {
    Q_OBJECT
  public:
    static constexpr std::chrono::seconds kPollInterval{5};

    // `clock` must outlive the feed and its polls.
    explicit DiffFeed(SleepClock& clock = SleepClock::boot(), QObject* parent = nullptr);
    ~DiffFeed() override;

    // The diff of the last successful load; none before the first and after a failure.
    const std::optional<DiffResult>& diff() const { return m_diff; }
    // The user-facing text of the last failure; none after a success.
    const std::optional<QString>& error() const { return m_error; }
    bool loading() const { return m_loading; }

    // A running poll loop. Destroying it cancels the loop at its next wait; a load already under
    // way still lands.
    class Poll {
      public:
        ~Poll();
        Poll(const Poll&) = delete;
        Poll& operator=(const Poll&) = delete;

      private:
        friend class DiffFeed;
        struct Loop;
        explicit Poll(std::shared_ptr<Loop> loop) : m_loop(std::move(loop)) {}
        std::shared_ptr<Loop> m_loop;
    };
    [[nodiscard]] std::unique_ptr<Poll> run(HostConnection* host, const QString& sessionID);

    // One load; `done` runs when it has finished (at once when the host is not connected), unless
    // the feed is gone by then.
    void load(HostConnection* host, const QString& sessionID, std::function<void()> done = {});

  signals:
    // Emitted by every successful load, also when the diff is the same, and by every failure.
    void diffChanged();
    void errorChanged();
    void loadingChanged();

  private:
    void finish(LinkResult<DiffResult> result);
    void setError(const std::optional<QString>& error);
    void setLoading(bool loading);
    static void tick(const std::shared_ptr<Poll::Loop>& loop);

    SleepClock& m_clock;
    std::optional<DiffResult> m_diff;
    std::optional<QString> m_error;
    bool m_loading = false;
};
