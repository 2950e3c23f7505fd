/*
 * Defines the logging categories the header declares; each string here is the name that
 * QT_LOGGING_RULES and the log output use for that area.
 */
#include "Platform/LogCategories.hpp"

Q_LOGGING_CATEGORY(lcConnection, "pivra.connection")
Q_LOGGING_CATEGORY(lcHosts, "pivra.hosts")
Q_LOGGING_CATEGORY(lcSettings, "pivra.settings")
Q_LOGGING_CATEGORY(lcProcess, "pivra.process")
Q_LOGGING_CATEGORY(lcKeychain, "pivra.keychain")
Q_LOGGING_CATEGORY(lcApp, "pivra.app")
Q_LOGGING_CATEGORY(lcModel, "pivra.model")
Q_LOGGING_CATEGORY(lcDesktop, "pivra.desktop")
Q_LOGGING_CATEGORY(lcKeys, "pivra.keys")
Q_LOGGING_CATEGORY(lcLanguageModel, "pivra.languagemodel")
