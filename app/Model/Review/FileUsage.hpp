// The changed symbols of one file and where else the repository uses them: `load` finds the
// symbols of the file's whole-file diff off the GUI thread (only the ten built-in languages have a
// definitions query), then asks the session's daemon ("git.grep") for every name as a whole word.
// A definition's own line in this file is no use of it; every other line, here or elsewhere, is.
//
// The daemon takes at most 20 words a request, so the names go in batches of 20 whose matches are
// merged; any failed batch makes the search unavailable. A name counts as searched only when its
// batch was not cut short or it has matches, so a name is never said to be unused when the
// daemon's cap may have hidden its uses.
//
// Each search runs over the whole repository, so a page asks about at most `kMaxSearched` names
// (removed definitions first, then the others in the file's order); the rest are "not searched".
// The batches wait their turn in the host's `WordSearchQueue`, those still waiting are dropped when
// the page is left or loads again, and the outcome is kept there by the session, the path and the
// whole-file diff, so that coming back to an unchanged page asks nothing.
//
// Each load supersedes the ones before it: a result that arrives after a newer load started is
// dropped. Setters that receive an equal value notify nobody. GUI thread only; the daemon replies
// are dropped once the object is gone.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <optional>

#include "Connection/GitRecords.hpp"
#include "Model/Review/ChangedSymbol.hpp"
#include "Model/Review/WordSearchQueue.hpp"

class HostConnection;

class FileUsage : public QObject {
    Q_OBJECT
  public:
    using Uses = QHash<QString, QList<GrepResult::Match>>;

    // Words per "git.grep" request: the daemon looks at no more.
    static constexpr qsizetype kBatch = 20;
    // Names one page searches at most.
    static constexpr qsizetype kMaxSearched = 10 * kBatch;

    explicit FileUsage(QObject* parent = nullptr);
    ~FileUsage() override;

    const QList<ChangedSymbol>& symbols() const { return m_symbols; }
    // By name, the matches in the daemon's order; none until a search succeeded. A name without
    // matches has no entry.
    const std::optional<Uses>& uses() const { return m_uses; }
    // The daemon cut the list short in the last successful search.
    bool truncated() const { return m_truncated; }
    // The last search failed.
    bool unavailable() const { return m_unavailable; }
    // The symbols of the file the last load asked for are still being found.
    bool isFinding() const { return m_finding; }
    // Whether the last successful search covered every use of `name`.
    bool searched(const QString& name) const { return m_searched.contains(name); }
    // Whether `name` was left out of the last search (past `kMaxSearched`).
    bool notSearched(const QString& name) const { return m_notSearched.contains(name); }
    qsizetype notSearchedCount() const { return m_notSearched.size(); }
    // The number of matches under `name` (0 without uses).
    qsizetype useCount(const QString& name) const;

    // One plain English line per symbol, for prompts: "parse (function): changed, used 3 times".
    QStringList descriptions() const;

    // Finds the symbols of `file` (a whole-file diff) and searches their uses in the session's
    // repository. Reports every outcome through the properties.
    void load(HostConnection* host, const QString& sessionID, const DiffFile& file);

  signals:
    void changed();

  private:
    void symbolsFound(quint64 generation, QList<ChangedSymbol> symbols, HostConnection* host,
                      const QString& sessionID, const QString& path, const QString& key);
    void search(quint64 generation, HostConnection* host, const QString& sessionID,
                const QString& path, const QString& key);
    void searchFinished(const QList<GrepResult>& results, const QList<QStringList>& batches,
                        const QString& path, QSet<QString> notSearched, const QString& key);
    void setState(QList<ChangedSymbol> symbols, std::optional<Uses> uses, bool truncated,
                  bool unavailable, QSet<QString> searched, QSet<QString> notSearched = {});
    void cancelWaiting();

    QList<ChangedSymbol> m_symbols;
    std::optional<Uses> m_uses;
    bool m_truncated = false;
    bool m_unavailable = false;
    QSet<QString> m_searched;
    QSet<QString> m_notSearched;
    quint64 m_generation = 0;
    QPointer<WordSearchQueue> m_queue;  // where this page's searches wait
    bool m_finding = false;
};
