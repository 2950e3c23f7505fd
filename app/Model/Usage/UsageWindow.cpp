/*
 * Turns a usage window's stored label into the text views show, and converts windows to and from a
 * JSON object with a label, a percent and an optional reset date. displayLabel cuts the label at
 * the separator, translates only the first piece and joins the pieces again, so qualifiers such as
 * model names pass through untouched. fromJson rejects the whole window when any field that is
 * present has the wrong kind.
 */
#include "Model/Usage/UsageWindow.hpp"

#include <QStringList>

#include <cmath>
#include <limits>

#include "Model/Usage/UsageDates.hpp"

namespace {

// "2 days", "5 hours", "90 min" in the user's language; other heads stay as they are.
QString translatedHead(const QString& head) {
    if (head == QLatin1String("Session"))
        return UsageWindow::tr("Session", "The 5-hour usage limit");
    if (head == QLatin1String("Week"))
        return UsageWindow::tr("Week", "The weekly usage limit");
    // A length head must be exactly a number and a unit: "2 days" gives ["2", "days"], while "2"
    // or "two days" comes back unchanged.
    const QStringList words = head.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() != 2)
        return head;
    bool ok = false;
    const qlonglong number = words[0].toLongLong(&ok);
    // Numbers outside the int range stay as text, because the plural form takes an int count.
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return head;
    const int n = int(number);
    if (words[1] == QLatin1String("days"))
        return UsageWindow::tr("%n days", "Length of a usage limit window", n);
    if (words[1] == QLatin1String("hours"))
        return UsageWindow::tr("%n hours", "Length of a usage limit window", n);
    if (words[1] == QLatin1String("min"))
        return UsageWindow::tr("%n min", "Length of a usage limit window", n);
    return head;
}

}  // namespace

QString UsageWindow::separator() {
    return QStringLiteral(" \u00B7 ");
}

QString UsageWindow::displayLabel() const {
    // split yields at least one piece even for an empty label, so pieces[0] always exists; "Week ·
    // x" gives ["Week", "x"].
    QStringList pieces = label.split(separator());
    pieces[0] = translatedHead(pieces[0]);
    return pieces.join(separator());
}

std::optional<QJsonObject> UsageWindow::toJson() const {
    if (!std::isfinite(percent))
        return std::nullopt;
    QJsonObject object{{QStringLiteral("label"), label}, {QStringLiteral("percent"), percent}};
    if (resetsAt)
        object.insert(QStringLiteral("resetsAt"), UsageDates::referenceSeconds(*resetsAt));
    return object;
}

std::optional<UsageWindow> UsageWindow::fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue label = object.value(QStringLiteral("label"));
    const QJsonValue percent = object.value(QStringLiteral("percent"));
    const QJsonValue resetsAt = object.value(QStringLiteral("resetsAt"));
    // toObject gives an empty object for a non-object, so the lookups above are harmless and this
    // test is what rejects such a value.
    if (!value.isObject() || !label.isString() || !percent.isDouble())
        return std::nullopt;
    UsageWindow window{label.toString(), percent.toDouble(), std::nullopt};
    // An absent or null resetsAt means no date; any other kind that is not a number fails the
    // whole window.
    if (!resetsAt.isUndefined() && !resetsAt.isNull()) {
        if (!resetsAt.isDouble())
            return std::nullopt;
        window.resetsAt = UsageDates::fromReferenceSeconds(resetsAt.toDouble());
        if (!window.resetsAt)
            return std::nullopt;
    }
    return window;
}

bool operator==(const UsageWindow& a, const UsageWindow& b) {
    return a.label == b.label && a.percent == b.percent && a.resetsAt == b.resetsAt;
}
