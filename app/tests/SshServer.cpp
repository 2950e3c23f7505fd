#include "SshServer.hpp"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

#include <pwd.h>
#include <unistd.h>

#include "LinkTestSupport.hpp"

namespace linktest {

namespace {

// Runs a tool to its end; its standard output, or an empty text with `error` set.
QString tool(const QString& program, const QStringList& arguments, QString* error) {
    // Allows 30 s for the tool to finish. A timeout or a nonzero exit writes the command line and
    // the tool's trimmed standard error into `error` and returns an empty text. `error` is only
    // ever written, never cleared, so callers check it after each call.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        *error = program + " " + arguments.join(' ') + ": " +
                 QString::fromUtf8(process.readAllStandardError()).trimmed();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Truncates any earlier content. It returns false only when the file cannot be opened for writing.
bool writeFile(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(text.toUtf8());
    return true;
}

// Listening on port 0 lets the system pick an unused port. The probe closes when it goes out of
// scope, so sshd can bind the same port afterwards. The result is 0 when even the probe cannot
// listen.
int freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// When the real user id has no passwd entry, the name falls back to "root".
QString userName() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("root");
}

}  // namespace

SshServer::SshServer() = default;

// Stopping here means sshd never outlives this object or the temporary folder it reads its keys
// from.
SshServer::~SshServer() {
    stop();
}

QString SshServer::remoteHome() const {
    return m_dir.filePath("remote-home");
}
QString SshServer::knownHosts() const {
    return m_dir.filePath("known_hosts");
}
QString SshServer::knownHosts2() const {
    return m_dir.filePath("known_hosts2");
}
QString SshServer::sshWrapper() const {
    return m_dir.filePath("ssh");
}

LinkTools SshServer::tools() const {
    LinkTools tools;
    tools.sshPath = sshWrapper();
    return tools;
}

QString SshServer::start(const QMap<QString, QString>& remoteEnvironment, const QString& loginShell,
                         const QString& banner) {
    const QString sshd = QStringLiteral("/usr/sbin/sshd");
    if (!QFileInfo(sshd).isExecutable())
        return sshd + " is not installed";
    // sshd refuses to start without its privilege-separation folder.
    if (!QFileInfo::exists("/run/sshd") && !QDir().mkpath("/run/sshd"))
        return QStringLiteral("/run/sshd is missing and cannot be made");
    QDir(m_dir.path()).mkpath("remote-home");

    QString error;
    const QString keygen = QStringLiteral("/usr/bin/ssh-keygen");
    // Each key gets an empty passphrase (`-N ""`) and carries its own name as the comment.
    // ssh-keygen writes the private half at the given path and the public half beside it with
    // ".pub". The loop returns the first tool error.
    for (const char* key : {"host_key", "client_key", "other_key"}) {
        tool(keygen, {"-q", "-t", "ed25519", "-N", "", "-C", key, "-f", m_dir.filePath(key)},
             &error);
        if (!error.isEmpty())
            return error;
    }
    // `ssh-keygen -l` prints the bit count, the fingerprint, the comment and the type, separated
    // by spaces. `pieces[1]` is therefore the fingerprint, and the type is appended by hand
    // because every key here is ed25519.
    const auto listing = tool(keygen, {"-l", "-f", m_dir.filePath("host_key.pub")}, &error);
    const QStringList pieces = listing.split(' ', Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return "no fingerprint of the host key: " + error;
    m_fingerprint = pieces[1] + " (ED25519)";
    QFile other(m_dir.filePath("other_key.pub"));
    if (!other.open(QIODevice::ReadOnly))
        return QStringLiteral("no other key");
    m_otherKey = QString::fromUtf8(other.readAll()).trimmed();
    QFile host(m_dir.filePath("host_key.pub"));
    if (!host.open(QIODevice::ReadOnly))
        return QStringLiteral("no host key");
    m_hostKey = QString::fromUtf8(host.readAll()).trimmed();
    // The authorized keys are just the client's public key. So only `client_key` logs in, and
    // `other_key` stays a key the server does not know.
    QFile::copy(m_dir.filePath("client_key.pub"), m_dir.filePath("authorized_keys"));

    m_port = freePort();
    if (m_port == 0)
        return QStringLiteral("no free port on 127.0.0.1");
    // One `SetEnv` line carries HOME plus each extra pair, separated by spaces, in the map's key
    // order. For example, {LANG: C} gives "HOME=<folder>/remote-home LANG=C".
    QString setEnv = "HOME=" + remoteHome();
    for (auto it = remoteEnvironment.begin(); it != remoteEnvironment.end(); ++it)
        setEnv += " " + it.key() + "=" + it.value();
    // `StrictModes no` stops sshd from rejecting the key files over the ownership and modes of the
    // temporary folder. `PidFile none` keeps sshd from writing a pid file outside it. With a login
    // shell, `ForceCommand` runs the client's original command through `<shell> -c`. The `Banner`
    // line is present only when a banner is given, and it points at the file written below.
    const QString serverConfig =
        QStringLiteral(
            "ListenAddress 127.0.0.1:%1\n"
            "HostKey %2\n"
            "AuthorizedKeysFile %3\n"
            "PidFile none\n"
            "StrictModes no\n"
            "UsePAM no\n"
            "PasswordAuthentication no\n"
            "KbdInteractiveAuthentication no\n"
            "PermitRootLogin prohibit-password\n"
            "SetEnv %4\n")
            .arg(m_port)
            .arg(m_dir.filePath("host_key"), m_dir.filePath("authorized_keys"), setEnv) +
        (loginShell.isEmpty()
             ? QString()
             : "ForceCommand exec " + loginShell + " -c \"$SSH_ORIGINAL_COMMAND\"\n") +
        (banner.isEmpty() ? QString() : "Banner " + m_dir.filePath("banner") + "\n");
    // The "box" alias carries the port, the user, the client key and both private known-hosts
    // files. The global known-hosts file is /dev/null, so the system's entries never take part.
    // LogLevel ERROR hides a banner; INFO lets ssh print it.
    const QString clientConfig =
        QStringLiteral(
            "Host box\n"
            "  HostName 127.0.0.1\n"
            "  Port %1\n"
            "  User %2\n"
            "  IdentityFile %3\n"
            "  IdentitiesOnly yes\n"
            "  UserKnownHostsFile %4 %5\n"
            "  GlobalKnownHostsFile /dev/null\n"
            "  PasswordAuthentication no\n")
            .arg(m_port)
            .arg(userName(), m_dir.filePath("client_key"), knownHosts(), knownHosts2()) +
        (banner.isEmpty() ? "  LogLevel ERROR\n" : "  LogLevel INFO\n");
    if (!banner.isEmpty() && !writeFile(m_dir.filePath("banner"), banner))
        return QStringLiteral("cannot write the banner");
    if (!writeFile(m_dir.filePath("sshd_config"), serverConfig) ||
        !writeFile(m_dir.filePath("ssh_config"), clientConfig) ||
        !writeScript(sshWrapper(), "#!/bin/sh\nexec /usr/bin/ssh -F '" +
                                       m_dir.filePath("ssh_config") + "' \"$@\"\n"))
        return QStringLiteral("cannot write the configuration");

    // sshd's `-e` sends its log to standard error. Merging the channels lets `readAll` collect
    // that log for the listening check and for `log`.
    m_sshd.setProcessChannelMode(QProcess::MergedChannels);
    // `-D` keeps sshd in the foreground as this QProcess's own process. `-f` points it at the
    // generated configuration.
    m_sshd.start(sshd, {"-D", "-e", "-f", m_dir.filePath("sshd_config")});
    if (!m_sshd.waitForStarted())
        return m_sshd.errorString();
    // The check polls for up to 10 s, appending new output to `m_log` each time. It ends early
    // when sshd exits, so a bad configuration fails fast instead of waiting out the timeout.
    const bool listening = waitUntil(
        [&] {
            m_log += m_sshd.readAll();
            return m_log.contains("Server listening") || m_sshd.state() == QProcess::NotRunning;
        },
        std::chrono::seconds(10));
    // When sshd exited or never reported listening, the process is stopped and everything it
    // printed becomes the error message.
    if (!listening || !m_log.contains("Server listening")) {
        stop();
        return "sshd: " + QString::fromUtf8(m_log).trimmed();
    }
    return {};
}

// The log adds any output not yet read, then each file named pivrad.log at any depth under the
// remote home, hidden ones included. Each part has its own "== <name>" heading.
QString SshServer::log() {
    m_log += m_sshd.readAll();
    QString text = "== sshd\n" + QString::fromUtf8(m_log);
    QDirIterator it(remoteHome(), {"pivrad.log"}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            text += "== " + file.fileName() + "\n" + QString::fromUtf8(file.readAll());
    }
    return text;
}

// Asks sshd to end, and kills it only if it is still running after 5 s. Returning early when
// nothing runs makes repeated calls, such as the destructor's after a failed start, do nothing.
void SshServer::stop() {
    if (m_sshd.state() == QProcess::NotRunning)
        return;
    m_sshd.terminate();
    if (!m_sshd.waitForFinished(5000))
        m_sshd.kill();
    m_sshd.waitForFinished();
}

}  // namespace linktest
