#include "Model/Assessments/SummaryStore.hpp"

#include <QPointer>
#include <QTimer>

#include "Model/Hosts/HostConnection.hpp"

SummaryStore::SummaryStore(QObject* parent) : QObject(parent) {}

std::optional<QString> SummaryStore::unavailableReason() {
    return tr("No on-device language model is available on this computer.");
}

void SummaryStore::summarize(HostConnection* host, const SessionInfo& session, bool again,
                             std::function<void(std::optional<AnswerSummary>)> done) {
    std::optional<AnswerSummary> answer;
    if (host && !again) {
        const auto it = m_summaries.constFind(host->host().id + QLatin1Char('/') + session.id);
        if (it != m_summaries.cend() && it->finishedAt == session.finishedAt)
            answer = it->summary;
    }
    QTimer::singleShot(0, this, [answer, done = std::move(done)] { done(answer); });
}
