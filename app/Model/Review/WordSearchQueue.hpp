// One host's word searches ("git.grep"): at most `kInFlight` go to its daemon at a time, the rest
// wait in order. A daemon runs each search over the whole repository, so a page with thousands of
// changed definitions sent all at once would hold up every session's diff on that host; queued
// here, a search waits for its turn and the diffs get theirs.
//
// Each search belongs to an owner: searches still waiting are dropped when their owner is gone
// or cancels them (a page that is left asks nothing more), and a reply reaches a live owner only.
// A search already sent runs to its end.
//
// The queue also keeps the outcomes of the last pages searched, by a key their owner chooses (the
// page's fingerprint), so that coming back to a page asks nothing again.
//
// GUI thread only. `of` makes one queue per host connection, a child of it.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

#include "Connection/GitRecords.hpp"
#include "Connection/LinkError.hpp"
#include "Model/Review/ChangedSymbol.hpp"

class HostConnection;

// What a page's search found: its changed symbols, their uses by name, whether the daemon cut a
// list short, the names whose uses are all known, and the names left out of the search.
struct UsageOutcome {
    QList<ChangedSymbol> symbols;
    QHash<QString, QList<GrepResult::Match>> uses;
    bool truncated = false;
    QSet<QString> searched;
    QSet<QString> notSearched;
};

class WordSearchQueue : public QObject {
    Q_OBJECT
  public:
    // Searches of one host in flight at once.
    static constexpr int kInFlight = 2;
    // Outcomes kept for pages searched before.
    static constexpr qsizetype kKeptOutcomes = 64;

    using Reply = std::function<void(LinkResult<GrepResult>)>;

    // The queue of `host`, made on first use.
    static WordSearchQueue* of(HostConnection* host);

    // Queues a search of `words` in session `sessionID`'s repository on behalf of `owner`.
    void enqueue(QObject* owner, const QString& sessionID, const QStringList& words, Reply reply);
    // Drops the searches of `owner` that are still waiting.
    void cancel(const QObject* owner);

    int inFlight() const { return m_inFlight; }
    qsizetype waiting() const { return qsizetype(m_waiting.size()); }

    // The outcome kept under `key`, if any.
    std::optional<UsageOutcome> outcome(const QString& key) const;
    // Keeps `value` under `key`; the oldest outcome goes once `kKeptOutcomes` are kept.
    void keep(const QString& key, UsageOutcome value);

  signals:
    // A search went to the daemon; `inFlight()` counts it.
    void sent();

  private:
    explicit WordSearchQueue(HostConnection* host);

    struct Search {
        QPointer<QObject> owner;
        QString sessionID;
        QStringList words;
        Reply reply;
    };

    void pump();
    void send(Search search);

    HostConnection* m_host;
    std::deque<Search> m_waiting;
    int m_inFlight = 0;
    QHash<QString, UsageOutcome> m_outcomes;
    QStringList m_outcomeOrder;  // oldest first
};
