// The review surface of one session in the Changes window, without its widgets: the polled diff
// (the session's shared `DiffFeed`, which the changes panel shows too), what the detail area shows
// (`selection`: the Overview, a file path, or a path the diff no longer holds), the closed folders
// of the file tree, and everything derived from the latest diff (files by path, the folder tree and
// its order, the impact analysis, the review fingerprints and marks, the title and subtitle).
//
// Navigation: a new set of changed paths sends a selection that left the diff back to the
// Overview; marking the selected file viewed moves on to the next file in tree order (wrapping
// around) that still needs review; a use of a changed symbol in another changed file selects it,
// while a line in a file outside the diff is never handed to the desktop (it may be a script an
// agent wrote): `show` gives the "path:line" text to copy instead.
//
// What is derived from a diff of thousands of files is made on a worker thread; `diffChanged`
// comes when it is in place, and a diff that another has replaced meanwhile is never applied.
//
// GUI thread only. The stores must outlive the model; the host connection is held weakly.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>

#include "Connection/SessionRecords.hpp"
#include "Model/Diff/DiffFeed.hpp"
#include "Model/Diff/DiffTree.hpp"
#include "Model/Review/FeedbackStore.hpp"
#include "Model/Review/ImpactAnalysis.hpp"
#include "Model/Review/ReviewStore.hpp"
#include "Model/SessionSelection.hpp"
#include "Platform/SleepClock.hpp"

class HostConnection;

class ChangesBrowserModel : public QObject {
    Q_OBJECT
  public:
    // The selection of the Overview entry: U+0001 and "overview", never a path or a folder id.
    static const QString& overviewID();
    // The key of a session's marks and comments: the host id, "|" and the session id.
    static QString sessionKey(const QString& hostID, const QString& sessionID);
    // The host and session of a key (a session id never holds "|"); none for another text.
    static std::optional<SessionSelection> selectionOfKey(const QString& key);

    ChangesBrowserModel(ReviewStore& reviews, FeedbackStore& feedback, HostConnection* host,
                        const SessionInfo& session, SleepClock& clock = SleepClock::boot(),
                        QObject* parent = nullptr);
    ~ChangesBrowserModel() override;

    HostConnection* host() const;
    const SessionInfo& session() const { return m_session; }
    QString sessionKey() const { return m_key; }
    bool isLocal() const;
    bool isConnected() const;
    ReviewStore& reviews() const { return m_reviews; }
    FeedbackStore& feedback() const { return m_feedback; }

    // --- The diff ---
    const DiffFeed& feed() const { return *m_feed; }
    // Polls while the browser is shown; another session id restarts the poll.
    void startPolling();
    void stopPolling();
    // One load (Refresh; a change of the session's status).
    void refresh();
    // The session as last listed: another status loads once, another id starts polling anew.
    void setSession(const SessionInfo& session);

    // Derived from the latest diff; empty while none is loaded.
    const QHash<QString, DiffFile>& files() const { return m_files; }
    const DiffFile* file(const QString& path) const;
    const QList<DiffTree>& tree() const { return m_tree; }
    const QStringList& order() const { return m_order; }
    const ImpactAnalysis& analysis() const { return m_analysis; }
    qint64 additions() const { return m_additions; }
    qint64 deletions() const { return m_deletions; }
    QString fingerprint(const DiffFile& file) const;
    // The mark shown for a file of the diff (a file that cannot be tracked is never viewed).
    ReviewMark mark(const DiffFile& file) const;
    bool canMark(const DiffFile& file) const;
    // "overview|" and every file's fingerprint in diff order.
    QString overviewAssessmentKey() const;

    // "Changes – <session name>", and "Uncommitted · 1 of 3 viewed" and its other forms.
    QString title() const;
    QString subtitle() const;

    // --- Selection and navigation ---
    const std::optional<QString>& selection() const { return m_selection; }
    // Sets the selection without any check.
    void select(const std::optional<QString>& selection);
    const QSet<QString>& collapsed() const { return m_collapsed; }
    void setExpanded(const QString& folderID, bool expanded);
    // Flips the file's viewed mark; marking the selected file moves on to the next file of
    // `order` after it (wrapping around) that is in the diff and not viewed.
    void toggleViewed(const DiffFile& file, const QStringList& order);
    // A use at `path`, `line`: selects a changed file; for any other path the text "path:line"
    // that the caller puts on the clipboard.
    std::optional<QString> show(const QString& path, qint64 line);
    // The sidebar's primary action on the selected rows: the absolute local path of the first
    // one when it is a changed file of this computer's session, for the desktop to open.
    std::optional<QString> openablePath(const QStringList& selectedIDs) const;

    // --- Review comments of this session ---
    QList<PatchComment> comments() const { return m_feedback.comments(m_key); }
    QList<PatchComment> comments(const QString& path) const;
    void addComment(const QString& path, const QList<PatchLine>& lines, const QString& text);
    void removeComment(const QUuid& id);

  signals:
    void diffChanged();
    // Another session id took the feed of that session: `feed` is another object.
    void feedReplaced();
    void treeChanged();
    void loadingChanged();
    void errorChanged();
    void selectionChanged();
    void collapsedChanged();
    void marksChanged();
    void commentsChanged();
    void sessionChanged();

  private:
    // Everything derived from one diff. Pure values; made on a worker thread for a large diff.
    struct Derived {
        QHash<QString, DiffFile> files;
        QHash<QString, QString> fingerprints;
        QHash<QString, bool> trackable;
        QList<DiffTree> tree;
        QStringList order;
        bool newTree = false;  // `tree` differs from the tree it was derived beside
        ImpactAnalysis analysis;
        qint64 additions = 0;
        qint64 deletions = 0;
    };
    // Diffs of at least this many files are derived off the GUI thread.
    static constexpr qsizetype kDeriveOffThread = 1000;

    static Derived derive(const std::optional<DiffResult>& diff, const QList<DiffTree>& shown);
    void diffLoaded();
    void attachFeed();
    void apply(Derived derived);
    void reselect();

    ReviewStore& m_reviews;
    FeedbackStore& m_feedback;
    QPointer<HostConnection> m_host;
    SessionInfo m_session;
    QString m_key;
    SleepClock& m_clock;
    std::shared_ptr<DiffFeed> m_feed;
    std::unique_ptr<DiffFeed::Poll> m_poll;
    std::optional<QString> m_selection;
    QSet<QString> m_collapsed;

    QHash<QString, DiffFile> m_files;
    QHash<QString, QString> m_fingerprints;  // by path, of the file that `m_files` holds
    QHash<QString, bool> m_trackable;
    QList<DiffTree> m_tree;
    QStringList m_order;
    ImpactAnalysis m_analysis;
    qint64 m_additions = 0;
    qint64 m_deletions = 0;
    quint64 m_derivation = 0;  // counts the diffs loaded; only the latest one's derivation applies
};
