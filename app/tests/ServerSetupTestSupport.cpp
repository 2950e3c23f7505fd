/*
 * Sets up the harness for the server set-up tests. start brings up the local daemon, the remote
 * daemon and sshd in that order, and returns a reason at the first one that fails. It then trusts
 * the host key, places the daemon and lays out the remote builds, each only when the options ask
 * for it. model() builds an AppModel once, with link tools that use the sshd's ssh wrapper and the
 * resources folder. The other helpers rewrite the server's authorized keys, fill the resources
 * folder, and find visible labels by their exact text.
 */
#include "ServerSetupTestSupport.hpp"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QLabel>
#include <QSysInfo>

#include "Model/Hosts/HostKeyTrust.hpp"
#include "Platform/AppFolder.hpp"
#include "SheetTestSupport.hpp"

namespace setuptest {

namespace {

// Maps arm64 to the aarch64 folder name; every other architecture falls back to x86_64.
QString processor() {
    return QSysInfo::currentCpuArchitecture() == QLatin1String("arm64") ? QStringLiteral("aarch64")
                                                                        : QStringLiteral("x86_64");
}

}  // namespace

QString ServerHarness::start(Options options) {
    if (!base.startDaemon())
        return QStringLiteral("the local daemon did not start: ") + base.daemon.log();
    if (!remote.start())
        return QStringLiteral("the remote daemon did not start: ") + remote.log();
    // Copies the account's own environment first. The socket path and runtime folder inserted next
    // overwrite any keys of the same name, so the account's commands reach this harness's remote
    // daemon.
    QMap<QString, QString> environment = options.environment;
    environment.insert(QStringLiteral("PIVRA_SOCKET"), remote.socketPath());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       remote.environment().value(QStringLiteral("XDG_RUNTIME_DIR")));
    // The limits are stored here so that model() can read them. model() keeps the model it built
    // first, so the limits only take effect if start runs before the first model() call.
    m_installLimits = options.installLimits;
    if (QString whyNot = server.start(environment, options.loginShell); !whyNot.isEmpty())
        return whyNot;
    // The key is trusted only when trustKey is set; a failed trust ends start with its own reason.
    if (options.trustKey && !HostKeyTrust::trust(linktest::SshServer::alias(),
                                                 {server.hostKeyFingerprint()}, server.tools()))
        return QStringLiteral("the server's key could not be trusted");
    // Only pivrad is placed, as a copy of the local bridge daemon. The folder is created first
    // because QFile::copy does not create folders.
    if (options.daemonInstalled &&
        (!QDir().mkpath(remoteBin()) ||
         !QFile::copy(linktest::localBridgeDaemon(), remoteBin() + QStringLiteral("/pivrad"))))
        return QStringLiteral("the daemon could not be placed on the server");
    if (options.remoteBuilds && !addRemoteBuilds())
        return QStringLiteral("the remote builds could not be laid out");
    return {};
}

AppModel& ServerHarness::model() {
    if (m_model)
        return *m_model;
    AppModel::Services services = base.services();
    LinkTools tools = services.link.tools;
    tools.sshPath = server.sshWrapper();
    tools.resourcesPath = resources.path();
    services.link = HostConnection::Services::forTools(tools, nullptr);
    // When install limits are given, install runs RemoteInstaller::installAsync with them. The
    // watcher deletes itself after reporting, and an error result becomes a failed Status.
    if (m_installLimits)
        services.link.install = [tools, limits = *m_installLimits](
                                    const QString& alias, std::function<void(Status)> done) {
            auto* watcher = new QFutureWatcher<Result<QString>>();
            QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done] {
                const auto result = watcher->result();
                watcher->deleteLater();
                done(result ? Status() : Status(result.error()));
            });
            watcher->setFuture(RemoteInstaller::installAsync(alias, tools, limits));
        };
    // Always reports 1.4.1+14, the version the tests expect an install to return.
    services.link.bundledVersion = [] {
        return std::optional<QString>(QStringLiteral("1.4.1+14"));
    };
    m_model = std::make_unique<AppModel>(std::move(services));
    return *m_model;
}

bool ServerHarness::addRemoteBuilds() {
    const QString from = AppFolder(QStringLiteral(PIVRA_APP_DIR)).resourcesPath() +
                         QStringLiteral("/remote/linux-") + processor();
    const QString to = resources.filePath(QStringLiteral("remote/linux-") + processor());
    if (!QDir().mkpath(to))
        return false;
    // Existing copies are removed first because QFile::copy does not overwrite a file that already
    // exists.
    for (const char* name : {"pivrad", "pivra"}) {
        QFile::remove(to + QLatin1Char('/') + QLatin1String(name));
        if (!QFile::copy(from + QLatin1Char('/') + QLatin1String(name),
                         to + QLatin1Char('/') + QLatin1String(name)))
            return false;
    }
    return true;
}

bool ServerHarness::addRemoteScript(const QString& name, const QString& body) {
    const QString to = resources.filePath(QStringLiteral("remote/linux-") + processor());
    QDir().mkpath(to);
    QFile::remove(to + QLatin1Char('/') + name);
    return linktest::writeScript(to + QLatin1Char('/') + name, body);
}

// With refuse set, only another public key is written, so the client's key is denied; without it,
// the client's own key is copied back.
bool ServerHarness::refuseLogin(bool refuse) {
    const QString keys = QDir(server.folder()).filePath(QStringLiteral("authorized_keys"));
    QFile::remove(keys);
    if (!refuse)
        return QFile::copy(QDir(server.folder()).filePath(QStringLiteral("client_key.pub")), keys);
    QFile file(keys);
    return file.open(QIODevice::WriteOnly) &&
           file.write(server.otherPublicKey().toUtf8() + "\n") > 0;
}

QString ServerHarness::remoteBin() const {
    return server.remoteHome() + QStringLiteral("/.local/bin");
}

bool OtherVersionServer::start(const QString& version) {
    if (!base.startDaemon())
        return false;
    AppModel::Services services = base.services();
    sheettest::StandIn standIn;
    standIn.version = version;
    services.link.tools.sshPath = sheettest::standInDaemon(folder.path(), standIn);
    model = std::make_unique<AppModel>(std::move(services));
    return true;
}

// Searches every label below root; hidden labels never match, and U+200B is removed before the
// exact comparison.
bool shows(QWidget* root, const QString& text) {
    for (QLabel* label : root->findChildren<QLabel*>())
        // A long word's zero-width break chances are not part of what a user reads.
        if (label->isVisible() && QString(label->text()).remove(QChar(0x200B)) == text)
            return true;
    return false;
}

}  // namespace setuptest
