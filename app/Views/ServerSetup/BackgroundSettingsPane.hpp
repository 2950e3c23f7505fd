// The Background pane of the settings window: the login service of this computer's daemon (a
// systemd user unit) with its status, the daemon it starts, Run in background or Unregister, why
// registration is impossible (no daemon in the app folder, with the diagnostics to copy) and why a
// copy run from a build or temporary folder does not register itself; then the local daemon's
// connection state and version. The status is read when the pane is shown, when the app becomes
// active again and after each change. A self-contained widget: the settings window places it in
// its tab. GUI thread; the root model must outlive it.
#pragma once

#include <QWidget>

#include <optional>

#include "Platform/BackgroundDaemon.hpp"

class AppModel;
class BusyIndicator;
class QLabel;
class QPushButton;
class SymbolText;

class BackgroundSettingsPane : public QWidget {
    Q_OBJECT

  public:
    explicit BackgroundSettingsPane(AppModel& model, QWidget* parent = nullptr);

    // Reads the registration status again.
    void refreshStatus();
    // The status last read; none until the first answer.
    const std::optional<BackgroundDaemon::ServiceStatus>& status() const { return m_status; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void refresh();
    void toggleRegistration();
    void finishChange(const Status& status);

    AppModel& m_model;
    BackgroundDaemon& m_daemon;
    std::optional<BackgroundDaemon::ServiceStatus> m_status;
    std::optional<QString> m_error;
    bool m_busy = false;
    QLabel* m_registration;
    QLabel* m_starts;
    QLabel* m_startsLabel;
    SymbolText* m_placement;
    QWidget* m_unavailable;
    QPushButton* m_toggle;
    BusyIndicator* m_progress;
    SymbolText* m_errorText;
    QLabel* m_connection;
    QLabel* m_version;
    SymbolText* m_noLocal;
};
