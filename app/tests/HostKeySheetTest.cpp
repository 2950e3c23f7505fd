// The host-key sheet the sidebar opens for a server whose key ssh refused: against a real sshd it
// asks for the key, trusts the fingerprint shown when Return is pressed, connects and closes; a
// server that does not answer is said so and only Close remains.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "Model/ServerSetup/HostKeyReview.hpp"
#include "ServerSetupTestSupport.hpp"
#include "SheetTestSupport.hpp"
#include "Views/ServerSetup/HostKeyPanel.hpp"
#include "Views/ServerSetup/HostKeySheet.hpp"

using namespace setuptest;
using Kind = HostKeyTrust::Check::Kind;

TEST(HostKeySheet, ReturnTrustsTheKeyShownThenTheSheetClosesOnceTheServerIsConnected) {
    ServerHarness harness;
    START_SERVER_HARNESS_OR_SKIP(harness, {.trustKey = false, .daemonInstalled = true});
    AppModel& model = harness.model();
    model.addRemote("box", "Build box");
    ASSERT_TRUE(waitUntil([&] { return harness.box()->hasHostKeyProblem(); }, 60s));

    HostKeySheet sheet(*harness.box());
    sheet.show();
    EXPECT_TRUE(shows(&sheet, "Trust Build box"));
    EXPECT_TRUE(shows(&sheet, "Asking Build box for its key…"));
    HostKeyPanel* panel = sheet.panel();
    ASSERT_TRUE(waitUntil([&] { return panel->review().check().has_value(); }, 30s));
    ASSERT_EQ(panel->review().check()->kind, Kind::Unknown)
        << panel->review().check()->message.toStdString();
    EXPECT_TRUE(shows(&sheet, "This computer hasn't connected to Build box before."));
    EXPECT_TRUE(shows(&sheet, harness.server.hostKeyFingerprint()));
    EXPECT_EQ(panel->trustButton()->text(), "Trust and Connect");
    EXPECT_TRUE(panel->trustButton()->isDefault());

    // Return presses the button drawn as the default, also with the keys moved onto Close.
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    QPushButton* close = nullptr;
    for (QPushButton* button : sheet.findChildren<QPushButton*>())
        if (button->text() == "Close")
            close = button;
    ASSERT_TRUE(close);
    close->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), close);
    EXPECT_TRUE(panel->trustButton()->isDefault());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(panel->review().isTrusting());
    ASSERT_TRUE(waitUntil([&] { return !sheet.isVisible(); }, 60s));
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(harness.box()->state(), HostConnection::State::Connected)
        << harness.box()->failureMessage().toStdString();
}

TEST(HostKeySheet, AServerThatDoesNotAnswerLeavesOnlyClose) {
    ServerHarness harness;
    START_SERVER_HARNESS_OR_SKIP(harness, {.trustKey = false});
    harness.server.stop();
    AppModel& model = harness.model();
    model.addRemote("box");
    HostKeySheet sheet(*model.host("ssh:box"));
    sheet.show();
    HostKeyPanel* panel = sheet.panel();
    ASSERT_TRUE(waitUntil([&] { return panel->review().check().has_value(); }, 30s));
    EXPECT_EQ(panel->review().check()->kind, Kind::Failed);
    EXPECT_TRUE(
        shows(&sheet, QString("127.0.0.1 didn't answer on port %1.").arg(harness.server.port())));
    EXPECT_FALSE(panel->trustButton()->isVisible());

    // Return does nothing here; Escape closes.
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_TRUE(sheet.isVisible());
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
}
