// One usage-limit window of an agent: its label in stored form, the share used and when it starts
// afresh. The label is "Session", "Week", "Week · <model>" or a window length ("2 days", "5
// hours", "90 min"); views show `displayLabel()`, which translates the known heads and keeps
// everything else (model names) as it is.
//
// The JSON form is the one kept in the Claude cache; dates in it are seconds since 2001-01-01 UTC.
// A plain value; any thread (`displayLabel` translates with the app's installed translators).
#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct UsageWindow {
    Q_DECLARE_TR_FUNCTIONS(UsageWindow)

  public:
    QString label;
    double percent = 0;  // as the source reports it, normally 0 to 100; never clamped here
    std::optional<QDateTime> resetsAt;

    // The separator between a label's head and its qualifiers: a space, a middle dot, a space.
    static QString separator();

    QString displayLabel() const;

    // None when the percent is not finite (JSON has no form for it).
    std::optional<QJsonObject> toJson() const;
    // None when "label" or "percent" is missing or of another kind, or "resetsAt" is present but
    // no readable date.
    static std::optional<UsageWindow> fromJson(const QJsonValue& value);

    friend bool operator==(const UsageWindow& a, const UsageWindow& b);
};

using UsageWindows = QList<UsageWindow>;
