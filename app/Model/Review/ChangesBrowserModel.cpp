/*
 * Backs the changes browser of one session. It follows the session's shared diff feed and derives,
 * from each loaded diff, the files by path, their review fingerprints and trackability, the line
 * totals, the impact analysis and the folder tree. It also keeps the selection on a current file
 * or on the overview. A feed signal runs diffLoaded, which derives in place for small diffs or on
 * a worker for large ones. apply then swaps the result in and emits diffChanged, followed by
 * treeChanged and a reselect when the tree differs. Review marks and comments go to the shared
 * stores under the session key.
 */
#include "Model/Review/ChangesBrowserModel.hpp"

#include <algorithm>

#include "Model/Hosts/HostConnection.hpp"
#include "Platform/OffThread.hpp"

// The selection holds either a file path or this id, which reselect always accepts as valid.
const QString& ChangesBrowserModel::overviewID() {
    static const QString id = QStringLiteral("\u0001overview");
    return id;
}

QString ChangesBrowserModel::sessionKey(const QString& hostID, const QString& sessionID) {
    return hostID + u'|' + sessionID;
}

// Splits at the last bar, so a host id containing a bar still parses: "a|b|c" gives host "a|b" and
// session "c".
std::optional<SessionSelection> ChangesBrowserModel::selectionOfKey(const QString& key) {
    const qsizetype bar = key.lastIndexOf(u'|');
    if (bar < 0)
        return std::nullopt;
    return SessionSelection{key.left(bar), key.mid(bar + 1)};
}

// Without a host, the key's host part is empty and the feed is shared under a null host.
ChangesBrowserModel::ChangesBrowserModel(ReviewStore& reviews, FeedbackStore& feedback,
                                         HostConnection* host, const SessionInfo& session,
                                         SleepClock& clock, QObject* parent)
    : QObject(parent),
      m_reviews(reviews),
      m_feedback(feedback),
      m_host(host),
      m_session(session),
      m_key(sessionKey(host ? host->host().id : QString(), session.id)),
      m_clock(clock),
      m_feed(DiffFeed::shared(host, session.id, clock)) {
    attachFeed();
    connect(&m_reviews, &ReviewStore::marksChanged, this, &ChangesBrowserModel::marksChanged);
    connect(&m_feedback, &FeedbackStore::commentsChanged, this, [this](const QString& key) {
        if (key == m_key)
            emit commentsChanged();
    });
    // reselect returns early while the feed has no diff, so a selection is only chosen once the
    // first diff has arrived.
    reselect();
    // The changes panel of the session may have loaded the diff already: no second load.
    if (m_feed->diff())
        diffLoaded();
}

ChangesBrowserModel::~ChangesBrowserModel() = default;

void ChangesBrowserModel::attachFeed() {
    connect(m_feed.get(), &DiffFeed::diffChanged, this, &ChangesBrowserModel::diffLoaded);
    connect(m_feed.get(), &DiffFeed::loadingChanged, this, &ChangesBrowserModel::loadingChanged);
    connect(m_feed.get(), &DiffFeed::errorChanged, this, &ChangesBrowserModel::errorChanged);
}

HostConnection* ChangesBrowserModel::host() const {
    return m_host;
}

bool ChangesBrowserModel::isLocal() const {
    return m_host && m_host->host().isLocal();
}

bool ChangesBrowserModel::isConnected() const {
    return m_host && m_host->state() == HostConnection::State::Connected;
}

void ChangesBrowserModel::startPolling() {
    // A second call while a handle is held starts nothing. The handle in m_poll is all that
    // stopPolling drops.
    if (!m_poll)
        m_poll = m_feed->run(m_host, m_session.id);
}

void ChangesBrowserModel::stopPolling() {
    m_poll.reset();
}

void ChangesBrowserModel::refresh() {
    m_feed->load(m_host, m_session.id);
}

void ChangesBrowserModel::setSession(const SessionInfo& session) {
    if (session == m_session)
        return;
    // Only the status is compared besides the id. Any other change of the session just emits
    // sessionChanged.
    const bool newID = session.id != m_session.id;
    const bool newStatus = session.status != m_session.status;
    m_session = session;
    emit sessionChanged();
    if (newID) {
        // A new id means a different shared feed. Polling is carried over only if it was on, and
        // diffLoaded re-derives from whatever the new feed already holds, possibly nothing.
        const bool polling = bool(m_poll);
        m_poll.reset();
        disconnect(m_feed.get(), nullptr, this, nullptr);
        m_feed = DiffFeed::shared(m_host, m_session.id, m_clock);
        attachFeed();
        emit feedReplaced();
        if (polling)
            m_poll = m_feed->run(m_host, m_session.id);
        diffLoaded();
    } else if (newStatus) {
        refresh();
    }
}

// A static function with no member access, so it can run on a worker with copies of the diff and
// the shown tree.
ChangesBrowserModel::Derived ChangesBrowserModel::derive(const std::optional<DiffResult>& diff,
                                                         const QList<DiffTree>& shown) {
    Derived derived;
    QStringList paths;
    QList<DiffFile> all;
    if (diff) {
        all = diff->files;
        for (const DiffFile& file : diff->files) {
            paths << file.path;
            // Totals count every entry, duplicates included, and the tree is built from every
            // path, while the maps keep one file per path.
            derived.additions += file.additions;
            derived.deletions += file.deletions;
            if (derived.files.contains(file.path))
                continue;  // the first entry of a path wins
            derived.files.insert(file.path, file);
            derived.fingerprints.insert(file.path, ReviewStore::fingerprint(file));
            derived.trackable.insert(file.path, ReviewStore::canTrack(file));
        }
    }
    derived.analysis = ImpactAnalysis::of(ImpactFile::from(all));
    derived.tree = DiffTree::build(paths);
    // QList's own comparison cannot see through the tree's recursion; each node compares itself.
    derived.newTree =
        !std::equal(derived.tree.begin(), derived.tree.end(), shown.begin(), shown.end(),
                    [](const DiffTree& a, const DiffTree& b) { return a == b; });
    // The order of files is rebuilt only with a new tree; otherwise the order stays and apply
    // keeps the previous one.
    if (derived.newTree) {
        for (const DiffTree& node : derived.tree)
            derived.order << node.files();
    }
    return derived;
}

void ChangesBrowserModel::diffLoaded() {
    // Every load bumps the counter, the synchronous ones too, so an off-thread result that is
    // still pending is dropped once any later diff has been handled.
    const quint64 derivation = ++m_derivation;
    const auto& diff = m_feed->diff();
    if (!diff || diff->files.size() < kDeriveOffThread) {
        apply(derive(diff, m_tree));
        return;
    }
    // The tree shown stays as it is until this derivation lands or a later diff replaces it.
    runOffThread(
        this, [diff = *diff, shown = m_tree] { return derive(diff, shown); },
        [this, derivation](Derived derived) {
            if (derivation == m_derivation)
                apply(std::move(derived));
        });
}

void ChangesBrowserModel::apply(Derived derived) {
    // Swapping leaves the previous contents in derived, which is then either freed here or
    // released off-thread.
    m_files.swap(derived.files);
    m_fingerprints.swap(derived.fingerprints);
    m_trackable.swap(derived.trackable);
    std::swap(m_analysis, derived.analysis);
    m_additions = derived.additions;
    m_deletions = derived.deletions;
    const bool newTree = derived.newTree;
    if (newTree) {
        m_tree.swap(derived.tree);
        m_order.swap(derived.order);
    }
    // What the model held before goes on a worker: freeing tens of thousands of entries takes the
    // GUI thread a while.
    if (m_files.size() >= kDeriveOffThread || derived.files.size() >= kDeriveOffThread)
        releaseOffThread(std::move(derived));
    emit diffChanged();
    if (newTree) {
        emit treeChanged();
        // A new tree may drop the selected file; reselect then falls back to the overview.
        reselect();
    }
}

const DiffFile* ChangesBrowserModel::file(const QString& path) const {
    const auto it = m_files.constFind(path);
    return it == m_files.constEnd() ? nullptr : &*it;
}

QString ChangesBrowserModel::fingerprint(const DiffFile& file) const {
    const auto it = m_fingerprints.constFind(file.path);
    // The cached value is used only when the file passed in is the one stored for its path; a file
    // from another diff is computed afresh.
    if (it != m_fingerprints.constEnd() && m_files.value(file.path) == file)
        return *it;
    return ReviewStore::fingerprint(file);
}

bool ChangesBrowserModel::canMark(const DiffFile& file) const {
    const auto it = m_trackable.constFind(file.path);
    if (it != m_trackable.constEnd() && m_files.value(file.path) == file)
        return *it;
    return ReviewStore::canTrack(file);
}

ReviewMark ChangesBrowserModel::mark(const DiffFile& file) const {
    const ReviewMark recorded = m_reviews.mark(file.path, fingerprint(file), m_key);
    // A file recorded as viewed that can no longer be tracked shows as changed since viewed.
    if (recorded == ReviewMark::Viewed && !canMark(file))
        return ReviewMark::ChangedSinceViewed;
    return recorded;
}

QString ChangesBrowserModel::overviewAssessmentKey() const {
    // Concatenates the fingerprints of all files in diff order, so the key changes whenever any
    // file's fingerprint does.
    QString key = QStringLiteral("overview|");
    if (const auto& diff = m_feed->diff()) {
        for (const DiffFile& file : diff->files)
            key += fingerprint(file);
    }
    return key;
}

QString ChangesBrowserModel::title() const {
    return tr("Changes – %1").arg(m_session.name);
}

QString ChangesBrowserModel::subtitle() const {
    if (!isConnected())
        return tr("Not connected to %1").arg(m_host ? m_host->host().name : QString());
    const auto& diff = m_feed->diff();
    if (!diff)
        return QString();
    // A diff against HEAD shows as uncommitted work; any other base is named.
    const QString label =
        diff->base == u"HEAD" ? tr("Uncommitted") : tr("Since %1").arg(diff->base);
    if (diff->files.isEmpty())
        return label;
    qsizetype viewed = 0;
    for (const DiffFile& file : diff->files) {
        if (mark(file) == ReviewMark::Viewed)
            ++viewed;
    }
    return tr("%1 · %2 of %3 viewed").arg(label).arg(viewed).arg(diff->files.size());
}

void ChangesBrowserModel::select(const std::optional<QString>& selection) {
    if (selection == m_selection)
        return;
    m_selection = selection;
    emit selectionChanged();
}

void ChangesBrowserModel::reselect() {
    // A load that failed (a restart of the daemon, a connection lost) leaves no diff: the selection
    // waits for the next one, which shows that file again if it is still changed.
    if (!m_feed->diff())
        return;
    // An existing selection is kept when it is the overview or a current file; no selection, or a
    // vanished file, moves to the overview.
    if (m_selection && (*m_selection == overviewID() || m_files.contains(*m_selection)))
        return;
    select(overviewID());
}

void ChangesBrowserModel::setExpanded(const QString& folderID, bool expanded) {
    // Holds collapsed folder ids. Expanding counts as a change only if the id was removed;
    // collapsing counts as one only if it was not already there.
    const bool changed = expanded ? m_collapsed.remove(folderID) : !m_collapsed.contains(folderID);
    if (!expanded)
        m_collapsed.insert(folderID);
    if (changed)
        emit collapsedChanged();
}

void ChangesBrowserModel::toggleViewed(const DiffFile& file, const QStringList& order) {
    if (!canMark(file))
        return;
    const ReviewMark current = mark(file);
    m_reviews.setViewed(current != ReviewMark::Viewed, file.path, fingerprint(file), m_key);
    // Unmarking, or marking a file other than the selected one, leaves the selection alone.
    if (current == ReviewMark::Viewed || m_selection != file.path)
        return;
    const qsizetype at = order.indexOf(file.path);
    if (at < 0)
        return;
    // Looks for the next unviewed file after this one, wrapping around: with order [a, b, c] and b
    // marked, c and then a are tried. If none is found, the selection stays.
    const QStringList candidates = order.mid(at + 1) + order.mid(0, at);
    for (const QString& candidate : candidates) {
        const DiffFile* next = this->file(candidate);
        if (next && mark(*next) != ReviewMark::Viewed) {
            select(candidate);
            return;
        }
    }
}

std::optional<QString> ChangesBrowserModel::show(const QString& path, qint64 line) {
    if (m_files.contains(path)) {
        select(path);
        return std::nullopt;
    }
    // A path outside the diff comes back as "path:line", e.g. "src/a.cpp:12", for the caller to
    // handle.
    return QStringLiteral("%1:%2").arg(path).arg(line);
}

std::optional<QString> ChangesBrowserModel::openablePath(const QStringList& selectedIDs) const {
    if (!isLocal() || selectedIDs.isEmpty() || !m_feed->diff() ||
        !m_files.contains(selectedIDs.front()))
        return std::nullopt;
    QString root = m_feed->diff()->root;
    // Trailing slashes are trimmed but a lone "/" is kept, so "/repo/" with "a.cpp" gives
    // "/repo/a.cpp" and "/" gives "//a.cpp".
    while (root.size() > 1 && root.endsWith(u'/'))
        root.chop(1);
    return root + u'/' + selectedIDs.front();
}

QList<PatchComment> ChangesBrowserModel::comments(const QString& path) const {
    QList<PatchComment> out;
    for (const PatchComment& comment : m_feedback.comments(m_key)) {
        if (comment.path == path)
            out << comment;
    }
    return out;
}

void ChangesBrowserModel::addComment(const QString& path, const QList<PatchLine>& lines,
                                     const QString& text) {
    // Each call makes a new id, so adding the same text twice stores two comments.
    m_feedback.add(PatchComment{QUuid::createUuid(), path, lines, text}, m_key);
}

void ChangesBrowserModel::removeComment(const QUuid& id) {
    m_feedback.remove(id, m_key);
}
