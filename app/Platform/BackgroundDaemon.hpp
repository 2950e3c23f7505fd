// The login service of this computer's daemon: a systemd user unit ("<identifier>.pivrad.service"
// in the user's unit folder, `ExecStart=<app folder>/pivrad serve`) that the app writes and enables
// (`systemctl --user enable --now`), so the daemon starts with the user's session and keeps
// sessions running while no window is open. It registers the unit at launch when it is missing,
// repairs a unit that is enabled but unknown to the user manager, and registers again after the app
// was replaced by another build (a registration stamp of the app folder, the app's version and the
// daemon's modification time, kept under "launchAgentRegisteredFor"), but only while no local
// session runs, since restarting the unit ends its sessions.
//
// Only a copy of the app run from where it was installed registers itself: one run from a build
// tree or a temporary folder leaves the registration alone (the unit would start a daemon that
// moves on or disappears with that folder); the settings pane still registers it on request.
//
// Without a systemd user manager (containers, CI, other init systems) the state is "not found" and
// nothing is written: the bridge then starts the daemon itself. Errors of `registerService` and
// `unregisterService` are values for the settings pane; the launch-time checks ignore them.
//
// systemctl runs on the global thread pool; every answer arrives on the GUI thread. A released
// object drops the answers still due. GUI thread only.
#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "Platform/ProcessRunner.hpp"
#include "Platform/Result.hpp"

class AppFolder;

class BackgroundDaemon : public QObject {
    Q_OBJECT
  public:
    enum class ServiceStatus { NotRegistered, Enabled, RequiresApproval, NotFound, Unknown };
    // Where the app runs from.
    enum class Placement {
        Installed,  // anywhere else: an installed copy
        BuildTree,  // inside a CMake build tree (a CMakeCache.txt in the folder or above it)
        Temporary,  // inside a temporary folder ($TMPDIR, /tmp, /var/tmp, /dev/shm, the runtime
                    // one)
    };

    struct Setup {
        QString systemctl;   // the systemctl program; empty when the system has none
        QString unitFolder;  // the user's unit folder ($XDG_CONFIG_HOME/systemd/user)
        QString appFolder;   // the folder that holds pivrad
        QString identifier;  // the app's identifier, the unit's name
        QString version;     // the app's version, part of the stamp
        // systemctl's environment; the app's own when none.
        std::optional<QProcessEnvironment> environment;
        // Only an installed copy registers the unit at launch or for a new build.
        Placement placement = Placement::Installed;

        static Setup standard(const AppFolder& folder);
    };

    // Where the stamp of the last registration is kept (the app's settings); both are called on
    // the GUI thread.
    struct StampRecord {
        std::function<std::optional<QString>()> read;
        std::function<void(const QString&)> write;
    };

    BackgroundDaemon(Setup setup, StampRecord stamp, QObject* parent = nullptr);

    const Setup& setup() const { return m_setup; }
    QString unitName() const;
    QString unitPath() const;
    QString daemonPath() const;
    // Whether the app folder carries the daemon the unit would run.
    bool isBundled() const;
    // The app folder, the version and the daemon's modification time in seconds, joined by "|".
    QString registrationStamp() const;

    static QString label(ServiceStatus status);
    // Where `appFolder` lies; `temporaryFolders` are compared after resolving links.
    static Placement placementOf(const QString& appFolder, const QStringList& temporaryFolders);
    static QStringList temporaryFolders();
    // The daemon the unit file starts, read from its ExecStart; none without a unit file.
    std::optional<QString> unitDaemonPath() const;
    // The unit's text for a daemon at `daemonPath`; a path holding control characters is refused.
    static Result<QString> unitText(const QString& daemonPath);

    void status(std::function<void(ServiceStatus)> done);
    // At launch, before anything connects: registers a missing unit (one that is there but
    // disabled stays off), repairs one the manager does not know; only for an installed copy.
    // `done` always follows.
    void registerIfNeeded(std::function<void()> done);
    // After the local host connected, or its daemon restarted: registers again when another build
    // registered the unit and no local session runs; only for an installed copy. `done` always
    // follows.
    void refreshRegistrationIfStale(bool hasLiveSessions, std::function<void()> done);
    // Writes and enables the unit, then stores the stamp.
    void registerService(std::function<void(Status)> done);
    // Disables and stops the unit; the stamp stays.
    void unregisterService(std::function<void(Status)> done);
    // "App folder: ...", "Login service present: ...", "Status: ..." on three lines.
    void diagnostics(std::function<void(QString)> done);

  private:
    using Run = std::function<void(Result<ProcessResult>)>;
    void systemctl(const QStringList& arguments, Run done);
    void isLoaded(std::function<void(bool)> done);
    void enable(std::function<void(Status)> done);
    static Status succeeded(const Result<ProcessResult>& run, const QString& what);

    Setup m_setup;
    StampRecord m_stamp;
};
