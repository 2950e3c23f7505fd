// One session's working-tree diff, kept current while a view shows it: `run` asks the session's
// daemon for "git.diff" at once and then 5 seconds after each answer (on the clock that keeps
// counting while the computer sleeps), and `load` asks once more (Refresh, a status change).
//
// One feed serves every view of a session (`shared`): the changes panel and the Changes window
// show the same diff from the same loads, and their polls are one poll loop, which runs while any
// of them polls. The feed owns its observable fields only; the views that show it hold it. A
// failed load drops the diff and keeps the error text; a host that is not connected leaves
// everything as it is. A repository with tens of thousands of changes can keep git busy for most
// of a minute, so loads never overlap: a load asked for while one is under way runs once after it
// (however many were asked for, with the latest session id), and a result for another session id
// than that one's is dropped. A load under way for longer than `kStaleAfter` makes the diff shown
// `stale` until it ends.
//
// A large reply is decoded off the GUI thread (DaemonConnection), and compared there with the diff
// the feed holds: an equal diff changes nothing and notifies no one, so a poll of an unchanged
// working tree costs the window next to nothing.
//
// GUI thread only. The feed and its polls hold the host weakly; a load that ends after its feed is
// gone is dropped.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "Connection/GitRecords.hpp"
#include "Connection/LinkError.hpp"
#include "Platform/SleepClock.hpp"

class HostConnection;

class DiffFeed : public QObject {
    Q_OBJECT
  public:
    static constexpr std::chrono::seconds kPollInterval{5};
    // How long a load may run before the diff shown counts as stale.
    static constexpr std::chrono::seconds kStaleAfter{1};

    // `clock` must outlive the feed and its polls.
    explicit DiffFeed(SleepClock& clock = SleepClock::boot(), QObject* parent = nullptr);
    ~DiffFeed() override;

    // The diff of the last successful load; none before the first and after a failure.
    const std::optional<DiffResult>& diff() const { return m_diff; }
    // The user-facing text of the last failure; none after a success.
    const std::optional<QString>& error() const { return m_error; }
    bool loading() const { return m_loading; }
    // A load has been under way for longer than `kStaleAfter`: what `diff` holds may be out of
    // date, and the views say they are checking for changes.
    bool stale() const { return m_stale; }

    // The feed of `sessionID` on `host` that every view of the session shares, made (with
    // `clock`) when no view holds one; it goes with its last holder. GUI thread.
    static std::shared_ptr<DiffFeed> shared(HostConnection* host, const QString& sessionID,
                                            SleepClock& clock);

    // A hold on the feed's poll loop. The loop runs while any of its holds is alive: destroying
    // the last cancels it at its next wait; a load already under way still lands.
    class Poll {
      public:
        ~Poll();
        Poll(const Poll&) = delete;
        Poll& operator=(const Poll&) = delete;

      private:
        friend class DiffFeed;
        struct Loop;
        struct Hold;
        explicit Poll(std::shared_ptr<Hold> hold) : m_hold(std::move(hold)) {}
        std::shared_ptr<Hold> m_hold;
    };
    // Starts the poll loop (its first load at once), or joins the one running for the same host
    // and session, which loads on its own schedule.
    [[nodiscard]] std::unique_ptr<Poll> run(HostConnection* host, const QString& sessionID);

    // One load; `done` runs when it has finished (at once when the host is not connected), unless
    // the feed is gone by then. Asked for while a load is under way, it runs after that one, and
    // `done` runs when it has finished.
    void load(HostConnection* host, const QString& sessionID, std::function<void()> done = {});

  signals:
    // Emitted by every load that brings another diff than the one held, and by every failure.
    void diffChanged();
    void errorChanged();
    void loadingChanged();
    void staleChanged();

  private:
    // What a load brought: the diff, or why none came, or that the diff held is still current.
    struct Unchanged {};
    using Outcome = std::variant<Unchanged, LinkResult<DiffResult>>;
    // A load asked for while another was under way, with everything asked of it.
    struct FollowUp {
        QPointer<HostConnection> host;
        QString sessionID;
        std::vector<std::function<void()>> done;
    };

    void start(HostConnection* host, const QString& sessionID,
               std::vector<std::function<void()>> done);
    void finish(const QString& sessionID, Outcome outcome, std::vector<std::function<void()>> done);
    void apply(LinkResult<DiffResult> result);
    void setError(const std::optional<QString>& error);
    void setLoading(bool loading);
    void setStale(bool stale);
    static void tick(const std::shared_ptr<Poll::Loop>& loop);

    SleepClock& m_clock;
    std::optional<DiffResult> m_diff;
    std::optional<QString> m_error;
    bool m_loading = false;
    bool m_stale = false;
    bool m_inFlight = false;
    std::optional<FollowUp> m_followUp;
    std::unique_ptr<SleepHandle> m_staleTimer;
    std::weak_ptr<Poll::Hold> m_running;
};
