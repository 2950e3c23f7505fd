/*
 * Stores the automatic-check choice and signals only on a real change. Also formats the version
 * text, where an empty part shows as "?": version 1.2 with no build gives "1.2 (?)".
 */
#include "Platform/AppUpdater.hpp"

#include "Platform/AppFolder.hpp"

AppUpdater::AppUpdater(QObject* parent) : QObject(parent) {}

void AppUpdater::setAutomaticallyChecks(bool value) {
    if (value == m_automaticallyChecks)
        return;
    m_automaticallyChecks = value;
    emit automaticallyChecksChanged();
}

QString AppUpdater::versionDescription(const AppInfo& info) {
    const auto orQuestionMark = [](const QString& text) {
        return text.isEmpty() ? QStringLiteral("?") : text;
    };
    return orQuestionMark(info.version) + QStringLiteral(" (") + orQuestionMark(info.build) +
           QLatin1Char(')');
}
