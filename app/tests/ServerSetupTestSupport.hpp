// Shared pieces of the server set-up tests: a root model over the real local daemon whose ssh is
// a real sshd on 127.0.0.1 (alias "box"), whose remote side reaches a daemon of its own, and whose
// installer copies this build's own remote builds, from a resources folder the test can fill.
//
// Test thread only.
#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#include "AppModelTestSupport.hpp"
#include "Model/Hosts/RemoteInstaller.hpp"
#include "SshServer.hpp"

class QWidget;

namespace setuptest {

using namespace apptest;

class ServerHarness {
  public:
    struct Options {
        bool trustKey = true;          // the server's key is in the known-hosts file
        bool daemonInstalled = false;  // ~/.local/bin/pivrad is on the server already
        bool remoteBuilds = true;      // the resources folder holds this build's remote builds
        // The account's own: more of its environment, and the shell that runs its commands
        // (SshServer::start).
        QMap<QString, QString> environment{};
        QString loginShell{};
        // The installer's time limits in place of the app's.
        std::optional<RemoteInstaller::Limits> installLimits{};
    };

    // Starts both daemons and sshd; an empty text, or why not (sshd missing: the test skips).
    QString start(Options options);
    // The model, built on first use.
    AppModel& model();
    HostConnection* box() { return model().host(QStringLiteral("ssh:box")); }

    // Lays this build's remote builds out in the resources folder.
    bool addRemoteBuilds();
    // A remote build of `name` that the installer copies instead: a shell script.
    bool addRemoteScript(const QString& name, const QString& body);
    // Lets the server accept only another key from now on, or the client's own again.
    bool refuseLogin(bool refuse);
    QString remoteBin() const;

    ModelHarness base;
    TestDaemon remote;
    linktest::SshServer server;
    QTemporaryDir resources;

  private:
    std::optional<RemoteInstaller::Limits> m_installLimits;
    std::unique_ptr<AppModel> m_model;
};

// A root model whose ssh, for every alias, reaches a stand-in daemon that reports `version`.
struct OtherVersionServer {
    bool start(const QString& version);

    ModelHarness base;
    QTemporaryDir folder;
    std::unique_ptr<AppModel> model;
};

// Whether a visible label below `root` shows exactly `text`.
bool shows(QWidget* root, const QString& text);

// Starts `harness` with `options` or ends the test (a skip where sshd cannot run, outside CI).
#define START_SERVER_HARNESS_OR_SKIP(harness, ...)                              \
    do {                                                                        \
        const QString whyNot = (harness).start(__VA_ARGS__);                    \
        if (!whyNot.isEmpty()) {                                                \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))            \
                FAIL() << "the server did not start: " << whyNot.toStdString(); \
            GTEST_SKIP() << "sshd cannot run here: " << whyNot.toStdString();   \
        }                                                                       \
    } while (false)

}  // namespace setuptest
