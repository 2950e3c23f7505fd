// Server accounts as real servers have them, each reached through a real sshd on 127.0.0.1 and
// set up through the server wizard from a missing daemon to a running session: start-up files
// that print greetings, fish, zsh and dash as the login shell, a link that dies during the upload,
// and a loader that finds only the C library. Also what the installer does while a link is dead:
// it ends with a lost connection, and a second install of the same server waits for the first;
// and a login shell whose PATH lacks the system's folders, told the same and where to mend it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>

#include <signal.h>

#include <algorithm>

#include "Connection/DaemonCalls.hpp"
#include "Connection/SessionRecords.hpp"
#include "Model/Hosts/HostKeyTrust.hpp"
#include "Model/Hosts/ShellPathProblem.hpp"
#include "Model/ServerSetup/ServerWizardModel.hpp"
#include "ServerSetupTestSupport.hpp"
#include "Views/ServerSetup/CheckListPage.hpp"
#include "Views/ServerSetup/CommandBox.hpp"
#include "Views/ServerSetup/ServersSettingsPane.hpp"
#include "Views/Sidebar/HostHeaderModel.hpp"

using namespace setuptest;
using Step = ServerWizardModel::Step;

namespace {

bool writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// A login shell that runs every command with sh, but whose link dies during the first upload:
// it stops the sshd process that carries the session (no more answers, not even to keep-alives)
// and itself, and notes both for the test to end. Every command is logged.
QString deadLinkShell(const QString& folder) {
    const QString path = QDir(folder).filePath("dead-link-shell");
    linktest::writeScript(path,
                          "#!/bin/sh\n"
                          "printf '%s\\n' \"$2\" >> \"$HOME/commands.log\"\n"
                          "case \"$2\" in *'cat >'*)\n"
                          "  if [ ! -e \"$HOME/.link-died\" ]; then\n"
                          "    echo \"$PPID $$\" > \"$HOME/.link-died\"\n"
                          "    kill -STOP $PPID $$\n"
                          "  fi;;\n"
                          "esac\n"
                          "exec /bin/sh -c \"$2\"\n");
    return path;
}

// Ends the processes the dead link stopped.
void endDeadLink(const QString& remoteHome) {
    QFile file(QDir(remoteHome).filePath(".link-died"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& pid : file.readAll().simplified().split(' '))
        if (pid.toInt() > 0)
            ::kill(pid.toInt(), SIGKILL);
}

// Limits short enough that a dead link ends a step within seconds.
RemoteInstaller::Limits quickLimits() {
    RemoteInstaller::Limits limits;
    limits.connect = std::chrono::seconds(10);
    limits.aliveInterval = std::chrono::seconds(1);
    limits.aliveCount = 3;
    limits.step = std::chrono::seconds(60);
    limits.upload = std::chrono::seconds(60);
    return limits;
}

template <class R, class P>
LinkResult<R> request(HostConnection& host, const QString& method, const P& params) {
    auto connection = host.requireConnection();
    if (!connection)
        return connection.error();
    std::optional<LinkResult<R>> reply;
    callDaemon<R>(*connection.value(), method, params,
                  [&](LinkResult<R> r) { reply = std::move(r); });
    waitUntil([&] { return reply.has_value(); }, 60s);
    return reply ? std::move(*reply) : LinkResult<R>(LinkError::closed());
}

// A kind of server account: how it differs from a plain one.
struct Account {
    const char* kind;
    // Fills in the options; files go below the remote home.
    std::function<void(ServerHarness::Options&, const QString& home, const QString& folder)>
        prepare;
    // The first install's error; empty when it succeeds.
    QString firstError;
};

// Each account, from a missing daemon through the wizard's install to a session running there.
void setUpEachAndRunASession(const std::vector<Account>& rows) {
    for (const Account& row : rows) {
        SCOPED_TRACE(row.kind);
        ServerHarness harness;
        ServerHarness::Options options;
        options.trustKey = true;
        row.prepare(options, harness.server.remoteHome(), harness.resources.path());
        START_SERVER_HARNESS_OR_SKIP(harness, options);
        ServerWizardModel wizard(harness.model(), ServerWizardMode::add(), {});
        wizard.setDestination("box");
        wizard.checkConnection();
        ASSERT_TRUE(waitUntil([&] { return !wizard.check().running; }, 60s));
        ASSERT_EQ(wizard.check().blocker.kind, Blocker::Kind::MissingService)
            << wizard.check().blocker.text.toStdString() << harness.server.log().toStdString();

        wizard.install();
        ASSERT_TRUE(waitUntil([&] { return !wizard.isInstalling(); }, 120s));
        if (!row.firstError.isEmpty()) {
            endDeadLink(harness.server.remoteHome());
            ASSERT_TRUE(wizard.installError());
            EXPECT_TRUE(wizard.installError()->startsWith(row.firstError))
                << wizard.installError()->toStdString();
            wizard.install();
        }
        ASSERT_TRUE(waitUntil([&] { return wizard.step() == Step::Ready; }, 120s))
            << wizard.installError().value_or(wizard.check().blocker.text).toStdString() << "\n"
            << harness.server.log().toStdString();
        EXPECT_EQ(QDir(harness.remoteBin()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({"pivra", "pivrad"}));

        // A session runs there.
        CreateSessionParams create;
        create.name = QStringLiteral("account");
        create.cwd = harness.server.remoteHome();
        create.command = QStringLiteral("/bin/sh");
        create.args = {"-c", "echo account-$((6*7)); exec sleep 600"};
        create.cols = 80;
        create.rows = 24;
        const auto session = request<SessionInfo>(*harness.box(), "session.create", create);
        ASSERT_TRUE(session.ok()) << session.error().description().toStdString();
        QByteArray screen;
        EXPECT_TRUE(waitUntil(
            [&] {
                const auto shown = request<SubscribeResult>(*harness.box(), "session.subscribe",
                                                            SessionRef{session->id});
                screen = shown ? QByteArray::fromBase64(shown->screen.toLatin1()) : QByteArray();
                return screen.contains("account-42");
            },
            60s))
            << screen.toStdString();
        EXPECT_TRUE(request<Empty>(*harness.box(), "session.kill", SessionRef{session->id}).ok());
    }
}

}  // namespace

TEST(ServerAccounts, EachKindOfAccountGetsTheDaemonInstalledAndRunsASession) {
    ASSERT_TRUE(QFileInfo("/usr/bin/fish").isExecutable()) << "scripts/setup installs fish";
    setUpEachAndRunASession({
        {"start-up files that print",
         [](ServerHarness::Options& options, const QString& home, const QString&) {
             options.loginShell = "/bin/bash";
             options.environment.insert("BASH_ENV", home + "/.bashrc");
             writeFile(home + "/.bashrc",
                       "echo Hello from .bashrc\necho 'Last login: yesterday' >&2\n");
         },
         {}},
        {"fish as the login shell",
         [](ServerHarness::Options& options, const QString& home, const QString&) {
             options.loginShell = "/usr/bin/fish";
             writeFile(home + "/.config/fish/config.fish", "echo Hello from fish\n");
         },
         {}},
        {"a link that dies during the upload",
         [](ServerHarness::Options& options, const QString&, const QString& folder) {
             options.loginShell = deadLinkShell(folder);
             options.installLimits = quickLimits();
         },
         "The connection to the server was lost: "},
        {"a loader that finds only the C library",
         [](ServerHarness::Options& options, const QString&, const QString&) {
             options.environment.insert("LD_AUDIT", PIVRA_BARE_LOADER);
         },
         {}},
    });
}

TEST(ServerAccounts, ZshAndDashAsTheLoginShellGetTheDaemonInstalledAndRunASession) {
    ASSERT_TRUE(QFileInfo("/usr/bin/zsh").isExecutable()) << "scripts/setup installs zsh";
    setUpEachAndRunASession({
        {"zsh as the login shell",
         [](ServerHarness::Options& options, const QString& home, const QString&) {
             options.loginShell = "/usr/bin/zsh";
             writeFile(home + "/.zshenv", "echo Hello from zsh\necho 'zsh warns' >&2\n");
         },
         {}},
        {"dash as the login shell",
         [](ServerHarness::Options& options, const QString&, const QString&) {
             options.loginShell = "/bin/dash";
         },
         {}},
    });
}

TEST(ServerAccounts, ALinkThatDiesDuringTheUploadEndsTheInstallAndASecondWaitsForIt) {
    ServerHarness harness;
    ServerHarness::Options options;
    options.loginShell = deadLinkShell(harness.resources.path());
    START_SERVER_HARNESS_OR_SKIP(harness, options);
    const QString home = harness.server.remoteHome();
    LinkTools tools = harness.server.tools();
    tools.resourcesPath = harness.resources.path();

    auto first = RemoteInstaller::installAsync("box", tools, quickLimits());
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(home + "/.link-died"); }, 60s))
        << harness.server.log().toStdString();
    // The user asks again while the first still runs: it is the same install.
    auto second = RemoteInstaller::installAsync("box", tools, quickLimits());
    ASSERT_TRUE(waitUntil([&] { return first.isFinished() && second.isFinished(); }, 120s));
    endDeadLink(home);
    ASSERT_FALSE(first.result().ok());
    EXPECT_TRUE(
        first.result().error().message().startsWith("The connection to the server was lost: "))
        << first.result().error().message().toStdString();
    ASSERT_FALSE(second.result().ok());
    EXPECT_EQ(second.result().error().message(), first.result().error().message());
    QFile log(home + "/commands.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("cat >"), 1) << "one upload, not two";
    // The copy of the dead attempt was removed over a new connection.
    EXPECT_EQ(QDir(harness.remoteBin()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // With the link back, a new attempt installs.
    const auto third = RemoteInstaller::install("box", tools, quickLimits());
    ASSERT_TRUE(third.ok()) << third.error().message().toStdString();
    EXPECT_EQ(*third, "1.4.1+14");
    EXPECT_EQ(QDir(harness.remoteBin()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"pivra", "pivrad"}));
}

// A login shell whose start-up file sets a PATH without /usr/bin and /bin finds no sh, so nothing
// of the app runs there: whatever the start-up file greets with on either output, every check
// stops on the service row, and the wizard, the sidebar and the Servers pane say which line to add
// where in the same words; with that line added the next check gets through.
TEST(ServerAccounts, ALoginShellWhosePathLacksTheSystemFoldersIsToldTheLineThatFixesIt) {
    struct Row {
        const char* shell;
        QString loginShell;
        QString file;  // below the remote home; none: the PATH comes from the environment
        QByteArray breaks;
        QString line;  // none: the app knows no line for the shell
    };
    const QByteArray greets = "echo Hello from the start-up file\necho 'the shell warns' >&2\n";
    const Row rows[] = {
        {"bash", "/bin/bash", ".bashrc", greets + "PATH=/nonexistent\n",
         R"(export PATH="$PATH:/usr/bin:/bin")"},
        {"zsh", "/usr/bin/zsh", ".zshenv", greets + "PATH=/nonexistent\n",
         R"(export PATH="$PATH:/usr/bin:/bin")"},
        {"fish", "/usr/bin/fish", ".config/fish/config.fish",
         greets + "set -gx PATH /nonexistent\n", "set -gx PATH $PATH /usr/bin /bin"},
        {"dash", "/bin/dash", {}, {}, {}},
    };
    ASSERT_TRUE(QFileInfo("/usr/bin/zsh").isExecutable()) << "scripts/setup installs zsh";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shell);
        ServerHarness harness;
        ServerHarness::Options options;
        options.daemonInstalled = true;
        options.loginShell = row.loginShell;
        const QString file = harness.server.remoteHome() + "/" + row.file;
        if (row.loginShell.endsWith("bash"))
            options.environment.insert("BASH_ENV", file);
        if (row.file.isEmpty())
            options.environment.insert("PATH", "/nonexistent");
        else
            ASSERT_TRUE(writeFile(file, row.breaks));
        START_SERVER_HARNESS_OR_SKIP(harness, options);
        ServerWizardModel wizard(harness.model(), ServerWizardMode::add(), {});
        wizard.setDestination("box");
        wizard.checkConnection();
        // The greeting and the shell's words reach the app in no fixed order: every check must
        // find the same.
        for (int check = 0; check < 3; ++check) {
            SCOPED_TRACE(check);
            if (check > 0)
                wizard.runCheck();
            ASSERT_TRUE(waitUntil([&] { return !wizard.check().running; }, 60s));
            ASSERT_EQ(wizard.check().row, CheckRow::Service)
                << wizard.check().blocker.text.toStdString();
            EXPECT_EQ(wizard.check().blocker.kind, Blocker::Kind::ShellPath);
        }
        EXPECT_EQ(wizard.footer().primary, ServerWizardModel::Primary::Retry);

        const auto shell = ShellPathProblem::find(wizard.check().blocker.text);
        ASSERT_TRUE(shell);
        const QString advice = ShellPathProblem::advice(*shell);
        // Between two reconnects (the host keeps trying), all read the same.
        ASSERT_TRUE(waitUntil(
            [&] { return harness.box()->state() == HostConnection::State::Failed; }, 60s));
        EXPECT_EQ(harness.box()->failureSummary(), advice);
        EXPECT_EQ(HostHeaderModel(*harness.box()).tooltip(),
                  "Not connected: " + advice + "\nClick to retry.");
        ServersSettingsPane pane(harness.model());
        pane.show();
        EXPECT_TRUE(shows(&pane, "Connection failed: " + advice));
        // Checked again without a change: the page says why nothing changed, from the start-up
        // file where the login shell can read it.
        if (!ShellPathProblem::readingCommand(*shell).isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return !wizard.shellPathWhy().isEmpty(); }, 60s));
            EXPECT_TRUE(wizard.shellPathWhy().contains("has no line that adds /usr/bin"))
                << wizard.shellPathWhy().toStdString();
        }
        CheckListPage page(wizard);
        page.show();
        EXPECT_TRUE(shows(&page, wizard.shellPathWhy().isEmpty()
                                     ? ShellPathProblem::stillLacking(*shell)
                                     : wizard.shellPathWhy()));
        if (row.line.isEmpty())
            continue;
        const QString explanation = ShellPathProblem::explanation(*shell);
        EXPECT_TRUE(explanation.contains("Add this line to ~/" + row.file))
            << explanation.toStdString();
        EXPECT_TRUE(advice.startsWith(explanation));
        const auto boxes = page.findChildren<CommandBox*>();
        EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(),
                                [&](CommandBox* box) { return box->text() == row.line; }));

        ASSERT_TRUE(writeFile(file, row.breaks + row.line.toUtf8() + "\n"));
        wizard.runCheck();
        ASSERT_TRUE(waitUntil([&] { return wizard.step() == Step::Ready; }, 60s))
            << wizard.check().blocker.text.toStdString();
    }
}

// A start-up file that greets on both outputs says nothing of why the link fails: a missing
// daemon is one on every check, never a link that ended with a status.
TEST(ServerAccounts, AGreetingOnEitherOutputNeverHidesAMissingDaemon) {
    ServerHarness harness;
    ServerHarness::Options options;
    options.loginShell = "/bin/bash";
    const QString file = harness.server.remoteHome() + "/.bashrc";
    options.environment.insert("BASH_ENV", file);
    ASSERT_TRUE(writeFile(file, "echo Hello from .bashrc\necho 'Last login: yesterday' >&2\n"));
    START_SERVER_HARNESS_OR_SKIP(harness, options);
    ServerWizardModel wizard(harness.model(), ServerWizardMode::add(), {});
    wizard.setDestination("box");
    wizard.checkConnection();
    for (int check = 0; check < 5; ++check) {
        SCOPED_TRACE(check);
        if (check > 0)
            wizard.runCheck();
        ASSERT_TRUE(waitUntil([&] { return !wizard.check().running; }, 60s));
        EXPECT_EQ(wizard.check().blocker.kind, Blocker::Kind::MissingService)
            << wizard.check().blocker.text.toStdString();
        EXPECT_FALSE(wizard.check().blocker.text.contains("Last login"))
            << wizard.check().blocker.text.toStdString();
    }
}

// Debian's ~/.bashrc returns near its top for the non-interactive shell that ssh runs, so a line
// added at its end never runs: the advice says where the line must stand, and a check that finds
// the same after the line was added at the end says why it did nothing.
TEST(ServerAccounts, ThePathLineAddedBelowTheEarlyReturnOfDebiansBashrcIsToldWhyItDidNothing) {
    const QByteArray top =
        "# ~/.bashrc: executed by bash(1) for non-login shells.\n"
        "PATH=/nonexistent\n";
    const QByteArray early =
        "# If not running interactively, don't do anything\n"
        "case $- in\n"
        "    *i*) ;;\n"
        "      *) return;;\n"
        "esac\n";
    const QByteArray rest = "HISTCONTROL=ignoreboth\nshopt -s histappend\nHISTSIZE=1000\n";
    const QByteArray line = R"(export PATH="$PATH:/usr/bin:/bin")"
                            "\n";
    ServerHarness harness;
    ServerHarness::Options options;
    options.daemonInstalled = true;
    options.loginShell = "/bin/bash";
    const QString file = harness.server.remoteHome() + "/.bashrc";
    options.environment.insert("BASH_ENV", file);
    ASSERT_TRUE(writeFile(file, top + early + rest));
    START_SERVER_HARNESS_OR_SKIP(harness, options);
    ServerWizardModel wizard(harness.model(), ServerWizardMode::add(), {});
    wizard.setDestination("box");
    wizard.checkConnection();
    ASSERT_TRUE(waitUntil([&] { return !wizard.check().running; }, 60s));
    ASSERT_EQ(wizard.check().blocker.kind, Blocker::Kind::ShellPath)
        << wizard.check().blocker.text.toStdString();
    CheckListPage page(wizard);
    page.show();
    const QString explanation = ShellPathProblem::explanation(ShellPathProblem::Shell::Bash);
    EXPECT_TRUE(
        explanation.contains("below the line that sets PATH and above the line that "
                             "returns for non-interactive shells"))
        << explanation.toStdString();
    EXPECT_TRUE(shows(&page, explanation));
    EXPECT_FALSE(wizard.isShellPathAgain());

    // Appended where people add lines: it does nothing, and the page says why.
    ASSERT_TRUE(writeFile(file, top + early + rest + line));
    wizard.runCheck();
    ASSERT_TRUE(waitUntil([&] { return !wizard.check().running; }, 60s));
    ASSERT_EQ(wizard.check().blocker.kind, Blocker::Kind::ShellPath)
        << wizard.check().blocker.text.toStdString();
    EXPECT_TRUE(wizard.isShellPathAgain());
    const QString why = ShellPathProblem::stillLacking(ShellPathProblem::Shell::Bash);
    EXPECT_TRUE(why.contains("returns for such shells")) << why.toStdString();
    EXPECT_FALSE(shows(&page, explanation));
    // The file itself, read by the login shell, tells which line stands in the way.
    ASSERT_TRUE(waitUntil([&] { return !wizard.shellPathWhy().isEmpty(); }, 60s));
    EXPECT_TRUE(wizard.shellPathWhy().contains("stands below “*) return;;”"))
        << wizard.shellPathWhy().toStdString();
    EXPECT_TRUE(shows(&page, wizard.shellPathWhy()));
    EXPECT_FALSE(shows(&page, why));

    // Between the two it runs.
    ASSERT_TRUE(writeFile(file, top + line + early + rest));
    wizard.runCheck();
    ASSERT_TRUE(waitUntil([&] { return wizard.step() == Step::Ready; }, 60s))
        << wizard.check().blocker.text.toStdString();
}
