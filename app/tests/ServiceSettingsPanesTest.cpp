// The settings panes of the server set-up, each shown offscreen as the settings window hosts it:
// Servers over the real daemon and a server whose ssh fails; Background with a stand-in systemctl
// that keeps a user manager's state in files, and with the real systemctl where no user manager
// runs; Command Line with real links and files in a temporary home and login shells of the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include "Connection/DaemonCalls.hpp"
#include "Design/Theme.hpp"
#include "Model/Hosts/HostStore.hpp"
#include "Model/ServerSetup/DoctorRun.hpp"
#include "Platform/CLIToolInstaller.hpp"
#include "ServerSetupTestSupport.hpp"
#include "SheetTestSupport.hpp"
#include "Views/ServerSetup/BackgroundSettingsPane.hpp"
#include "Views/ServerSetup/CommandLineSettingsPane.hpp"
#include "Views/ServerSetup/DoctorView.hpp"
#include "Views/ServerSetup/ServerWizard.hpp"
#include "Views/ServerSetup/ServersSettingsPane.hpp"

using namespace sheettest;
using setuptest::shows;

namespace {

// Returns the first descendant QLabel whose objectName matches, or nullptr when none does. The
// pane tests find their value labels by object name rather than by text, because the text is what
// they check.
QLabel* labelNamed(QWidget* root, const QString& name) {
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->objectName() == name)
            return label;
    return nullptr;
}

}  // namespace

// --- Servers ------------------------------------------------------------------------------------

TEST(ServersSettingsPane, ListsEveryHostWithItsStateSessionsAndActions) {
    SheetHarness harness;
    // The harness must start before its model is used; this test creates sessions, so it needs a
    // daemon to talk to.
    ASSERT_TRUE(harness.start());
    AppModel& model = harness.model();
    ServersSettingsPane pane(model);
    pane.show();
    // Before any server is added, only the local host is listed and the empty-list hint stands
    // below it. The local row offers no removal, but adding is always available.
    EXPECT_TRUE(shows(&pane, "This Computer"));
    EXPECT_TRUE(shows(&pane,
                      "No saved servers. Add an SSH destination to manage agents on "
                      "another machine."));
    EXPECT_FALSE(buttonNamed(&pane, "Remove…"));
    EXPECT_TRUE(buttonNamed(&pane, "Add Server…"));

    // Three sessions, one of them a companion terminal, are three.
    const auto first = harness.create(harness.folder("a"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(harness.create(harness.folder("b")));
    // A companion session goes through the daemon's session.create call directly, with companionOf
    // set to the first session's id. The pane must count it with the other two, giving "3
    // session(s)".
    CreateSessionParams companion;
    companion.cwd = harness.folder("a");
    companion.command = "/bin/sh";
    companion.cols = 80;
    companion.rows = 24;
    companion.companionOf = first->id;
    // The callback fills this optional. waitUntil spins until the reply has arrived, and only then
    // is ok() read.
    std::optional<LinkResult<SessionInfo>> created;
    callDaemon<SessionInfo>(*harness.local()->requireConnection().value(), "session.create",
                            companion, [&](LinkResult<SessionInfo> r) { created = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return created.has_value(); }));
    ASSERT_TRUE(created->ok()) << created->error().description().toStdString();
    // The pane learns of sessions asynchronously, so the count is waited for rather than read at
    // once.
    ASSERT_TRUE(waitUntil([&] { return shows(&pane, "3 session(s)"); }));
    EXPECT_TRUE(shows(&pane, "Connected"));
    // Reconnect is disabled while the local host is connected. Doctor stays usable.
    EXPECT_FALSE(buttonNamed(&pane, "Reconnect This Computer")->isEnabled());
    QAbstractButton* doctor = buttonNamed(&pane, "Run Doctor on This Computer");
    ASSERT_TRUE(doctor && doctor->isEnabled());
    doctor->click();
    // openSheet hands back whatever sheet the last action opened. qobject_cast yields null if it
    // is not a DoctorView.
    auto* sheet = qobject_cast<DoctorView*>(pane.openSheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->run().host(), harness.local());
    sheet->close();

    // A server whose ssh cannot start: its failure in the row, Reconnect usable, no Doctor.
    model.addRemote("devbox");
    HostConnection* devbox = model.host("ssh:devbox");
    ASSERT_TRUE(waitUntil([&] { return devbox->state() == HostConnection::State::Failed; }));
    EXPECT_TRUE(shows(&pane, "Connection failed: " + devbox->failureMessage()));
    EXPECT_TRUE(buttonNamed(&pane, "Reconnect devbox")->isEnabled());
    EXPECT_FALSE(buttonNamed(&pane, "Run Doctor on devbox")->isEnabled());
    EXPECT_TRUE(buttonNamed(&pane, "Remove devbox…"));
    EXPECT_FALSE(shows(&pane,
                       "No saved servers. Add an SSH destination to manage agents on "
                       "another machine."));

    buttonNamed(&pane, "Add Server…")->click();
    EXPECT_TRUE(qobject_cast<ServerWizard*>(pane.openSheet()));
    pane.openSheet()->close();
}

// The question's button says it destroys something, and a long name in the question wraps where
// it has no place to break, shown whole.
TEST(ServersSettingsPane, RemoveServerIsMarkedDestructiveAndALongNameIsShownWhole) {
    ModelHarness harness;
    AppModel& model = harness.build();
    // 8 repeats of the 17-character "gpu_cluster_node." plus "example_org" make a 147-character
    // name without a single space. Word wrap alone finds no place to break it.
    const QString name = QString("gpu_cluster_node.").repeated(8) + "example_org";
    model.addRemote("devbox", name);
    ServersSettingsPane pane(model);
    // A fixed 520-pixel width keeps the question from growing wide enough to hold the name on one
    // line.
    pane.resize(520, 400);
    pane.show();
    buttonNamed(&pane, "Remove " + name + "…")->click();
    QMessageBox* question = pane.removalQuestion();
    ASSERT_TRUE(question);
    ASSERT_TRUE(waitUntil([&] { return question->isVisible(); }));
    EXPECT_EQ(question->accessibleName(), "Remove " + name + "?");
    auto* remove = qobject_cast<QPushButton*>(buttonNamed(question, "Remove Server"));
    ASSERT_TRUE(remove);
    // The destructive button's text color comes from Theme::redText for the question's own
    // palette.
    EXPECT_EQ(remove->palette().color(QPalette::ButtonText), Theme::redText(question->palette()));
    auto* label = question->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(label);
    // Zero-width spaces (U+200B) are stripped before comparing, so any break points in the label
    // still read as the plain question.
    EXPECT_EQ(QString(label->text()).remove(QChar(0x200B)), "Remove " + name + "?");
    // Lays the label text out with word wrap in its content width and an ample height. If any
    // unbroken run were wider than the label, the bounding width would exceed the content width.
    const QRect laidOut = label->fontMetrics().boundingRect(
        QRect(0, 0, label->contentsRect().width(), 10'000), Qt::TextWordWrap, label->text());
    EXPECT_LE(laidOut.width(), label->contentsRect().width()) << "a line ran past the label";
    question->reject();
}

TEST(ServersSettingsPane, RemovesAServerOnlyWhenTheQuestionIsAnsweredWithRemove) {
    ModelHarness harness;
    AppModel& model = harness.build();
    // The second argument is the display name, and the Remove button and the question use it
    // ("Build"), not the alias.
    model.addRemote("devbox", "Build");
    model.addRemote("gpu");
    ServersSettingsPane pane(model);
    pane.show();

    buttonNamed(&pane, "Remove Build…")->click();
    QMessageBox* question = pane.removalQuestion();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), "Remove Build?");
    EXPECT_EQ(question->informativeText(),
              "Remote sessions keep running. This removes the saved connection from Pivra.");
    // Rejecting the question counts as not answering Remove, so the host stays.
    question->reject();
    EXPECT_TRUE(model.host("ssh:devbox"));

    buttonNamed(&pane, "Remove Build…")->click();
    question = pane.removalQuestion();
    ASSERT_TRUE(question);
    buttonNamed(question, "Remove Server")->click();
    EXPECT_FALSE(model.host("ssh:devbox"));
    EXPECT_TRUE(model.host("ssh:gpu"));
    // The row disappears asynchronously after the host is removed, so its button is waited out.
    ASSERT_TRUE(waitUntil([&] { return !buttonNamed(&pane, "Remove Build…"); }));
    QList<QString> saved;
    // Reads the persisted hosts back from the same defaults. Only the remaining remote is saved;
    // the local host never appears in the store.
    for (const Host& host : HostStore(*harness.defaults).load())
        saved << host.id;
    EXPECT_EQ(saved, QList<QString>{"ssh:gpu"});
}

// --- Background ---------------------------------------------------------------------------------

namespace {

class BackgroundPane : public ::testing::Test {
  protected:
    // The script changes into the test folder and dispatches on its second argument, so its first
    // argument is skipped. is-enabled answers from the presence of the file "enabled", which
    // enable creates and disable removes. daemon-reload fails with "Access denied" on stderr while
    // "reload-fails" exists. Verbs not listed exit 0 silently.
    void SetUp() override {
        // A user manager whose state lives in files of the test.
        writeScript(dir.filePath("systemctl"),
                    "#!/bin/sh\ncd '" + dir.path() +
                        "'\n"
                        "case \"$2\" in\n"
                        "is-system-running) echo running ;;\n"
                        "is-enabled) if [ -f enabled ]; then echo enabled; else exit 1; fi ;;\n"
                        "show) echo loaded ;;\n"
                        "daemon-reload) if [ -f reload-fails ]; then echo 'Access denied' >&2; "
                        "exit 1; fi ;;\n"
                        "enable) touch enabled ;;\n"
                        "disable) rm -f enabled ;;\n"
                        "esac\n");
    }
    // Replaces the model on each call. The login service gets this systemctl, a unit folder and a
    // run folder inside dir, and an environment built from empty with only PATH and
    // XDG_RUNTIME_DIR. By default appFolder is the folder of the local daemon binary.
    AppModel& build(const QString& systemctl, BackgroundDaemon::Placement placement,
                    const QString& appFolder = QFileInfo(localBridgeDaemon()).path()) {
        AppModel::Services services = harness.services();
        services.login.systemctl = systemctl;
        services.login.unitFolder = dir.filePath("units");
        services.login.appFolder = appFolder;
        services.login.placement = placement;
        QProcessEnvironment environment;
        environment.insert("PATH", "/usr/bin:/bin");
        environment.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
        services.login.environment = environment;
        model = std::make_unique<AppModel>(services);
        return *model;
    }
    // Waits until the pane has read a status. The check is EXPECT, so the pane is returned even on
    // timeout, and later assertions report the failure.
    std::unique_ptr<BackgroundSettingsPane> open() {
        auto pane = std::make_unique<BackgroundSettingsPane>(*model);
        pane->show();
        EXPECT_TRUE(waitUntil([&] { return pane->status().has_value(); }));
        return pane;
    }
    // Registration runs asynchronously. The pane has settled once the button with the given
    // caption exists and is enabled again.
    bool settledOn(BackgroundSettingsPane& pane, const QString& caption) {
        return waitUntil([&] {
            QAbstractButton* button = buttonNamed(&pane, caption);
            return button && button->isEnabled();
        });
    }

    // Members are destroyed in reverse order: the model goes first, then the harness, then the
    // folder holding the script, its state files and the units.
    QTemporaryDir dir;
    ModelHarness harness;
    std::unique_ptr<AppModel> model;
};

}  // namespace

TEST_F(BackgroundPane, RegistersAndUnregistersTheLoginServiceAndShowsWhatItStarts) {
    ASSERT_TRUE(harness.startDaemon());
    build(dir.filePath("systemctl"), BackgroundDaemon::Placement::Installed);
    auto pane = open();
    EXPECT_EQ(labelNamed(pane.get(), "Registration")->text(), "Not running in background");
    EXPECT_FALSE(labelNamed(pane.get(), "Starts")->isVisible());
    EXPECT_FALSE(shows(pane.get(), "Background registration unavailable"));

    buttonNamed(pane.get(), "Run in background")->click();
    // Registering calls enable, which creates "enabled". is-enabled then answers enabled, and the
    // action button becomes Unregister.
    ASSERT_TRUE(settledOn(*pane, "Unregister"));
    EXPECT_EQ(labelNamed(pane.get(), "Registration")->text(), "Running in background");
    // Starts shows the app folder joined with the daemon's file name.
    EXPECT_EQ(labelNamed(pane.get(), "Starts")->text(),
              QFileInfo(localBridgeDaemon()).path() + "/pivrad");

    buttonNamed(pane.get(), "Unregister")->click();
    ASSERT_TRUE(settledOn(*pane, "Run in background"));
    EXPECT_EQ(labelNamed(pane.get(), "Registration")->text(), "Not running in background");

    // A failure is shown in the system's words until the next attempt succeeds.
    QFile(dir.filePath("reload-fails")).open(QIODevice::WriteOnly);
    buttonNamed(pane.get(), "Run in background")->click();
    ASSERT_TRUE(waitUntil(
        [&] { return shows(pane.get(), "Reloading the user units failed: Access denied"); }));
    QFile::remove(dir.filePath("reload-fails"));
    // After a failure the register button becomes usable again, and the next attempt succeeds
    // because the file is gone.
    ASSERT_TRUE(settledOn(*pane, "Run in background"));
    buttonNamed(pane.get(), "Run in background")->click();
    ASSERT_TRUE(settledOn(*pane, "Unregister"));
    EXPECT_FALSE(shows(pane.get(), "Reloading the user units failed: Access denied"));

    // Local daemon: its state and version, live.
    EXPECT_EQ(labelNamed(pane.get(), "Version")->text(), "Unavailable");
    model->host("local")->connectToDaemon();
    ASSERT_TRUE(
        waitUntil([&] { return labelNamed(pane.get(), "Connection")->text() == "Connected"; }));
    // Once connected, the Version label shows the daemon's reported version.
    EXPECT_EQ(labelNamed(pane.get(), "Version")->text(), "1.4.1+14");

    // Coming back to the app reads the status again: the unit was disabled meanwhile.
    QFile::remove(dir.filePath("enabled"));
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(settledOn(*pane, "Run in background"));
}

TEST_F(BackgroundPane, WithoutAUserManagerABuildCopySaysWhyItDoesNotRegisterItself) {
    // This test relies on the system's real systemctl, with no user manager reachable through the
    // test's run folder, so it skips where none is installed.
    const QString systemctl = QStandardPaths::findExecutable("systemctl");
    if (systemctl.isEmpty())
        GTEST_SKIP() << "no systemctl on this system";
    build(systemctl, BackgroundDaemon::Placement::BuildTree);
    auto pane = open();
    // The status must read NotFound, and the Registration label says it is not available on this
    // system.
    EXPECT_EQ(*pane->status(), BackgroundDaemon::ServiceStatus::NotFound);
    EXPECT_EQ(labelNamed(pane.get(), "Registration")->text(), "Not available on this system");
    EXPECT_TRUE(shows(pane.get(),
                      "This copy of Pivra runs from a build folder, so it doesn't "
                      "register its background service by itself."));
    // Nothing to register with: the button is off, and no unit file is left behind.
    EXPECT_FALSE(buttonNamed(pane.get(), "Run in background")->isEnabled());
    // Checking the unit path shows that opening the pane wrote no unit file.
    EXPECT_FALSE(QFileInfo::exists(model->backgroundDaemon().unitPath()));
    // No daemon is started in this test, so the local host stays Disconnected.
    EXPECT_EQ(labelNamed(pane.get(), "Connection")->text(), "Disconnected");
}

TEST_F(BackgroundPane, AnAppFolderWithoutTheDaemonCannotRegisterAndOffersItsDiagnostics) {
    QTemporaryDir empty;
    // The app folder is empty, so it holds no daemon binary to register.
    build(dir.filePath("systemctl"), BackgroundDaemon::Placement::Installed, empty.path());
    auto pane = open();
    EXPECT_TRUE(shows(pane.get(), "Background registration unavailable"));
    EXPECT_FALSE(buttonNamed(pane.get(), "Run in background")->isEnabled());
    QApplication::clipboard()->clear();
    buttonNamed(pane.get(), "Copy Diagnostics")->click();
    // The copy lands in the clipboard asynchronously. The expected text lists the folder, whether
    // the login service is present, and the status in three lines.
    ASSERT_TRUE(waitUntil([&] { return !QApplication::clipboard()->text().isEmpty(); }));
    EXPECT_EQ(QApplication::clipboard()->text(),
              "App folder: " + empty.path() +
                  "\nLogin service present: false\nStatus: Not running in background");
}

// --- Command Line -------------------------------------------------------------------------------

namespace {

class CommandLinePane : public ::testing::Test {
  protected:
    // The app folder holds an executable Pivra/pivra, and the home already has .local/bin, the
    // folder the link goes into.
    void SetUp() override {
        QDir().mkpath(app.filePath("Pivra"));
        writeScript(app.filePath("Pivra/pivra"), "#!/bin/sh\n");
        QDir().mkpath(home.filePath(".local/bin"));
    }
    // An empty string stands for a login PATH that contains the link folder exactly. nullopt is
    // passed on as no answer from the shell, and any other value is used verbatim. The lambda
    // captures the chosen value by copy.
    std::unique_ptr<CommandLineSettingsPane> open(std::optional<QString> loginPath = QString()) {
        CommandLineSettingsPane::Options options;
        options.appFolder = app.filePath("Pivra");
        options.homeFolder = home.path();
        options.identifier = "dev.pivra.Test";
        if (loginPath && loginPath->isEmpty())
            loginPath = "/usr/bin:" + bin();
        options.loginPath = [loginPath] { return loginPath; };
        auto pane = std::make_unique<CommandLineSettingsPane>(options);
        pane->show();
        return pane;
    }
    QString bin() const { return home.filePath(".local/bin"); }
    QString destination() const { return home.filePath(".local/bin/pivra"); }

    QTemporaryDir app;
    QTemporaryDir home;
};

}  // namespace

TEST_F(CommandLinePane, AMissingLinkIsInstalledAndTheManualCommandGoes) {
    auto pane = open();
    EXPECT_TRUE(shows(pane.get(), "Missing"));
    EXPECT_TRUE(shows(pane.get(), destination()));
    const QString command = pane->installer().installationCommand();
    EXPECT_TRUE(shows(pane.get(), command));
    QApplication::clipboard()->clear();
    buttonNamed(pane.get(), "Copy Installation Command")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), command);

    buttonNamed(pane.get(), "Install Symlink")->click();
    // Installing makes destination a symlink to this copy's executable. The manual command then
    // disappears.
    EXPECT_EQ(QFileInfo(destination()).symLinkTarget(), app.filePath("Pivra/pivra"));
    EXPECT_TRUE(shows(pane.get(), "Installed"));
    EXPECT_FALSE(buttonNamed(pane.get(), "Install Symlink"));
    EXPECT_FALSE(shows(pane.get(), command));
}

TEST_F(CommandLinePane, ALinkOfAnotherCopyIsRepairedAndAForeignFileIsLeftAlone) {
    QTemporaryDir other;
    QDir().mkpath(other.filePath("Pivra"));
    writeScript(other.filePath("Pivra/pivra"), "#!/bin/sh\n");
    // The destination is a link to another copy's executable, which the pane offers to repair
    // rather than refuse.
    ASSERT_TRUE(QFile::link(other.filePath("Pivra/pivra"), destination()));
    auto pane = open();
    EXPECT_TRUE(shows(pane.get(), "Different executable"));
    EXPECT_TRUE(shows(pane.get(), "Existing destination: " + other.filePath("Pivra/pivra")));
    EXPECT_FALSE(shows(pane.get(),
                       "Pivra will not replace this file. Move it manually before "
                       "installing."));
    buttonNamed(pane.get(), "Repair Symlink")->click();
    EXPECT_TRUE(shows(pane.get(), "Installed"));
    EXPECT_EQ(QFileInfo(destination()).symLinkTarget(), app.filePath("Pivra/pivra"));

    // A file of the user's: never replaced; moving it away shows once the app is active again.
    QFile::remove(destination());
    QFile mine(destination());
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();
    pane = open();
    EXPECT_TRUE(shows(pane.get(), "Existing destination: " + destination()));
    EXPECT_TRUE(shows(pane.get(),
                      "Pivra will not replace this file. Move it manually before "
                      "installing."));
    EXPECT_FALSE(buttonNamed(pane.get(), "Repair Symlink"));
    EXPECT_TRUE(buttonNamed(pane.get(), "Copy Installation Command"));
    QFile::remove(destination());
    // After the file is removed, only the application becoming active makes the pane look again.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(shows(pane.get(), "Missing"));
    EXPECT_TRUE(buttonNamed(pane.get(), "Install Symlink"));
}

TEST_F(CommandLinePane, TheShellPathHintShowsOnlyWhenTheLoginShellLacksTheFolderExactly) {
    struct Row {
        const char* rule;
        std::optional<QString> path;
        bool hint;
    };
    // The hint depends on an exact entry. A trailing slash or a tilde spelling counts as missing,
    // and a shell that gives no answer shows no hint.
    const Row rows[] = {
        {"the folder listed", "/usr/bin:" + bin(), false},
        {"the folder with a trailing slash", "/usr/bin:" + bin() + "/", true},
        {"the folder written with a tilde", "~/.local/bin:/usr/bin", true},
        {"the folder missing", "/usr/local/bin:/usr/bin", true},
        {"no answer from the shell", std::nullopt, false},
    };
    const QString hint = "Add ~/.local/bin to your shell’s PATH to run pivra from any directory.";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rule);
        auto pane = open(row.path);
        if (row.path) {
            // The login PATH is read asynchronously. The test waits for the pane to hold the row's
            // value before judging the hint, and when the shell gives no answer there is nothing
            // to wait for.
            ASSERT_TRUE(waitUntil([&] { return pane->loginPath() == row.path; }));
        }
        EXPECT_EQ(shows(pane.get(), hint), row.hint);
        if (row.hint) {
            // Wherever the hint shows, the export line that adds the folder shows with it.
            EXPECT_TRUE(shows(pane.get(), "export PATH=\"$HOME/.local/bin:$PATH\""));
        }
    }
}
