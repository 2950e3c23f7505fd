// AppModel: which sessions need the user (blocked, or done with an answer not yet seen), the
// record of seen answers ("seenFinished"), the session notifications and the launcher badge.
#include "Model/AppModel.hpp"

#include <QTimer>

#include "Model/PrintableName.hpp"
#include "Platform/DefaultsStore.hpp"

namespace {

const QString kSeenFinished = QStringLiteral("seenFinished");

// The last path component of a folder, the whole path when it has none.
QString folderName(const QString& cwd) {
    QString path = cwd;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString last = path.section(QLatin1Char('/'), -1);
    return last.isEmpty() ? cwd : last;
}

}  // namespace

void AppModel::loadSeenFinished() {
    const auto stored = m_defaults.dictionaryValue(kSeenFinished);
    if (!stored)
        return;
    for (auto it = stored->cbegin(); it != stored->cend(); ++it) {
        const auto kind = DefaultsStore::kindOfVariant(it.value());
        if (kind == DefaultsStore::Kind::Integer && it.value().toLongLong() >= 0)
            m_seenFinished.insert(it.key(), quint64(it.value().toLongLong()));
        else if (kind == DefaultsStore::Kind::Real && it.value().toDouble() >= 0)
            m_seenFinished.insert(it.key(), quint64(it.value().toDouble()));
    }
}

bool AppModel::isDone(const SessionInfo& session, const QString& hostID) const {
    if (session.status != SessionStatus::Idle || !session.finishedAt)
        return false;
    return m_seenFinished.value(SessionSelection::keyOf(hostID, session.id), 0) <
           *session.finishedAt;
}

bool AppModel::isLookingAt(const QString& hostID, const QString& sessionID) const {
    return m_services.isApplicationActive && m_services.isApplicationActive() && m_selection &&
           m_selection->hostID == hostID && m_selection->sessionID == sessionID;
}

void AppModel::markSeen(const QString& hostID, const SessionInfo& session) {
    const QString key = SessionSelection::keyOf(hostID, session.id);
    m_notifications->remove(key);
    if (!session.finishedAt)
        return;
    const auto current = m_seenFinished.constFind(key);
    if (current != m_seenFinished.cend() && *current == *session.finishedAt)
        return;
    QMap<QString, quint64> seen = m_seenFinished;
    seen.insert(key, *session.finishedAt);

    // Entries of sessions a connected host no longer reports go; those of hosts that are not
    // connected stay until their host is connected again.
    QSet<QString> live;
    QSet<QString> connected;
    for (HostConnection* host : m_hosts) {
        if (host->state() != HostConnection::State::Connected)
            continue;
        connected.insert(host->host().id);
        for (const SessionInfo& listed : host->sessions())
            live.insert(SessionSelection::keyOf(host->host().id, listed.id));
    }
    seen.removeIf([&](const auto& entry) {
        const QString hostPart = entry.key().section(QLatin1Char('/'), 0, 0);
        return !live.contains(entry.key()) && connected.contains(hostPart);
    });
    if (seen != m_seenFinished) {
        m_seenFinished = seen;
        emit seenFinishedChanged();
    }
    QVariantMap stored;
    for (auto it = m_seenFinished.cbegin(); it != m_seenFinished.cend(); ++it)
        stored.insert(it.key(), qlonglong(it.value()));
    m_defaults.setDictionary(kSeenFinished, stored);
}

int AppModel::attentionCount() const {
    int count = 0;
    for (HostConnection* host : m_hosts) {
        if (host->state() != HostConnection::State::Connected)
            continue;
        for (const SessionInfo& session : host->listedSessions())
            if (session.status == SessionStatus::Blocked || isDone(session, host->host().id))
                ++count;
    }
    return count;
}

void AppModel::updateDockBadge() {
    if (!m_checkedLaunchAuthorization) {
        m_checkedLaunchAuthorization = true;
        QTimer::singleShot(0, this, &AppModel::requestNotificationAuthorizationIfNeeded);
    }
    m_badgeTracking = true;
    refreshBadge();
}

void AppModel::badgeInputsChanged() {
    // Many changes in one pass of the event loop make one update.
    if (m_badgeUpdatePending)
        return;
    m_badgeUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        m_badgeUpdatePending = false;
        refreshBadge();
    });
}

void AppModel::refreshBadge() {
    const int attention = attentionCount();
    if (attention != m_lastAttentionCount) {
        m_lastAttentionCount = attention;
        emit attentionCountChanged();
    }
    if (m_badgeTracking)
        m_dockBadge->setCount(m_settings->dockBadgeEnabled() ? attention : 0);
}

void AppModel::requestNotificationAuthorizationIfNeeded() {
    if (!m_settings->notifyWhenBlocked() && !m_settings->notifyWhenDone())
        return;
    m_notifications->requestAuthorization();
}

void AppModel::post(HostConnection* host, const SessionInfo& session, const QString& title,
                    const std::optional<QString>& summary) {
    QStringList parts{host->host().name, folderName(session.cwd)};
    if (session.gitBranch)
        parts << *session.gitBranch;
    // Names and the model's headline come from outside: their controls and invisible characters
    // are shown as marks, and a NUL cannot cut what the notification says.
    const QString location = PrintableName::of(parts.join(QStringLiteral(" · ")));
    DesktopNotifications::Content content;
    content.title = PrintableName::of(title);
    content.subtitle = summary ? location : QString();
    content.body = summary ? PrintableName::of(*summary) : location;
    content.hostID = host->host().id;
    content.sessionID = session.id;
    m_notifications->post(SessionSelection::keyOf(host->host().id, session.id), content);
}

void AppModel::postDone(HostConnection* host, const SessionInfo& session) {
    const QString title = tr("%1 is done").arg(session.name);
    if (!m_settings->summarizeNotifications() || !session.agent ||
        Summarizer::unavailableReason(*m_languageModel)) {
        post(host, session, title, std::nullopt);
        return;
    }
    QPointer<AppModel> self(this);
    QPointer<HostConnection> from(host);
    // The notification waits a few seconds for a headline and no longer: a slow model never
    // delays it, and a headline that comes later shows in the summary panel.
    auto posted = std::make_shared<bool>(false);
    after(kDoneHeadlineWait, [this, from, session, title, posted] {
        if (*posted || !from)
            return;
        *posted = true;
        post(from, session, title, std::nullopt);
    });
    m_summaries->summarize(
        host, session, false,
        [self, from, session, title, posted](std::optional<AnswerSummary> summary) {
            if (!self || !from || std::exchange(*posted, true))
                return;
            // A summary without a headline says nothing the location would not.
            const bool headline = summary && !summary->headline.isEmpty();
            self->post(from, session, title,
                       headline ? std::optional(summary->headline) : std::nullopt);
        });
}
