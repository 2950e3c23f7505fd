// Watches the computer's network and its wake-ups from suspend, and emits `networkChanged` once
// the changes have settled for 2 seconds. The app core makes one watcher when it connects its
// hosts and runs every host's `networkChanged()` on the signal.
//
// Sources (from `start()`):
// - the kernel's routing socket (rtnetlink: links and IPv4/IPv6 addresses), so a VPN coming up,
//   a second link or a new address is seen as it happens;
// - QNetworkInformation with the "glib" backend, else "networkmanager", for reachability (a
//   system without either is normal);
// - wake-ups: logind's PrepareForSleep(false) on the system bus; without logind, the boot clock
//   running ahead of the monotonic one (it counts the time suspended, the other does not), looked
//   at every 10 seconds on the boot clock, so the first look after a wake-up comes at once.
// Each report describes the network as QNetworkInterface lists it at that moment: whether it is
// usable, and every interface that is up and running (loopback aside) with its addresses.
//
// GUI thread only. The debounce and the wake-up looks wait on the app's `SleepClock`; everything
// is dropped with the watcher.
#pragma once

#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "Platform/SleepClock.hpp"

class QSocketNotifier;

class NetworkWatcher : public QObject {
    Q_OBJECT
  public:
    // The time the computer has spent suspended since it booted.
    using SuspendedTime = std::function<std::chrono::milliseconds()>;

    // `clock` must outlive the watcher.
    explicit NetworkWatcher(SleepClock& clock = SleepClock::boot(), QObject* parent = nullptr);
    ~NetworkWatcher() override;

    // Starts the sources and records the first report. Called once.
    void start();
    // The network information backend in use; empty when none loaded.
    QString backendName() const { return m_backend; }
    // Whether the routing socket is watched (false when the kernel refused it).
    bool watchesLinks() const { return m_netlinkFd >= 0; }
    // The last report's signature; none before the first.
    const std::optional<QString>& lastSignature() const { return m_lastSignature; }

    // "true" or "false" (whether the network is usable), "|", then the interfaces (a name, and
    // its addresses after "=") sorted and joined with ",".
    static QString signature(bool usable, QStringList interfaces);

    // A report of the network: the first one is only recorded; one that differs from the last
    // counts as a change, one that does not changes nothing (not even a pending debounce).
    void update(const QString& signature);
    // A change: (re)starts the 2-second debounce.
    void noteChange();

    // Sees wake-ups without logind: every 10 seconds, a growth of the suspended time by a second
    // or more is a wake-up. `start()` calls it when logind is absent; a seam for tests.
    void watchWakeUpsByClock(SuspendedTime suspendedTime = systemSuspendedTime);
    // CLOCK_BOOTTIME minus CLOCK_MONOTONIC.
    static std::chrono::milliseconds systemSuspendedTime();

  signals:
    void networkChanged();

  private slots:
    void onPrepareForSleep(bool sleeping);

  private:
    void reportCurrent();
    bool watchWakeUpsThroughLogind();
    void openRoutingSocket();
    void readRoutingSocket();
    void lookForWakeUp();

    SleepClock& m_clock;
    QString m_backend;
    std::optional<QString> m_lastSignature;
    std::unique_ptr<SleepHandle> m_pending;
    int m_netlinkFd = -1;
    std::unique_ptr<QSocketNotifier> m_netlinkNotifier;
    SuspendedTime m_suspendedTime;
    std::chrono::milliseconds m_lastSuspended{0};
    std::unique_ptr<SleepHandle> m_wakeLook;
};
