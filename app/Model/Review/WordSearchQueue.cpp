/*
 * Holds one host's searches in a first-in-first-out deque with a count of those sent. Both
 * `enqueue` and each finished reply call `pump`, which sends from the front until the limit is
 * reached. A hash with an insertion-order list keeps outcomes by key and evicts the oldest beyond
 * the cap.
 */
#include "Model/Review/WordSearchQueue.hpp"

#include "Connection/DaemonCalls.hpp"
#include "Model/Hosts/HostConnection.hpp"

WordSearchQueue::WordSearchQueue(HostConnection* host) : QObject(host), m_host(host) {}

WordSearchQueue* WordSearchQueue::of(HostConnection* host) {
    // The constructor parents the queue to the host, so this lookup finds it on every later call.
    if (auto* queue = host->findChild<WordSearchQueue*>(QString(), Qt::FindDirectChildrenOnly))
        return queue;
    return new WordSearchQueue(host);
}

void WordSearchQueue::enqueue(QObject* owner, const QString& sessionID, const QStringList& words,
                              Reply reply) {
    m_waiting.push_back(Search{owner, sessionID, words, std::move(reply)});
    pump();
}

void WordSearchQueue::cancel(const QObject* owner) {
    std::erase_if(m_waiting, [owner](const Search& search) {
        // Also drops waiting searches whose owner is already destroyed.
        return !search.owner || search.owner.data() == owner;
    });
}

void WordSearchQueue::pump() {
    while (m_inFlight < kInFlight && !m_waiting.empty()) {
        Search search = std::move(m_waiting.front());
        m_waiting.pop_front();
        // A dead owner's search is dropped without a reply and takes no slot.
        if (search.owner)
            send(std::move(search));
    }
}

void WordSearchQueue::send(Search search) {
    auto connection = m_host->requireConnection();
    if (!connection) {
        // Replies at once, without taking a slot, so `pump` goes on to the next search.
        search.reply(connection.error());
        return;
    }
    ++m_inFlight;
    QPointer<QObject> owner = search.owner;
    callDaemon<GrepResult>(
        *connection.value(), QStringLiteral("git.grep"), GrepParams{search.sessionID, search.words},
        this, [this, owner, reply = std::move(search.reply)](LinkResult<GrepResult> result) {
            // Freed even when the owner is gone, so an abandoned search never holds a slot.
            --m_inFlight;
            if (owner)
                reply(std::move(result));
            pump();
        });
    emit sent();
}

std::optional<UsageOutcome> WordSearchQueue::outcome(const QString& key) const {
    const auto found = m_outcomes.constFind(key);
    if (found == m_outcomes.constEnd())
        return std::nullopt;
    return *found;
}

void WordSearchQueue::keep(const QString& key, UsageOutcome value) {
    // Keeping a key again replaces its value but keeps its first place, so eviction follows first
    // insertion, not last use.
    if (!m_outcomes.contains(key))
        m_outcomeOrder << key;
    m_outcomes.insert(key, std::move(value));
    // For example, the 65th distinct key evicts the first one kept.
    while (m_outcomeOrder.size() > kKeptOutcomes)
        m_outcomes.remove(m_outcomeOrder.takeFirst());
}
