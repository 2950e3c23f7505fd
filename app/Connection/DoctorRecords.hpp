// The app's records of the diagnostics method (Wire.hpp's rules): doctor.run Empty -> DoctorReport.
// Decoded only. Plain values; safe on any thread.
#pragma once

#include "Connection/Wire.hpp"

#include <QList>
#include <QString>

#include <optional>

// (D) The outcome of one check.
enum class CheckStatus { Ok, Warn, Fail, Skipped };
QString checkStatusText(CheckStatus status);

// (D) One check of a diagnostics run. Identified by `id`.
struct DoctorCheck {
    QString id;
    QString title;
    CheckStatus status = CheckStatus::Ok;
    QString detail;
    std::optional<QString> fix;  // how to repair it
};

// (D) Result of doctor.run, the checks in the daemon's order.
struct DoctorReport {
    QList<DoctorCheck> checks;
};

namespace Wire {
template <>
Result<DoctorReport> decode<DoctorReport>(const nlohmann::json& value);
}  // namespace Wire
