// The update checker. The app has no update framework on Linux (updates come with the system's
// packages), so the update gate is always closed: there is no controller, `canCheckForUpdates`
// stays false, the app menu offers no "Check for Updates…" item and `feedHost` is none. The
// automatic-check choice is still kept for the settings pane. Also the app's version text.
// GUI thread only.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

struct AppInfo;

class AppUpdater : public QObject {
    Q_OBJECT
  public:
    explicit AppUpdater(QObject* parent = nullptr);

    // Whether an update controller exists (never on Linux).
    bool hasController() const { return false; }
    bool canCheckForUpdates() const { return false; }
    bool automaticallyChecks() const { return m_automaticallyChecks; }
    void setAutomaticallyChecks(bool value);
    std::optional<QString> feedHost() const { return std::nullopt; }
    // Starts a user-initiated check; nothing without a controller.
    void checkForUpdates() {}

    // "<version> (<build>)", each missing value a question mark.
    static QString versionDescription(const AppInfo& info);

  signals:
    void automaticallyChecksChanged();

  private:
    bool m_automaticallyChecks = false;
};
