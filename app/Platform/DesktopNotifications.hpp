// The session notifications of the desktop, through the freedesktop notification service
// (org.freedesktop.Notifications) on the session bus. Each notification has an identifier of ours
// (the session key); posting again under the same identifier replaces the shown notification
// (`replaces_id`), removing it closes it (`CloseNotification`). A click on a notification (its
// "default" action) comes back as `activated` with the host and session ids it was posted for;
// clicks on notifications of other programs and from senders other than the service are ignored.
//
// The desktop has no permission model: asking for authorization only checks that the service
// answers (and tells whether the service reads markup in bodies: bodies are escaped for one that
// does, and for one not yet asked). Every call is asynchronous, so the GUI thread never waits on
// the bus; calls to a bus without the service fail quietly. GUI thread only.
#pragma once

#include "Platform/AppFolder.hpp"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

class DesktopNotifications : public QObject {
    Q_OBJECT
  public:
    struct Content {
        QString title;
        QString subtitle;  // shown as the body's first line when not empty
        QString body;
        QString hostID;
        QString sessionID;
    };

    // `desktopEntry` names the app's .desktop file (without the extension) for the service.
    // The app's icon goes with every notification (`appIcon`).
    DesktopNotifications(QDBusConnection bus, QString appName, QString desktopEntry,
                         QObject* parent = nullptr);

    // The icon notifications carry: the app folder's icon file for the entry as a file URL, or,
    // without that file, the entry's name for the icon theme (where an installed app has it).
    static QString appIcon(const AppFolder& folder, const QString& desktopEntry);

    // Shows the notification, replacing the one shown under `identifier`.
    void post(const QString& identifier, const Content& content);
    // Closes the notification shown under `identifier`, if any.
    void remove(const QString& identifier);
    // Checks once that the service answers; `authorizationRequests` counts the checks.
    void requestAuthorization();
    int authorizationRequests() const { return m_authorizationRequests; }
    // Whether the service answered the last check.
    std::optional<bool> isAvailable() const { return m_available; }

  signals:
    void activated(const QString& hostID, const QString& sessionID);

  private slots:
    void onActionInvoked(uint id, const QString& action);
    void onNotificationClosed(uint id, uint reason);

  private:
    struct Entry {
        uint id = 0;  // the service's id; 0 until it answered
        bool inFlight = false;
        bool withdrawn = false;
        std::optional<Content> queued;  // posted while a Notify was in flight
        QString hostID;
        QString sessionID;
    };

    void send(const QString& identifier, const Content& content);
    void close(uint id);

    QDBusConnection m_bus;
    QString m_appName;
    QString m_desktopEntry;
    QString m_appIcon;
    QHash<QString, Entry> m_entries;
    QHash<uint, QString> m_identifiers;
    int m_authorizationRequests = 0;
    std::optional<bool> m_available;
    std::optional<bool> m_bodyMarkup;  // whether the service reads markup in bodies
};
