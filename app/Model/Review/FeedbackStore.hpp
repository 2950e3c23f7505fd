// The review comments of each session (keyed by the session key: host id, "|", session id), in
// the order they were added, kept in memory until they are sent to the agent or discarded; and
// the one prompt a session's comments become.
//
// The prompt is plain English text: a header line, then one numbered block per comment sorted by
// path (code-point order), then by the position of its first line in the patch, then by the order
// given; a block names the path and the lines, shows up to 8 of the picked lines in a fence and
// ends with the comment's text, indented by three spaces. The path and the lines show their
// controls and invisible characters as marks (`PrintableName`), as the review showed them: a line
// feed cannot break the path's line, and what the agent reads is what the reviewer saw, not a
// message hidden from them. `terminalText` makes any text safe to
// type into an agent's terminal: every control character but TAB and LF goes (ESC, CR, DEL and
// the C1 controls included), so nothing in a changed line can end a bracketed paste or press a
// key.
//
// It also keeps each session's drafts: per file, the comment still being written there (its text,
// its lines and where they sit), so that a draft outlives the page, the window and the connection
// it was typed in, and counts as unsent work until it is added, cancelled or discarded.
//
// Nothing is saved; the comments and drafts are gone when the app quits. GUI thread.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

#include "Model/Review/CommentDraft.hpp"
#include "Model/Review/PatchComment.hpp"

class FeedbackStore : public QObject {
    Q_OBJECT
  public:
    explicit FeedbackStore(QObject* parent = nullptr) : QObject(parent) {}

    // The session's comments in the order added; none for a key without an entry.
    QList<PatchComment> comments(const QString& key) const { return m_comments.value(key); }
    bool hasEntry(const QString& key) const { return m_comments.contains(key); }
    // How many comments and drafts the sessions hold whose keys `counted` accepts (all without
    // it): what quitting would throw away.
    qsizetype count(const std::function<bool(const QString& key)>& counted = {}) const;
    // The session's comments and drafts.
    qsizetype unsent(const QString& key) const;
    // Every session key that holds a comment or a draft.
    QStringList keys() const;

    void add(const PatchComment& comment, const QString& key);
    // Removes the comments with `id`; the key's entry stays even when its list is empty.
    void remove(const QUuid& id, const QString& key);
    // Removes the key's entry with all its comments (its drafts stay).
    void clear(const QString& key);
    // Removes the key's comments and drafts: the user discarded all of the session's unsent work.
    void discard(const QString& key);
    // After a successful send: removes the comments with these ids, and the entry once it is
    // empty. A comment added while the send was under way stays.
    void removeSent(const QList<QUuid>& ids, const QString& key);

    // --- Drafts: at most one per file of a session ---
    std::optional<CommentDraft> draft(const QString& key, const QString& path) const;
    // The session's drafts as the comments they would be, by path.
    QList<PatchComment> draftComments(const QString& key) const;
    // Keeps `draft` as the file's draft; none (or one of white space alone) removes it.
    void keepDraft(const QString& key, const QString& path,
                   const std::optional<CommentDraft>& draft);

    static QString prompt(const QList<PatchComment>& comments);
    static QString terminalText(const QString& text);

  signals:
    void commentsChanged(const QString& key);
    void draftsChanged(const QString& key);

  private:
    QHash<QString, QList<PatchComment>> m_comments;
    QHash<QString, QMap<QString, CommentDraft>> m_drafts;  // by session key, then path
};
