/*
 * Keeps the launch-agent registration stamp in the defaults store under one fixed key, and relays
 * the store's change notices for that key as this object's own signal.
 */
#include "Model/AppSettings.hpp"

#include "App/DefaultsStore.hpp"

namespace {
const QString kLaunchAgentRegisteredFor = QStringLiteral("launchAgentRegisteredFor");
}  // namespace

AppSettings::AppSettings(DefaultsStore& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults) {
    // Notices for any other key are dropped, so the signal fires for this setting only.
    connect(&m_defaults, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (key == kLaunchAgentRegisteredFor) {
            Q_EMIT launchAgentRegisteredForChanged();
        }
    });
}

std::optional<QString> AppSettings::launchAgentRegisteredFor() const {
    return m_defaults.stringValue(kLaunchAgentRegisteredFor);
}

void AppSettings::setLaunchAgentRegisteredFor(const QString& stamp) {
    m_defaults.setString(kLaunchAgentRegisteredFor, stamp);
}
