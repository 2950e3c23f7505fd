// The server wizard sheet, shown offscreen and driven by its buttons and keys: the pages of adding
// a server, the aliases of the SSH configuration, and the fixes of the check against a real sshd
// (an unknown host key trusted in the embedded panel, a changed key on another port, the login
// help) and against a daemon of another version, up to "Start a Session…"; where the keyboard
// goes while a check runs and after it, and what is said of its outcome.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "Model/ServerSetup/HostKeyReview.hpp"
#include "Model/ServerSetup/ServerWizardModel.hpp"
#include "ServerSetupTestSupport.hpp"
#include "SheetTestSupport.hpp"
#include "Views/Components/Announcement.hpp"
#include "Views/ServerSetup/CheckListPage.hpp"
#include "Views/ServerSetup/CommandBox.hpp"
#include "Views/ServerSetup/HostKeyPanel.hpp"
#include "Views/ServerSetup/LoginHelp.hpp"
#include "Views/ServerSetup/ServerPage.hpp"
#include "Views/ServerSetup/ServerWizard.hpp"
#include "Views/ServerSetup/ServiceFix.hpp"

using namespace setuptest;
using sheettest::buttonNamed;
using Step = ServerWizardModel::Step;

namespace {

std::unique_ptr<ServerWizard> open(AppModel& model, ServerWizardMode mode = ServerWizardMode::add(),
                                   QStringList configured = {}) {
    auto wizard = std::make_unique<ServerWizard>(model, mode, nullptr, configured);
    wizard->show();
    return wizard;
}

bool press(QWidget* root, const QString& name) {
    QAbstractButton* button = buttonNamed(root, name);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

}  // namespace

TEST(ServerWizard, AddingLeadsFromAboutToTheServerPageWithTheAliasesOfTheSshSettings) {
    ModelHarness harness;
    AppModel& model = harness.build();
    model.addRemote("gpu");
    auto sheet = open(model, ServerWizardMode::add(), {"devbox", "gpu", "build"});
    EXPECT_TRUE(shows(sheet.get(), "Run sessions on another server"));
    EXPECT_TRUE(shows(sheet.get(), "Add Server"));
    EXPECT_FALSE(buttonNamed(sheet.get(), "Back"));
    ASSERT_TRUE(buttonNamed(sheet.get(), "Cancel"));

    // Return presses Continue; the destination field then has the focus.
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    ASSERT_EQ(sheet->wizard().step(), Step::Server);
    QLineEdit* destination = sheet->serverPage()->destinationField();
    ASSERT_TRUE(waitUntil([&] { return destination->hasFocus(); }, 5s));
    EXPECT_FALSE(buttonNamed(sheet.get(), "Check Connection")->isEnabled());
    EXPECT_TRUE(shows(sheet.get(), "From your SSH settings"));
    EXPECT_TRUE(buttonNamed(sheet.get(), "devbox"));
    EXPECT_FALSE(buttonNamed(sheet.get(), "gpu")) << "an added server is not offered";

    // Typing narrows the list; a row fills the field and stays on the page.
    QTest::keyClicks(destination, "DEV");
    EXPECT_FALSE(buttonNamed(sheet.get(), "build"));
    ASSERT_TRUE(press(sheet.get(), "devbox"));
    EXPECT_EQ(destination->text(), "devbox");
    EXPECT_EQ(sheet->wizard().step(), Step::Server);
    QTest::keyClicks(destination, "x");
    EXPECT_FALSE(shows(sheet.get(), "From your SSH settings"));

    // A space inside is refused in place, and the message stays while the user edits.
    destination->clear();
    QTest::keyClicks(destination, "build box");
    QTest::keyClick(sheet->serverPage()->nameField(), Qt::Key_Return);
    EXPECT_EQ(sheet->wizard().step(), Step::Server);
    const QString refusal = "A server can't contain spaces. Use an SSH alias or user@host.";
    EXPECT_TRUE(shows(sheet.get(), refusal));
    QTest::keyClick(destination, Qt::Key_Backspace);
    EXPECT_TRUE(shows(sheet.get(), refusal));
    EXPECT_EQ(model.hosts().size(), 2);

    // Back returns to About; Cancel closes and keeps nothing new.
    ASSERT_TRUE(press(sheet.get(), "Back"));
    EXPECT_EQ(sheet->wizard().step(), Step::About);
    ASSERT_TRUE(press(sheet.get(), "Cancel"));
    EXPECT_FALSE(sheet->isVisible());

    // Without aliases to offer, nothing stands under the fields, not even the heading.
    auto bare = open(model);
    QTest::keyClick(bare.get(), Qt::Key_Return);
    ASSERT_EQ(bare->wizard().step(), Step::Server);
    EXPECT_FALSE(shows(bare.get(), "From your SSH settings"));
}

TEST(ServerWizard, AnUnknownHostKeyIsTrustedInThePanelAndTheCheckGoesOn) {
    ServerHarness harness;
    START_SERVER_HARNESS_OR_SKIP(harness, {.trustKey = false, .daemonInstalled = true});
    auto sheet = open(harness.model());
    sheet->wizard().setStep(Step::Server);
    QTest::keyClicks(sheet->serverPage()->destinationField(), "box");
    QTest::keyClick(sheet->serverPage()->destinationField(), Qt::Key_Return);
    EXPECT_EQ(sheet->wizard().step(), Step::Check);
    EXPECT_TRUE(buttonNamed(sheet.get(), "Checking…"));
    // The keyboard rests on the page while the check runs, which is read by its title.
    EXPECT_EQ(sheet->focusWidget(), sheet->checkListPage());
    EXPECT_EQ(sheet->checkListPage()->accessibleName(), "Connecting to box");

    auto* panel = sheet->findChild<HostKeyPanel*>();
    ASSERT_TRUE(waitUntil([&] { return (panel = sheet->findChild<HostKeyPanel*>()); }, 60s))
        << sheet->wizard().check().blocker.text.toStdString();
    EXPECT_EQ(sheet->wizard().check().row, CheckRow::Identity);
    EXPECT_FALSE(buttonNamed(sheet.get(), "Retry")) << "the panel carries the action";
    EXPECT_FALSE(shows(sheet.get(), "Technical Details"));
    EXPECT_TRUE(shows(sheet.get(), "Saved in your sidebar. You can reconnect later."));
    EXPECT_EQ(Announcement::last(sheet.get()),
              "Verify server identity, Needs attention. Saved in your sidebar. You can reconnect "
              "later.");
    ASSERT_TRUE(waitUntil([&] { return panel->trustButton()->isVisible(); }, 30s));
    EXPECT_TRUE(shows(panel, harness.server.hostKeyFingerprint()));
    EXPECT_TRUE(shows(panel, "This computer hasn't connected to box before."));
    // The keyboard waited on the fix for its button, and takes it as it comes.
    EXPECT_TRUE(waitUntil([&] { return sheet->focusWidget() == panel->trustButton(); }, 30s))
        << (sheet->focusWidget() ? sheet->focusWidget()->accessibleName().toStdString() : "none");

    QTest::keyClick(panel->trustButton(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return sheet->wizard().step() == Step::Ready; }, 60s))
        << sheet->wizard().check().blocker.text.toStdString();
    EXPECT_TRUE(shows(sheet.get(), "box is ready"));
    EXPECT_TRUE(shows(sheet.get(), "box · Connected"));
    EXPECT_EQ(sheet->focusWidget(), buttonNamed(sheet.get(), "Start a Session…"));
    EXPECT_TRUE(Announcement::last(sheet.get()).startsWith("box is ready. "))
        << Announcement::last(sheet.get()).toStdString();

    // Start a Session… closes the sheet and asks for the new-session sheet on this server.
    ASSERT_TRUE(press(sheet.get(), "Start a Session…"));
    EXPECT_FALSE(sheet->isVisible());
    ASSERT_TRUE(harness.model().newSessionRequest());
    EXPECT_EQ(harness.model().newSessionRequest()->hostID, QString("ssh:box"));
}

TEST(ServerWizard, AChangedKeyOnAnotherPortIsRefusedWithTheCommandThatRemovesIt) {
    ServerHarness harness;
    START_SERVER_HARNESS_OR_SKIP(harness, {.trustKey = false, .daemonInstalled = true});
    const QString name = QString("[127.0.0.1]:%1").arg(harness.server.port());
    QFile known(harness.server.knownHosts2());
    ASSERT_TRUE(known.open(QIODevice::WriteOnly));
    known.write((name + " " + harness.server.otherPublicKey() + "\n").toUtf8());
    known.close();

    auto sheet = open(harness.model());
    sheet->wizard().setDestination("box");
    sheet->wizard().checkConnection();
    HostKeyPanel* panel = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            panel = sheet->findChild<HostKeyPanel*>();
            return panel && panel->review().check();
        },
        60s));
    EXPECT_TRUE(shows(panel, "box shows a different key than last time."));
    EXPECT_FALSE(panel->trustButton()->isVisible());
    const QString command = "ssh-keygen -R '" + name + "' -f " + harness.server.knownHosts2();
    CommandBox* box = panel->removalBox();
    ASSERT_TRUE(box && box->isVisible());
    EXPECT_EQ(box->text(), command);
    QApplication::clipboard()->clear();
    box->copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), command);
}

TEST(ServerWizard, ARefusedLoginShowsTheCommandThatLetsTheServerAcceptTheKey) {
    ServerHarness harness;
    START_SERVER_HARNESS_OR_SKIP(harness, {.daemonInstalled = true});
    ASSERT_TRUE(harness.refuseLogin(true));
    auto sheet = open(harness.model());
    sheet->wizard().setDestination("box");
    sheet->wizard().checkConnection();
    LoginHelp* help = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (help = sheet->findChild<LoginHelp*>()); }, 60s));
    EXPECT_EQ(help->command()->text(), "ssh-copy-id box");
    QApplication::clipboard()->clear();
    help->command()->copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "ssh-copy-id box");
    EXPECT_TRUE(buttonNamed(sheet.get(), "Technical Details"));
    ASSERT_TRUE(buttonNamed(sheet.get(), "Retry"));
    // A fix without a button of its own: the keyboard goes to Retry, and the outcome is said.
    EXPECT_EQ(sheet->focusWidget(), buttonNamed(sheet.get(), "Retry"));
    EXPECT_EQ(Announcement::last(sheet.get()),
              "Log in, Needs attention. Saved in your sidebar. You can reconnect later.");
    ASSERT_TRUE(harness.refuseLogin(false));
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    EXPECT_EQ(sheet->focusWidget(), sheet->checkListPage());
    ASSERT_TRUE(waitUntil([&] { return sheet->wizard().step() == Step::Ready; }, 60s));
}

TEST(ServerWizard, ADaemonOfAnotherVersionOffersTheUpdateWithBothVersions) {
    OtherVersionServer server;
    ASSERT_TRUE(server.start("1.3.0+9"));
    auto sheet = open(*server.model);
    sheet->wizard().setDestination("old");
    sheet->wizard().checkConnection();
    ServiceFix* fix = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (fix = sheet->findChild<ServiceFix*>()); }, 60s));
    EXPECT_TRUE(shows(fix, "Update this server for Pivra?"));
    EXPECT_TRUE(shows(fix, "Server: 1.3.0+9 · This app: 1.4.1+14"));
    EXPECT_EQ(fix->button()->text(), "Update and Continue");
    EXPECT_FALSE(buttonNamed(sheet.get(), "Retry"));
}
