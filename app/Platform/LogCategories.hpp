// The app's logging categories, one per area, so each can be switched on with QT_LOGGING_RULES
// ("pivra.connection.debug=true"). Defined in LogCategories.cpp.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcConnection)  // pivra.connection: bridges, calls, host links
Q_DECLARE_LOGGING_CATEGORY(lcHosts)       // pivra.hosts: host records, SSH aliases, host keys
Q_DECLARE_LOGGING_CATEGORY(lcSettings)    // pivra.settings: the user-defaults store
Q_DECLARE_LOGGING_CATEGORY(lcProcess)     // pivra.process: system tools the app runs
Q_DECLARE_LOGGING_CATEGORY(lcKeychain)    // pivra.keychain: secret lookups
Q_DECLARE_LOGGING_CATEGORY(lcApp)         // pivra.app: start-up and the app folder
Q_DECLARE_LOGGING_CATEGORY(lcModel)    // pivra.model: the root model, its hosts, tasks and stores
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)  // pivra.desktop: notifications, badge, login service, links
Q_DECLARE_LOGGING_CATEGORY(lcKeys)     // pivra.keys: keyboard layouts and key reading
Q_DECLARE_LOGGING_CATEGORY(lcLanguageModel)  // pivra.languagemodel: the local model server
