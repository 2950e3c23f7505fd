// What the language model made of a change: a risk level, one sentence, and short lists. A file's
// assessment fills `risks` and `checks`; the whole change's fills `risks` and `startWith` (paths
// of its files, the most important first). Plain values; any thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

enum class RiskLevel { Low, Medium, High };

// "low", "medium", "high"; none for any other text.
std::optional<RiskLevel> riskLevelFromRaw(const QString& raw);
QString rawValue(RiskLevel level);
QList<RiskLevel> allRiskLevels();

struct ChangeAssessment {
    RiskLevel risk = RiskLevel::Low;
    QString summary;
    QStringList risks;
    QStringList checks;
    QStringList startWith;

    friend bool operator==(const ChangeAssessment&, const ChangeAssessment&) = default;
};
