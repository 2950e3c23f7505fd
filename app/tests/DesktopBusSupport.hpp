// A private session bus for the desktop-service tests (`dbus-run-session`, torn down with the
// object), a notification service of our own that records what the app asks of it and can click
// a notification, and a listener for the launcher badge's signal.
#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace apptest {

class PrivateBus {
  public:
    PrivateBus();
    ~PrivateBus();

    bool isRunning() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }
    // A new connection to the bus under its own name (several may share the process).
    QDBusConnection connect(const QString& name);

  private:
    QProcess m_process;
    QString m_address;
    QStringList m_names;
};

struct Notified {
    uint id = 0;
    uint replacesId = 0;
    QString appName;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    QString appIcon;
};

class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    // Registers the service on `bus`; `registered()` says whether that worked.
    explicit FakeNotificationServer(QDBusConnection bus);
    bool registered() const { return m_registered; }

    // The user clicks the notification.
    void click(uint id);

    std::vector<Notified> notified;
    std::vector<uint> closed;
    int capabilityRequests = 0;
    // What GetCapabilities answers.
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body"),
                             QStringLiteral("sound")};

  public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();

  private:
    QDBusConnection m_bus;
    bool m_registered = false;
    uint m_nextId = 1;
};

// Records every launcher-entry update on the bus.
class BadgeListener : public QObject {
    Q_OBJECT
  public:
    explicit BadgeListener(QDBusConnection bus);
    bool listening() const { return m_listening; }
    std::vector<std::pair<QString, QVariantMap>> updates;
    // The count of the last update; -1 before any.
    qint64 lastCount() const;
    bool lastVisible() const;

  public slots:
    void onUpdate(const QString& app, const QVariantMap& properties);

  private:
    bool m_listening = false;
};

// A settings portal that answers the desktop's colour-scheme preference and announces changes.
class FakeSettingsPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
  public:
    explicit FakeSettingsPortal(QDBusConnection bus);
    // 0 no preference, 1 dark, 2 light.
    void change(uint value);
    bool registered = false;
    uint scheme = 0;

  public slots:
    QDBusVariant Read(const QString& group, const QString& key);

  private:
    QDBusConnection m_bus;
};

}  // namespace apptest
