#include "Model/Review/FileUsage.hpp"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <utility>

#include "Connection/DaemonCalls.hpp"
#include "Model/Hosts/HostConnection.hpp"

namespace {

// The replies of one search, gathered until the last batch has answered.
struct Search {
    QList<QStringList> batches;
    QList<std::optional<GrepResult>> results;
    qsizetype pending = 0;
    bool failed = false;
};

}  // namespace

FileUsage::FileUsage(QObject* parent) : QObject(parent) {}

FileUsage::~FileUsage() = default;

qsizetype FileUsage::useCount(const QString& name) const {
    return m_uses ? m_uses->value(name).size() : 0;
}

QStringList FileUsage::descriptions() const {
    QStringList lines;
    for (const ChangedSymbol& symbol : m_symbols) {
        QString line =
            QStringLiteral("%1 (%2): %3")
                .arg(symbol.name, symbol.kind,
                     symbol.isRemoved() ? QStringLiteral("removed") : QStringLiteral("changed"));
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
    const quint64 generation = ++m_generation;
    const std::optional<SyntaxLanguage> language = syntaxLanguageForPath(file.path);
    if (!language) {
        const bool wasFinding = std::exchange(m_finding, false);
        setState({}, m_uses, m_truncated, m_unavailable, m_searched);
        if (wasFinding)
            emit changed();
        return;
    }
    if (!std::exchange(m_finding, true))
        emit changed();
    // The old symbols and uses stay visible while the new ones are found.
    auto* watcher = new QFutureWatcher<QList<ChangedSymbol>>(this);
    QPointer<HostConnection> weakHost = host;
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, generation, weakHost, sessionID, path = file.path] {
                watcher->deleteLater();
                symbolsFound(generation, watcher->result(), weakHost, sessionID, path);
            });
    watcher->setFuture(QtConcurrent::run([patch = file.patch, language = *language] {
        return ChangedSymbol::inPatch(PatchLine::parse(patch), language);
    }));
}

void FileUsage::symbolsFound(quint64 generation, QList<ChangedSymbol> symbols, HostConnection* host,
                             const QString& sessionID, const QString& path) {
    if (generation != m_generation)
        return;  // a newer load has started
    m_finding = false;
    setState(std::move(symbols), std::nullopt, m_truncated, false, {});
    emit changed();  // the finding is over, whatever setState found to tell
    if (m_symbols.isEmpty() || !host || host->state() != HostConnection::State::Connected)
        return;
    search(generation, host, sessionID, path);
}

void FileUsage::search(quint64 generation, HostConnection* host, const QString& sessionID,
                       const QString& path) {
    auto connection = host->requireConnection();
    if (!connection) {
        setState(m_symbols, std::nullopt, m_truncated, true, {});
        return;
    }
    auto search = std::make_shared<Search>();
    QStringList words;
    for (const ChangedSymbol& symbol : m_symbols)
        words << symbol.name;
    for (qsizetype start = 0; start < words.size(); start += kBatch)
        search->batches << words.mid(start, kBatch);
    search->results.resize(search->batches.size());
    search->pending = search->batches.size();
    for (qsizetype i = 0; i < search->batches.size(); ++i) {
        callDaemon<GrepResult>(*connection.value(), QStringLiteral("git.grep"),
                               GrepParams{sessionID, search->batches[i]}, this,
                               [this, search, i, generation, path](LinkResult<GrepResult> reply) {
                                   if (reply)
                                       search->results[i] = std::move(reply).value();
                                   else
                                       search->failed = true;
                                   if (--search->pending > 0 || generation != m_generation)
                                       return;
                                   if (search->failed) {
                                       setState(m_symbols, std::nullopt, m_truncated, true, {});
                                       return;
                                   }
                                   QList<GrepResult> results;
                                   for (const auto& result : search->results)
                                       results << *result;
                                   searchFinished(results, search->batches, path);
                               });
    }
}

void FileUsage::searchFinished(const QList<GrepResult>& results, const QList<QStringList>& batches,
                               const QString& path) {
    QSet<QString> own;
    for (const ChangedSymbol& symbol : m_symbols) {
        if (symbol.line)
            own.insert(QStringLiteral("%1:%2").arg(path).arg(*symbol.line));
    }
    Uses uses;
    bool truncated = false;
    QSet<QString> searchedNames;
    for (qsizetype i = 0; i < results.size(); ++i) {
        truncated = truncated || results[i].truncated;
        for (const GrepResult::Match& match : results[i].matches) {
            if (!own.contains(QStringLiteral("%1:%2").arg(match.path).arg(match.line)))
                uses[match.word].append(match);
        }
        for (const QString& word : batches[i]) {
            if (!results[i].truncated || uses.contains(word))
                searchedNames.insert(word);
        }
    }
    setState(m_symbols, std::move(uses), truncated, false, std::move(searchedNames));
}

void FileUsage::setState(QList<ChangedSymbol> symbols, std::optional<Uses> uses, bool truncated,
                         bool unavailable, QSet<QString> searched) {
    if (symbols == m_symbols && uses == m_uses && truncated == m_truncated &&
        unavailable == m_unavailable && searched == m_searched)
        return;
    m_symbols = std::move(symbols);
    m_uses = std::move(uses);
    m_truncated = truncated;
    m_unavailable = unavailable;
    m_searched = std::move(searched);
    emit changed();
}
