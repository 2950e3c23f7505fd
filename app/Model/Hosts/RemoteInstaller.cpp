#include "Model/Hosts/RemoteInstaller.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include "Connection/Host.hpp"
#include "Connection/RemoteShell.hpp"
#include "Connection/SshErrorText.hpp"
#include "Model/Hosts/DaemonVersionReader.hpp"
#include "Model/Hosts/ShellPathProblem.hpp"
#include "Platform/LogCategories.hpp"
#include "Platform/ProcessRunner.hpp"

namespace {

QStringList words(const QString& text) {
    return text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

// What ssh says when a connection that was up stops answering or goes away.
bool isLostConnection(const QString& text) {
    static const char* const texts[] = {"not responding",   "closed by remote host", "Broken pipe",
                                        "Connection reset", "Connection closed",     "timed out"};
    for (const char* lost : texts)
        if (text.contains(QLatin1String(lost), Qt::CaseInsensitive))
            return true;
    return false;
}

Error lostConnection(const QString& why) {
    return Error(RemoteInstaller::tr("The connection to the server was lost: %1").arg(why));
}

// Whether the server was reached by an earlier step of the same install.
enum class Earlier { NotReached, Reached };

// Runs `body` (sh syntax) on the server whatever its login shell, bounded by `limits` and
// `deadline`; the body's output, or why it failed: the body's own output when it ran and failed,
// ssh's error, or a connection that was lost (the server had been reached: by an earlier step, or
// by this one, whose script began) or never made.
Result<QString> ssh(const QString& alias, const QString& body, const LinkTools& tools,
                    const RemoteInstaller::Limits& limits, std::chrono::seconds deadline,
                    Earlier earlier, std::optional<QString> inputFile = std::nullopt) {
    if (!Host::isValidSshAlias(alias))
        return Error(LinkError::badAlias(alias).description());
    ProcessRequest request;
    request.program = tools.sshPath;
    request.arguments = {"-T",
                         "-o",
                         "BatchMode=yes",
                         "-o",
                         QStringLiteral("ConnectTimeout=%1").arg(limits.connect.count()),
                         "-o",
                         QStringLiteral("ServerAliveInterval=%1").arg(limits.aliveInterval.count()),
                         "-o",
                         QStringLiteral("ServerAliveCountMax=%1").arg(limits.aliveCount),
                         "--",
                         alias,
                         RemoteShell::forAnyShell(RemoteShell::answering(body))};
    request.environment = tools.environment;
    request.timeoutMs = static_cast<int>(std::chrono::milliseconds(deadline).count());
    request.ownProcessGroup = true;
    if (inputFile)
        request.input = ProcessRequest::InputFile{*inputFile};
    auto result = ProcessRunner::run(request);
    if (!result)
        return result.error();
    const bool reached = earlier == Earlier::Reached || RemoteShell::began(result->standardOutput);
    const auto lost = [reached](const QString& why) {
        return reached ? lostConnection(why)
                       : Error(RemoteInstaller::tr("Couldn't connect to the server: %1").arg(why));
    };
    if (result->timedOut)
        return lost(RemoteInstaller::tr("the step didn't end within %n second(s).", nullptr,
                                        int(deadline.count())));
    if (const auto answer = RemoteShell::answerIn(result->standardOutput)) {
        if (answer->status == 0)
            return answer->text;
        return Error(
            answer->text.isEmpty()
                ? RemoteInstaller::tr("The command exited with status %1.").arg(answer->status)
                : answer->text);
    }
    // ssh's cause without the server's login banner that comes before it.
    const QString message = SshErrorText::cause(result->standardError);
    if (message != result->standardError.trimmed())
        qCInfo(lcHosts) << "ssh to" << alias << "said:" << result->standardError.trimmed();
    // ssh's own failures end it with status 255; a connection it had made and lost is said so.
    if (result->status == 255) {
        // Quietly (LogLevel above INFO hides "Timeout, server not responding"): a link that died.
        if (message.isEmpty())
            return lost(RemoteInstaller::tr("ssh exited with status %1.").arg(255));
        if (isLostConnection(message) && !message.contains("connect to host") &&
            !message.contains("banner exchange"))
            return lost(message);
        return Error(message);
    }
    // The command did not run to its end (a shell that could not run it, a killed session).
    if (const auto shell = ShellPathProblem::find(result->standardError))
        return Error(ShellPathProblem::advice(*shell));
    const QString said = message.isEmpty() ? result->standardOutput.trimmed() : message;
    return Error(
        said.isEmpty()
            ? RemoteInstaller::tr("The server's shell ended with status %1 before the "
                                  "command finished.")
                  .arg(result->status)
            : RemoteInstaller::tr("The server's shell didn't run the command: %1").arg(said));
}

// Where a file is copied to before it replaces its target: a name of this attempt alone, so an
// attempt whose connection died cannot race a later one for the same file.
QString temporaryPath(const QString& name, const QString& attempt) {
    return "\"$HOME/.local/bin/." + name + "." + attempt + ".new\"";
}

QString newAttempt() {
    return QString::number(QRandomGenerator::system()->generate64(), 16);
}

}  // namespace

QString RemoteInstaller::uploadCommand(const QString& name, const QString& attempt) {
    const QString temp = temporaryPath(name, attempt);
    // The copies of earlier attempts first: one whose clean-up could not connect stays hidden
    // there otherwise, as the copies of the name without an attempt of older versions do.
    const QString leftovers =
        "rm -f \"$HOME/.local/bin/." + name + ".new\" \"$HOME\"/.local/bin/." + name + ".*.new";
    return "mkdir -p \"$HOME/.local/bin\" && " + leftovers + " && cat > " + temp +
           " && chmod 755 " + temp;
}

QString RemoteInstaller::settleCommand(const QStringList& names, const QString& attempt) {
    QStringList temps;
    QStringList moves;
    QStringList checks;
    for (const QString& name : names) {
        const QString temp = temporaryPath(name, attempt);
        temps << temp;
        moves << "mv -f " + temp + " \"$HOME/.local/bin/" + name + "\"";
        // The daemon's version is the answer; every other program shows it runs.
        checks.prepend(name == names.front() ? temp + " --version" : temp + " --help >/dev/null");
    }
    return "if " + checks.join(" && ") + "; then " + moves.join(" && ") +
           "; else status=$?; rm -f " + temps.join(" ") + "; exit $status; fi";
}

QString RemoteInstaller::removeCommand(const QStringList& names, const QString& attempt) {
    QStringList temps;
    for (const QString& name : names)
        temps << temporaryPath(name, attempt);
    return "rm -f " + temps.join(" ");
}

Result<QList<std::pair<QString, QString>>> RemoteInstaller::binaries(const QString& answer,
                                                                     const LinkTools& tools) {
    const QStringList pieces = words(answer);
    const Error unsupported(tr("Pivra has no build for %1.").arg(answer));
    if (pieces.size() != 2)
        return unsupported;
    QString processor;
    if (pieces[1] == "x86_64" || pieces[1] == "amd64")
        processor = "x86_64";
    else if (pieces[1] == "aarch64" || pieces[1] == "arm64")
        processor = "aarch64";
    else
        return unsupported;
    const auto missing = [](const QString& platform) {
        return Error(tr("This copy of Pivra doesn't include the %1 build.").arg(platform));
    };
    if (pieces[0] == "Linux") {
        const QDir folder(QDir(tools.resourcesPath).filePath("remote/linux-" + processor));
        const QFileInfo daemon(folder.filePath("pivrad"));
        if (tools.resourcesPath.isEmpty() || !daemon.isFile() || !daemon.isExecutable())
            return missing("Linux " + processor);
        return QList<std::pair<QString, QString>>{{"pivrad", folder.filePath("pivrad")},
                                                  {"pivra", folder.filePath("pivra")}};
    }
    // The Linux app folder carries no macOS build; a macOS server always lacks it.
    if (pieces[0] == "Darwin")
        return missing("macOS");
    return unsupported;
}

Result<QString> RemoteInstaller::install(const QString& alias, const LinkTools& tools,
                                         const Limits& limits) {
    auto uname = ssh(alias, "uname -sm", tools, limits, limits.step, Earlier::NotReached);
    if (!uname)
        return uname.error();
    auto files = binaries(uname->trimmed(), tools);
    if (!files)
        return files.error();
    const QString attempt = newAttempt();
    QStringList names;
    for (const auto& [name, file] : *files) {
        qCInfo(lcHosts) << "copying" << name << "to" << alias;
        names << name;
        if (auto uploaded = ssh(alias, uploadCommand(name, attempt), tools, limits, limits.upload,
                                Earlier::Reached, file);
            !uploaded) {
            (void)ssh(alias, removeCommand(names, attempt), tools, limits, limits.step,
                      Earlier::Reached);
            return uploaded.error();
        }
    }
    // The copies replace what was installed only once they run there; a copy the server cannot
    // run (its loader lacks something) is removed, and an earlier installation stays.
    auto version =
        ssh(alias, settleCommand(names, attempt), tools, limits, limits.step, Earlier::Reached);
    if (!version) {
        qCWarning(lcHosts) << "the daemon does not run on" << alias << version.error().message();
        if (version.error().message().startsWith(lostConnection(QString()).message()))
            return version.error();
        return Error(tr("Pivra's background service doesn't run on this server: %1")
                         .arg(version.error().message()));
    }
    const QStringList pieces = words(*version);
    return pieces.isEmpty() ? *version : pieces.last().trimmed();
}

QFuture<Result<QString>> RemoteInstaller::installAsync(const QString& alias, const LinkTools& tools,
                                                       const Limits& limits) {
    static QMutex mutex;
    static QHash<QString, QFuture<Result<QString>>> running;
    const QMutexLocker lock(&mutex);
    if (const auto it = running.constFind(alias); it != running.constEnd() && !it->isFinished())
        return *it;
    auto future =
        QtConcurrent::run([alias, tools, limits] { return install(alias, tools, limits); });
    running.insert(alias, future);
    return future;
}

std::optional<QString> RemoteInstaller::versionOf(const QString& daemonPath,
                                                  std::chrono::milliseconds timeout) {
    if (daemonPath.isEmpty())
        return std::nullopt;
    ProcessRequest request;
    request.program = daemonPath;
    request.arguments = {"--version"};
    request.timeoutMs = static_cast<int>(timeout.count());
    auto result = ProcessRunner::run(request);
    if (!result || result->timedOut)
        return std::nullopt;
    const QStringList pieces = words(result->standardOutput);
    if (pieces.isEmpty())
        return std::nullopt;
    return pieces.last().trimmed();
}

std::optional<QString> RemoteInstaller::bundledVersion() {
    return DaemonVersionReader::bundled()->version();
}
