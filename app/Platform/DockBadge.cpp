/*
 * Sends the Unity launcher-entry Update signal for the app's .desktop file on the session bus,
 * skipping repeats of the last count sent.
 */
#include "Platform/DockBadge.hpp"

#include <QDBusMessage>
#include <QRegularExpression>

#include "Platform/LogCategories.hpp"

DockBadge::DockBadge(QDBusConnection bus, QString desktopEntry)
    : m_bus(std::move(bus)), m_desktopEntry(std::move(desktopEntry)) {}

QString DockBadge::objectPath() const {
    // An object path allows letters, digits and "_" in each element.
    QString element = m_desktopEntry;
    // For the entry "org.example.App" the element becomes "org_example_App".
    element.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    return QStringLiteral("/com/canonical/unity/launcherentry/") + element;
}

void DockBadge::setCount(int count) {
    // Negative counts are sent as 0; as m_count starts empty, the first call sends even for 0.
    const int shown = std::max(count, 0);
    if (m_count == shown)
        return;
    m_count = shown;
    QDBusMessage signal = QDBusMessage::createSignal(
        objectPath(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
        QStringLiteral("Update"));
    const QVariantMap properties{{QStringLiteral("count"), qint64(shown)},
                                 {QStringLiteral("count-visible"), shown > 0}};
    signal << QStringLiteral("application://") + m_desktopEntry + QStringLiteral(".desktop")
           << properties;
    // m_count is already updated, so a failed send is not retried until the count changes.
    if (!m_bus.send(signal))
        qCDebug(lcDesktop) << "badge not sent:" << m_bus.lastError().message();
}
