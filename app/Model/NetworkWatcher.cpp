/*
 * Gathers network reports from the QNetworkInformation signals and from logind wake-ups, and
 * reduces each to a signature string. Each new signature is compared with the last one. A change,
 * or any wake-up, replaces the pending `SleepClock` wait, so `networkChanged` is emitted 2 seconds
 * after the most recent change.
 */
#include "Model/NetworkWatcher.hpp"

#include "App/LogCategories.hpp"

#include <QDBusConnection>
#include <QNetworkInformation>
#include <QNetworkInterface>

namespace {

constexpr std::chrono::seconds kDebounce{2};

}  // namespace

NetworkWatcher::NetworkWatcher(SleepClock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

NetworkWatcher::~NetworkWatcher() = default;

void NetworkWatcher::start() {
    // Backends are tried in this order, and the first that loads is kept.
    for (const char* name : {"glib", "networkmanager"}) {
        if (QNetworkInformation::loadBackendByName(QString::fromLatin1(name))) {
            m_backend = QString::fromLatin1(name);
            break;
        }
    }
    if (auto* info = QNetworkInformation::instance()) {
        connect(info, &QNetworkInformation::reachabilityChanged, this,
                &NetworkWatcher::reportCurrent);
        connect(info, &QNetworkInformation::transportMediumChanged, this,
                &NetworkWatcher::reportCurrent);
    } else {
        qCInfo(lcConnection) << "no network information backend; watching wake-ups only";
    }
    // The string-based `SLOT` form is needed because D-Bus signals are connected by slot name. It
    // fails when logind is not on the system bus.
    const bool wakeups = QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(onPrepareForSleep(bool)));
    if (!wakeups)
        qCInfo(lcConnection) << "no logind on the system bus; wake-ups are not seen";
    // The first report has no earlier one to compare with, so it is only recorded.
    reportCurrent();
}

QString NetworkWatcher::signature(bool usable, QStringList interfaces) {
    // Sorting means a different listing order is not a change. Example: (true, {"wlan0","eth0"})
    // gives "true|eth0,wlan0".
    interfaces.sort();
    return QString::fromLatin1(usable ? "true" : "false") + QLatin1Char('|') +
           interfaces.join(QLatin1Char(','));
}

void NetworkWatcher::reportCurrent() {
    bool usable = false;
    if (auto* info = QNetworkInformation::instance()) {
        const auto reach = info->reachability();
        // Site and Local reachability count as usable, not only Online.
        usable = reach == QNetworkInformation::Reachability::Online ||
                 reach == QNetworkInformation::Reachability::Site ||
                 reach == QNetworkInformation::Reachability::Local;
    }
    QStringList names;
    for (const auto& iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        // Only interfaces that are up and running and are not loopback make up the signature.
        if (flags.testFlag(QNetworkInterface::IsUp) &&
            flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack))
            names << iface.name();
    }
    update(signature(usable, names));
}

void NetworkWatcher::update(const QString& newSignature) {
    if (m_lastSignature && *m_lastSignature != newSignature)
        noteChange();
    m_lastSignature = newSignature;
}

void NetworkWatcher::noteChange() {
    // Each change replaces the pending handle, so the wait counts from the latest change: changes
    // at 0 s and 1.5 s give one signal, at about 3.5 s.
    m_pending = m_clock.sleep(kDebounce, [this] {
        m_pending.reset();
        emit networkChanged();
    });
}

void NetworkWatcher::onPrepareForSleep(bool sleeping) {
    // PrepareForSleep(true), before suspend, is ignored. Waking counts as a change even when the
    // signature has not changed.
    if (!sleeping)
        noteChange();
}
