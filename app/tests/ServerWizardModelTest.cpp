// The server wizard's state: the destination's validation and what it adds to the root model, the
// aliases offered, the footer of each step, and the connection check against a real sshd on
// 127.0.0.1 whose server side runs a daemon of its own: a missing daemon installed from this
// build's remote builds, a refused login, an installation that fails and one whose daemon does not
// start, and a daemon of another version; and a repair of a connected host whose daemon hangs.
#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include "Model/ServerSetup/ServerWizardModel.hpp"
#include "ServerSetupTestSupport.hpp"
#include "SheetTestSupport.hpp"
#include "Views/ServerSetup/ServiceFix.hpp"

using namespace setuptest;
using Step = ServerWizardModel::Step;
using Primary = ServerWizardModel::Primary;
using Footer = ServerWizardModel::Footer;
using Kind = Blocker::Kind;

namespace {

class ServerWizardOffline : public ::testing::Test {
  protected:
    void SetUp() override { model = &harness.build(); }

    std::unique_ptr<ServerWizardModel> wizard(const QStringList& configured = {}) {
        return std::make_unique<ServerWizardModel>(*model, ServerWizardMode::add(), configured);
    }
    QStringList hostIDs() const {
        QStringList ids;
        for (HostConnection* host : model->hosts())
            ids << host->host().id;
        return ids;
    }

    ModelHarness harness;
    AppModel* model = nullptr;
};

// Waits until the check stops, or the wizard reaches Ready.
bool settled(ServerWizardModel& wizard) {
    return waitUntil([&] { return !wizard.check().running || wizard.step() == Step::Ready; }, 60s);
}

// A wizard that adds the server "box" and finds no service there, and a second wizard for it that
// has checked too: what a user who opens the server's repair wizard meanwhile sees.
::testing::AssertionResult twoFindNoService(ServerHarness& harness, ServerWizardModel& first,
                                            ServerWizardModel& second) {
    first.setDestination("box");
    first.checkConnection();
    if (!settled(first))
        return ::testing::AssertionFailure() << harness.server.log().toStdString();
    if (first.check().blocker.kind != Kind::MissingService)
        return ::testing::AssertionFailure() << first.check().blocker.text.toStdString();
    second.start();
    if (!settled(second))
        return ::testing::AssertionFailure() << "the second wizard's check did not end";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(ServerWizardOffline, ADestinationIsTrimmedAndRefusedWithAReasonBeforeAnythingIsAdded) {
    struct Row {
        const char* rule;
        QString typed;
        std::optional<QString> problem;
    };
    const Row rows[] = {
        {"a space inside", "build box",
         "A server can't contain spaces. Use an SSH alias or user@host."},
        {"a line break inside", "build\nbox",
         "A server can't contain spaces. Use an SSH alias or user@host."},
        {"an option for ssh", "-oProxyCommand=touch /tmp/x",
         "A server can't contain spaces. Use an SSH alias or user@host."},
        {"an option without spaces", "-oProxyCommand=id",
         "A server can't begin with “-”. Use an SSH alias or user@host."},
        {"a control character", QString("box") + QChar(0x7f),
         "A server can't contain control characters. Use an SSH alias or user@host."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rule);
        auto w = wizard();
        w->setStep(Step::Server);
        w->setDestination(row.typed);
        w->checkConnection();
        EXPECT_EQ(w->inputProblem(), row.problem);
        EXPECT_EQ(w->step(), Step::Server);
        EXPECT_EQ(hostIDs(), QStringList{"local"});
    }

    // Blanks alone do nothing, not even say why.
    auto blank = wizard();
    blank->setStep(Step::Server);
    blank->setDestination(" \t ");
    EXPECT_FALSE(blank->canCheckConnection());
    blank->checkConnection();
    EXPECT_EQ(blank->inputProblem(), std::nullopt);
    EXPECT_EQ(blank->step(), Step::Server);

    // Spaces and tabs around a destination go; the message of an earlier try goes with them.
    auto w = wizard();
    w->setDestination("build box");
    w->checkConnection();
    ASSERT_TRUE(w->inputProblem());
    w->setDestination(" \tdevbox  ");
    EXPECT_TRUE(w->inputProblem()) << "editing keeps the message";
    w->checkConnection();
    EXPECT_EQ(w->inputProblem(), std::nullopt);
    EXPECT_EQ(w->step(), Step::Check);
    EXPECT_EQ(w->hostID(), QString("ssh:devbox"));
    EXPECT_EQ(hostIDs(), (QStringList{"local", "ssh:devbox"}));
    EXPECT_EQ(w->displayName(), "devbox");
}

TEST_F(ServerWizardOffline, AServerAlreadyListedIsRenamedOnlyWhenANameIsTyped) {
    model->addRemote("devbox");
    auto unnamed = wizard();
    unnamed->setDestination("devbox");
    unnamed->checkConnection();
    EXPECT_EQ(model->host("ssh:devbox")->host().name, "devbox");

    auto named = wizard();
    named->setDestination("devbox");
    named->setName("  Build ");
    named->checkConnection();
    EXPECT_EQ(model->host("ssh:devbox")->host().name, "Build");
    EXPECT_EQ(named->displayName(), "Build");
    EXPECT_EQ(hostIDs(), (QStringList{"local", "ssh:devbox"}));
}

TEST_F(ServerWizardOffline, OffersTheConfiguredAliasesNotYetAddedThatHoldTheTypedText) {
    model->addRemote("gpu");
    auto w = wizard({"devbox", "gpu", "build"});
    EXPECT_EQ(w->offeredAliases(), (QStringList{"devbox", "build"}));
    w->setDestination(" DEV");
    EXPECT_EQ(w->offeredAliases(), QStringList{"devbox"});
    w->setDestination("nothing like it");
    EXPECT_EQ(w->offeredAliases(), QStringList{});
    w->setDestination("build");
    w->checkConnection();
    w->setDestination("");
    EXPECT_EQ(w->offeredAliases(), QStringList{"devbox"}) << "an added server is not offered";
}

TEST_F(ServerWizardOffline, TheFooterFollowsTheStepTheModeAndTheCheck) {
    auto w = wizard();
    EXPECT_EQ(w->footer(), (Footer{false, true, Primary::Continue}));
    EXPECT_EQ(w->strip().size(), 4);
    w->setStep(Step::Server);
    EXPECT_EQ(w->footer(), (Footer{true, true, Primary::CheckConnection}));
    EXPECT_EQ(w->stripDescription(), "Step 2 of 4, Server");

    // This test's ssh cannot start: the check stops on "Connect to sessions" with its reason.
    w->setDestination("devbox");
    w->checkConnection();
    ASSERT_TRUE(settled(*w));
    EXPECT_EQ(w->check().row, CheckRow::Connect);
    EXPECT_EQ(w->check().blocker.kind, Kind::Other);
    EXPECT_EQ(w->footer(), (Footer{true, true, Primary::Retry}));

    // Repairing starts on Check without About and without Back, for a host no longer listed too.
    ServerWizardModel gone(*model, ServerWizardMode::repair("ssh:gone"), {});
    gone.start();
    EXPECT_EQ(gone.step(), Step::Check);
    EXPECT_EQ(gone.strip(), (QList<Step>{Step::Server, Step::Check, Step::Ready}));
    EXPECT_EQ(gone.stripDescription(), "Step 3 of 4, Check");
    EXPECT_EQ(gone.footer(), (Footer{false, true, Primary::Checking}));
    gone.runCheck();
    EXPECT_TRUE(gone.check().running);
}

TEST(ServerWizardOverSsh, AServerWithoutTheDaemonGetsThisBuildsAndIsReady) {
    ServerHarness harness;
    START_SERVER_HARNESS_OR_SKIP(harness, {.remoteBuilds = false});
    ServerWizardModel wizard(harness.model(), ServerWizardMode::add(), {});
    wizard.setDestination("box");
    wizard.setName("Build box");
    wizard.checkConnection();
    ASSERT_TRUE(settled(wizard)) << harness.server.log().toStdString();
    ASSERT_EQ(wizard.check().row, CheckRow::Service) << wizard.check().blocker.text.toStdString();
    EXPECT_EQ(wizard.check().blocker.kind, Kind::MissingService);
    EXPECT_EQ(wizard.footer(), (Footer{true, true, Primary::None}));
    EXPECT_EQ(wizard.displayName(), "Build box");

    // Without remote builds the installation fails with the installer's words.
    wizard.install();
    EXPECT_TRUE(wizard.isInstalling());
    EXPECT_EQ(wizard.footer().back, false) << "no way back while installing";
    ASSERT_TRUE(waitUntil([&] { return !wizard.isInstalling(); }, 60s));
    ASSERT_TRUE(wizard.installError());
    EXPECT_TRUE(wizard.installError()->startsWith("This copy of Pivra doesn't include"))
        << wizard.installError()->toStdString();
    EXPECT_EQ(wizard.check().row, CheckRow::Service);

    ASSERT_TRUE(harness.addRemoteBuilds());
    wizard.install();
    EXPECT_EQ(wizard.installError(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return wizard.step() == Step::Ready; }, 60s))
        << wizard.installError().value_or(wizard.check().blocker.text).toStdString() << "\n"
        << harness.server.log().toStdString();
    EXPECT_FALSE(wizard.isInstalling());
    EXPECT_TRUE(QFileInfo(harness.remoteBin() + "/pivrad").isExecutable());
    EXPECT_TRUE(QFileInfo(harness.remoteBin() + "/pivra").isExecutable());
    EXPECT_EQ(harness.box()->state(), HostConnection::State::Connected);
    EXPECT_EQ(harness.box()->info()->version, "1.4.1+14");
    EXPECT_EQ(wizard.footer(), (Footer{false, false, Primary::Ready}));
    const NewSessionRequest request = wizard.sessionRequest();
    EXPECT_EQ(request.hostID, QString("ssh:box"));
    EXPECT_EQ(request.directory, std::nullopt);
    EXPECT_FALSE(request.asTask);
}

// A second wizard for a server being installed offered "Install and Continue" as if nothing ran:
// it says the installation is under way, and checks again when it ends.
TEST(ServerWizardOverSsh, ASecondWizardFollowsAnInstallationUnderWay) {
    ServerHarness harness;
    START_SERVER_HARNESS_OR_SKIP(harness, {});
    ServerWizardModel first(harness.model(), ServerWizardMode::add(), {});
    ServerWizardModel second(harness.model(), ServerWizardMode::repair("ssh:box"), {});
    ASSERT_TRUE(twoFindNoService(harness, first, second));
    EXPECT_FALSE(second.isInstalling());

    first.install();
    EXPECT_TRUE(second.isInstalling());
    second.install();  // joins nothing and starts nothing
    ASSERT_TRUE(waitUntil([&] { return first.step() == Step::Ready; }, 60s))
        << first.installError().value_or(first.check().blocker.text).toStdString();
    ASSERT_TRUE(waitUntil([&] { return second.step() == Step::Ready; }, 60s))
        << second.check().blocker.text.toStdString();
    EXPECT_FALSE(second.isInstalling());
    EXPECT_EQ(second.installError(), std::nullopt);
}

// The second wizard of an installation that failed went back to "Install and Continue" without a
// word: it shows the failure as the first does, and loses it when the next installation starts.
TEST(ServerWizardOverSsh, ASecondWizardShowsTheFailureOfTheInstallationItFollowed) {
    ServerHarness harness;
    START_SERVER_HARNESS_OR_SKIP(harness, {.remoteBuilds = false});
    ServerWizardModel first(harness.model(), ServerWizardMode::add(), {});
    ServerWizardModel second(harness.model(), ServerWizardMode::repair("ssh:box"), {});
    ASSERT_TRUE(twoFindNoService(harness, first, second));
    ServiceFix fix(second, ServiceFix::Form::Install);
    fix.show();

    first.install();
    ASSERT_TRUE(waitUntil([&] { return !first.isInstalling() && !second.isInstalling(); }, 60s));
    ASSERT_TRUE(first.installError());
    EXPECT_TRUE(first.installError()->startsWith("This copy of Pivra doesn't include"));
    EXPECT_EQ(second.installError(), first.installError());
    EXPECT_EQ(fix.button()->text(), "Retry Installation");
    EXPECT_TRUE(shows(&fix, "Pivra couldn't finish installing: " + *first.installError()));
    ASSERT_TRUE(waitUntil([&] { return !second.check().running; }, 60s));
    EXPECT_EQ(second.check().blocker.kind, Kind::MissingService);
    EXPECT_EQ(second.installError(), first.installError()) << "the check after it keeps it";

    // The next installation, from the first wizard again, clears it in both.
    ASSERT_TRUE(harness.addRemoteBuilds());
    first.install();
    EXPECT_EQ(second.installError(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return second.step() == Step::Ready; }, 60s))
        << first.installError().value_or(second.check().blocker.text).toStdString();
    EXPECT_EQ(second.installError(), std::nullopt);
}

TEST(ServerWizardOverSsh, ACopiedDaemonThatDoesNotStartIsSaidSo) {
    ServerHarness harness;
    START_SERVER_HARNESS_OR_SKIP(harness, {.remoteBuilds = false});
    // A broken build: it answers its version, but its bridge cannot run.
    ASSERT_TRUE(harness.addRemoteScript("pivrad",
                                        "#!/bin/sh\n"
                                        "[ \"$1\" = --version ] && echo 'pivrad 1.4.1+14' "
                                        "&& exit 0\n"
                                        "echo 'pivrad: bridge: not found' >&2\nexit 127\n"));
    ASSERT_TRUE(harness.addRemoteScript("pivra", "#!/bin/sh\nexit 0\n"));
    ServerWizardModel wizard(harness.model(), ServerWizardMode::add(), {});
    wizard.setDestination("box");
    wizard.checkConnection();
    ASSERT_TRUE(settled(wizard));
    ASSERT_EQ(wizard.check().blocker.kind, Kind::MissingService);

    wizard.install();
    ASSERT_TRUE(waitUntil([&] { return !wizard.isInstalling(); }, 60s));
    EXPECT_EQ(wizard.check().row, CheckRow::Service);
    EXPECT_EQ(wizard.check().blocker.text, "pivrad: bridge: not found");
    EXPECT_EQ(wizard.installError(),
              QString("The service was copied but doesn't start. See Technical Details."));
    EXPECT_EQ(wizard.step(), Step::Check);
}

TEST(ServerWizardOverSsh, ARefusedLoginStopsOnLogInAndRetryChecksAgain) {
    ServerHarness harness;
    START_SERVER_HARNESS_OR_SKIP(harness, {.daemonInstalled = true});
    ASSERT_TRUE(harness.refuseLogin(true));
    ServerWizardModel wizard(harness.model(), ServerWizardMode::add(), {});
    wizard.setDestination("box");
    wizard.checkConnection();
    ASSERT_TRUE(settled(wizard));
    EXPECT_EQ(wizard.check().row, CheckRow::Login);
    EXPECT_EQ(wizard.check().blocker.kind, Kind::Login);
    EXPECT_TRUE(wizard.check().blocker.text.contains("Permission denied"));
    EXPECT_EQ(wizard.footer().primary, Primary::Retry);

    // The user let the server accept the key; Retry gets through.
    ASSERT_TRUE(harness.refuseLogin(false));
    wizard.runCheck();
    EXPECT_TRUE(wizard.check().running);
    ASSERT_TRUE(waitUntil([&] { return wizard.step() == Step::Ready; }, 60s))
        << wizard.check().blocker.text.toStdString();
}

TEST(ServerWizardOverSsh, ADaemonOfAnotherVersionStopsOnTheServiceRow) {
    OtherVersionServer server;
    ASSERT_TRUE(server.start("1.3.0+9"));
    AppModel& model = *server.model;
    ServerWizardModel wizard(model, ServerWizardMode::add(), {});
    wizard.setDestination("old");
    wizard.checkConnection();
    ASSERT_TRUE(settled(wizard));
    EXPECT_EQ(wizard.check(),
              CheckState::blockedAt(CheckRow::Service, {Kind::DifferentService, {}}));
    EXPECT_EQ(wizard.footer().primary, Primary::None);

    // Repairing a connected host of the right version is ready at once.
    model.host("local")->connectToDaemon();
    ASSERT_TRUE(waitUntil(
        [&] { return model.host("local")->state() == HostConnection::State::Connected; }));
    ServerWizardModel repair(model, ServerWizardMode::repair("local"), {});
    repair.start();
    ASSERT_TRUE(waitUntil([&] { return repair.step() == Step::Ready; }));
}

TEST(ServerWizardRepair, AConnectedHostIsConnectedAgainOnlyOnceItsDaemonAnswers) {
    ModelHarness harness;
    ASSERT_TRUE(harness.startDaemon()) << harness.daemon.log().toStdString();
    AppModel& model = harness.build();
    ASSERT_TRUE(harness.connectLocal());
    HostConnection* local = harness.local();

    // A stopped daemon keeps its link open and answers nothing, as a hung one does.
    const qint64 daemon = harness.daemon.pid();
    ASSERT_TRUE(stopProcess(daemon));
    struct Resume {
        qint64 pid;
        ~Resume() { ::kill(static_cast<pid_t>(pid), SIGCONT); }
    } resume{daemon};
    ServerWizardModel wizard(model, ServerWizardMode::repair("local"), {});
    wizard.start();
    EXPECT_EQ(wizard.step(), Step::Check);
    EXPECT_TRUE(wizard.check().running);
    harness.clock.advance(7s);
    QCoreApplication::processEvents();
    EXPECT_EQ(wizard.step(), Step::Check) << "not connected again while the daemon hangs";
    EXPECT_TRUE(wizard.check().running);

    // Unanswered for 8 seconds, the link is given up and the check says why.
    harness.clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return !wizard.check().running; }));
    EXPECT_EQ(wizard.step(), Step::Check);
    EXPECT_EQ(wizard.check().blocker.text, "The server didn't answer within 8 seconds.");
    EXPECT_EQ(wizard.footer().primary, Primary::Retry);
    ASSERT_TRUE(waitUntil([&] { return local->state() != HostConnection::State::Connected; }));

    // The daemon answers again: Retry connects, and now the host is connected again.
    ::kill(static_cast<pid_t>(daemon), SIGCONT);
    wizard.runCheck();
    ASSERT_TRUE(waitUntil([&] { return wizard.step() == Step::Ready; }))
        << wizard.check().blocker.text.toStdString();
    EXPECT_EQ(local->state(), HostConnection::State::Connected);
}
