// The host header's state control and texts over host connections whose bridge is a few lines of
// shell playing a daemon (or ssh failing the way it does), with a clock moved by hand.
#include "Views/Sidebar/HostHeaderModel.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include "HostConnectionTestSupport.hpp"
#include "Views/Sidebar/HostHeader.hpp"

using namespace linktest;
using Control = HostHeaderModel::Control;
using State = HostConnection::State;

namespace {

// A daemon that answers the connect with `sessions` and then keeps the link open.
QString answersConnect(const QString& sessions = "[]", const QString& sessionType = QString()) {
    // Each answer reads one request line, so the host's first two requests get, in order, the info
    // reply with id 1 and a session list with id 2. The trailing cat keeps reading input so the
    // script, and the link, stay up.
    return answer(infoReply(1, sessionType)) + answer("{\"id\":2,\"result\":" + sessions + "}") +
           "cat >/dev/null\n";
}

// The name doubles as the id. An empty `resumable` leaves the field out; any other text is
// inserted raw, so "true" becomes the JSON boolean, as in ..."rows":24,"resumable":true}.
QString sessionJson(const QString& name, const QString& status, const QString& resumable) {
    return QString(
               "{\"id\":\"%1\",\"name\":\"%1\",\"cwd\":\"/tmp\",\"command\":\"sh\","
               "\"args\":[],\"status\":\"%2\",\"created_at\":1,\"cols\":80,\"rows\":24%3}")
        .arg(name, status, resumable.isEmpty() ? QString() : ",\"resumable\":" + resumable);
}

// The script stands in for pivrad on a local host and for ssh on a remote one, since it goes into
// daemonPath or sshPath by the host's kind.
struct HeaderFixture {
    HeaderFixture(const Host& record, const QString& body, std::optional<QString> bundled) {
        LinkTools tools;
        const QString script = scriptedBridge(dir, body);
        (record.isLocal() ? tools.daemonPath : tools.sshPath) = script;
        tools.clock = &clock;
        HostConnection::Services services;
        services.tools = tools;
        services.bundledVersion = [bundled] { return bundled; };
        // An installation that runs until the test ends.
        services.install = [this](const QString&, std::function<void(Status)> done) {
            // `done` is only kept, never called, so an install started here stays in progress
            // until the test calls pendingInstall.
            pendingInstall = std::move(done);
        };
        host = std::make_unique<HostConnection>(record, std::move(services));
    }

    QTemporaryDir dir;
    ManualClock clock;
    std::function<void(Status)> pendingInstall;
    std::unique_ptr<HostConnection> host;
};

// `bridge` selects the script: null means the host is never connected, an empty string means a
// daemon that answers the connect, and any other text is used as the script itself.
struct ControlRow {
    const char* name;
    bool ssh;
    const char* bridge;  // null: never connect
    std::optional<QString> bundled;
    bool installing;
    Control control;
    const char* tooltip;
};

TEST(HostHeaderModel, ShowsTheFirstControlThatApplies) {
    const QString kSame = "1.4.1+14";
    // The failing rows mimic ssh's exit statuses and stderr text: exit 255 with a host-key message
    // asks for trust, exit 127 with "pivrad: not found" offers the install, and other failures
    // offer a retry with stderr in the tooltip.
    const ControlRow rows[] = {
        {"a host never connected offers Connect", false, nullptr, kSame, false, Control::Connect,
         ""},
        {"a daemon that does not answer yet", false, "cat >/dev/null\n", kSame, false,
         Control::Connecting, ""},
        {"the same version shows nothing", false, "", kSame, false, Control::None, ""},
        {"an older local daemon offers a restart", false, "", QString("9.0.0"), false,
         Control::RestartForUpdate,
         "pivrad 1.4.1+14 is running; this app has 9.0.0. Click to restart it."},
        {"an unreadable own version is a mismatch too", false, "", QString("garbage"), false,
         Control::RestartForUpdate,
         "pivrad 1.4.1+14 is running; this app has garbage. Click to restart it."},
        {"an older server daemon offers an update", true, "", QString("9.0.0"), false,
         Control::UpdateDaemon, "Build runs pivrad 1.4.1+14; this app has 9.0.0. Click to update."},
        {"no own version is no mismatch", true, "", std::nullopt, false, Control::None, ""},
        {"an untrusted host key", true, "echo 'Host key verification failed.' >&2\nexit 255\n",
         kSame, false, Control::TrustServer, "ssh doesn't trust Build's key yet."},
        {"no daemon on the server", true, "echo 'sh: 1: pivrad: not found' >&2\nexit 127\n", kSame,
         false, Control::InstallDaemon, "pivrad isn't installed on Build."},
        {"another failure offers a retry", true,
         "echo 'ssh: connect to host b port 22: Connection refused' >&2\nexit 255\n", kSame, false,
         Control::Retry,
         "Not connected: ssh: connect to host b port 22: Connection refused\nClick to retry."},
        {"a login shell without sh says what to add where", true,
         "echo 'bash: line 1: sh: command not found' >&2\nexit 127\n", kSame, false, Control::Retry,
         "Not connected: The login shell on the server can't find sh, so Pivra can't run anything "
         "there: the PATH its start-up files set lacks /usr/bin and /bin. Add this line to "
         "~/.bashrc on the server, below the line that sets PATH and above the line that returns "
         "for non-interactive shells, if the file has one, then check again.\n"
         "export PATH=\"$PATH:/usr/bin:/bin\"\nClick to retry."},
        {"an installation hides the failure", true,
         "echo 'ssh: connect to host b port 22: Connection refused' >&2\nexit 255\n", kSame, true,
         Control::Installing, "Installing pivra…"},
    };
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Host record = row.ssh ? Host::ssh("build", "Build") : Host::local();
        // Traced: "" gives answersConnect(), nullptr gives "exit 1\n" (never run, since such a row
        // never connects), and any other text is used as given.
        const QString body = row.bridge && QString(row.bridge).isEmpty()
                                 ? answersConnect()
                                 : QString(row.bridge ? row.bridge : "exit 1\n");
        HeaderFixture f(record, body, row.bundled);
        if (row.bridge) {
            f.host->connectToDaemon();
            // A Connecting row waits only for Connecting, because its bridge never answers; every
            // other row waits until the connect has either succeeded or failed.
            const bool settled = waitUntil([&] {
                if (row.control == Control::Connecting)
                    return f.host->state() == State::Connecting;
                return f.host->state() == State::Connected || f.host->state() == State::Failed;
            });
            ASSERT_TRUE(settled);
        }
        // The install is started after the connect failed and never completes, so the row checks
        // that Installing takes the place of the Retry the failure would show.
        if (row.installing) {
            f.host->installDaemon([](Status) {});
            ASSERT_TRUE(f.host->isInstalling());
        }
        const HostHeaderModel header(*f.host);
        EXPECT_EQ(header.control(), row.control);
        EXPECT_EQ(header.tooltip().toStdString(), row.tooltip);
    }
}

TEST(HostHeaderModel, ALinkThatEndsAfterItWasUpNeverTakesTheLoginGreetingForItsCause) {
    // ssh writes what the login shell greets with, on both outputs and maybe without a line
    // break, before the remote command ends the way in on each; how the link ends later, here
    // once the test has seen it up, has nothing to do with it.
    struct Ending {
        const char* name;
        const char* script;
        const char* tooltip;
        bool hasCause;
    };
    // `hasCause` says whether failureSummary has text; only the clean exit with status 0 has none,
    // which the tooltip reports as "Disconnected".
    const Ending endings[] = {
        {"the daemon closes the link, the bridge ends with status 0", "exit 0\n",
         "Not connected: Disconnected\nClick to retry.", false},
        {"the bridge is ended without a word", "exit 255\n",
         "Not connected: exited with status 255\nClick to retry.", true},
        {"ssh says why after the link was up",
         "echo 'Connection to build closed by remote host.' >&2\nexit 255\n",
         "Not connected: Connection to build closed by remote host.\nClick to retry.", true},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        // The fixture first writes an empty script; the scriptedBridge call below overwrites the
        // same pivrad file, which sshPath already points at.
        HeaderFixture f(Host::ssh("build", "Build"), QString(), QString("1.4.1+14"));
        const QString stop = f.dir.filePath("stop");
        // Before the start line, the script writes a greeting without a line break on stdout and
        // another on stderr. It then answers the connect and loops until the stop file exists, so
        // the test sees the link up before it ends.
        scriptedBridge(f.dir, "printf 'Hello from fish'\nprintf 'fish warns' >&2\necho\necho " +
                                  QString::fromLatin1(remoteBridgeStartLine()) + " >&2\n" +
                                  answer(infoReply(1)) + answer("{\"id\":2,\"result\":[]}") +
                                  "until [ -e '" + stop + "' ]; do sleep 0.05; done\n" +
                                  ending.script);
        f.host->connectToDaemon();
        ASSERT_TRUE(waitUntil([&] { return f.host->state() == State::Connected; }));
        // Creating the stop file releases the loop, and the row's ending then runs.
        ASSERT_TRUE(QFile(stop).open(QIODevice::WriteOnly));
        ASSERT_TRUE(waitUntil([&] { return f.host->state() == State::Failed; }));
        const HostHeaderModel header(*f.host);
        EXPECT_EQ(header.control(), Control::Retry);
        EXPECT_EQ(header.tooltip().toStdString(), ending.tooltip);
        EXPECT_EQ(f.host->failureSummary().isEmpty(), !ending.hasCause);
        // Whatever the ending, the greeting text must never appear as the cause.
        EXPECT_FALSE(f.host->failureSummary().contains("fish"));
    }
}

TEST(HostHeaderModel, NamesTheSessionsARestartEnds) {
    // Worked case: a is working and not resumable, b idle, c blocked, d already exited, and e
    // working but resumable. Only a, b and c end, which gives "end 3 session(s)".
    const QString sessions = "[" + sessionJson("a", "working", "false") + "," +
                             sessionJson("b", "idle", "") + "," + sessionJson("c", "blocked", "") +
                             "," + sessionJson("d", "exited", "false") + "," +
                             sessionJson("e", "working", "true") + "]";
    // The app claims 9.0.0 against the running 1.4.1+14, so the texts speak of an update.
    HeaderFixture f(Host::ssh("build", "Build"), answersConnect(sessions), QString("9.0.0"));
    f.host->connectToDaemon();
    ASSERT_TRUE(waitUntil([&] { return f.host->state() == State::Connected; }));
    const HostHeaderModel header(*f.host);

    const QString note = "\n\nThese sessions will end: a, b, c";
    EXPECT_EQ(header.endingNote(), note);
    EXPECT_EQ(header.restartButtonText(), "Restart and end 3 session(s)");
    EXPECT_EQ(header.installTitle(), "Update pivra on Build to 9.0.0?");
    EXPECT_EQ(header.installButtonText(), "Update and Restart Daemon");
    EXPECT_EQ(header.installMessage(),
              "Build runs pivrad 1.4.1+14. Pivra copies pivrad and the pivra command line tool "
              "into ~/.local/bin on Build over SSH. It needs no root access. The daemon "
              "restarts: Claude Code, Codex, Gemini CLI and opencode continue their "
              "conversations, shells keep their output." +
                  note);
    EXPECT_EQ(header.updateRestartMessage(),
              "pivrad 1.4.1+14 is still running from before the update; this app brought 9.0.0. "
              "Claude Code, Codex, Gemini CLI and opencode continue their conversations after "
              "the restart, shells keep their output." +
                  note);
    EXPECT_EQ(header.nameTooltip(), "Build · build");
}

TEST(HostHeaderModel, WithoutEndingSessionsTheTextsEndWithoutAList) {
    // The only session has exited, so no list is appended. The app's 1.0.0 is older than the
    // running 1.4.1+14, so the restart text calls the daemon newer.
    HeaderFixture f(Host::local(), answersConnect("[" + sessionJson("x", "exited", "") + "]"),
                    QString("1.0.0"));
    f.host->connectToDaemon();
    ASSERT_TRUE(waitUntil([&] { return f.host->state() == State::Connected; }));
    const HostHeaderModel header(*f.host);
    EXPECT_EQ(header.restartButtonText(), "Restart Daemon");
    EXPECT_EQ(header.updateRestartMessage(),
              "The running pivrad 1.4.1+14 is newer than this app's 1.0.0. Claude Code, Codex, "
              "Gemini CLI and opencode continue their conversations after the restart, shells "
              "keep their output.");
    EXPECT_EQ(header.installTitle(), "Update pivra on This Computer to 1.0.0?");
    EXPECT_EQ(header.nameTooltip(), "This Computer");

    // The host never connected, so no running version is known and the title says Install rather
    // than Update. An alias with no name of its own shows just the alias.
    HeaderFixture same(Host::ssh("build"), "exit 1\n", QString("1.0.0"));
    EXPECT_EQ(HostHeaderModel(*same.host).nameTooltip(), "build") << "alias equal to the name";
    EXPECT_EQ(HostHeaderModel(*same.host).installTitle(), "Install pivra on build?");
}

// The open message box with this title, or none.
QMessageBox* openBox(const QString& title) {
    // Message boxes are top-level widgets, so a visible one is found among them by its text.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget);
            box && box->isVisible() && box->text() == title)
            return box;
    return nullptr;
}

// Buttons are matched by their accessible name; false means the box has no such button.
bool click(QMessageBox* box, const QString& name) {
    for (QAbstractButton* button : box->buttons())
        if (button->accessibleName() == name) {
            button->click();
            return true;
        }
    return false;
}

TEST(HostHeader, TheInstallLinkAsksThenInstallsAndReportsAFailure) {
    HeaderFixture f(Host::ssh("build", "Build"), "echo 'sh: 1: pivrad: not found' >&2\nexit 127\n",
                    QString("1.4.1+14"));
    f.host->connectToDaemon();
    // Exit 127 with "pivrad: not found" makes the host report a missing daemon, which is what the
    // install control needs.
    ASSERT_TRUE(waitUntil([&] { return f.host->isMissingDaemon(); }));
    HostHeader header{SidebarRowActions{}};
    SidebarTree::Row row;
    row.kind = SidebarTree::Row::Kind::HostHeader;
    row.host = f.host.get();
    header.setRow(row);
    header.show();
    ASSERT_EQ(header.control(), Control::InstallDaemon);
    ASSERT_TRUE(header.controlButton());
    EXPECT_EQ(header.controlButton()->text(), "Install pivra…");
    EXPECT_EQ(header.accessibleDescription(), "pivrad isn't installed on Build.")
        << "a reader on the row hears what the pointer's tooltip says";

    // Cancelling installs nothing.
    header.controlButton()->click();
    QMessageBox* confirm = openBox("Install pivra on Build?");
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(click(confirm, "Cancel"));
    // Cancel must not reach the install service, which would have stored `done`.
    EXPECT_FALSE(f.pendingInstall);

    header.controlButton()->click();
    confirm = openBox("Install pivra on Build?");
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(click(confirm, "Install"));
    ASSERT_TRUE(f.pendingInstall);
    // Failing the pending install must raise an alert whose informative text is the error; it is
    // awaited because it may appear after this call returns.
    f.pendingInstall(Error("scp: Permission denied"));
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (alert = openBox("Couldn't install pivra on Build")); }));
    EXPECT_EQ(alert->informativeText(), "scp: Permission denied");
    ASSERT_TRUE(click(alert, "OK"));
}

}  // namespace
