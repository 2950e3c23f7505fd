/*
 * Keeps one host's latest diagnostics report and sorts its checks by status for display. The
 * constructor caches the host's name and follows its renames; run() asks the host's daemon for
 * "doctor.run" and, on a reply, replaces the report and stamps the time, while a failure only
 * records an error. The filters, summary and text all read the stored report, so they keep showing
 * the previous results until a run succeeds.
 */
#include "Model/ServerSetup/DoctorRun.hpp"

#include "Connection/DaemonCalls.hpp"
#include "Model/Hosts/HostConnection.hpp"

namespace {

// Keeps the checks whose status is one of `statuses`, in the report's order; no report yields an
// empty list.
QList<DoctorCheck> withStatus(const std::optional<DoctorReport>& report,
                              std::initializer_list<CheckStatus> statuses) {
    QList<DoctorCheck> checks;
    if (!report)
        return checks;
    for (const DoctorCheck& check : report->checks)
        if (std::find(statuses.begin(), statuses.end(), check.status) != statuses.end())
            checks << check;
    return checks;
}

}  // namespace

DoctorRun::DoctorRun(HostConnection& host, QObject* parent)
    : QObject(parent), m_host(&host), m_hostName(host.host().name) {
    // The cached name lets reportText still head the report with the host after the host object is
    // gone.
    connect(&host, &HostConnection::hostChanged, this, [this] {
        if (m_host) {
            m_hostName = m_host->host().name;
            emit changed();
        }
    });
}

QList<DoctorCheck> DoctorRun::issues() const {
    return withStatus(m_report, {CheckStatus::Warn, CheckStatus::Fail});
}

QList<DoctorCheck> DoctorRun::passed() const {
    return withStatus(m_report, {CheckStatus::Ok});
}

QList<DoctorCheck> DoctorRun::skipped() const {
    return withStatus(m_report, {CheckStatus::Skipped});
}

QString DoctorRun::summary() const {
    // Only warnings and failures count; skipped checks are not issues.
    const qsizetype count = issues().size();
    if (count == 0)
        return tr("All checks passed");
    if (count == 1)
        return tr("1 issue needs attention");
    return tr("%1 issues need attention").arg(count);
}

QString DoctorRun::reportText() const {
    QStringList lines{QStringLiteral("Pivra Doctor · ") + m_hostName};
    // Example: a failed run over an older report gives the header, then "Latest run failed: " plus
    // the error and the previous-run note, then one entry per old check.
    if (m_error)
        lines << QStringLiteral("Latest run failed: ") + *m_error +
                     (m_report ? QStringLiteral(" (results below are from the previous run)")
                               : QString());
    if (m_report)
        for (const DoctorCheck& check : m_report->checks) {
            QString entry = QLatin1Char('[') + checkStatusText(check.status) +
                            QStringLiteral("] ") + check.title + QStringLiteral(": ") +
                            check.detail;
            if (check.fix)
                entry += QStringLiteral("\n    → ") + *check.fix;
            lines << entry;
        }
    return lines.join(QLatin1Char('\n'));
}

void DoctorRun::run() {
    // A call while a reply is pending is ignored, so this object has at most one request in
    // flight.
    if (m_running)
        return;
    m_running = true;
    emit changed();
    // Every failure path records the error and clears m_running but leaves m_report and m_lastRun
    // as they were.
    const auto fail = [this](const QString& message) {
        m_error = message;
        m_running = false;
        emit changed();
    };
    if (!m_host)
        return fail(tr("The server is no longer in the list."));
    const auto connection = m_host->requireConnection();
    if (!connection)
        return fail(connection.error().description());
    callDaemon<DoctorReport>(*connection.value(), QStringLiteral("doctor.run"), Empty{}, this,
                             [this, fail](LinkResult<DoctorReport> reply) {
                                 if (!reply)
                                     return fail(reply.error().description());
                                 // Success replaces the report, stamps the time and clears an
                                 // earlier error, all in one change notification.
                                 m_report = std::move(reply).value();
                                 m_lastRun = QDateTime::currentDateTime();
                                 m_error.reset();
                                 m_running = false;
                                 emit changed();
                             });
}
