/*
 * Maps risk levels to and from their lowercase texts, which are the three values the assessor's
 * schema allows.
 */
#include "Model/Assessments/ChangeAssessment.hpp"

std::optional<RiskLevel> riskLevelFromRaw(const QString& raw) {
    // The match is exact and case-sensitive: "Low" gives none.
    for (RiskLevel level : allRiskLevels())
        if (rawValue(level) == raw)
            return level;
    return std::nullopt;
}

QString rawValue(RiskLevel level) {
    switch (level) {
        case RiskLevel::Low:
            return QStringLiteral("low");
        case RiskLevel::Medium:
            return QStringLiteral("medium");
        case RiskLevel::High:
            return QStringLiteral("high");
    }
    return {};
}

QList<RiskLevel> allRiskLevels() {
    return {RiskLevel::Low, RiskLevel::Medium, RiskLevel::High};
}
