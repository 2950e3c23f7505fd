// The folder picker and its new-folder popover over the real daemon, and over stand-in daemons
// that do not know the folder methods or hold their replies back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "HostConnectionTestSupport.hpp"
#include "SheetTestSupport.hpp"
#include "Views/Folders/FolderPicker.hpp"
#include "Views/Folders/NewFolderPopover.hpp"

using namespace sheettest;

namespace {

// Each test starts a real daemon and lists a tree holding alpha (with inner), Beta, .hidden, repo
// (with .git) and a plain file.
class FolderPickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // On failure the daemon's log is printed to show why it did not start.
        ASSERT_TRUE(harness.start()) << harness.base.daemon.log().toStdString();
        root = harness.folder("tree");
        // mkpath makes intermediate folders too, so "repo/.git" also creates repo, and
        // "alpha/inner" nests under alpha.
        for (const char* name : {"alpha", "Beta", ".hidden", "repo/.git", "alpha/inner"})
            ASSERT_TRUE(QDir(root).mkpath(name));
        // The empty file checks that files never appear among the folder rows.
        QFile file(root + "/file.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The picker is shown so that visibility checks work, and whatever it chooses lands in chosen.
    std::unique_ptr<FolderPicker> open(const QString& start) {
        auto picker = std::make_unique<FolderPicker>(
            *harness.local(), start, [this](const QString& path) { chosen = path; });
        picker->show();
        return picker;
    }

    // Waits until the picker shows a listing of `path` that is not loading.
    static bool listed(FolderPicker& picker, const QString& path) {
        // Both the path and the loading flag are checked, since a listing of the wanted path may
        // still be replaced while a load runs.
        return waitUntil([&] {
            const auto& list = picker.browser().list();
            return list && list->path == path && !picker.browser().isLoading();
        });
    }

    static QStringList rows(FolderPicker& picker) {
        QStringList names;
        for (int i = 0; i < picker.folderList()->count(); ++i)
            names << picker.folderList()->item(i)->text();
        return names;
    }

    SheetHarness harness;
    QString root;
    std::optional<QString> chosen;
};

}  // namespace

TEST_F(FolderPickerTest, BrowsesTheHostsFoldersAndChoosesOne) {
    auto picker = open(root);
    ASSERT_TRUE(listed(*picker, root)) << picker->problemMessage()->text().toStdString();
    EXPECT_EQ(picker->shownPage(), "list");
    // alpha comes before Beta, so the order ignores case; .hidden and file.txt are left out.
    EXPECT_EQ(rows(*picker), QStringList({"alpha", "Beta", "repo"}));
    // repo contains .git, so its row carries the repository tooltip; an ordinary folder's tooltip
    // is empty.
    EXPECT_EQ(picker->folderList()->item(2)->toolTip(), "Git repository");
    EXPECT_EQ(picker->folderList()->item(0)->toolTip(), "");
    EXPECT_EQ(picker->pathField()->text(), root);
    EXPECT_EQ(picker->statusLabel()->text(), "3 folders");

    // The hidden switch reloads with dot folders, raising the count from 3 to 4; a second click
    // hides them again.
    picker->hiddenSwitch()->click();
    ASSERT_TRUE(waitUntil([&] { return rows(*picker).contains(".hidden"); }));
    EXPECT_EQ(picker->statusLabel()->text(), "4 folders");
    picker->hiddenSwitch()->click();
    ASSERT_TRUE(waitUntil([&] { return !rows(*picker).contains(".hidden"); }));

    // A double click enters a folder; the enclosing-folder button comes back.
    QRect alpha;
    // The row's rectangle is valid only once the list is laid out, so it is polled.
    ASSERT_TRUE(waitUntil([&] {
        alpha = picker->folderList()->visualItemRect(picker->folderList()->item(0));
        return alpha.isValid();
    }));
    // A real double click: a click, then the second press that the system reports as double.
    QTest::mouseClick(picker->folderList()->viewport(), Qt::LeftButton, {}, alpha.center());
    QTest::mouseDClick(picker->folderList()->viewport(), Qt::LeftButton, {}, alpha.center());
    ASSERT_TRUE(listed(*picker, root + "/alpha"));
    EXPECT_EQ(rows(*picker), QStringList({"inner"}));
    // The up button lists the enclosing folder, here the tree root.
    picker->upButton()->click();
    ASSERT_TRUE(listed(*picker, root));

    // Choose takes the selected row's folder, and says so first.
    picker->folderList()->setCurrentRow(1);
    // Row 1 is Beta; the status line names the folder Choose will take after the count and a
    // middle dot.
    EXPECT_EQ(picker->statusLabel()->text(), "3 folders \u00b7 Choose takes Beta");
    // Return on the list chooses the selected row's folder and hides the picker.
    QTest::keyClick(picker->folderList(), Qt::Key_Return);
    EXPECT_EQ(chosen, root + "/Beta");
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(FolderPickerTest, ThePathFieldListsOnReturnAndGivesBackItsFolderOnEscape) {
    auto picker = open("");
    // An empty start lists the home folder, shown by its resolved path.
    const QString home = harness.base.daemon.environment().value("HOME");
    // Comparing canonical paths lets a home reached through a symlink still match the resolved
    // path the listing reports.
    ASSERT_TRUE(listed(*picker, QDir(home).canonicalPath()));
    EXPECT_EQ(picker->pathField()->text(), QDir(home).canonicalPath());

    picker->pathField()->setFocus();
    picker->pathField()->setText(root + "/repo");
    // Return loads the typed path into the list but leaves chosen empty.
    QTest::keyClick(picker->pathField(), Qt::Key_Return);
    ASSERT_TRUE(listed(*picker, root + "/repo"));
    EXPECT_TRUE(picker->isVisible()) << "Return in the field lists; it does not choose";
    EXPECT_FALSE(chosen.has_value());
    // An empty folder says so, and can still be chosen.
    EXPECT_TRUE(rows(*picker).isEmpty());
    // repo's only child is .git, a dot folder hidden by default, so it lists 0 folders.
    EXPECT_EQ(picker->statusLabel()->text(), "0 folders");
    EXPECT_TRUE(picker->chooseButton()->isEnabled());
    EXPECT_TRUE(picker->newFolderButton()->isEnabled());

    picker->pathField()->setFocus();
    picker->pathField()->setText("/somewhere/else");
    // Escape puts back the path of the folder currently listed, discarding the typed text.
    QTest::keyClick(picker->pathField(), Qt::Key_Escape);
    EXPECT_EQ(picker->pathField()->text(), root + "/repo");
    EXPECT_TRUE(picker->isVisible());

    // At the root there is no enclosing folder, and children get one slash.
    picker->browser().load("/");
    ASSERT_TRUE(listed(*picker, "/"));
    EXPECT_FALSE(picker->upButton()->isEnabled());
    // At "/" a child name joins with a single slash, giving "/tmp" rather than "//tmp".
    EXPECT_EQ(picker->browser().childPath(FolderEntry{"tmp", false}), "/tmp");

    // Without a selected row, Choose takes the listed folder.
    picker->chooseButton()->click();
    EXPECT_EQ(chosen, "/");
}

TEST_F(FolderPickerTest, AProblemShowsInPlaceOfTheListUntilRetrySucceeds) {
    auto picker = open(root + "/missing");
    // A missing start folder shows the problem page instead of the list.
    ASSERT_TRUE(waitUntil([&] { return picker->shownPage() == "problem"; }));
    EXPECT_EQ(picker->problemTitle()->text(), "Can't Open Folder");
    EXPECT_FALSE(picker->problemMessage()->text().isEmpty());
    EXPECT_TRUE(picker->retryButton()->isVisible());
    EXPECT_FALSE(picker->updateButton()->isVisible());
    // With no listing, Choose has no folder to take and is disabled; the status line holds a
    // single space.
    EXPECT_FALSE(picker->chooseButton()->isEnabled());
    EXPECT_EQ(picker->statusLabel()->text(), " ");
    // Nothing was listed, so the field is empty and Retry lists the daemon's home folder.
    EXPECT_EQ(picker->pathField()->text(), "");
    // Retry with an empty field loads the daemon's home, which brings the list page back.
    picker->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return picker->shownPage() == "list"; }));

    // A host that is not connected says so.
    harness.local()->disconnectFromDaemon();
    ASSERT_TRUE(
        waitUntil([&] { return harness.local()->state() != HostConnection::State::Connected; }));
    picker->browser().load(root);
    ASSERT_TRUE(waitUntil([&] { return picker->shownPage() == "problem"; }));
    EXPECT_EQ(picker->problemMessage()->text(), "Not connected to This Computer.");
}

TEST_F(FolderPickerTest, TheNewFolderPopoverCreatesAndEntersAFolder) {
    auto picker = open(root);
    ASSERT_TRUE(listed(*picker, root));
    picker->newFolderButton()->click();
    NewFolderPopover* popover = picker->newFolderPopover();
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->nameField()->text(), "Untitled Folder");
    // The default name is selected only after the popover shows, so the selection is polled.
    ASSERT_TRUE(
        waitUntil([&] { return popover->nameField()->selectedText() == "Untitled Folder"; }));

    struct Name {
        QString text;
        bool enabled;
        bool hint;
    };
    // Names are trimmed first: blank, "." and ".." disable Create silently, a slash also shows a
    // hint, and " ok " is accepted as "ok".
    for (const Name& name :
         {Name{"  ", false, false}, Name{" . ", false, false}, Name{"..", false, false},
          Name{"a/b", false, true}, Name{" ok ", true, false}}) {
        SCOPED_TRACE(name.text.toStdString());
        popover->nameField()->setText(name.text);
        EXPECT_EQ(popover->createButton()->isEnabled(), name.enabled);
        EXPECT_EQ(popover->messageLabel()->isVisible(), name.hint);
        if (name.hint) {
            EXPECT_EQ(popover->messageLabel()->text(), "Use a name without slashes.");
        }
    }
    // A folder that exists already: the daemon's message stays under the field.
    popover->nameField()->setText(" alpha ");
    QTest::keyClick(popover->nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return popover->form().error().has_value(); }));
    EXPECT_TRUE(popover->messageLabel()->isVisible());
    EXPECT_TRUE(popover->isVisible());

    popover->nameField()->setText("  Fresh Folder\t");
    QTest::keyClick(popover->nameField(), Qt::Key_Return);
    // Submitting again clears the previous error at once, before any reply arrives.
    EXPECT_FALSE(popover->form().error().has_value()) << "a new attempt clears the message";
    // On success the picker enters the new folder and the popover closes; the new folder is empty,
    // so the status reads "0 folders".
    ASSERT_TRUE(listed(*picker, root + "/Fresh Folder"));
    EXPECT_FALSE(picker->newFolderPopover());
    EXPECT_TRUE(QDir(root + "/Fresh Folder").exists());
    EXPECT_EQ(picker->statusLabel()->text(), "0 folders");
}

TEST_F(FolderPickerTest, AClosedPopoverStillEntersTheFolderItCreated) {
    auto picker = open(root);
    ASSERT_TRUE(listed(*picker, root));
    picker->newFolderButton()->click();
    NewFolderPopover* popover = picker->newFolderPopover();
    popover->nameField()->setText("Later");
    popover->createButton()->click();
    // While the request is pending the Create button reads "Creating…".
    EXPECT_EQ(popover->createButton()->text(), "Creating…");
    // Closing the popover mid-request does not cancel it: its reply still makes the picker list
    // the new folder.
    popover->close();
    ASSERT_TRUE(listed(*picker, root + "/Later"));
}

TEST(FolderPickerOldDaemon, OffersARestartNamingTheSessionsItEndsAndListsAfterwards) {
    QTemporaryDir dir;
    // Of these three sessions the restart question names only alpha, and its confirm button counts
    // 1 session.
    const QString sessions =
        R"([{"id":"a1","name":"alpha","cwd":"/","command":"sh","args":[],"status":"working",)"
        R"("created_at":1,"cols":80,"rows":24,"resumable":false},)"
        R"({"id":"b2","name":"beta","cwd":"/","command":"claude","args":[],"status":"idle",)"
        R"("created_at":2,"cols":80,"rows":24,"resumable":true},)"
        R"({"id":"c3","name":"gamma","cwd":"/","command":"sh","args":[],"status":"exited",)"
        R"("created_at":3,"cols":80,"rows":24}])";
    StandIn standIn;
    standIn.sessions = sessions;
    // The listing holds one folder, www, so after the restart the status line reads "1 folders".
    standIn.listing = R"({"path":"/srv","parent":"/","repo":false,"entries":[{"name":"www",)"
                      R"("repo":false}],"truncated":false})";
    // The manual clock drives the half-second pause of the restart, so the test advances it rather
    // than waiting.
    linktest::ManualClock clock;
    LinkTools tools;
    tools.daemonPath = standInDaemon(dir.path(), standIn);
    tools.clock = &clock;
    linktest::TestHost host(Host::local(), tools);
    host->connectToDaemon();
    ASSERT_TRUE(host.waitFor(HostConnection::State::Connected));

    // No choose callback is given because this test never chooses.
    FolderPicker picker(*host.connection, "/srv", nullptr);
    picker.show();
    ASSERT_TRUE(waitUntil([&] { return picker.shownPage() == "problem"; }));
    EXPECT_EQ(picker.problemTitle()->text(), "Pivra Update Required");
    EXPECT_TRUE(picker.problemMessage()->text().startsWith(
        "The background service on this computer is from before the last update"));
    ASSERT_TRUE(picker.updateButton()->isVisible());
    EXPECT_EQ(picker.updateButton()->text(), "Restart Background Service");

    picker.updateButton()->click();
    QMessageBox* question = picker.updateQuestion();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->windowTitle(), "Restart the daemon with the new version?");
    EXPECT_EQ(question->text(), "Restart the daemon with the new version?");
    EXPECT_TRUE(question->informativeText().endsWith("\n\nThese sessions will end: alpha"))
        << question->informativeText().toStdString();
    QAbstractButton* confirm = buttonNamed(question, "Restart and end 1 session(s)");
    ASSERT_TRUE(confirm);
    confirm->click();
    // Confirming starts the update; while it runs the button reads "Restarting…".
    EXPECT_TRUE(picker.browser().isUpdating());
    EXPECT_EQ(picker.updateButton()->text(), "Restarting…");
    // The restart pauses half a second on the host's clock, then connects and lists again.
    ASSERT_TRUE(linktest::advanceUntil(
        clock, [&] { return picker.shownPage() == "list" && !picker.browser().isUpdating(); }));
    EXPECT_EQ(picker.browser().list()->path, "/srv");
    EXPECT_EQ(picker.statusLabel()->text(), "1 folders");
}

TEST(FolderPickerOldDaemon, OffersAServerUpdateAlsoWhenCreatingAFolder) {
    QTemporaryDir dir;
    StandIn standIn;
    standIn.listing = R"({"path":"/home/ana","parent":"/home","repo":false,"entries":[],)"
                      R"("truncated":false})";
    linktest::ManualClock clock;
    LinkTools tools;
    // The stand-in plays ssh: it ignores ssh's arguments and speaks as the remote bridge.
    tools.sshPath = standInDaemon(dir.path(), standIn);
    tools.clock = &clock;
    linktest::TestHost host(Host::ssh("box"), tools);
    host->connectToDaemon();
    ASSERT_TRUE(host.waitFor(HostConnection::State::Connected));

    // A server's start stays "~" and is listed by the server itself.
    FolderPicker picker(*host.connection, "~", nullptr);
    picker.show();
    ASSERT_TRUE(waitUntil([&] { return picker.shownPage() == "problem"; }));
    EXPECT_EQ(picker.problemMessage()->text(),
              "box runs an older Pivra background service that can't list folders yet. It "
              "restarts after the update: agents continue their conversations, shells start "
              "fresh and keep their output.");
    EXPECT_EQ(picker.updateButton()->text(), "Update Pivra on box");
    picker.updateButton()->click();
    ASSERT_TRUE(picker.updateQuestion());
    EXPECT_TRUE(picker.updateQuestion()->windowTitle().startsWith("Update pivra on box to "));
    EXPECT_TRUE(picker.updateQuestion()->informativeText().startsWith("box runs pivrad 1.0.0+1."));
    buttonNamed(picker.updateQuestion(), "Update and Restart Daemon")->click();
    // The clock runs about twice as fast as real time, so the connection's time-out on it
    // never ends a start that a loaded machine makes slow.
    ASSERT_TRUE(waitUntil([&] {
        // Each poll advances the host clock by 20 ms.
        clock.advance(std::chrono::milliseconds(20));
        return picker.shownPage() == "list" && !picker.browser().isUpdating();
    }));
    // The update installs on the one host alias, box.
    EXPECT_EQ(host.installedAliases, QStringList({"box"}));

    // The folder can now be listed, but not created: the popover hands that to the picker.
    picker.newFolderButton()->click();
    ASSERT_TRUE(picker.newFolderPopover());
    picker.newFolderPopover()->createButton()->click();
    // The folder request fails on the old service, so the popover closes and the picker shows the
    // update problem again, now about creating folders.
    ASSERT_TRUE(waitUntil([&] { return picker.shownPage() == "problem"; }));
    EXPECT_FALSE(picker.newFolderPopover());
    EXPECT_EQ(picker.problemTitle()->text(), "Pivra Update Required");
    EXPECT_TRUE(picker.problemMessage()->text().contains("can't create folders yet"));
}

TEST(FolderBrowserOrder, OnlyTheNewestListingsReplyIsAppliedAndEndsLoading) {
    QTemporaryDir dir;
    // Creating the go file lets the script send its second reply.
    const QString go = dir.filePath("go");
    // Answers two listings in the order they came, the second only once the test says so.
    const QString script = QStringLiteral(R"(#!/bin/sh
%1%2read first
read second
id1=$(printf '%s' "$first" | sed -n 's/.*"id":\([0-9]*\).*/\1/p')
id2=$(printf '%s' "$second" | sed -n 's/.*"id":\([0-9]*\).*/\1/p')
printf '{"id":%s,"result":{"path":"/old","repo":false,"entries":[],"truncated":false}}\n' "$id1"
while [ ! -f '%3' ]; do sleep 0.05; done
printf '{"id":%s,"result":{"path":"/new","repo":false,"entries":[],"truncated":false}}\n' "$id2"
exec cat > /dev/null
)")
                               .arg(linktest::answer(linktest::infoReply(1)),
                                    linktest::answer(R"({"id":2,"result":[]})"), go);
    linktest::ManualClock clock;
    LinkTools tools;
    tools.daemonPath = dir.filePath("pivrad");
    // The connection runs this script as its daemon, so the test controls when each listing reply
    // arrives.
    ASSERT_TRUE(writeScript(tools.daemonPath, script));
    tools.clock = &clock;
    linktest::TestHost host(Host::local(), tools);
    host->connectToDaemon();
    ASSERT_TRUE(host.waitFor(HostConnection::State::Connected));

    // The browser's own start is never listed here; only the two explicit loads matter.
    FolderBrowser browser(*host.connection, "/");
    bool firstAnswered = false;
    bool secondAnswered = false;
    // Two loads are issued back to back, so only the second is current when replies come.
    browser.load("/first", [&] { firstAnswered = true; });
    browser.load("/second", [&] { secondAnswered = true; });
    ASSERT_TRUE(waitUntil([&] { return firstAnswered; }));
    // The first load's callback still runs when its reply arrives, but the reply is not applied
    // and loading goes on.
    EXPECT_FALSE(browser.list().has_value()) << "the older reply is not applied";
    EXPECT_TRUE(browser.isLoading()) << "and does not end the newer listing";
    // Releasing the second reply, the newest, applies its "/new" listing and ends loading.
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitUntil([&] { return secondAnswered; }));
    ASSERT_TRUE(browser.list().has_value());
    EXPECT_EQ(browser.list()->path, "/new");
    EXPECT_FALSE(browser.isLoading());
}
