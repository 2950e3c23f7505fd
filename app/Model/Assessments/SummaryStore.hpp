// The summaries of agents' last answers, one entry per session ("<host id>/<session id>"), kept in
// memory for the app's life, and the work that makes them: the answer from the session's daemon
// ("session.last_answer"), then the summarizer.
//
// One finished answer (the session's `finishedAt`) is summarised once: a later request for the
// same answer gets the stored summary, or joins the work under way; a request for a newer answer,
// a request `again` and one after a failure start new work and cancel the old (whose callers then
// get none). Only the work a key tracks may untrack it, so old work that ends late never leaves
// a newer request untracked. Every request ends: the daemon call has a time-out and the model's
// calls do, so an entry never stays loading. Nothing is stored while the model is unavailable.
//
// GUI thread; work still running when the store is destroyed ends without storing anything.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Connection/SessionRecords.hpp"
#include "Model/Assessments/Summarizer.hpp"

class HostConnection;
class LanguageModel;

class SummaryStore : public QObject {
    Q_OBJECT
  public:
    struct Phase {
        enum class Kind { Loading, Done, Failed };
        Kind kind = Kind::Loading;
        AnswerSummary summary;    // Done
        bool fromScreen = false;  // Done: the daemon read the answer off the terminal's screen
        QString message;          // Failed

        static Phase loading() { return {}; }
        static Phase done(AnswerSummary summary, bool fromScreen) {
            return {Kind::Done, std::move(summary), fromScreen, {}};
        }
        static Phase failed(QString message) {
            return {Kind::Failed, {}, false, std::move(message)};
        }
        friend bool operator==(const Phase&, const Phase&) = default;
    };
    struct Entry {
        std::optional<quint64> answer;  // the session's `finishedAt` when it was asked for
        Phase phase;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    using Done = std::function<void(std::optional<AnswerSummary>)>;

    static constexpr int kAnswerTimeoutSeconds = 30;

    explicit SummaryStore(LanguageModel& model, QObject* parent = nullptr);
    ~SummaryStore() override;

    static QString key(const QString& hostID, const QString& sessionID);
    std::optional<Entry> entry(const QString& hostID, const QString& sessionID) const;

    // The summary of the session's current answer, to `done` once, from the event loop; none when
    // there is none to give (model unavailable, failure, cancelled by a newer request).
    void summarize(HostConnection* host, const SessionInfo& session, bool again, Done done);

  signals:
    void entryChanged(const QString& key);

  private:
    struct Task {
        quint64 id = 0;
        std::optional<quint64> answer;
        std::shared_ptr<ModelCall> call;
        bool cancelled = false;
        std::vector<Done> waiters;
    };

    void run(const std::shared_ptr<Task>& task, HostConnection* host, const SessionInfo& session,
             const QString& key);
    void answerRead(const std::shared_ptr<Task>& task, const QString& key,
                    const LastAnswer& answer);
    // Stores `phase` for `answer` unless a request for another answer took the key over, and
    // untracks the key's work when it is `task`'s.
    void finish(const QString& key, const Task& task, const Phase& phase);
    void fail(const std::shared_ptr<Task>& task, const QString& key, const QString& message);
    void cancel(Task& task);
    void later(Done done, std::optional<AnswerSummary> summary);
    static void yield(Task& task, const std::optional<AnswerSummary>& summary);
    void setEntry(const QString& key, const Entry& entry);

    LanguageModel& m_model;
    QHash<QString, Entry> m_entries;
    QHash<QString, std::shared_ptr<Task>> m_tasks;
    quint64 m_nextTask = 0;
};
