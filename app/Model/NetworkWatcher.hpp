// Watches the computer's network and its wake-ups from suspend, and emits `networkChanged` once
// the changes have settled for 2 seconds. The app core makes one watcher when it connects its
// hosts and runs every host's `networkChanged()` on the signal.
//
// Sources (from `start()`): QNetworkInformation with the "glib" backend, else "networkmanager"
// (a system without either is normal: the watcher then only sees wake-ups), and logind's
// PrepareForSleep(false) on the system bus. Linux has no path monitor that lists the usable
// interfaces, so a report's interfaces are those QNetworkInterface lists as up and running at
// that moment.
//
// GUI thread only. The debounce waits on the app's `SleepClock`; the wake-up is dropped with the
// watcher.
#pragma once

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

#include "App/SleepClock.hpp"

class NetworkWatcher : public QObject {
    Q_OBJECT
  public:
    // `clock` must outlive the watcher.
    explicit NetworkWatcher(SleepClock& clock = SleepClock::boot(), QObject* parent = nullptr);
    ~NetworkWatcher() override;

    // Starts the sources and records the first report. Called once.
    void start();
    // The network information backend in use; empty when none loaded.
    QString backendName() const { return m_backend; }

    // "true" or "false" (whether the network is usable), "|", then the interface names sorted and
    // joined with ",".
    static QString signature(bool usable, QStringList interfaces);

    // A report of the network: the first one is only recorded; one that differs from the last
    // counts as a change, one that does not changes nothing (not even a pending debounce).
    void update(const QString& signature);
    // A change: (re)starts the 2-second debounce.
    void noteChange();

  signals:
    void networkChanged();

  private slots:
    void onPrepareForSleep(bool sleeping);

  private:
    void reportCurrent();

    SleepClock& m_clock;
    QString m_backend;
    std::optional<QString> m_lastSignature;
    std::unique_ptr<SleepHandle> m_pending;
};
