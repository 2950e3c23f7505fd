/*
 * Requests enter at `summarize`, which answers from the stored entry, joins the task under way, or
 * starts a new `Task` tracked under the session's key. `run` asks the daemon for the last answer,
 * `answerRead` hands it to the summarizer, and `finish` and `fail` write the outcome back before
 * `yield` gives it to the task's waiters. A task is shared by the store's map and its own
 * callbacks, so each callback checks `cancelled` and a QPointer to the store before it touches
 * either.
 */
#include "Model/Assessments/SummaryStore.hpp"

#include <QTimer>

#include "Connection/DaemonCalls.hpp"
#include "Model/Hosts/HostConnection.hpp"

SummaryStore::SummaryStore(LanguageModel& model, QObject* parent)
    : QObject(parent), m_model(model) {}

// Marking each task cancelled makes its pending callbacks return at their first check, so none
// touches the destroyed store; their waiters are not called.
SummaryStore::~SummaryStore() {
    for (const auto& task : std::as_const(m_tasks)) {
        task->cancelled = true;
        if (task->call)
            task->call->cancel();
    }
}

// For host "h1" and session "s2" the key is "h1/s2".
QString SummaryStore::key(const QString& hostID, const QString& sessionID) {
    return hostID + QLatin1Char('/') + sessionID;
}

std::optional<SummaryStore::Entry> SummaryStore::entry(const QString& hostID,
                                                       const QString& sessionID) const {
    const auto it = m_entries.constFind(key(hostID, sessionID));
    if (it == m_entries.cend())
        return std::nullopt;
    return *it;
}

void SummaryStore::summarize(HostConnection* host, const SessionInfo& session, bool again,
                             Done done) {
    if (!host)
        return later(std::move(done), std::nullopt);
    const QString k = key(host->host().id, session.id);
    const auto stored = m_entries.constFind(k);
    // A stored entry counts only for the same `finishedAt`; a newer answer, or `again`, falls
    // through to new work.
    if (!again && stored != m_entries.cend() && stored->answer == session.finishedAt) {
        if (stored->phase.kind == Phase::Kind::Done)
            return later(std::move(done), stored->phase.summary);
        // A loading entry whose task is gone or cancelled has no one left to answer, so the caller
        // gets none.
        if (stored->phase.kind == Phase::Kind::Loading) {
            if (const auto running = m_tasks.value(k); running && !running->cancelled)
                running->waiters.push_back(std::move(done));
            else
                later(std::move(done), std::nullopt);
            return;
        }
        // A failed summary is tried again.
    }
    // Returning before `setEntry` leaves no entry at all while the model cannot be used.
    if (Summarizer::unavailableReason(m_model))
        return later(std::move(done), std::nullopt);
    // The old task's waiters get none through `later`, and its callbacks return at their
    // `cancelled` check.
    if (const auto running = m_tasks.value(k))
        cancel(*running);
    // The loading entry carries this answer's `finishedAt`, which `finish` later compares with the
    // task's.
    setEntry(k, {session.finishedAt, Phase::loading()});
    auto task = std::make_shared<Task>();
    // The id tells this task from a later one under the same key, so `finish` untracks only its
    // own.
    task->id = ++m_nextTask;
    task->answer = session.finishedAt;
    task->waiters.push_back(std::move(done));
    m_tasks.insert(k, task);
    run(task, host, session, k);
}

void SummaryStore::run(const std::shared_ptr<Task>& task, HostConnection* host,
                       const SessionInfo& session, const QString& key) {
    const auto connection = host->requireConnection();
    if (!connection) {
        // Callers hear of it from the event loop, as of every other outcome.
        QTimer::singleShot(0, this, [this, task, key, message = connection.error().description()] {
            // A newer request may have cancelled this task before the timer fires.
            if (!task->cancelled)
                fail(task, key, message);
        });
        return;
    }
    // The daemon's reply can come after the store is gone; the waiters then get none.
    QPointer<SummaryStore> self(this);
    callDaemon<LastAnswer>(
        *connection.value(), QStringLiteral("session.last_answer"), SessionRef{session.id},
        [self, task, key](LinkResult<LastAnswer> reply) {
            if (task->cancelled)
                return;
            if (!self)
                return yield(*task, std::nullopt);
            if (!reply)
                return self->fail(task, key, reply.error().description());
            self->answerRead(task, key, reply.value());
        },
        kAnswerTimeoutSeconds);
}

void SummaryStore::answerRead(const std::shared_ptr<Task>& task, const QString& key,
                              const LastAnswer& answer) {
    // A blank answer is stored as a failure without asking the model.
    if (answer.text.trimmed().isEmpty())
        return fail(task, key, tr("There is no answer to summarize yet."));
    const bool fromScreen = answer.source == QLatin1String("screen");
    QPointer<SummaryStore> self(this);
    // The call is kept so that `cancel` and the destructor can stop the model's work.
    task->call = Summarizer::summarize(
        m_model, answer.text, [self, task, key, fromScreen](Summarizer::Outcome outcome) {
            if (task->cancelled)
                return;
            // The waiters get the summary even when the store is gone and nothing can be stored.
            if (auto* summary = std::get_if<AnswerSummary>(&outcome)) {
                if (self)
                    self->finish(key, *task, Phase::done(*summary, fromScreen));
                return yield(*task, *summary);
            }
            const auto& failure = std::get<LanguageModel::Failure>(outcome);
            // A cancelled model call stores no failure; its waiters get none.
            if (failure.kind == LanguageModel::FailureKind::Cancelled || !self)
                return yield(*task, std::nullopt);
            self->fail(task, key, failure.message);
        });
}

void SummaryStore::fail(const std::shared_ptr<Task>& task, const QString& key,
                        const QString& message) {
    finish(key, *task, Phase::failed(message));
    yield(*task, std::nullopt);
}

void SummaryStore::finish(const QString& key, const Task& task, const Phase& phase) {
    const auto stored = m_entries.constFind(key);
    const std::optional<quint64> current =
        stored == m_entries.cend() ? std::nullopt : stored->answer;
    // Work for answer 5 ending after a request for answer 7 took the key stores nothing.
    if (current != task.answer)
        return;
    setEntry(key, {task.answer, phase});
    if (const auto tracked = m_tasks.value(key); tracked && tracked->id == task.id)
        m_tasks.remove(key);
}

// Waiters hear through `later` because `cancel` runs inside `summarize`, and they must be answered
// from the event loop.
void SummaryStore::cancel(Task& task) {
    task.cancelled = true;
    if (task.call)
        task.call->cancel();
    for (Done& waiter : std::exchange(task.waiters, {}))
        later(std::move(waiter), std::nullopt);
}

// With the store as the timer's context, a store destroyed before the timer fires never calls
// `done`.
void SummaryStore::later(Done done, std::optional<AnswerSummary> summary) {
    QTimer::singleShot(0, this,
                       [done = std::move(done), summary = std::move(summary)] { done(summary); });
}

// The list is emptied before any waiter runs, so each waiter runs once, even if it calls
// `summarize` again.
void SummaryStore::yield(Task& task, const std::optional<AnswerSummary>& summary) {
    for (Done& waiter : std::exchange(task.waiters, {}))
        waiter(summary);
}

// An equal entry changes nothing, so `entryChanged` is emitted only for a real change.
void SummaryStore::setEntry(const QString& key, const Entry& entry) {
    const auto stored = m_entries.constFind(key);
    if (stored != m_entries.cend() && *stored == entry)
        return;
    m_entries.insert(key, entry);
    emit entryChanged(key);
}
