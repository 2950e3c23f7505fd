/*
 * Turns several signs of network change into one debounced networkChanged signal. Routing-socket
 * messages and QNetworkInformation changes call reportCurrent, which builds a signature from
 * reachability and the live interfaces and passes it to update. update calls noteChange only when
 * that signature differs from the last one. logind's wake signal, or a jump in suspended time,
 * calls noteChange directly. noteChange replaces the pending SleepHandle with a new 2-second wait,
 * so a burst of changes ends in one signal.
 */
#include "Platform/NetworkWatcher.hpp"

#include "Platform/LogCategories.hpp"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QSocketNotifier>

#include <cerrno>
#include <ctime>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::chrono::seconds kDebounce{2};
// A suspend that adds less than kWakeJump between two looks goes unseen.
constexpr std::chrono::seconds kWakeLookInterval{10};
// The suspended time only grows while the computer sleeps; a second rules out reading jitter.
constexpr std::chrono::seconds kWakeJump{1};

// Combines seconds and nanoseconds into one count: 3 s and 500 ns give 3000000500 ns.
std::chrono::nanoseconds readClock(clockid_t id) {
    timespec now{};
    ::clock_gettime(id, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// One interface as a report lists it: its name, then its addresses, sorted.
QString describe(const QNetworkInterface& iface) {
    QStringList addresses;
    for (const auto& entry : iface.addressEntries())
        addresses << entry.ip().toString() + u'/' + QString::number(entry.prefixLength());
    addresses.sort();
    return addresses.isEmpty() ? iface.name() : iface.name() + u'=' + addresses.join(u' ');
}

}  // namespace

NetworkWatcher::NetworkWatcher(SleepClock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

// The notifier is removed before the descriptor it watches is closed.
NetworkWatcher::~NetworkWatcher() {
    m_netlinkNotifier.reset();
    if (m_netlinkFd >= 0)
        ::close(m_netlinkFd);
}

void NetworkWatcher::start() {
    // The first backend that loads is kept. If neither loads, m_backend stays empty and every
    // report counts the network as not usable.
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
    }
    openRoutingSocket();
    if (!watchWakeUpsThroughLogind()) {
        qCInfo(lcConnection) << "no logind on the system bus; wake-ups are read from the clocks";
        watchWakeUpsByClock();
    }
    // The sources are set up before this first report, which only records the signature and emits
    // nothing.
    reportCurrent();
}

bool NetworkWatcher::watchWakeUpsThroughLogind() {
    QDBusConnection bus = QDBusConnection::systemBus();
    const QString logind = QStringLiteral("org.freedesktop.login1");
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(logind))
        return false;
    return bus.connect(logind, QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"),
                       QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
}

void NetworkWatcher::openRoutingSocket() {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0) {
        qCInfo(lcConnection) << "no routing socket:" << qt_error_string(errno);
        return;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    // Subscribes to link changes and to IPv4 and IPv6 address changes; route changes are not among
    // these groups.
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        qCInfo(lcConnection) << "the routing socket cannot listen:" << qt_error_string(errno);
        ::close(fd);
        return;
    }
    m_netlinkFd = fd;
    m_netlinkNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_netlinkNotifier.get(), &QSocketNotifier::activated, this,
            &NetworkWatcher::readRoutingSocket);
}

void NetworkWatcher::readRoutingSocket() {
    // What changed is read again from the interfaces as a whole; the messages only say when. A
    // full socket buffer (ENOBUFS) lost some of them, which is a change all the same.
    char buffer[16384];
    // Drains every queued message, retrying on EINTR and going on after ENOBUFS. It stops at any
    // other error, normally EAGAIN once the nonblocking socket is empty.
    for (;;) {
        const ssize_t got = ::recv(m_netlinkFd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno != ENOBUFS)
            break;
    }
    reportCurrent();
}

QString NetworkWatcher::signature(bool usable, QStringList interfaces) {
    interfaces.sort();
    return QString::fromLatin1(usable ? "true" : "false") + QLatin1Char('|') +
           interfaces.join(QLatin1Char(','));
}

void NetworkWatcher::reportCurrent() {
    // Online, Site and Local count as usable; any other reachability, or no backend at all, counts
    // as not usable.
    bool usable = false;
    if (auto* info = QNetworkInformation::instance()) {
        const auto reach = info->reachability();
        usable = reach == QNetworkInformation::Reachability::Online ||
                 reach == QNetworkInformation::Reachability::Site ||
                 reach == QNetworkInformation::Reachability::Local;
    }
    QStringList interfaces;
    for (const auto& iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        // Interfaces that are up but not running, such as a port without a cable, stay out of the
        // signature until they carry a link.
        if (flags.testFlag(QNetworkInterface::IsUp) &&
            flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack))
            interfaces << describe(iface);
    }
    update(signature(usable, interfaces));
}

void NetworkWatcher::update(const QString& newSignature) {
    if (m_lastSignature && *m_lastSignature != newSignature) {
        qCDebug(lcConnection) << "network changed:" << newSignature;
        noteChange();
    }
    m_lastSignature = newSignature;
}

void NetworkWatcher::noteChange() {
    // The handle is cleared inside the callback before emitting, so m_pending is empty whenever no
    // debounce is waiting.
    m_pending = m_clock.sleep(kDebounce, [this] {
        m_pending.reset();
        emit networkChanged();
    });
}

void NetworkWatcher::onPrepareForSleep(bool sleeping) {
    // Only resuming (false) starts a debounce; the notice sent before sleeping does nothing.
    if (!sleeping)
        noteChange();
}

std::chrono::milliseconds NetworkWatcher::systemSuspendedTime() {
    // After 90 s of suspend, the boot clock leads the monotonic one by 90 s, so this returns about
    // 90000 ms.
    return std::chrono::duration_cast<std::chrono::milliseconds>(readClock(CLOCK_BOOTTIME) -
                                                                 readClock(CLOCK_MONOTONIC));
}

void NetworkWatcher::watchWakeUpsByClock(SuspendedTime suspendedTime) {
    m_suspendedTime = std::move(suspendedTime);
    // The baseline is taken now, so time suspended before this call never counts as a wake-up.
    m_lastSuspended = m_suspendedTime();
    m_wakeLook = m_clock.sleep(kWakeLookInterval, [this] { lookForWakeUp(); });
}

void NetworkWatcher::lookForWakeUp() {
    const auto suspended = m_suspendedTime();
    // With the last value at 5000 ms and the current one at 65000 ms, the 60 s jump counts as a
    // wake-up; going from 5000 to 5400 ms is ignored as jitter.
    if (suspended - m_lastSuspended >= kWakeJump) {
        qCInfo(lcConnection)
            << "woke up after"
            << std::chrono::duration_cast<std::chrono::seconds>(suspended - m_lastSuspended).count()
            << "s asleep";
        noteChange();
    }
    m_lastSuspended = suspended;
    // Each look schedules the next one, so looking goes on for the watcher's whole life.
    m_wakeLook = m_clock.sleep(kWakeLookInterval, [this] { lookForWakeUp(); });
}
