#include "Model/Diff/DiffFeed.hpp"

#include "Connection/DaemonCalls.hpp"
#include "Model/Hosts/HostConnection.hpp"

struct DiffFeed::Poll::Loop {
    QPointer<DiffFeed> feed;
    QPointer<HostConnection> host;
    QString sessionID;
    std::unique_ptr<SleepHandle> wait;
    bool cancelled = false;
};

DiffFeed::Poll::~Poll() {
    m_loop->cancelled = true;
    m_loop->wait.reset();
}

DiffFeed::DiffFeed(SleepClock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

DiffFeed::~DiffFeed() = default;

std::unique_ptr<DiffFeed::Poll> DiffFeed::run(HostConnection* host, const QString& sessionID) {
    auto loop = std::make_shared<Poll::Loop>();
    loop->feed = this;
    loop->host = host;
    loop->sessionID = sessionID;
    tick(loop);
    return std::unique_ptr<Poll>(new Poll(loop));
}

void DiffFeed::tick(const std::shared_ptr<Poll::Loop>& loop) {
    if (loop->cancelled || !loop->feed)
        return;
    std::weak_ptr<Poll::Loop> weak = loop;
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

void DiffFeed::load(HostConnection* host, const QString& sessionID, std::function<void()> done) {
    if (!host || host->state() != HostConnection::State::Connected) {
        if (done)
            done();
        return;
    }
    setLoading(true);
    auto connection = host->requireConnection();
    if (!connection) {
        finish(connection.error());
        if (done)
            done();
        return;
    }
    QPointer<DiffFeed> self = this;
    callDaemon<DiffResult>(*connection.value(), QStringLiteral("git.diff"), SessionRef{sessionID},
                           [self, done = std::move(done)](LinkResult<DiffResult> result) {
                               if (!self)
                                   return;
                               self->finish(std::move(result));
                               if (done)
                                   done();
                           });
}

void DiffFeed::finish(LinkResult<DiffResult> result) {
    if (result) {
        m_diff = std::move(result).value();
        emit diffChanged();
        setError(std::nullopt);
    } else {
        m_diff.reset();
        emit diffChanged();
        setError(result.error().description());
    }
    setLoading(false);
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
