/*
 * Turns one diff file into its changed symbols and their uses in three hops. `load` parses the
 * patch on a worker thread. `symbolsFound` takes the result back on the GUI thread and either
 * reuses an outcome the host's `WordSearchQueue` kept under the same key or calls `search`.
 * `search` splits the names into batches whose replies gather in a shared `Search` record until
 * `searchFinished` merges them. Every hop carries the generation taken in `load` and returns early
 * once `m_generation` has moved on, and every property change goes through `setState`.
 */
#include "Model/Review/FileUsage.hpp"

#include <QCryptographicHash>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <utility>

#include "Connection/DaemonCalls.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Model/Review/WordSearchQueue.hpp"
#include "Platform/FreedMemory.hpp"

namespace {

// Patches longer than this (in characters) are a large file's whole diff: the memory its search
// for definitions took is handed back to the system once it is done.
constexpr qsizetype kGivenBackPatch = 1024 * 1024;

// The replies of one search, gathered until the last batch has answered.
struct Search {
    // `batches[i]` and `results[i]` belong together: slot i is filled only by the reply to batch
    // i, so replies may arrive in any order.
    QList<QStringList> batches;
    QList<std::optional<GrepResult>> results;
    // Batches still without a reply; the reply that brings it to zero is the one that merges.
    qsizetype pending = 0;
    bool failed = false;
};

}  // namespace

FileUsage::FileUsage(QObject* parent) : QObject(parent) {}

FileUsage::~FileUsage() {
    // Asks the queue to drop the batches this object still has waiting.
    cancelWaiting();
}

qsizetype FileUsage::useCount(const QString& name) const {
    // `value()` of an absent name yields an empty list, so a name without matches counts 0, as
    // does every name before a search succeeded.
    return m_uses ? m_uses->value(name).size() : 0;
}

QStringList FileUsage::descriptions() const {
    QStringList lines;
    for (const ChangedSymbol& symbol : m_symbols) {
        QString line =
            QStringLiteral("%1 (%2): %3")
                .arg(symbol.name, symbol.kind,
                     symbol.isRemoved() ? QStringLiteral("removed") : QStringLiteral("changed"));
        // A count is written only for names the last search covered; a name left out past
        // `kMaxSearched`, or match-free in a cut-short batch, keeps just "changed" or "removed".
        // Example: a removed `parse` with 2 uses reads "parse (function): removed, still used 2
        // times".
        if (m_uses && searched(symbol.name)) {
            const qsizetype n = useCount(symbol.name);
            line += QStringLiteral(", ");
            if (symbol.isRemoved() && n > 0)
                line += QStringLiteral("still ");
            if (n == 0)
                line += QStringLiteral("no other uses");
            else if (n == 1)
                line += QStringLiteral("used 1 time");
            else
                line += QStringLiteral("used %1 times").arg(n);
        }
        lines << line;
    }
    return lines;
}

void FileUsage::load(HostConnection* host, const QString& sessionID, const DiffFile& file) {
    // Taking the generation first lets every callback of an older load see the mismatch and
    // return.
    const quint64 generation = ++m_generation;
    cancelWaiting();
    const std::optional<SyntaxLanguage> language = syntaxLanguageForPath(file.path);
    // Without a language there is nothing to parse: the symbols are cleared while the uses and
    // flags pass through unchanged. `changed` is emitted here only if a find was running, because
    // `setState` already emits when the symbols really change.
    if (!language) {
        const bool wasFinding = std::exchange(m_finding, false);
        setState({}, m_uses, m_truncated, m_unavailable, m_searched, m_notSearched);
        if (wasFinding)
            emit changed();
        return;
    }
    // Emits only on the false-to-true change, so back-to-back loads don't repeat the signal.
    if (!std::exchange(m_finding, true))
        emit changed();
    // The old symbols and uses stay visible while the new ones are found.
    struct Found {
        QList<ChangedSymbol> symbols;
        QString key;
    };
    // Parented to this object, so the watcher goes away with it and its slot cannot run
    // afterwards.
    auto* watcher = new QFutureWatcher<Found>(this);
    // The host may be gone when parsing ends; the `QPointer` then reads as null and `symbolsFound`
    // skips both the kept outcome and the search.
    QPointer<HostConnection> weakHost = host;
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, generation, weakHost, sessionID, path = file.path] {
                watcher->deleteLater();
                Found found = watcher->result();
                symbolsFound(generation, std::move(found.symbols), weakHost, sessionID, path,
                             found.key);
            });
    watcher->setFuture(
        QtConcurrent::run([patch = file.patch, language = *language, sessionID, path = file.path] {
            Found found;
            {
                // The key joins session, path and the SHA-256 hex of the whole patch with
                // newlines; any edit to the diff changes the digest, so a kept outcome matches
                // only identical text.
                const QByteArray digest =
                    QCryptographicHash::hash(patch.toUtf8(), QCryptographicHash::Sha256).toHex();
                found = Found{ChangedSymbol::inPatch(PatchLine::parse(patch), language),
                              sessionID + u'\n' + path + u'\n' + QString::fromLatin1(digest)};
            }
            // A large file's rows and syntax tree were made and freed on this thread.
            if (patch.size() > kGivenBackPatch)
                giveBackFreedMemory();
            return found;
        }));
}

void FileUsage::cancelWaiting() {
    if (m_queue)
        m_queue->cancel(this);
}

void FileUsage::symbolsFound(quint64 generation, QList<ChangedSymbol> symbols, HostConnection* host,
                             const QString& sessionID, const QString& path, const QString& key) {
    if (generation != m_generation)
        return;  // a newer load has started
    m_finding = false;
    if (host) {
        // A kept outcome is used only if its symbols also equal the freshly parsed ones, a second
        // check on top of the key.
        if (auto kept = WordSearchQueue::of(host)->outcome(key); kept && kept->symbols == symbols) {
            setState(std::move(kept->symbols), std::move(kept->uses), kept->truncated, false,
                     std::move(kept->searched), std::move(kept->notSearched));
            emit changed();  // the finding is over, whatever setState found to tell
            return;
        }
    }
    // Fresh symbols start with no uses and nothing searched; `m_truncated` carries over and
    // unavailable is cleared until the search answers.
    setState(std::move(symbols), std::nullopt, m_truncated, false, {});
    emit changed();  // the finding is over, whatever setState found to tell
    // A file without symbols, or a host that is missing or not connected, gets its symbols shown
    // with no counts.
    if (m_symbols.isEmpty() || !host || host->state() != HostConnection::State::Connected)
        return;
    search(generation, host, sessionID, path, key);
}

void FileUsage::search(quint64 generation, HostConnection* host, const QString& sessionID,
                       const QString& path, const QString& key) {
    // Kept so `cancelWaiting` reaches the same queue on the next load or on destruction.
    m_queue = WordSearchQueue::of(host);
    // Removed definitions first: one still used elsewhere is what a reviewer must not miss.
    QStringList words;
    QSet<QString> listed;
    // Two passes, removed first, and `listed` folds repeated names into one word. Example: symbols
    // [a changed, b removed, a removed] give words [b, a].
    for (bool removed : {true, false}) {
        for (const ChangedSymbol& symbol : m_symbols) {
            if (symbol.isRemoved() == removed && !listed.contains(symbol.name)) {
                listed.insert(symbol.name);
                words << symbol.name;
            }
        }
    }
    QSet<QString> notSearched;
    // Names past `kMaxSearched` (200) are set aside: with 230 names, 30 go to `notSearched` and
    // 200 stay.
    for (qsizetype i = kMaxSearched; i < words.size(); ++i)
        notSearched.insert(words[i]);
    words.resize(std::min(words.size(), kMaxSearched));
    auto search = std::make_shared<Search>();
    // Batches of `kBatch` words: 45 names make three batches of 20, 20 and 5.
    for (qsizetype start = 0; start < words.size(); start += kBatch)
        search->batches << words.mid(start, kBatch);
    search->results.resize(search->batches.size());
    search->pending = search->batches.size();
    for (qsizetype i = 0; i < search->batches.size(); ++i) {
        m_queue->enqueue(
            this, sessionID, search->batches[i],
            [this, search, i, generation, path, notSearched, key](LinkResult<GrepResult> reply) {
                // A reply from an earlier load must not write into a newer page's state.
                if (generation != m_generation)
                    return;
                if (reply)
                    search->results[i] = std::move(reply).value();
                else
                    search->failed = true;
                // `failed` stays set, so any reply that still arrives takes this branch again;
                // `setState` then sees equal values and emits nothing.
                if (search->failed) {
                    // One failure decides: the batches still waiting are not needed.
                    search->pending = 0;
                    cancelWaiting();
                    setState(m_symbols, std::nullopt, m_truncated, true, {});
                    return;
                }
                if (--search->pending > 0)
                    return;
                // Reached only once every batch answered without failure, so each optional in
                // `results` holds a value.
                QList<GrepResult> results;
                for (const auto& result : search->results)
                    results << *result;
                searchFinished(results, search->batches, path, notSearched, key);
            });
    }
}

void FileUsage::searchFinished(const QList<GrepResult>& results, const QList<QStringList>& batches,
                               const QString& path, QSet<QString> notSearched, const QString& key) {
    // "path:line" of each symbol's own line in this file; a match at one of these keys is the
    // definition itself, not a use.
    QSet<QString> own;
    for (const ChangedSymbol& symbol : m_symbols) {
        if (symbol.line)
            own.insert(QStringLiteral("%1:%2").arg(path).arg(*symbol.line));
    }
    Uses uses;
    bool truncated = false;
    QSet<QString> searchedNames;
    for (qsizetype i = 0; i < results.size(); ++i) {
        // One cut-short batch marks the whole outcome truncated.
        truncated = truncated || results[i].truncated;
        for (const GrepResult::Match& match : results[i].matches) {
            if (!own.contains(QStringLiteral("%1:%2").arg(match.path).arg(match.line)))
                uses[match.word].append(match);
        }
        for (const QString& word : batches[i]) {
            // `uses` holds only matches left after definition lines were dropped. Example: batch
            // [a, b] cut short, with matches only for a: a is searched, b is neither searched nor
            // reported unused.
            if (!results[i].truncated || uses.contains(word))
                searchedNames.insert(word);
        }
    }
    if (m_queue)
        m_queue->keep(key, UsageOutcome{m_symbols, uses, truncated, searchedNames, notSearched});
    setState(m_symbols, std::move(uses), truncated, false, std::move(searchedNames),
             std::move(notSearched));
}

void FileUsage::setState(QList<ChangedSymbol> symbols, std::optional<Uses> uses, bool truncated,
                         bool unavailable, QSet<QString> searched, QSet<QString> notSearched) {
    // Equal values return without emitting, so listeners hear of real changes only.
    if (symbols == m_symbols && uses == m_uses && truncated == m_truncated &&
        unavailable == m_unavailable && searched == m_searched && notSearched == m_notSearched)
        return;
    m_symbols = std::move(symbols);
    m_uses = std::move(uses);
    m_truncated = truncated;
    m_unavailable = unavailable;
    m_searched = std::move(searched);
    m_notSearched = std::move(notSearched);
    emit changed();
}
