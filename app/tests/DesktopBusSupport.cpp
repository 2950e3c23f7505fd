#include "DesktopBusSupport.hpp"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QUuid>

#include "LinkTestSupport.hpp"

namespace apptest {

// If the process does not start or prints no line within 30 s, the address stays empty and
// `isRunning` is false.
PrivateBus::PrivateBus() {
    // The bus lives as long as the shell, which prints the address and then waits on its input.
    m_process.setProgram(QStringLiteral("dbus-run-session"));
    // `exec cat` replaces the shell, so the session ends as soon as `cat` reads end of input.
    m_process.setArguments({"--", "sh", "-c", "echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec cat"});
    // Keeping stderr apart stops bus warnings from landing in the address line read from stdout.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(30000))
        return;
    // The wait's result is not checked: if no line arrives, `readLine` gives nothing and the
    // address stays empty.
    linktest::waitUntil([&] { return m_process.canReadLine(); }, std::chrono::seconds(30));
    m_address = QString::fromUtf8(m_process.readLine()).trimmed();
}

// The named connections are dropped first, while the bus is still there to close them.
PrivateBus::~PrivateBus() {
    for (const QString& name : m_names)
        QDBusConnection::disconnectFromBus(name);
    // End of input stops `cat`, which ends the shell and the bus; the process is killed if that
    // takes over 30 s.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(30000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QDBusConnection PrivateBus::connect(const QString& name) {
    // Adding a UUID keeps two calls with the same name apart: "app" becomes "app" followed by 32
    // hex digits.
    const QString unique = name + QUuid::createUuid().toString(QUuid::Id128);
    m_names << unique;
    return QDBusConnection::connectToBus(m_address, unique);
}

FakeNotificationServer::FakeNotificationServer(QDBusConnection bus) : m_bus(std::move(bus)) {
    // Both the object and the service name must register; `&&` skips claiming the name if the
    // object fails.
    m_registered = m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                        QDBusConnection::ExportAllSlots) &&
                   m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                    const QString& summary, const QString& body,
                                    const QStringList& actions, const QVariantMap& hints, int) {
    // A non-zero `replacesId` is answered with itself and does not advance the counter; otherwise
    // ids run 1, 2, 3.
    const uint id = replacesId != 0 ? replacesId : m_nextId++;
    notified.push_back({id, replacesId, appName, summary, body, actions, hints, appIcon});
    return id;
}

void FakeNotificationServer::CloseNotification(uint id) {
    closed.push_back(id);
    // Closing also announces `NotificationClosed` with the id, the way a running server would.
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("NotificationClosed"));
    signal << id << uint(3);
    m_bus.send(signal);
}

QStringList FakeNotificationServer::GetCapabilities() {
    ++capabilityRequests;
    return capabilities;
}

void FakeNotificationServer::click(uint id) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
    // The "default" action is what a click on the notification body reports.
    signal << id << QStringLiteral("default");
    m_bus.send(signal);
}

BadgeListener::BadgeListener(QDBusConnection bus) {
    // Empty service and path match the `Update` signal from any sender and object.
    m_listening =
        bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                    QStringLiteral("Update"), this, SLOT(onUpdate(QString, QVariantMap)));
}

void BadgeListener::onUpdate(const QString& app, const QVariantMap& properties) {
    updates.emplace_back(app, properties);
}

qint64 BadgeListener::lastCount() const {
    // An update with no "count" gives 0, not -1.
    return updates.empty() ? -1 : updates.back().second.value("count").toLongLong();
}

bool BadgeListener::lastVisible() const {
    return !updates.empty() && updates.back().second.value("count-visible").toBool();
}

FakeSettingsPortal::FakeSettingsPortal(QDBusConnection bus) : m_bus(std::move(bus)) {
    registered = m_bus.registerObject("/org/freedesktop/portal/desktop", this,
                                      QDBusConnection::ExportAllSlots) &&
                 m_bus.registerService("org.freedesktop.portal.Desktop");
}

void FakeSettingsPortal::change(uint value) {
    // The field is set before the signal, so a `Read` prompted by the signal already sees the new
    // value.
    scheme = value;
    QDBusMessage signal = QDBusMessage::createSignal(
        "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "SettingChanged");
    signal << QString("org.freedesktop.appearance") << QString("color-scheme")
           << QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
    m_bus.send(signal);
}

QDBusVariant FakeSettingsPortal::Read(const QString& group, const QString& key) {
    // Any other group or key is answered with an empty variant.
    if (group != "org.freedesktop.appearance" || key != "color-scheme")
        return QDBusVariant(QVariant());
    // The portal wraps the value once more.
    return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme))));
}

}  // namespace apptest
