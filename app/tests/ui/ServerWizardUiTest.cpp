// The real app on a private X server adds a real sshd on 127.0.0.1 through the server wizard,
// driven with X input alone: it trusts the server's unknown key, installs this build's daemon on
// the server, reaches Ready, and starts a shell there through the new-session sheet. The server's
// side runs a daemon of its own; the app's ssh is the test's (first on the app's PATH), so the
// user's own ssh configuration is never touched.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "Connection/DaemonCalls.hpp"
#include "SshServer.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

bool enabled(App& app, const QString& name) {
    const auto widget = app.widget(name);
    return widget && widget->value("enabled").toBool();
}

// Waits for the enabled widget and clicks it.
bool clickWhenEnabled(App& app, const QString& name, std::chrono::milliseconds limit = 60s) {
    return waitUntil([&] { return enabled(app, name); }, limit) && clickNamed(app, name);
}

// Sends keys to the window of the widget with this accessible name.
bool keysTo(App& app, const QString& name, const QStringList& keys) {
    const auto widget = app.widget(name);
    return widget && app.xdotool({"windowfocus", "--sync", widget->value("window").toString()}) &&
           app.xdotool(QStringList{"key"} + keys);
}

// The Server field: the step strip above it also shows a step named "Server".
std::optional<QJsonObject> serverField(App& app) {
    const QJsonObject answer = app.ask({{"cmd", "widgets"}});
    for (const auto& value : answer.value("widgets").toArray()) {
        const QJsonObject widget = value.toObject();
        if (widget.value("name").toString() == "Server" && widget.value("visible").toBool() &&
            widget.value("class").toString() == "QLineEdit")
            return widget;
    }
    return std::nullopt;
}

class ServerWizardUi : public UiTest {};

}  // namespace

TEST_F(ServerWizardUi, AddsALoopbackServerAndASessionStartsThere) {
    linktest::TestDaemon remote;
    ASSERT_TRUE(remote.start()) << remote.log().toStdString();
    linktest::SshServer server;
    QMap<QString, QString> remoteEnvironment;
    remoteEnvironment.insert("PIVRA_SOCKET", remote.socketPath());
    remoteEnvironment.insert("XDG_RUNTIME_DIR", remote.environment().value("XDG_RUNTIME_DIR"));
    START_SSH_SERVER_OR_SKIP(server, remoteEnvironment);

    App app(daemon, x);
    app.setEnvironment("PATH", server.folder() + ":" + app.environment("PATH"));
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    ASSERT_TRUE(clickWhenEnabled(app, "Add Server…")) << app.log().toStdString();

    // About: Return continues; the Server field then has the keyboard.
    ASSERT_TRUE(waitUntil([&] { return app.widget("Continue").has_value(); }, 60s));
    app.screenshot("server-wizard-about");
    ASSERT_TRUE(keysTo(app, "Continue", {"Return"}));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto field = serverField(app);
            return field && field->value("focusWidget").toBool();
        },
        60s));
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", "box"}));
    ASSERT_TRUE(waitUntil([&] { return enabled(app, "Check Connection"); }));
    app.screenshot("server-wizard-server");
    ASSERT_TRUE(keysTo(app, "Check Connection", {"Return"}));

    // The key is unknown: trust it in the panel; then the daemon is missing: install it.
    ASSERT_TRUE(waitUntil([&] { return enabled(app, "Trust and Continue"); }, 60s))
        << app.log().toStdString() << server.log().toStdString();
    app.screenshot("server-wizard-host-key");
    ASSERT_TRUE(clickNamed(app, "Trust and Continue"));
    ASSERT_TRUE(waitUntil([&] { return enabled(app, "Install and Continue"); }, 60s))
        << app.log().toStdString();
    app.screenshot("server-wizard-install");
    ASSERT_TRUE(clickNamed(app, "Install and Continue"));
    ASSERT_TRUE(waitUntil([&] { return enabled(app, "Start a Session…"); }, 120s))
        << app.log().toStdString() << server.log().toStdString();
    EXPECT_TRUE(QFileInfo(server.remoteHome() + "/.local/bin/pivrad").isExecutable());
    app.screenshot("server-wizard-ready");
    ASSERT_TRUE(clickNamed(app, "Start a Session…"));

    // The new-session sheet opens on the server: a shell in the server's home folder.
    std::optional<QJsonObject> field;
    ASSERT_TRUE(waitUntil(
        [&] {
            field = app.widget("Directory");
            return field && field->value("focusWidget").toBool();
        },
        60s));
    ASSERT_TRUE(app.xdotool({"windowfocus", "--sync", field->value("window").toString()}));
    ASSERT_TRUE(app.xdotool({"key", "ctrl+a"}));
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", server.remoteHome()}));
    ASSERT_TRUE(clickNamed(app, "Shell"));
    ASSERT_TRUE(waitUntil([&] { return enabled(app, "Start Session"); }));
    ASSERT_TRUE(keysTo(app, "Start Session", {"Return"}));

    auto made = DaemonConnection::create(Transport::local(), linktest::toolsFor(remote, nullptr));
    ASSERT_TRUE(made.ok());
    std::shared_ptr<DaemonConnection> onServer = made.value();
    ASSERT_TRUE(onServer->start().ok());
    std::optional<SessionInfo> started;
    ASSERT_TRUE(waitUntil(
        [&] {
            std::optional<LinkResult<QList<SessionInfo>>> reply;
            callDaemon<QList<SessionInfo>>(*onServer, "session.list", Empty{},
                                           [&](LinkResult<QList<SessionInfo>> r) { reply = r; });
            if (!waitUntil([&] { return reply.has_value(); }) || !*reply)
                return false;
            for (const SessionInfo& session : reply->value())
                if (session.cwd == server.remoteHome())
                    started = session;
            return started.has_value();
        },
        60s))
        << app.log().toStdString();
    EXPECT_FALSE(request<QList<SessionInfo>>("session.list", Empty{})->size())
        << "nothing started on this computer";
    app.screenshot("server-wizard-session");
}
