// The diagnostics of one host as the doctor view shows them: the daemon's report of its last
// successful run ("doctor.run"), when it arrived, the error of the latest failed run, and whether
// a run is under way; the checks grouped into issues (warn and fail, in the report's order),
// passed and skipped ones; and the plain-text report the view copies.
//
// A failed run keeps the previous report, so its results stay visible (dimmed) under the error.
// The reply arrives on the GUI thread and is dropped once this object is gone. GUI thread only.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <optional>

#include "Connection/DoctorRecords.hpp"

class HostConnection;

class DoctorRun : public QObject {
    Q_OBJECT
  public:
    explicit DoctorRun(HostConnection& host, QObject* parent = nullptr);

    HostConnection* host() const { return m_host; }
    QString hostName() const { return m_hostName; }
    const std::optional<DoctorReport>& report() const { return m_report; }
    const std::optional<QDateTime>& lastRun() const { return m_lastRun; }
    const std::optional<QString>& error() const { return m_error; }
    bool isRunning() const { return m_running; }

    QList<DoctorCheck> issues() const;
    QList<DoctorCheck> passed() const;
    QList<DoctorCheck> skipped() const;
    // "All checks passed", "1 issue needs attention" or "N issues need attention".
    QString summary() const;
    // The report as plain text: the host, a failed run, then "[status] title: detail" per check
    // with "    → fix" below it; lines joined with "\n", no final line break.
    QString reportText() const;

    // Asks the host's daemon for a new report; nothing while a run is under way.
    void run();

  signals:
    void changed();

  private:
    QPointer<HostConnection> m_host;
    QString m_hostName;
    std::optional<DoctorReport> m_report;
    std::optional<QDateTime> m_lastRun;
    std::optional<QString> m_error;
    bool m_running = false;
};
