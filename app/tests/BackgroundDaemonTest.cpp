// The login service of the local daemon: with a stand-in systemctl that keeps a user manager's
// state in files (the unit written, enabled, repaired and registered again for a new build), and
// with the real systemctl where no user manager can be reached ("not found", as in CI).
#include "Platform/BackgroundDaemon.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "AppModelTestSupport.hpp"

using namespace apptest;
using ServiceStatus = BackgroundDaemon::ServiceStatus;

namespace {

// The fixture gives each test its own temporary folder holding the defaults file, a shell script
// named systemctl, the unit folder and a calls log. The script answers from marker files (manager,
// enabled, unknown, reload-fails), so a test sets the user manager's state by creating or removing
// those files.
class BackgroundDaemonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        defaults = std::make_unique<DefaultsStore>(dir.filePath("defaults.json"));
        settings = std::make_unique<AppSettings>(*defaults);
        // The script appends its arguments to calls and switches on "$2", because every call the
        // tests expect passes "--user" first. is-system-running fails unless the manager marker
        // exists, enable creates the enabled marker and removes unknown, disable removes enabled,
        // and daemon-reload fails while reload-fails exists.
        writeScript(
            dir.filePath("systemctl"),
            "#!/bin/sh\n"
            "cd '" +
                dir.path() +
                "'\n"
                "echo \"$*\" >> calls\n"
                "case \"$2\" in\n"
                "is-system-running) if [ -f manager ]; then echo running; else echo offline; "
                "exit 1; fi ;;\n"
                "is-enabled) if [ -f enabled ]; then echo enabled; else echo 'Failed to get "
                "unit file state' >&2; exit 1; fi ;;\n"
                "show) if [ -f unknown ]; then echo not-found; else echo loaded; fi ;;\n"
                "daemon-reload) if [ -f reload-fails ]; then echo 'Failed to reload daemon: "
                "Access denied' >&2; exit 1; fi ;;\n"
                "enable) touch enabled; rm -f unknown ;;\n"
                "disable) rm -f enabled ;;\n"
                "esac\n");
        // The manager marker is created by default so a user manager appears to run; the failure
        // test removes it to reach the no-manager path.
        touch("manager");
    }

    // The unit folder lies inside the temporary folder, so no test writes the units of the user
    // running it; identifier and version are fixed so the unit name below matches.
    BackgroundDaemon::Setup setup(const QString& systemctl) {
        BackgroundDaemon::Setup s;
        s.systemctl = systemctl;
        s.unitFolder = dir.filePath("units");
        s.appFolder = QFileInfo(localBridgeDaemon()).path();
        s.identifier = "dev.pivra.Test";
        s.version = "1.4.1";
        return s;
    }
    // The stamp kept in the settings, as the app keeps it.
    BackgroundDaemon::StampRecord stamp() {
        // Both lambdas capture the raw pointer, so a record built here stays tied to this
        // fixture's settings and must not outlive the fixture.
        AppSettings* kept = settings.get();
        return {[kept] { return kept->launchAgentRegisteredFor(); },
                [kept](const QString& value) { kept->setLaunchAgentRegisteredFor(value); }};
    }
    // Each call builds a new daemon over the same script and settings, so one instance sees
    // another's work only through the marker files, the unit file and the stamp.
    std::unique_ptr<BackgroundDaemon> service() {
        return std::make_unique<BackgroundDaemon>(setup(dir.filePath("systemctl")), stamp());
    }
    // Opening for writing creates an empty file; the script only tests whether the file exists.
    void touch(const QString& name) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Returns an empty list while the log doesn't exist, e.g. right after clearCalls; each line
    // holds one invocation's arguments.
    QStringList calls() {
        QFile file(dir.filePath("calls"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Removing the log makes a later calls() see only the invocations made after this point.
    void clearCalls() { QFile::remove(dir.filePath("calls")); }
    // The operation gets a completion that sets a flag; the result is true only if that completion
    // ran before waitUntil gave up, so an operation that never calls back fails the ASSERT.
    static bool run(const std::function<void(std::function<void()>)>& operation) {
        bool done = false;
        operation([&] { done = true; });
        return waitUntil([&] { return done; });
    }
    // The status arrives through a callback; if none comes, the EXPECT records the failure and
    // Unknown is returned so the test can still finish.
    ServiceStatus statusOf(BackgroundDaemon& daemon) {
        std::optional<ServiceStatus> status;
        daemon.status([&](ServiceStatus s) { status = s; });
        EXPECT_TRUE(waitUntil([&] { return status.has_value(); }));
        return status.value_or(ServiceStatus::Unknown);
    }

    QTemporaryDir dir;
    std::unique_ptr<DefaultsStore> defaults;
    std::unique_ptr<AppSettings> settings;
    // The identifier "dev.pivra.Test" from setup() followed by ".pivrad.service"; the expected
    // call lists are built from it.
    const QString unit = "dev.pivra.Test.pivrad.service";
};

}  // namespace

TEST_F(BackgroundDaemonTest, AMissingUnitIsWrittenEnabledAndStamped) {
    auto daemon = service();
    EXPECT_EQ(statusOf(*daemon), ServiceStatus::NotRegistered);
    clearCalls();
    ASSERT_TRUE(run([&](auto done) { daemon->registerIfNeeded(done); }));
    // With no enabled marker, the two status reads are followed by another manager check,
    // daemon-reload and enable --now.
    EXPECT_EQ(lines(calls()), lines({"--user is-system-running", "--user is-enabled " + unit,
                                     "--user is-system-running", "--user daemon-reload",
                                     "--user enable --now " + unit}));
    QFile file(dir.filePath("units/" + unit));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The daemon path is written inside double quotes followed by serve; the quoting rules are
    // checked case by case in the ExecStart test below.
    EXPECT_TRUE(text.contains("ExecStart=\"" + daemon->daemonPath() + "\" serve\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("WantedBy=default.target"));
    // After a successful registration the stamp matches this build, and the status reads Enabled
    // because enable created the marker.
    EXPECT_EQ(settings->launchAgentRegisteredFor(), daemon->registrationStamp());
    EXPECT_EQ(statusOf(*daemon), ServiceStatus::Enabled);
    EXPECT_EQ(BackgroundDaemon::label(ServiceStatus::Enabled), "Running in background");
}

TEST_F(BackgroundDaemonTest, AnEnabledUnitIsLeftAloneUnlessTheManagerDoesNotKnowIt) {
    touch("enabled");
    auto daemon = service();
    ASSERT_TRUE(run([&](auto done) { daemon->registerIfNeeded(done); }));
    // An enabled unit that the manager knows only gets the status reads: three calls, and no stamp
    // is written because nothing was registered.
    EXPECT_EQ(calls().size(), 3) << lines(calls());
    EXPECT_FALSE(settings->launchAgentRegisteredFor());

    // With the unknown marker, show prints not-found, so the enabled unit is disabled and
    // registered again; enable then removes the marker.
    touch("unknown");
    clearCalls();
    ASSERT_TRUE(run([&](auto done) { daemon->registerIfNeeded(done); }));
    // mid(3) skips the same three status reads that come before the repair.
    EXPECT_EQ(lines(calls().mid(3)),
              lines({"--user disable --now " + unit, "--user is-system-running",
                     "--user daemon-reload", "--user enable --now " + unit}));
    EXPECT_EQ(settings->launchAgentRegisteredFor(), daemon->registrationStamp());
}

TEST_F(BackgroundDaemonTest, AnotherBuildRegistersAgainOnlyWhileNoLocalSessionRuns) {
    touch("enabled");
    auto daemon = service();
    // Stamped for this build, so refreshRegistrationIfStale only reads the status.
    settings->setLaunchAgentRegisteredFor(daemon->registrationStamp());
    ASSERT_TRUE(run([&](auto done) { daemon->refreshRegistrationIfStale(false, done); }));
    EXPECT_EQ(calls().size(), 2) << "the stamp of this build: only the status is read";

    // A stamp that differs from this build's registrationStamp() makes the registration stale.
    settings->setLaunchAgentRegisteredFor("/old/app|1.4.0|1");
    clearCalls();
    // true says a local session runs. The replacement waits and the old stamp is kept, so a later
    // launch without a session still finds it stale.
    ASSERT_TRUE(run([&](auto done) { daemon->refreshRegistrationIfStale(true, done); }));
    EXPECT_EQ(calls().size(), 2) << "a running session would end with the unit";
    EXPECT_EQ(settings->launchAgentRegisteredFor(), "/old/app|1.4.0|1");

    clearCalls();
    // With no session running, the stale unit is disabled and registered again, and the stamp is
    // brought up to this build.
    ASSERT_TRUE(run([&](auto done) { daemon->refreshRegistrationIfStale(false, done); }));
    EXPECT_EQ(lines(calls().mid(2)),
              lines({"--user disable --now " + unit, "--user is-system-running",
                     "--user daemon-reload", "--user enable --now " + unit}));
    EXPECT_EQ(settings->launchAgentRegisteredFor(), daemon->registrationStamp());
}

// A registration that fails leaves nothing behind: no stamp, and no unit file (or the earlier
// one as it was); where no user manager runs, nothing is tried and the answer says so.
TEST_F(BackgroundDaemonTest, AFailedRegistrationIsReportedAndLeavesNothingBehind) {
    // An earlier unit naming another daemon; reading it back after a failed reload shows that the
    // file was left as it was.
    const QString earlier = "[Service]\nExecStart=\"/opt/earlier/pivrad\" serve\n";
    const struct {
        const char* name;
        bool manager;
        bool earlierUnit;
        const char* message;
    } rows[] = {
        {"the reload fails", true, false,
         "Reloading the user units failed: Failed to reload daemon: Access denied"},
        {"the reload fails over an earlier unit", true, true,
         "Reloading the user units failed: Failed to reload daemon: Access denied"},
        {"no user manager", false, false,
         "Running in the background isn't available on this system: it runs no systemd user "
         "manager. Pivra starts the daemon itself while it runs."},
    };
    // reload-fails stays for every row; only the manager marker and the earlier unit change from
    // row to row.
    touch("reload-fails");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto daemon = service();
        // Each row starts with no unit file and no manager marker, and adds only what the row asks
        // for.
        QFile::remove(daemon->unitPath());
        QFile::remove(dir.filePath("manager"));
        if (row.manager)
            touch("manager");
        if (row.earlierUnit) {
            QDir().mkpath(QFileInfo(daemon->unitPath()).path());
            QFile file(daemon->unitPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(earlier.toUtf8());
        }
        clearCalls();
        std::optional<Status> result;
        // registerService reports its own Status, so the error text can be compared directly.
        daemon->registerService([&](Status s) { result = s; });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        ASSERT_FALSE(*result);
        EXPECT_EQ(result->error().message().toStdString(), row.message);
        EXPECT_FALSE(settings->launchAgentRegisteredFor());
        // Over an earlier unit, unitDaemonPath still reads the earlier path; without one, no unit
        // file may remain after the failure.
        if (row.earlierUnit) {
            EXPECT_EQ(daemon->unitDaemonPath(), QString("/opt/earlier/pivrad"));
        } else {
            EXPECT_FALSE(QFileInfo::exists(daemon->unitPath()));
        }
        // Without a manager, only the manager check runs: nothing is written, reloaded or enabled.
        if (!row.manager) {
            EXPECT_EQ(lines(calls()), lines({"--user is-system-running"}));
        }
    }
}

TEST_F(BackgroundDaemonTest, WithoutAUserManagerTheServiceIsNotFoundAndNothingIsWritten) {
    // The real systemctl, pointed at a runtime folder where no user manager listens.
    const QString systemctl = QStandardPaths::findExecutable("systemctl");
    if (systemctl.isEmpty())
        GTEST_SKIP() << "no systemctl on this system";
    // HOME and XDG_RUNTIME_DIR point into the empty temporary folder, so systemctl --user reaches
    // no user manager there.
    BackgroundDaemon::Setup s = setup(systemctl);
    QProcessEnvironment env;
    env.insert("PATH", "/usr/bin:/bin");
    env.insert("HOME", dir.filePath("home"));
    env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    s.environment = env;
    BackgroundDaemon daemon(s, stamp());
    EXPECT_EQ(statusOf(daemon), ServiceStatus::NotFound);
    // Both registration paths still call their completion, and neither writes a unit or a stamp.
    ASSERT_TRUE(run([&](auto done) { daemon.registerIfNeeded(done); }));
    ASSERT_TRUE(run([&](auto done) { daemon.refreshRegistrationIfStale(false, done); }));
    EXPECT_FALSE(QFileInfo::exists(daemon.unitPath()));
    EXPECT_FALSE(settings->launchAgentRegisteredFor());
    EXPECT_EQ(BackgroundDaemon::label(ServiceStatus::NotFound), "Not available on this system");

    std::optional<QString> text;
    daemon.diagnostics([&](QString t) { text = t; });
    ASSERT_TRUE(waitUntil([&] { return text.has_value(); }));
    // The diagnostics list the app folder, whether the login service is present, and the status
    // label, one per line.
    EXPECT_EQ(text->toStdString(), ("App folder: " + s.appFolder +
                                    "\nLogin service present: true\nStatus: Not available on "
                                    "this system")
                                       .toStdString());
}

TEST(BackgroundDaemonUnit, ExecStartQuotesThePathSoEveryCharacterStandsForItself) {
    // Inside the double quotes, % becomes %% and $ becomes $$, and each double quote and backslash
    // gets a backslash; e.g. /x/100%/$HOME/pivrad becomes "/x/100%%/$$HOME/pivrad".
    const std::vector<std::pair<QString, QString>> cases{
        {"/opt/Pivra/pivrad", "\"/opt/Pivra/pivrad\""},
        {"/home/a b/pivrad", "\"/home/a b/pivrad\""},
        {"/x/100%/$HOME/pivrad", "\"/x/100%%/$$HOME/pivrad\""},
        {"/x/\"q\"\\/pivrad", "\"/x/\\\"q\\\"\\\\/pivrad\""},
    };
    for (const auto& [path, quoted] : cases) {
        SCOPED_TRACE(path.toStdString());
        const auto text = BackgroundDaemon::unitText(path);
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->contains("ExecStart=" + quoted + " serve\n")) << text->toStdString();
    }
    // A newline in the path would start a new line in the unit, here one that reads as an
    // ExecStartPre line, so unitText returns no text at all.
    EXPECT_FALSE(BackgroundDaemon::unitText("/x/a\nExecStartPre=/bin/evil/pivrad"));
}

TEST_F(BackgroundDaemonTest, TheLocalHostsFirstConnectChecksTheRegistrationOfThisBuild) {
    ModelHarness h;
    // The harness starts a real daemon; its log explains a failed start.
    ASSERT_TRUE(h.startDaemon()) << h.daemon.log().toStdString();
    touch("enabled");
    AppModel::Services services = h.services();
    // The login setup runs the script, and the model uses the fixture's defaults store, so it
    // finds the old stamp set below.
    services.login = setup(dir.filePath("systemctl"));
    services.defaults = defaults.get();
    settings->setLaunchAgentRegisteredFor("/old/app|1.4.0|1");
    AppModel model(services);
    model.connectAll();
    // The local host connects with no running session: the unit of the old build is replaced.
    EXPECT_TRUE(waitUntil([&] {
        return model.settings().launchAgentRegisteredFor() ==
               model.backgroundDaemon().registrationStamp();
    })) << lines(calls());
    EXPECT_TRUE(calls().contains("--user disable --now " + unit));
    EXPECT_TRUE(calls().contains("--user enable --now " + unit));
}

TEST(BackgroundDaemonPlacement, OnlyACopyOutsideBuildTreesAndTemporaryFoldersIsInstalled) {
    using Placement = BackgroundDaemon::Placement;
    QTemporaryDir dir;
    const QDir root(dir.path());
    for (const char* folder : {"tmp/app", "build/daemon", "opt/pivra", "elsewhere"})
        ASSERT_TRUE(root.mkpath(folder));
    // A CMakeCache.txt marks build as a build tree, so its daemon subfolder counts as BuildTree.
    QFile cache(root.filePath("build/CMakeCache.txt"));
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    // The link into tmp checks that a folder is resolved before it is compared with the temporary
    // folders.
    ASSERT_TRUE(QFile::link(root.filePath("tmp"), root.filePath("elsewhere/tmp-link")));
    // Only tmp counts as temporary here; the list is passed in rather than taken from the system.
    const QStringList temporary{root.filePath("tmp")};
    struct Row {
        const char* rule;
        QString folder;
        Placement placement;
    };
    const Row rows[] = {
        {"an installed copy", root.filePath("opt/pivra"), Placement::Installed},
        {"the build tree's app folder", root.filePath("build/daemon"), Placement::BuildTree},
        {"a temporary folder", root.filePath("tmp/app"), Placement::Temporary},
        {"a temporary folder reached through a link", root.filePath("elsewhere/tmp-link/app"),
         Placement::Temporary},
        {"this build", PIVRA_APP_DIR, Placement::BuildTree},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rule);
        EXPECT_EQ(BackgroundDaemon::placementOf(row.folder, temporary), row.placement);
    }
    // The system's own list includes /tmp.
    EXPECT_TRUE(BackgroundDaemon::temporaryFolders().contains("/tmp"));
}

TEST_F(BackgroundDaemonTest, ACopyRunFromABuildRegistersOnlyWhenAsked) {
    BackgroundDaemon::Setup s = setup(dir.filePath("systemctl"));
    // A copy placed in a build tree doesn't register at launch or for another build.
    s.placement = BackgroundDaemon::Placement::BuildTree;
    BackgroundDaemon daemon(s, stamp());
    ASSERT_TRUE(run([&](auto done) { daemon.registerIfNeeded(done); }));
    touch("enabled");
    settings->setLaunchAgentRegisteredFor("/usr/lib/pivra|1.4.0|1");
    ASSERT_TRUE(run([&](auto done) { daemon.refreshRegistrationIfStale(false, done); }));
    // Not a single systemctl call is made, not even a status read.
    EXPECT_EQ(calls(), QStringList{}) << "neither at launch nor for another build";
    EXPECT_FALSE(QFileInfo::exists(daemon.unitPath()));
    EXPECT_EQ(daemon.unitDaemonPath(), std::nullopt);

    std::optional<Status> registered;
    // An explicit registerService still registers from a build tree, and the unit then names this
    // copy's daemon.
    daemon.registerService([&](Status status) { registered = status; });
    ASSERT_TRUE(waitUntil([&] { return registered.has_value(); }));
    ASSERT_TRUE(*registered) << registered->error().message().toStdString();
    EXPECT_EQ(daemon.unitDaemonPath(), daemon.daemonPath());
}

TEST(BackgroundDaemonUnit, TheDaemonOfAUnitIsReadBackFromItsExecStart) {
    QTemporaryDir dir;
    BackgroundDaemon::Setup setup;
    setup.unitFolder = dir.path();
    setup.identifier = "dev.pivra.Test";
    // A stamp record that always reads nothing and drops every write.
    BackgroundDaemon daemon(setup, {[] { return std::nullopt; }, [](const QString&) {}});
    // The same paths as in the quoting test; each round overwrites the unit and reads the path
    // back, so the escaping must undo exactly.
    for (const QString path :
         {"/opt/Pivra/pivrad", "/home/a b/pivrad", "/x/100%/$HOME/pivrad", "/x/\"q\"\\/pivrad"}) {
        SCOPED_TRACE(path.toStdString());
        QFile unit(daemon.unitPath());
        ASSERT_TRUE(unit.open(QIODevice::WriteOnly));
        unit.write(BackgroundDaemon::unitText(path)->toUtf8());
        unit.close();
        EXPECT_EQ(daemon.unitDaemonPath(), path);
    }
}

TEST_F(BackgroundDaemonTest, AServiceTurnedOffStaysOffAtTheNextLaunch) {
    auto daemon = service();
    std::optional<Status> changed;
    daemon->registerService([&](Status status) { changed = status; });
    ASSERT_TRUE(waitUntil([&] { return changed.has_value(); }));
    // Cleared so that the wait below sees the answer from unregistering, not the earlier one from
    // registering.
    changed.reset();
    daemon->unregisterService([&](Status status) { changed = status; });
    ASSERT_TRUE(waitUntil([&] { return changed.has_value(); }));
    ASSERT_TRUE(*changed);
    clearCalls();
    // After unregistering, registerIfNeeded only reads the status and doesn't enable the unit
    // again.
    ASSERT_TRUE(run([&](auto done) { daemon->registerIfNeeded(done); }));
    EXPECT_EQ(lines(calls()), lines({"--user is-system-running", "--user is-enabled " + unit}));
    EXPECT_EQ(statusOf(*daemon), ServiceStatus::NotRegistered);
}
