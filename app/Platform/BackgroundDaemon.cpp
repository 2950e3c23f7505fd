/*
 * Registers the daemon as a systemd user service so it starts at login, by writing a unit file
 * into the user's unit folder and running systemctl --user. Each systemctl call runs
 * asynchronously and answers through a callback; chained callbacks hold this object in a QPointer
 * and stop silently once it is gone. The Setup given at construction supplies the paths,
 * identifier, version and placement, and only an Installed copy gets registered. After each
 * successful enable, a stamp of folder, version and daemon time is written, so a later start can
 * tell whether the registration belongs to another build.
 */
#include "Platform/BackgroundDaemon.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include "Platform/AppFolder.hpp"
#include "Platform/LogCategories.hpp"

namespace {

// Each systemctl run gets up to a minute before it counts as timed out.
constexpr int kSystemctlTimeoutMs = 60000;

// Only the first line counts, trimmed, since the state word systemctl prints is read from there.
QString firstLine(const QString& text) {
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Quoted for ExecStart: inside double quotes "\" and '"' are escaped, and "%" (a specifier) and
// "$" (a variable) are doubled so they stand for themselves.
QString execQuoted(const QString& path) {
    // A path like /opt/a%b"c becomes "/opt/a%%b\"c".
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%') || c == QLatin1Char('$'))
            quoted += c;
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The path inside ExecStart's double quotes, or its first word: execQuoted read back.
QString unquotedExec(const QString& value) {
    // An unquoted value is cut at the first space, which drops the " serve" argument. A quoted one
    // is read up to its closing quote, undoing execQuoted, so paths with spaces round-trip.
    if (!value.startsWith(QLatin1Char('"')))
        return value.section(QLatin1Char(' '), 0, 0);
    QString path;
    for (qsizetype i = 1; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('"'))
            break;
        if (c == QLatin1Char('\\') && i + 1 < value.size())
            path += value[++i];
        else if ((c == QLatin1Char('%') || c == QLatin1Char('$')) && i + 1 < value.size() &&
                 value[i + 1] == c)
            path += value[++i];
        else
            path += c;
    }
    return path;
}

bool isInside(const QString& path, const QString& folder) {
    // The appended slash keeps /tmpfoo from counting as inside /tmp; an empty folder contains
    // nothing.
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
}

}  // namespace

BackgroundDaemon::Setup BackgroundDaemon::Setup::standard(const AppFolder& folder) {
    Setup setup;
    setup.systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    setup.unitFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/systemd/user");
    setup.appFolder = folder.path();
    const AppInfo info = folder.info();
    setup.identifier = info.identifier;
    setup.version = info.version;
    // The placement is worked out once here; every later registration decision reads it from the
    // Setup.
    setup.placement = placementOf(folder.path(), temporaryFolders());
    return setup;
}

BackgroundDaemon::BackgroundDaemon(Setup setup, StampRecord stamp, QObject* parent)
    : QObject(parent), m_setup(std::move(setup)), m_stamp(std::move(stamp)) {}

QString BackgroundDaemon::unitName() const {
    return m_setup.identifier + QStringLiteral(".pivrad.service");
}

QString BackgroundDaemon::unitPath() const {
    return m_setup.unitFolder + QLatin1Char('/') + unitName();
}

QString BackgroundDaemon::daemonPath() const {
    return m_setup.appFolder + QStringLiteral("/pivrad");
}

bool BackgroundDaemon::isBundled() const {
    const QFileInfo daemon(daemonPath());
    return daemon.isFile() && daemon.isExecutable();
}

QString BackgroundDaemon::registrationStamp() const {
    const QFileInfo daemon(daemonPath());
    // A missing daemon stamps 0, so its later arrival changes the stamp, as does any change of
    // folder, version or modification time.
    const qint64 modified = daemon.exists() ? daemon.lastModified().toSecsSinceEpoch() : qint64(0);
    return m_setup.appFolder + QLatin1Char('|') + m_setup.version + QLatin1Char('|') +
           QString::number(modified);
}

QString BackgroundDaemon::label(ServiceStatus status) {
    switch (status) {
        case ServiceStatus::NotRegistered:
            return tr("Not running in background");
        case ServiceStatus::NotFound:
            return tr("Not available on this system");
        case ServiceStatus::Enabled:
            return tr("Running in background");
        case ServiceStatus::RequiresApproval:
            return tr("Needs approval in system settings → Login Items");
        case ServiceStatus::Unknown:
            break;
    }
    return tr("Unknown");
}

BackgroundDaemon::Placement BackgroundDaemon::placementOf(const QString& appFolder,
                                                          const QStringList& temporaryFolders) {
    // Both sides are resolved through symbolic links where they exist, so a link into /tmp still
    // counts as temporary; paths that don't exist are compared in cleaned form.
    const QString resolved = QFileInfo(appFolder).canonicalFilePath();
    const QString folder = resolved.isEmpty() ? QDir::cleanPath(appFolder) : resolved;
    for (const QString& temporary : temporaryFolders) {
        const QString canonical = QFileInfo(temporary).canonicalFilePath();
        if (isInside(folder, canonical.isEmpty() ? QDir::cleanPath(temporary) : canonical))
            return Placement::Temporary;
    }
    // Walking up to the root, a CMakeCache.txt in the folder or any parent marks a build tree; the
    // temporary test above takes precedence.
    for (QDir dir(folder);;) {
        if (dir.exists(QStringLiteral("CMakeCache.txt")))
            return Placement::BuildTree;
        if (!dir.cdUp())
            break;
    }
    return Placement::Installed;
}

QStringList BackgroundDaemon::temporaryFolders() {
    QStringList folders{QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"),
                        QStringLiteral("/dev/shm")};
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        folders << runtime;
    return folders;
}

std::optional<QString> BackgroundDaemon::unitDaemonPath() const {
    QFile unit(unitPath());
    if (!unit.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString prefix = QStringLiteral("ExecStart=");
    // The first ExecStart line wins, and unquotedExec drops the " serve" that unitText puts after
    // the path.
    for (const QString& line : QString::fromUtf8(unit.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            return unquotedExec(line.mid(prefix.size()));
    return std::nullopt;
}

Result<QString> BackgroundDaemon::unitText(const QString& daemonPath) {
    // A control character such as a newline in the path would break the unit's line structure, so
    // such a path is refused.
    for (const QChar c : daemonPath)
        if (c.category() == QChar::Other_Control)
            return Error(tr("The app folder's path holds control characters."));
    return QStringLiteral(
               "[Unit]\n"
               "Description=Pivra background service\n"
               "\n"
               "[Service]\n"
               "ExecStart=%1 serve\n"
               "Restart=on-failure\n"
               "\n"
               "[Install]\n"
               "WantedBy=default.target\n")
        .arg(execQuoted(daemonPath));
}

void BackgroundDaemon::systemctl(const QStringList& arguments, Run done) {
    if (m_setup.systemctl.isEmpty()) {
        // Even this failure arrives on a later turn of the event loop, so callers get their
        // callback asynchronously in every case.
        QTimer::singleShot(0, this, [done] { done(Error(QStringLiteral("no systemctl"))); });
        return;
    }
    ProcessRequest request;
    request.program = m_setup.systemctl;
    request.arguments = QStringList{QStringLiteral("--user")} + arguments;
    request.environment = m_setup.environment;
    request.timeoutMs = kSystemctlTimeoutMs;
    auto* watcher = new QFutureWatcher<Result<ProcessResult>>(this);
    // The watcher deletes itself after passing the result on; done is captured by value, so it
    // outlives this call.
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, done] {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(ProcessRunner::runAsync(request));
}

Status BackgroundDaemon::succeeded(const Result<ProcessResult>& run, const QString& what) {
    if (!run)
        return run.error().context(what);
    // A run fails on a non-zero status, a signal or a timeout. systemctl's error output becomes
    // the message, or the status when that output is empty.
    if (run->status != 0 || run->signalled || run->timedOut) {
        const QString text = run->standardError.trimmed();
        return Error(
            what + QStringLiteral(": ") +
            (text.isEmpty() ? tr("systemctl ended with status %1").arg(run->status) : text));
    }
    return {};
}

void BackgroundDaemon::status(std::function<void(ServiceStatus)> done) {
    QPointer<BackgroundDaemon> self(this);
    // A user manager answers with its state; without one systemctl says "offline" or nothing.
    systemctl({QStringLiteral("is-system-running")}, [self, done](Result<ProcessResult> manager) {
        if (!self)
            return;
        const QString state = manager ? firstLine(manager->standardOutput) : QString();
        // No state, or "offline", means no user manager answers, so the service cannot run here at
        // all.
        if (state.isEmpty() || state == QLatin1String("offline"))
            return done(ServiceStatus::NotFound);
        self->systemctl(
            {QStringLiteral("is-enabled"), self->unitName()}, [done](Result<ProcessResult> unit) {
                const QString answer = unit ? firstLine(unit->standardOutput) : QString();
                if (answer == QLatin1String("enabled") ||
                    answer == QLatin1String("enabled-runtime"))
                    return done(ServiceStatus::Enabled);
                // No unit file answers with an error and no state.
                if (answer.isEmpty() || answer == QLatin1String("disabled") ||
                    answer == QLatin1String("not-found"))
                    return done(ServiceStatus::NotRegistered);
                // Any other answer is reported as Unknown.
                done(ServiceStatus::Unknown);
            });
    });
}

void BackgroundDaemon::isLoaded(std::function<void(bool)> done) {
    systemctl({QStringLiteral("show"), QStringLiteral("--property=LoadState"),
               QStringLiteral("--value"), unitName()},
              [done](Result<ProcessResult> run) {
                  // A systemctl that does not run tells nothing: assume the unit is loaded.
                  done(!run || firstLine(run->standardOutput) == QLatin1String("loaded"));
              });
}

void BackgroundDaemon::registerIfNeeded(std::function<void()> done) {
    // Temporary and build-tree copies are never registered, so a test run leaves no login service
    // pointing at a path that may vanish.
    if (m_setup.placement != Placement::Installed) {
        qCInfo(lcDesktop) << "not registering the login service for a copy in" << m_setup.appFolder;
        return done();
    }
    QPointer<BackgroundDaemon> self(this);
    status([self, done](ServiceStatus status) {
        if (!self)
            return;
        switch (status) {
            case ServiceStatus::NotRegistered:
                // A unit that is there but disabled was turned off (in the settings or with
                // systemctl): that choice stands.
                if (QFileInfo::exists(self->unitPath()))
                    return done();
                return self->registerService([done](Status) { done(); });
            case ServiceStatus::Enabled:
                // An enabled unit that systemd doesn't report as loaded is disabled and registered
                // again; the results of both steps are ignored.
                return self->isLoaded([self, done](bool loaded) {
                    if (!self || loaded)
                        return done();
                    self->unregisterService([self, done](Status) {
                        if (self)
                            self->registerService([done](Status) { done(); });
                    });
                });
            case ServiceStatus::NotFound:
            case ServiceStatus::RequiresApproval:
            case ServiceStatus::Unknown:
                return done();
        }
    });
}

void BackgroundDaemon::refreshRegistrationIfStale(bool hasLiveSessions,
                                                  std::function<void()> done) {
    if (m_setup.placement != Placement::Installed)
        return done();
    QPointer<BackgroundDaemon> self(this);
    status([self, hasLiveSessions, done](ServiceStatus status) {
        if (!self)
            return;
        // Registration is refreshed only for an enabled service whose stored stamp differs from
        // this build's. It never happens while sessions are live, because disable --now stops the
        // running service.
        if (status != ServiceStatus::Enabled || self->m_stamp.read() == self->registrationStamp() ||
            hasLiveSessions)
            return done();
        qCInfo(lcDesktop) << "registering the login service again for this build";
        self->unregisterService([self, done](Status) {
            if (self)
                self->registerService([done](Status) { done(); });
        });
    });
}

// Without a user manager no unit would ever start: nothing is written then, and the answer says
// so in plain words. A unit written for a registration that then fails is removed again (or the
// one before it put back), so no unit file points at a daemon that never ran.
void BackgroundDaemon::registerService(std::function<void(Status)> done) {
    QPointer<BackgroundDaemon> self(this);
    systemctl({QStringLiteral("is-system-running")}, [self, done](Result<ProcessResult> manager) {
        if (!self)
            return;
        const QString state = manager ? firstLine(manager->standardOutput) : QString();
        if (state.isEmpty() || state == QLatin1String("offline"))
            return done(
                Error(tr("Running in the background isn't available on this system: it "
                         "runs no systemd user manager. Pivra starts the daemon itself "
                         "while it runs.")));
        // Both checks run before anything is written: the path must fit in a unit, and the daemon
        // must be present.
        const auto text = unitText(self->daemonPath());
        if (!text)
            return done(text.error());
        if (!self->isBundled())
            return done(Error(tr("pivrad is missing from the app folder.")));
        const QString path = self->unitPath();
        if (!QDir().mkpath(self->m_setup.unitFolder))
            return done(Error(tr("Could not create the folder %1.").arg(self->m_setup.unitFolder)));
        std::optional<QByteArray> before;
        // The previous unit text, when there is one, is kept in memory so that a failed reload or
        // enable can put it back.
        if (QFile old(path); old.open(QIODevice::ReadOnly))
            before = old.readAll();
        QSaveFile file(path);
        // QSaveFile replaces the unit only on commit, so a failed write leaves any earlier unit as
        // it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(text->toUtf8()) < 0 || !file.commit())
            return done(Error(tr("Could not write %1: %2").arg(path, file.errorString())));
        // failed puts the previous file back, or removes the new one when there was none before,
        // then reports the original error whatever the restore does.
        const auto failed = [path, before, done](const Status& status) {
            QSaveFile restore(path);
            if (!before)
                QFile::remove(path);
            else if (restore.open(QIODevice::WriteOnly) && restore.write(*before) >= 0)
                restore.commit();
            done(status);
        };
        // daemon-reload runs before enable so that systemd reads the new unit text first.
        self->systemctl({QStringLiteral("daemon-reload")}, [self, done,
                                                            failed](Result<ProcessResult> reload) {
            if (!self)
                return;
            if (Status reloaded = succeeded(reload, tr("Reloading the user units failed"));
                !reloaded)
                return failed(reloaded);
            self->enable([done, failed](Status enabled) { enabled ? done({}) : failed(enabled); });
        });
    });
}

void BackgroundDaemon::enable(std::function<void(Status)> done) {
    QPointer<BackgroundDaemon> self(this);
    // --now starts the service as well as enabling it at login. The stamp is written only on
    // success, so it records only registrations that took effect.
    systemctl({QStringLiteral("enable"), QStringLiteral("--now"), unitName()},
              [self, done](Result<ProcessResult> run) {
                  if (!self)
                      return;
                  Status enabled = succeeded(run, tr("Enabling the login service failed"));
                  if (enabled)
                      self->m_stamp.write(self->registrationStamp());
                  else
                      qCInfo(lcDesktop) << enabled.error().fullText();
                  done(enabled);
              });
}

void BackgroundDaemon::unregisterService(std::function<void(Status)> done) {
    // --now also stops the running service, not just its start at login.
    systemctl({QStringLiteral("disable"), QStringLiteral("--now"), unitName()},
              [done](Result<ProcessResult> run) {
                  done(succeeded(run, tr("Disabling the login service failed")));
              });
}

void BackgroundDaemon::diagnostics(std::function<void(QString)> done) {
    QPointer<BackgroundDaemon> self(this);
    status([self, done](ServiceStatus status) {
        if (!self)
            return;
        // The report is built only after the status query answers, and lists the folder, whether
        // the daemon file is there and the status label.
        done(QStringLiteral("App folder: ") + self->m_setup.appFolder +
             QStringLiteral("\nLogin service present: ") +
             QLatin1String(self->isBundled() ? "true" : "false") + QStringLiteral("\nStatus: ") +
             label(status));
    });
}
