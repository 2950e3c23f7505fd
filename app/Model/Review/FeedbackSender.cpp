/*
 * Builds one terminal-safe prompt from the key's stored comments and types it into the session
 * through the daemon's "session.send". The reply either removes the sent comments from the store
 * or records an error, and then `finish` settles the sending state.
 */
#include "Model/Review/FeedbackSender.hpp"

#include "Connection/DaemonCalls.hpp"
#include "Model/Hosts/HostConnection.hpp"

FeedbackSender::FeedbackSender(FeedbackStore& store, HostConnection* host, QString key,
                               SleepClock& clock, QObject* parent)
    : QObject(parent), m_store(store), m_host(host), m_key(std::move(key)), m_clock(clock) {}

FeedbackSender::~FeedbackSender() = default;

void FeedbackSender::send(const QString& sessionID) {
    const QList<PatchComment> comments = m_store.comments(m_key);
    // A send under way makes a second call do nothing. This includes the confirmation period after
    // a success, during which `m_sending` stays true.
    if (m_sending || comments.isEmpty())
        return;
    m_sending = true;
    emit changed();
    // The ids are taken now, so a comment added while the request runs is not removed on success.
    QList<QUuid> ids;
    for (const PatchComment& comment : comments)
        ids << comment.id;
    const QString text = FeedbackStore::terminalText(FeedbackStore::prompt(comments));
    if (!m_host)
        return finish(LinkError::closed().description());
    auto connection = m_host->requireConnection();
    if (!connection)
        return finish(connection.error().description());
    // The reply may arrive after the sender or the store is destroyed, so each one is used only
    // while it still exists.
    QPointer<FeedbackSender> self = this;
    QPointer<FeedbackStore> store = &m_store;
    callDaemon<Empty>(
        *connection.value(), QStringLiteral("session.send"), SendParams{sessionID, text, true},
        [self, store, ids, key = m_key](LinkResult<Empty> reply) {
            if (reply && store)
                store->removeSent(ids, key);
            if (self)
                self->finish(reply ? std::nullopt : std::optional(reply.error().description()));
        });
}

void FeedbackSender::finish(const std::optional<QString>& error) {
    if (error) {
        m_error = error;
        m_sending = false;
        emit changed();
        return;
    }
    m_error.reset();
    m_sent = true;
    emit changed();
    m_confirmation = m_clock.sleep(kConfirmation, [this] {
        m_sent = false;
        m_sending = false;
        emit changed();
    });
}
