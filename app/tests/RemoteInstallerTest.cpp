// The remote installer: the choice of builds as a table, and a real installation over ssh into a
// temporary home.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "LinkTestSupport.hpp"
#include "Model/Hosts/HostKeyTrust.hpp"
#include "Model/Hosts/RemoteInstaller.hpp"
#include "Platform/AppFolder.hpp"
#include "SshServer.hpp"

using namespace linktest;

namespace {

// An app folder's resources with the Linux builds of the given processors: the built daemon and
// a small tool each.
struct FakeResources {
    explicit FakeResources(const QStringList& processors = {"x86_64"}) {
        for (const QString& processor : processors) {
            const QString folder = buildFolder(processor);
            QDir().mkpath(folder);
            QFile::copy(PIVRAD_BIN, folder + "/pivrad");
            writeScript(folder + "/pivra", "#!/bin/sh\necho pivra tool\n");
        }
        tools.resourcesPath = dir.path();
    }
    QString buildFolder(const QString& processor) const {
        return QDir(dir.path()).filePath("remote/linux-" + processor);
    }
    QTemporaryDir dir;
    LinkTools tools;
};

// The builds this build laid out for servers of its own processor.
Result<QList<std::pair<QString, QString>>> ownBuilds() {
    LinkTools tools;
    tools.resourcesPath = AppFolder(PIVRA_APP_DIR).resourcesPath();
    const QString processor = QSysInfo::currentCpuArchitecture() == "arm64" ? "aarch64" : "x86_64";
    return RemoteInstaller::binaries("Linux " + processor, tools);
}

}  // namespace

TEST(RemoteInstaller, ChoosesTheBuildByTheServersSystemAndProcessor) {
    FakeResources both({"x86_64", "aarch64"});
    FakeResources x86Only;
    const QString x86 = both.buildFolder("x86_64");
    const QString arm = both.buildFolder("aarch64");
    struct Row {
        const char* answer;
        const FakeResources& resources;
        QString expectedFolderOrError;
    };
    const Row rows[] = {
        {"Linux x86_64", both, x86},
        {"Linux amd64", both, x86},
        {"Linux aarch64", both, arm},
        {"Linux arm64", both, arm},
        {"Linux aarch64", x86Only, "This copy of Pivra doesn't include the Linux aarch64 build."},
        {"Linux arm64", x86Only, "This copy of Pivra doesn't include the Linux aarch64 build."},
        {"Darwin arm64", both, "This copy of Pivra doesn't include the macOS build."},
        {"FreeBSD amd64", both, "Pivra has no build for FreeBSD amd64."},
        {"Linux riscv64", both, "Pivra has no build for Linux riscv64."},
        {"Linux", both, "Pivra has no build for Linux."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        const auto files = RemoteInstaller::binaries(row.answer, row.resources.tools);
        if (files.ok()) {
            ASSERT_EQ(files->size(), 2);
            EXPECT_EQ((*files)[0],
                      std::make_pair(QString("pivrad"), row.expectedFolderOrError + "/pivrad"));
            EXPECT_EQ((*files)[1],
                      std::make_pair(QString("pivra"), row.expectedFolderOrError + "/pivra"));
        } else {
            EXPECT_EQ(files.error().message(), row.expectedFolderOrError);
        }
    }
}

TEST(RemoteInstaller, TheBuildLaysOutItsOwnBuildsForServersOfItsProcessor) {
    const auto files = ownBuilds();
    ASSERT_TRUE(files.ok()) << files.error().message().toStdString();
    for (const auto& [name, file] : *files) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(QFileInfo(file).isExecutable());
    }
    EXPECT_EQ(RemoteInstaller::versionOf((*files)[0].second), QString("1.4.1+14"));
}

TEST(RemoteInstaller, CopiesBesideTheTargetsAndReplacesThemOnlyOnceBothRun) {
    EXPECT_EQ(
        RemoteInstaller::uploadCommand("pivrad", "1a2b"),
        "mkdir -p \"$HOME/.local/bin\" && rm -f \"$HOME/.local/bin/.pivrad.new\" "
        "\"$HOME\"/.local/bin/.pivrad.*.new && cat > \"$HOME/.local/bin/.pivrad.1a2b.new\" && "
        "chmod 755 \"$HOME/.local/bin/.pivrad.1a2b.new\"");
    EXPECT_EQ(RemoteInstaller::settleCommand({"pivrad", "pivra"}, "1a2b"),
              "if \"$HOME/.local/bin/.pivra.1a2b.new\" --help >/dev/null && "
              "\"$HOME/.local/bin/.pivrad.1a2b.new\" --version; then mv -f "
              "\"$HOME/.local/bin/.pivrad.1a2b.new\" \"$HOME/.local/bin/pivrad\" && mv -f "
              "\"$HOME/.local/bin/.pivra.1a2b.new\" \"$HOME/.local/bin/pivra\"; else status=$?; "
              "rm -f \"$HOME/.local/bin/.pivrad.1a2b.new\" \"$HOME/.local/bin/.pivra.1a2b.new\"; "
              "exit $status; fi");
}

// The C library of the oldest servers the builds are for is glibc 2.34: neither build may ask it
// for a symbol of a later version (the C++ runtime they take in once asked for arc4random, 2.36).
TEST(RemoteInstaller, TheBuildsForServersNeedNoCLibraryNewerThan2_34) {
    const auto files = ownBuilds();
    ASSERT_TRUE(files.ok()) << files.error().message().toStdString();
    const QRegularExpression version("GLIBC_(\\d+)\\.(\\d+)");
    for (const auto& [name, file] : *files) {
        SCOPED_TRACE(name.toStdString());
        QProcess objdump;
        objdump.start("objdump", {"-T", file});
        ASSERT_TRUE(objdump.waitForFinished(60000));
        ASSERT_EQ(objdump.exitCode(), 0) << objdump.readAllStandardError().toStdString();
        const QString symbols = QString::fromUtf8(objdump.readAllStandardOutput());
        int found = 0;
        for (const QString& line : symbols.split('\n')) {
            const auto match = version.match(line);
            if (!match.hasMatch())
                continue;
            ++found;
            const int major = match.captured(1).toInt();
            const int minor = match.captured(2).toInt();
            EXPECT_TRUE(major < 2 || (major == 2 && minor <= 34)) << line.toStdString();
        }
        EXPECT_GT(found, 0) << "objdump listed no C library symbols:\n" << symbols.toStdString();
    }
}

// The builds for servers once needed spdlog, fmt, libvterm and ICU, which a server may lack.
// Under a loader that finds only what every server has, they still run; a program that needs
// more (ssh, with its crypto library) does not, which shows the loader lacks the rest.
TEST(RemoteInstaller, TheBuildsForServersRunWhereTheLoaderHasOnlyTheCLibrary) {
    const auto files = ownBuilds();
    ASSERT_TRUE(files.ok()) << files.error().message().toStdString();
    auto runBare = [](const QString& program) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_AUDIT", PIVRA_BARE_LOADER);
        process.setProcessEnvironment(env);
        process.start(program, {"--help"});
        process.waitForFinished(30000);
        return std::make_pair(process.exitCode(),
                              QString::fromUtf8(process.readAllStandardError()));
    };
    for (const auto& [name, file] : *files) {
        SCOPED_TRACE(name.toStdString());
        const auto [status, errors] = runBare(file);
        EXPECT_EQ(status, 0) << errors.toStdString();
    }
    const auto [status, errors] = runBare("/usr/bin/ssh");
    EXPECT_NE(status, 0);
    EXPECT_TRUE(errors.contains("error while loading shared libraries")) << errors.toStdString();
}

TEST(RemoteInstaller, ReadsTheVersionOfADaemonBuild) {
    EXPECT_EQ(RemoteInstaller::versionOf(PIVRAD_BIN), QString("1.4.1+14"));
    EXPECT_EQ(RemoteInstaller::versionOf("/nonexistent/pivrad"), std::nullopt);
}

TEST(RemoteInstallerOverSsh, InstallsBothFilesWithMode755AndReturnsTheVersion) {
    SshServer server;
    START_SSH_SERVER_OR_SKIP(server);
    FakeResources resources;
    LinkTools tools = server.tools();
    tools.resourcesPath = resources.tools.resourcesPath;
    ASSERT_TRUE(HostKeyTrust::trust(SshServer::alias(), {server.hostKeyFingerprint()}, tools).ok());

    const auto version = RemoteInstaller::install(SshServer::alias(), tools);
    ASSERT_TRUE(version.ok()) << version.error().message().toStdString();
    EXPECT_EQ(*version, "1.4.1+14");
    const QDir bin(QDir(server.remoteHome()).filePath(".local/bin"));
    for (const char* name : {"pivrad", "pivra"}) {
        SCOPED_TRACE(name);
        const QFileInfo installed(bin.filePath(name));
        ASSERT_TRUE(installed.isFile());
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(installed.filePath()).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0755u);
        EXPECT_FALSE(QFileInfo::exists(bin.filePath(QString(".") + name + ".new")));
    }
    QFile tool(bin.filePath("pivra"));
    ASSERT_TRUE(tool.open(QIODevice::ReadOnly));
    EXPECT_EQ(tool.readAll(), "#!/bin/sh\necho pivra tool\n");
    EXPECT_EQ(QFileInfo(bin.filePath("pivrad")).size(), QFileInfo(PIVRAD_BIN).size());
}

// A bare server once got files its loader could not run: they stayed in ~/.local/bin and the host
// said "exec: pivrad: not found". The builds need nothing such a server lacks: they install, and
// the daemon comes up there behind its bridge.
TEST(RemoteInstallerOverSsh, InstallsBuildsThatRunOnAServerWhoseLoaderHasOnlyTheCLibrary) {
    SshServer server;
    START_SSH_SERVER_OR_SKIP(server, {{"LD_AUDIT", PIVRA_BARE_LOADER}});
    LinkTools tools = server.tools();
    tools.resourcesPath = AppFolder(PIVRA_APP_DIR).resourcesPath();
    ASSERT_TRUE(HostKeyTrust::trust(SshServer::alias(), {server.hostKeyFingerprint()}, tools).ok());

    const auto version = RemoteInstaller::install(SshServer::alias(), tools);
    ASSERT_TRUE(version.ok()) << version.error().message().toStdString();
    EXPECT_EQ(*version, "1.4.1+14");

    // The bridge starts the daemon there, under the same loader, and ends it on request.
    QProcess bridge;
    bridge.start(server.sshWrapper(),
                 {"-T", SshServer::alias(), "\"$HOME/.local/bin/pivrad\" bridge"});
    ASSERT_TRUE(bridge.waitForStarted());
    bridge.write("{\"id\":1,\"method\":\"daemon.info\"}\n");
    QByteArray reply;
    ASSERT_TRUE(waitUntil([&] {
        reply += bridge.readAllStandardOutput();
        return reply.contains('\n') || bridge.state() == QProcess::NotRunning;
    }));
    EXPECT_TRUE(reply.contains("\"version\":\"1.4.1+14\""))
        << reply.toStdString() << bridge.readAllStandardError().toStdString()
        << server.log().toStdString();
    bridge.write("{\"id\":2,\"method\":\"daemon.shutdown\"}\n");
    bridge.closeWriteChannel();
    EXPECT_TRUE(bridge.waitForFinished(30000));
}

// A copy the server cannot run is removed again, and what was installed before stays.
TEST(RemoteInstallerOverSsh, ACopyTheServerCannotRunIsRemovedAndTheEarlierOneStays) {
    SshServer server;
    START_SSH_SERVER_OR_SKIP(server);
    FakeResources resources;
    const QString broken = resources.buildFolder("x86_64") + "/pivrad";
    QFile::remove(broken);
    writeScript(
        broken,
        "#!/bin/sh\necho \"pivrad: error while loading shared libraries: libfmt.so.9\" >&2\n"
        "exit 127\n");
    LinkTools tools = server.tools();
    tools.resourcesPath = resources.tools.resourcesPath;
    ASSERT_TRUE(HostKeyTrust::trust(SshServer::alias(), {server.hostKeyFingerprint()}, tools).ok());
    const QDir bin(QDir(server.remoteHome()).filePath(".local/bin"));
    ASSERT_TRUE(QDir().mkpath(bin.path()));
    ASSERT_TRUE(QFile::copy(PIVRAD_BIN, bin.filePath("pivrad")));

    const auto version = RemoteInstaller::install(SshServer::alias(), tools);
    ASSERT_FALSE(version.ok());
    EXPECT_EQ(version.error().message(),
              "Pivra's background service doesn't run on this server: pivrad: error while loading "
              "shared libraries: libfmt.so.9");
    EXPECT_EQ(bin.entryList(QDir::Files | QDir::Hidden), QStringList{"pivrad"});
    EXPECT_EQ(QFileInfo(bin.filePath("pivrad")).size(), QFileInfo(PIVRAD_BIN).size());
}

// An install whose clean-up could not connect left its hidden copies in ~/.local/bin; the next
// install removes them, and those of older versions without an attempt in their names.
TEST(RemoteInstallerOverSsh, TheNextInstallRemovesTheCopiesAFailedOneLeftBehind) {
    SshServer server;
    START_SSH_SERVER_OR_SKIP(server);
    FakeResources resources;
    LinkTools tools = server.tools();
    tools.resourcesPath = resources.tools.resourcesPath;
    ASSERT_TRUE(HostKeyTrust::trust(SshServer::alias(), {server.hostKeyFingerprint()}, tools).ok());
    const QDir bin(QDir(server.remoteHome()).filePath(".local/bin"));
    ASSERT_TRUE(QDir().mkpath(bin.path()));
    const QStringList leftovers{".pivrad.9f3c2a.new", ".pivra.9f3c2a.new", ".pivrad.new",
                                ".pivra.new"};
    for (const QString& name : leftovers)
        writeScript(bin.filePath(name), "#!/bin/sh\necho half a copy\n");
    writeScript(bin.filePath(".pivradx.new"), "#!/bin/sh\necho not ours\n");

    const auto version = RemoteInstaller::install(SshServer::alias(), tools);
    ASSERT_TRUE(version.ok()) << version.error().message().toStdString();
    EXPECT_EQ(bin.entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{".pivradx.new", "pivra", "pivrad"}));
}

// The server's login banner comes before ssh's own words in its error output; the install's error
// is ssh's cause alone.
TEST(RemoteInstallerOverSsh, AServersLoginBannerStaysOutOfTheError) {
    SshServer server;
    START_SSH_SERVER_OR_SKIP(server, {}, {}, "Authorized use only. <b>Banner</b>\nLogged.\n");
    FakeResources resources;
    LinkTools tools = server.tools();
    tools.resourcesPath = resources.tools.resourcesPath;
    ASSERT_TRUE(HostKeyTrust::trust(SshServer::alias(), {server.hostKeyFingerprint()}, tools).ok());
    // This computer's key is not accepted: the server shows its banner, then refuses the login.
    ASSERT_TRUE(QFile::remove(QDir(server.folder()).filePath("authorized_keys")));

    const auto version = RemoteInstaller::install(SshServer::alias(), tools);
    ASSERT_FALSE(version.ok());
    const QString message = version.error().message();
    EXPECT_TRUE(message.contains("Permission denied (publickey)")) << message.toStdString();
    EXPECT_FALSE(message.contains("Authorized use only")) << message.toStdString();
    EXPECT_FALSE(message.contains("Logged.")) << message.toStdString();
}

TEST(RemoteInstallerOverSsh, AnUnreachableServerGivesSshsOwnMessage) {
    SshServer server;
    START_SSH_SERVER_OR_SKIP(server);
    // The key is not trusted: batch mode refuses, and ssh says why.
    const auto version = RemoteInstaller::install(SshServer::alias(), server.tools());
    ASSERT_FALSE(version.ok());
    EXPECT_TRUE(HostKeyTrust::isHostKeyProblem(version.error().message()))
        << version.error().message().toStdString();
}

// A server that hangs up before the key exchange was never connected to: the install says it
// could not connect, with ssh's words, not that a connection was lost.
TEST(RemoteInstallerOverSsh, AServerThatHangsUpBeforeTheHandshakeWasNeverConnected) {
    SshServer server;
    START_SSH_SERVER_OR_SKIP(server);
    server.stop();
    QTcpServer hangsUp;
    ASSERT_TRUE(hangsUp.listen(QHostAddress::LocalHost, quint16(server.port())));
    QObject::connect(&hangsUp, &QTcpServer::newConnection, [&hangsUp] {
        while (QTcpSocket* socket = hangsUp.nextPendingConnection()) {
            socket->close();
            socket->deleteLater();
        }
    });
    FakeResources resources;
    LinkTools tools = server.tools();
    tools.resourcesPath = resources.tools.resourcesPath;

    auto install = RemoteInstaller::installAsync(SshServer::alias(), tools);
    ASSERT_TRUE(waitUntil([&] { return install.isFinished(); }, 60s));
    ASSERT_FALSE(install.result().ok());
    const QString message = install.result().error().message();
    EXPECT_TRUE(message.startsWith("Couldn't connect to the server: ")) << message.toStdString();
    // ssh's words: the peer closed or reset the connection, as the timing of the hang-up has it.
    EXPECT_TRUE(message.contains("kex_exchange_identification: ")) << message.toStdString();
}

// A login shell whose PATH lacks /usr/bin and /bin cannot start sh, which runs every step: the
// install says so and gives the line that fixes it, not the shell's "sh: command not found".
TEST(RemoteInstallerOverSsh, ALoginShellThatFindsNoShIsToldTheLineThatFixesIt) {
    SshServer server;
    const QString rc = QDir(server.remoteHome()).filePath(".bashrc");
    ASSERT_TRUE(QDir().mkpath(server.remoteHome()));
    QFile file(rc);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("PATH=/nonexistent\n") > 0);
    file.close();
    START_SSH_SERVER_OR_SKIP(server, {{"BASH_ENV", rc}}, "/bin/bash");
    FakeResources resources;
    LinkTools tools = server.tools();
    tools.resourcesPath = resources.tools.resourcesPath;
    ASSERT_TRUE(HostKeyTrust::trust(SshServer::alias(), {server.hostKeyFingerprint()}, tools).ok());

    const auto version = RemoteInstaller::install(SshServer::alias(), tools);
    ASSERT_FALSE(version.ok());
    EXPECT_EQ(
        version.error().message(),
        "The login shell on the server can't find sh, so Pivra can't run anything there: "
        "the PATH its start-up files set lacks /usr/bin and /bin. Add this line to "
        "~/.bashrc on the server, below the line that sets PATH and above the line that returns "
        "for non-interactive shells, if the file has one, then check again.\n"
        R"(export PATH="$PATH:/usr/bin:/bin")");
}
