/*
 * Drives the freedesktop notification service asynchronously, keeping one Entry per identifier of
 * ours and a reverse map from the service's ids back to those identifiers. post and remove change
 * the Entry; send issues Notify with the Entry's last id as replaces_id, and its reply stores the
 * new id, then closes, resends queued content or drops the Entry. At most one Notify per
 * identifier is in flight: content posted meanwhile waits in queued, and a remove meanwhile sets
 * withdrawn. ActionInvoked and NotificationClosed come back through the reverse map, and
 * GetCapabilities decides whether bodies are escaped.
 */
#include "Platform/DesktopNotifications.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include "Platform/LogCategories.hpp"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QString appName,
                                           QString desktopEntry, QObject* parent)
    : QObject(parent),
      m_bus(std::move(bus)),
      m_appName(std::move(appName)),
      m_desktopEntry(std::move(desktopEntry)),
      m_appIcon(appIcon(AppFolder::current(), m_desktopEntry)) {
    // Connecting with the service's name makes the bus deliver only the service's own signals.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
}

QString DesktopNotifications::appIcon(const AppFolder& folder, const QString& desktopEntry) {
    const QString file = folder.iconFile(desktopEntry);
    return QFileInfo::exists(file) ? QUrl::fromLocalFile(file).toString() : desktopEntry;
}

void DesktopNotifications::post(const QString& identifier, const Content& content) {
    // operator[] creates the Entry on the first post; the ids are refreshed at once so a click on
    // the shown notification reports the latest session even while new content is in flight, and
    // withdrawn is cleared so a post after a pending remove wins.
    Entry& entry = m_entries[identifier];
    entry.hostID = content.hostID;
    entry.sessionID = content.sessionID;
    entry.withdrawn = false;
    if (entry.inFlight) {
        // Only the newest content waits: a second post during the same Notify replaces the first
        // queued one.
        entry.queued = content;
        return;
    }
    send(identifier, content);
}

void DesktopNotifications::send(const QString& identifier, const Content& content) {
    Entry& entry = m_entries[identifier];
    entry.inFlight = true;
    QString body =
        content.subtitle.isEmpty() ? content.body : content.subtitle + u'\n' + content.body;
    // The body carries outside text (session names, model output): a service that reads markup
    // must show it as it is. Until the service said what it reads, it is taken to read markup.
    if (m_bodyMarkup.value_or(true))
        body = body.toHtmlEscaped();
    const QVariantMap hints{{QStringLiteral("desktop-entry"), m_desktopEntry},
                            {QStringLiteral("sound-name"), QStringLiteral("message-new-instant")},
                            {QStringLiteral("category"), QStringLiteral("im.received")}};
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // entry.id is replaces_id: 0 asks for a new notification, an earlier id replaces that one in
    // place. The actions list pairs the key "default" with its label, and an expire timeout of -1
    // leaves the duration to the service.
    call << m_appName << entry.id << m_appIcon << content.title << body
         << QStringList{QStringLiteral("default"), tr("Show")} << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, identifier] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        auto it = m_entries.find(identifier);
        if (it == m_entries.end())
            return;
        it->inFlight = false;
        if (reply.isError()) {
            qCDebug(lcDesktop) << "notification not shown:" << reply.error().message();
        } else {
            // The service's id is kept for the next replaces_id and entered in the reverse map so
            // clicks and closes can be traced back to the identifier.
            it->id = reply.value();
            m_identifiers.insert(it->id, identifier);
        }
        // A remove during the call wins over queued content; close skips id 0, e.g. when the first
        // Notify failed.
        if (it->withdrawn) {
            close(it->id);
            m_entries.erase(it);
        } else if (it->queued) {
            // The queued content goes out with the id just received, so it replaces this
            // notification instead of adding a second one.
            const Content next = *std::exchange(it->queued, std::nullopt);
            send(identifier, next);
        } else if (reply.isError()) {
            m_entries.erase(it);
        }
    });
}

void DesktopNotifications::remove(const QString& identifier) {
    auto it = m_entries.find(identifier);
    if (it == m_entries.end())
        return;
    // While Notify is pending there is no id to close yet: the reply handler closes and erases the
    // Entry, and the queued content is dropped so it is never shown.
    if (it->inFlight) {
        it->withdrawn = true;
        it->queued.reset();
        return;
    }
    close(it->id);
    m_entries.erase(it);
}

void DesktopNotifications::close(uint id) {
    // 0 is the id of an Entry the service never answered, so there is nothing on screen to close.
    if (id == 0)
        return;
    // Dropping the mapping first makes a later ActionInvoked or NotificationClosed for this id
    // find nothing.
    m_identifiers.remove(id);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("CloseNotification"));
    call << id;
    m_bus.asyncCall(call);
}

void DesktopNotifications::requestAuthorization() {
    ++m_authorizationRequests;
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                             QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        // Any error, including no service on the bus, counts as unavailable; m_bodyMarkup then
        // keeps its earlier value, so bodies stay escaped while it is unknown.
        m_available = !watcher->isError();
        if (!*m_available) {
            qCInfo(lcDesktop) << "no notification service:" << watcher->error().message();
            return;
        }
        const QDBusPendingReply<QStringList> reply = *watcher;
        m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
    });
}

void DesktopNotifications::onActionInvoked(uint id, const QString& action) {
    // Only the "default" action, a click on the notification itself, is reported.
    if (action != QLatin1String("default"))
        return;
    const auto identifier = m_identifiers.constFind(id);
    if (identifier == m_identifiers.cend())
        return;
    const auto entry = m_entries.constFind(*identifier);
    if (entry == m_entries.cend())
        return;
    // The ids come from the Entry, so they are the ones of the latest post under that identifier.
    emit activated(entry->hostID, entry->sessionID);
}

void DesktopNotifications::onNotificationClosed(uint id, uint /*reason*/) {
    const QString identifier = m_identifiers.take(id);
    // The Entry goes only when this id is still its current one and no Notify is pending; after a
    // repost under a new id the Entry is kept.
    auto it = m_entries.find(identifier);
    // Gone from the screen: the next post shows a new notification.
    if (it != m_entries.end() && it->id == id && !it->inFlight)
        m_entries.erase(it);
}
