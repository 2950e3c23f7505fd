// The summaries of agents' last answers, one per session ("<hostID>/<sessionID>"), kept in memory;
// this build carries no on-device language model, so none can be made. GUI thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "Connection/SessionRecords.hpp"

class HostConnection;

struct AnswerSummary {
    QString headline;
};

class SummaryStore : public QObject {
    Q_OBJECT
  public:
    explicit SummaryStore(QObject* parent = nullptr);

    // Why no summary can be made; none when the language model can be used.
    static std::optional<QString> unavailableReason();

    // The summary of the session's last answer, from the event loop: the one already made for the
    // same finish time unless `again`; none when no summary could be made.
    void summarize(HostConnection* host, const SessionInfo& session, bool again,
                   std::function<void(std::optional<AnswerSummary>)> done);

  private:
    struct Entry {
        std::optional<quint64> finishedAt;
        AnswerSummary summary;
    };
    QHash<QString, Entry> m_summaries;
};
