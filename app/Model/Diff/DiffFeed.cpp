/*
 * Every load goes through `load`, which starts it at once or folds it into `m_followUp`. `start`
 * sends "git.diff" with a reader whose first function decodes and compares the reply and whose
 * second passes the outcome to `finish`. `finish` applies the outcome, starts the follow-up if
 * there is one, and clears `loading` and `stale` only when nothing is left in flight. Polling is a
 * `Loop` owned by `Hold`s: `tick` loads, sleeps `kPollInterval` on the clock, and ticks again.
 * `shared` keeps a static registry of weakly held feeds, one per host and session.
 */
#include "Model/Diff/DiffFeed.hpp"

#include "Connection/DaemonCalls.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Platform/OffThread.hpp"

// Only `Hold`s own a loop; its own callbacks capture it weakly, so it lives only as long as some
// `Hold` does.
struct DiffFeed::Poll::Loop {
    QPointer<DiffFeed> feed;
    QPointer<HostConnection> host;
    QString sessionID;
    std::unique_ptr<SleepHandle> wait;
    bool cancelled = false;
};

// When the last `Poll` goes, its `Hold` sets `cancelled`, which stops `tick` at its next check,
// and drops the pending sleep handle.
struct DiffFeed::Poll::Hold {
    std::shared_ptr<Loop> loop;
    ~Hold() {
        loop->cancelled = true;
        loop->wait.reset();
    }
};

DiffFeed::Poll::~Poll() = default;

std::shared_ptr<DiffFeed> DiffFeed::shared(HostConnection* host, const QString& sessionID,
                                           SleepClock& clock) {
    struct Entry {
        QPointer<HostConnection> host;
        QString sessionID;
        std::weak_ptr<DiffFeed> feed;
    };
    static std::vector<Entry> entries;
    // Entries whose feed no view holds, or whose host is destroyed, are pruned on every call; the
    // lookup below therefore never locks an expired feed.
    std::erase_if(entries, [](const Entry& e) { return e.feed.expired() || !e.host; });
    for (const Entry& e : entries) {
        if (e.host == host && e.sessionID == sessionID)
            return e.feed.lock();
    }
    auto feed = std::make_shared<DiffFeed>(clock);
    // A null host is never registered, so every call with one gets a fresh feed.
    if (host)
        entries.push_back({host, sessionID, feed});
    return feed;
}

DiffFeed::DiffFeed(SleepClock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

DiffFeed::~DiffFeed() = default;

std::unique_ptr<DiffFeed::Poll> DiffFeed::run(HostConnection* host, const QString& sessionID) {
    // `m_running` is weak, so the feed never keeps a loop alive; a new `Poll` for the same host
    // and session shares the running `Hold`.
    if (auto running = m_running.lock();
        running && running->loop->host == host && running->loop->sessionID == sessionID)
        return std::unique_ptr<Poll>(new Poll(running));
    auto loop = std::make_shared<Poll::Loop>();
    loop->feed = this;
    loop->host = host;
    loop->sessionID = sessionID;
    auto hold = std::make_shared<Poll::Hold>();
    hold->loop = loop;
    m_running = hold;
    tick(loop);
    return std::unique_ptr<Poll>(new Poll(hold));
}

void DiffFeed::tick(const std::shared_ptr<Poll::Loop>& loop) {
    if (loop->cancelled || !loop->feed)
        return;
    std::weak_ptr<Poll::Loop> weak = loop;
    // The next sleep starts only when the load has finished, so 5 seconds count from each answer,
    // not from each request.
    loop->feed->load(loop->host, loop->sessionID, [weak] {
        auto alive = weak.lock();
        if (!alive || alive->cancelled || !alive->feed)
            return;
        alive->wait = alive->feed->m_clock.sleep(kPollInterval, [weak] {
            if (auto again = weak.lock())
                tick(again);
        });
    });
}

// A host that is not connected runs `done` at once and leaves the diff, error and flags as they
// are.
void DiffFeed::load(HostConnection* host, const QString& sessionID, std::function<void()> done) {
    if (!host || host->state() != HostConnection::State::Connected) {
        if (done)
            done();
        return;
    }
    std::vector<std::function<void()>> dones;
    if (done)
        dones.push_back(std::move(done));
    if (!m_inFlight) {
        start(host, sessionID, std::move(dones));
        return;
    }
    // Three loads asked for during one load become one follow-up that carries the latest host and
    // session and all three `done`s.
    if (!m_followUp)
        m_followUp.emplace();
    m_followUp->host = host;
    m_followUp->sessionID = sessionID;
    for (auto& waiting : dones)
        m_followUp->done.push_back(std::move(waiting));
}

void DiffFeed::start(HostConnection* host, const QString& sessionID,
                     std::vector<std::function<void()>> done) {
    m_inFlight = true;
    setLoading(true);
    // The stale timer starts only when none is pending and the diff is not already stale; `finish`
    // drops it once nothing is in flight.
    if (!m_staleTimer && !m_stale)
        m_staleTimer = m_clock.sleep(kStaleAfter, [this] { setStale(true); });
    auto connection = host->requireConnection();
    // A connection failure ends the load at once, without waiting for the event loop, and `apply`
    // drops the diff.
    if (!connection) {
        finish(sessionID, LinkResult<DiffResult>(connection.error()), std::move(done));
        return;
    }
    // The worker that decodes a large reply compares it with the diff held, which it shares
    // (QList's data is shared, not copied) and only reads: loads never overlap, so it is still
    // the diff held when the outcome lands.
    DaemonConnection::ReplyReader reader{
        [held = m_diff](const QByteArray&, const nlohmann::json& envelope) {
            auto result = decodeReply<DiffResult>(envelope);
            // Comparing an optional with a value is equal only when a diff is held, which is only
            // after a success, so `Unchanged` never leaves a stale error behind.
            if (result && held == result.value())
                return std::any(Outcome(Unchanged{}));
            return std::any(Outcome(std::move(result)));
        },
        [this, sessionID, done = std::move(done)](LinkResult<std::any> answer) mutable {
            // The `any_cast` holds because the first function always returns an `Outcome`.
            finish(sessionID,
                   answer ? std::any_cast<Outcome>(std::move(answer).value())
                          : Outcome(LinkResult<DiffResult>(answer.error())),
                   std::move(done));
        }};
    const SessionRef params{sessionID};
    connection.value()->callLine(requestEncoder(QStringLiteral("git.diff"), params),
                                 encodingOf(params), this, std::move(reader));
}

void DiffFeed::finish(const QString& sessionID, Outcome outcome,
                      std::vector<std::function<void()>> done) {
    // An `Unchanged` outcome is never applied, so it neither emits `diffChanged` nor touches the
    // error.
    m_inFlight = false;
    // A load asked for another session meanwhile: this outcome is of no use any more.
    const bool superseded = m_followUp && m_followUp->sessionID != sessionID;
    if (auto* result = std::get_if<LinkResult<DiffResult>>(&outcome); result && !superseded)
        apply(std::move(*result));
    QPointer<DiffFeed> self = this;
    if (m_followUp) {
        FollowUp next = std::move(*m_followUp);
        m_followUp.reset();
        // `start` sets `m_inFlight` again, so the flags below stay set while the follow-up runs.
        if (next.host && next.host->state() == HostConnection::State::Connected)
            start(next.host, next.sessionID, std::move(next.done));
        else
            done.insert(done.end(), next.done.begin(), next.done.end());
    }
    if (!m_inFlight) {
        m_staleTimer.reset();
        setStale(false);
        setLoading(false);
    }
    for (const auto& finished : done) {
        // A `done` may release the feed's last holder; the remaining callbacks are then skipped.
        if (!self)
            return;
        if (finished)
            finished();
    }
}

// Both branches emit `diffChanged`, success or failure alike; only `Unchanged` outcomes skip it,
// because they never get here.
void DiffFeed::apply(LinkResult<DiffResult> result) {
    // Freeing the diff held (tens of thousands of files, perhaps) is a worker's job.
    if (m_diff)
        releaseOffThread(*std::exchange(m_diff, std::nullopt));
    if (result) {
        m_diff = std::move(result).value();
        emit diffChanged();
        setError(std::nullopt);
    } else {
        m_diff.reset();
        emit diffChanged();
        setError(result.error().description());
    }
}

void DiffFeed::setError(const std::optional<QString>& error) {
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

void DiffFeed::setLoading(bool loading) {
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void DiffFeed::setStale(bool stale) {
    if (m_stale == stale)
        return;
    m_stale = stale;
    emit staleChanged();
}
