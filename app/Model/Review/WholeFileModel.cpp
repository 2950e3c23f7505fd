/*
 * Fetches one changed file's whole-file diff from the host's daemon and works out what the page
 * shows. Both `setFile` and host state changes go through `reloadIfKeyChanged`, which calls `load`
 * only when the pair of connection state and entry differs from the last one. A reply is stored
 * with the entry it was requested for, and `current()` exposes it only while that entry still
 * equals `m_file`. A generation counter drops stale replies; a successful reply starts the usage
 * search, and an unknown-method error raises the update offer that `update()` acts on.
 */
#include "Model/Review/WholeFileModel.hpp"

#include "Connection/DaemonCalls.hpp"
#include "Model/Diff/PatchShown.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Model/Review/ReviewStore.hpp"

namespace {

// Only this error code from the daemon raises the update offer.
constexpr qint64 kUnknownMethod = -32601;

}  // namespace

WholeFileModel::WholeFileModel(HostConnection* host, QString sessionID, QObject* parent)
    : QObject(parent), m_host(host), m_sessionID(std::move(sessionID)) {
    // With no host the model never connects, so `load` never sends.
    if (m_host)
        connect(m_host, &HostConnection::stateChanged, this, &WholeFileModel::reloadIfKeyChanged);
    connect(&m_usage, &FileUsage::changed, this, &WholeFileModel::changed);
}

WholeFileModel::~WholeFileModel() = default;

HostConnection* WholeFileModel::host() const {
    return m_host;
}

bool WholeFileModel::isRemote() const {
    return m_host && !m_host->host().isLocal();
}

void WholeFileModel::setFile(const DiffFile& file) {
    // The first call always proceeds, even for an entry equal to a default DiffFile.
    if (m_hasFile && file == m_file)
        return;
    m_hasFile = true;
    m_file = file;
    emit changed();
    // Signals first, so the page redraws with the new entry, and `current()` hides the old whole
    // diff before any reload.
    reloadIfKeyChanged();
}

const WholeFileModel::Whole* WholeFileModel::current() const {
    // After an entry change the old reply stays stored but hidden until a reply for the new entry
    // replaces it.
    return m_whole && m_whole->entry == m_file ? &*m_whole : nullptr;
}

const DiffFile* WholeFileModel::whole() const {
    const Whole* reply = current();
    return reply && reply->reply == Reply::WholeFile ? &reply->file : nullptr;
}

bool WholeFileModel::tooLarge() const {
    const Whole* reply = current();
    return reply && reply->reply != Reply::WholeFile;
}

const DiffFile& WholeFileModel::changes() const {
    const Whole* reply = current();
    // For TooLargeForOlderDaemon this returns the ordinary patch, not the daemon's cut file.
    return reply && reply->reply == Reply::Changes ? reply->file : m_file;
}

WholeFileModel::Reply WholeFileModel::replyKind(const FileDiffReply& reply,
                                                const DiffFile& ordinary) {
    if (reply.changesOnly)
        return Reply::Changes;
    const PatchShown whole = PatchShown::of(reply.file);
    if (whole.kind != PatchShown::Kind::Cut)
        return Reply::WholeFile;
    // An older daemon's whole file, cut: the page shows whichever holds more of the change.
    const PatchShown patch = PatchShown::of(ordinary);
    // For example, an ordinary patch with 10+4 changed lines against a cut whole file with 9+3
    // gives 14 ≥ 12, so the ordinary patch is shown; a tie also picks it.
    return patch.additions + patch.deletions >= whole.additions + whole.deletions
               ? Reply::TooLargeForOlderDaemon
               : Reply::WholeFile;
}

bool WholeFileModel::connected() const {
    return m_host && m_host->state() == HostConnection::State::Connected;
}

void WholeFileModel::reloadIfKeyChanged() {
    if (!m_hasFile)
        return;
    // Losing the connection also updates the key, and `load` then returns early, so the next
    // reconnection reloads.
    if (m_loadKey && m_loadKey->first == connected() && m_loadKey->second == m_file)
        return;
    m_loadKey.emplace(connected(), m_file);
    load();
}

void WholeFileModel::load() {
    if (!m_hasFile || !connected() || m_file.path.endsWith(u'/') || m_file.binary)
        return;
    auto connection = m_host->requireConnection();
    if (!connection)
        return;
    // Taken before sending; any later load increments the counter, so this reply then fails the
    // check at 386.
    const quint64 generation = ++m_loadGeneration;
    FileDiffParams params{m_sessionID, m_file.path, m_file.oldPath};
    callDaemon<FileDiffReply>(
        *connection.value(), QStringLiteral("git.file_diff"), params, this,
        [this, generation, ordinary = m_file](LinkResult<FileDiffReply> reply) {
            if (generation != m_loadGeneration)
                return;  // a newer load decides
            if (reply) {
                const Reply kind = replyKind(reply.value(), ordinary);
                m_whole = Whole{ordinary, std::move(reply).value().file, kind};
                setNeedsUpdate(false);
                emit changed();
                searchUsesIfNew();
            } else if (reply.error().kind() == LinkError::Kind::Rpc &&
                       reply.error().code() == kUnknownMethod) {
                // Any other error changes nothing: the previous reply and offer stay.
                setNeedsUpdate(true);
            }
        });
}

void WholeFileModel::searchUsesIfNew() {
    const DiffFile* current = whole();
    // A refresh that returns the same whole patch does not search again.
    if (!current || m_searchedPatch == current->patch)
        return;
    m_searchedPatch = current->patch;
    m_usage.load(m_host, m_sessionID, *current);
}

void WholeFileModel::update() {
    if (!m_host || m_updating)
        return;
    m_updating = true;
    emit changed();
    // The daemon callback can outlive the model, so `finish` checks for it first.
    QPointer<WholeFileModel> self = this;
    const auto finish = [self] {
        if (!self)
            return;
        // `load` only sends the request, so `updating` is cleared while the reply is still
        // pending.
        self->load();
        self->m_updating = false;
        emit self->changed();
    };
    // The status is ignored: `finish` reloads whether or not the install succeeded.
    if (isRemote())
        m_host->installDaemon([finish](Status) { finish(); });
    else
        m_host->restartDaemon(finish);
}

void WholeFileModel::setNeedsUpdate(bool needsUpdate) {
    if (needsUpdate == m_needsUpdate)
        return;
    m_needsUpdate = needsUpdate;
    emit changed();
}

QString WholeFileModel::assessmentKey() const {
    // Built from `m_file`, so it does not depend on whether the whole-file diff arrived.
    return QStringLiteral("file|") + m_file.path + u'|' + ReviewStore::fingerprint(m_file);
}
