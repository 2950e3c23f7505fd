// The host connection over ssh to a real sshd on 127.0.0.1: the remote bridge reaches the real
// daemon; an untrusted host key fails the connect for good.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Connection/DaemonCalls.hpp"
#include "HostConnectionTestSupport.hpp"
#include "Model/Hosts/HostKeyTrust.hpp"
#include "Platform/AppFolder.hpp"
#include "SshServer.hpp"

using namespace linktest;
using State = HostConnection::State;

namespace {

// Runs a real daemon and an sshd on 127.0.0.1. The SSH host reaches the daemon through a bridge
// copied into the server's home.
class HostOverSsh : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(daemon.start()) << daemon.log().toStdString();
        // These variables reach the remote side so that the bridge finds this daemon's socket and
        // runtime directory.
        QMap<QString, QString> remote;
        remote.insert("PIVRA_SOCKET", daemon.socketPath());
        remote.insert("XDG_RUNTIME_DIR", daemon.environment().value("XDG_RUNTIME_DIR"));
        // Skips the case when no SSH server can be started.
        START_SSH_SERVER_OR_SKIP(server, remote);
        // The bridge where the remote installer puts it.
        const QString bin = server.remoteHome() + "/.local/bin";
        QDir().mkpath(bin);
        // The bridge is placed under the name and path the host runs remotely.
        ASSERT_TRUE(QFile::copy(localBridgeDaemon(), bin + "/pivrad"));
        tools = server.tools();
        // The manual clock keeps retries from firing, so armedDelays() shows whether one was
        // scheduled.
        tools.clock = &clock;
    }

    TestDaemon daemon;
    SshServer server;
    ManualClock clock;
    LinkTools tools;
};

}  // namespace

TEST_F(HostOverSsh, ConnectsThroughTheRemoteBridgeOnceTheKeyIsTrusted) {
    {
        // The block ends this host before the trusted one is built.
        TestHost host(Host::ssh(SshServer::alias()), tools);
        host->connectToDaemon();
        ASSERT_TRUE(host.waitFor(State::Failed));
        EXPECT_TRUE(host->hasHostKeyProblem()) << host->failureMessage().toStdString();
        EXPECT_TRUE(clock.armedDelays().empty()) << "a host-key failure needs the user";
    }
    // Trusts exactly the server's host key fingerprint for its alias.
    ASSERT_TRUE(HostKeyTrust::trust(SshServer::alias(), {server.hostKeyFingerprint()}, tools).ok());

    TestHost host(Host::ssh(SshServer::alias()), tools);
    host->connectToDaemon();
    ASSERT_TRUE(host.waitFor(State::Connected))
        << host->failureMessage().toStdString() << "\n"
        << daemon.log().toStdString() << server.log().toStdString();
    // The info, version relation and empty session list come from the real daemon through the
    // remote bridge.
    EXPECT_EQ(host->info()->version, "1.4.1+14");
    EXPECT_EQ(host->daemonRelation(), DaemonVersion::Relation::Same);
    EXPECT_TRUE(host->sessions().isEmpty());

    auto connection = host->requireConnection();
    ASSERT_TRUE(connection.ok());
    CreateSessionParams params;
    params.cwd = daemon.root();
    params.command = "/bin/sh";
    params.cols = 80;
    params.rows = 24;
    std::optional<LinkResult<SessionInfo>> created;
    // Creates a shell session through the link, and the result arrives in the callback.
    callDaemon<SessionInfo>(*connection.value(), "session.create", params,
                            [&](LinkResult<SessionInfo> r) { created = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return created.has_value(); }));
    ASSERT_TRUE(created->ok()) << created->error().description().toStdString();
    const QString id = created->value().id;
    // The host's session list updates after the create, without a new connect.
    ASSERT_TRUE(waitUntil([&] { return !host->sessions().isEmpty(); }));
    EXPECT_EQ(host->sessions()[0].id, id);

    QByteArray out;
    std::optional<LinkResult<SubscribeResult>> subscribed;
    // Output bytes accumulate in out, and the second callback reports the subscribe.
    host->subscribe(
        id, [&](const QByteArray& b) { out += b; },
        [&](LinkResult<SubscribeResult> r) { subscribed = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return subscribed.has_value(); }));
    ASSERT_TRUE(subscribed->ok());
    // The terminal echoes the typed line with its arithmetic unexpanded, so "over-42" can only
    // come from the shell's output.
    ASSERT_TRUE(sendDaemon(*connection.value(), "session.write",
                           WriteParams{id, Wire::encodeBase64("echo over-$((40+2))\n")})
                    .ok());
    ASSERT_TRUE(waitUntil([&] { return out.contains("over-42"); }));
}

TEST_F(HostOverSsh, AMissingRemoteDaemonStopsTheRetries) {
    // Without the remote executable, the remote shell reports it as not found.
    QFile::remove(server.remoteHome() + "/.local/bin/pivrad");
    ASSERT_TRUE(HostKeyTrust::trust(SshServer::alias(), {server.hostKeyFingerprint()}, tools).ok());
    TestHost host(Host::ssh(SshServer::alias()), tools);
    host->connectToDaemon();
    ASSERT_TRUE(host.waitFor(State::Failed));
    EXPECT_TRUE(host->isMissingDaemon()) << host->failureMessage().toStdString();
    // A missing daemon needs the user, so no retry is armed.
    EXPECT_TRUE(clock.armedDelays().empty());
}

TEST_F(HostOverSsh, InstallingTheDaemonFromTheBuildLetsAHostWithoutOneConnect) {
    QFile::remove(server.remoteHome() + "/.local/bin/pivrad");
    ASSERT_TRUE(HostKeyTrust::trust(SshServer::alias(), {server.hostKeyFingerprint()}, tools).ok());
    // The app folder as the build lays it out, with the builds for servers in its resources.
    const AppFolder app(PIVRA_APP_DIR);
    LinkTools appTools = tools;
    appTools.resourcesPath = app.resourcesPath();
    appTools.daemonPath = app.auxiliaryExecutable("pivrad").value_or(QString());
    ASSERT_FALSE(appTools.daemonPath.isEmpty());

    // A plain HostConnection rather than a TestHost, so installDaemon runs the real installer over
    // SSH.
    HostConnection host(Host::ssh(SshServer::alias()),
                        HostConnection::Services::forTools(appTools));
    host.connectToDaemon();
    ASSERT_TRUE(waitUntil([&] { return host.state() == State::Failed; }));
    ASSERT_TRUE(host.isMissingDaemon()) << host.failureMessage().toStdString();

    std::optional<Status> installed;
    host.installDaemon([&](Status s) { installed = s; });
    EXPECT_TRUE(host.isInstalling());
    // Installing over SSH may be slow, so the wait is 60 seconds.
    ASSERT_TRUE(waitUntil([&] { return installed.has_value(); }, 60s));
    ASSERT_TRUE(installed->ok()) << installed->error().message().toStdString();
    EXPECT_FALSE(host.isInstalling());
    // After the install the host connects by itself.
    ASSERT_TRUE(waitUntil([&] { return host.state() == State::Connected; }, 60s))
        << "state " << int(host.state()) << ": " << host.failureMessage().toStdString() << "\n"
        << daemon.log().toStdString() << server.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return host.daemonRelation().has_value(); }));
    EXPECT_EQ(host.daemonRelation(), DaemonVersion::Relation::Same);
    // Both executables are expected to be installed and executable in the remote bin folder.
    for (const char* name : {"pivrad", "pivra"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(QFileInfo(server.remoteHome() + "/.local/bin/" + name).isExecutable());
    }
}
