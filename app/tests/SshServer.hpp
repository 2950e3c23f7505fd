// A real sshd on 127.0.0.1 for the tests of everything the app does over ssh: a generated host
// key, a client key, a private known-hosts pair, and an ssh wrapper (the `LinkTools` seam) that
// runs /usr/bin/ssh with this server's client configuration, where the alias "box" names it.
// `SetEnv` gives every remote session a temporary HOME (and whatever else the test passes), so
// the server's side of a test stays inside the temporary folder.
//
// `start` fails with a message when sshd cannot run here; tests skip then, except under CI=true,
// where they fail. Test thread only.
#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include "Connection/LinkTools.hpp"

namespace linktest {

class SshServer {
  public:
    SshServer();
    ~SshServer();

    // Starts sshd; an empty text on success, else why it could not start. With a `loginShell`,
    // every command runs as `<loginShell> -c <command>`, as when that is the account's shell.
    // With a `banner`, the server shows it before the login, and ssh writes it out (its log level
    // is INFO then, as by default, in place of ERROR).
    QString start(const QMap<QString, QString>& remoteEnvironment = {},
                  const QString& loginShell = {}, const QString& banner = {});
    void stop();

    static QString alias() { return QStringLiteral("box"); }
    int port() const { return m_port; }
    QString folder() const { return m_dir.path(); }
    QString remoteHome() const;
    // The two known-hosts files the client configuration names, in its order.
    QString knownHosts() const;
    QString knownHosts2() const;
    // ssh-keygen's fingerprint of the server's host key ("SHA256:… (ED25519)").
    QString hostKeyFingerprint() const { return m_fingerprint; }
    // The public line of another key, to plant as a wrong one.
    QString otherPublicKey() const { return m_otherKey; }
    // The public line of the server's own host key.
    QString hostPublicKey() const { return m_hostKey; }
    // Tools whose ssh is the wrapper with this server's client configuration.
    LinkTools tools() const;
    // The wrapper's path (ssh with this server's client configuration).
    QString sshWrapper() const;
    // What sshd logged so far, and every pivrad.log below the remote home.
    QString log();

  private:
    QTemporaryDir m_dir;
    QProcess m_sshd;
    int m_port = 0;
    QString m_fingerprint;
    QString m_otherKey;
    QString m_hostKey;
    QByteArray m_log;
};

// Starts `server` or ends the test: a skip with the reason outside CI, a failure under CI=true.
#define START_SSH_SERVER_OR_SKIP(server, ...)                                 \
    do {                                                                      \
        const QString whyNot = (server).start(__VA_ARGS__);                   \
        if (!whyNot.isEmpty()) {                                              \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))          \
                FAIL() << "sshd did not start: " << whyNot.toStdString();     \
            GTEST_SKIP() << "sshd cannot run here: " << whyNot.toStdString(); \
        }                                                                     \
    } while (false)

}  // namespace linktest
