#include "Model/Hosts/RemoteInstaller.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include "Connection/Host.hpp"
#include "Model/Hosts/DaemonVersionReader.hpp"
#include "Platform/LogCategories.hpp"
#include "Platform/ProcessRunner.hpp"

namespace {

QStringList words(const QString& text) {
    return text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

// Runs `command` through the server's shell; its standard output, or ssh's error.
Result<QString> ssh(const QString& alias, const QString& command, const LinkTools& tools,
                    std::optional<QString> inputFile = std::nullopt) {
    if (!Host::isValidSshAlias(alias))
        return Error(LinkError::badAlias(alias).description());
    ProcessRequest request;
    request.program = tools.sshPath;
    request.arguments = {"-T", "-o", "BatchMode=yes", "--", alias, command};
    request.environment = tools.environment;
    if (inputFile)
        request.input = ProcessRequest::InputFile{*inputFile};
    auto result = ProcessRunner::run(request);
    if (!result)
        return result.error();
    if (result->status == 0)
        return result->standardOutput;
    const QString message = result->standardError.trimmed();
    return Error(message.isEmpty()
                     ? RemoteInstaller::tr("ssh exited with status %1.").arg(result->status)
                     : message);
}

// Where a file is copied to before it replaces its target.
QString temporaryPath(const QString& name) {
    return "\"$HOME/.local/bin/." + name + ".new\"";
}

}  // namespace

QString RemoteInstaller::uploadCommand(const QString& name) {
    const QString temp = temporaryPath(name);
    return "mkdir -p \"$HOME/.local/bin\" && cat > " + temp + " && chmod 755 " + temp;
}

QString RemoteInstaller::settleCommand(const QStringList& names) {
    QStringList temps;
    QStringList moves;
    for (const QString& name : names) {
        temps << temporaryPath(name);
        moves << "mv -f " + temporaryPath(name) + " \"$HOME/.local/bin/" + name + "\"";
    }
    return "if " + temps.front() + " --version; then " + moves.join(" && ") +
           "; else status=$?; rm -f " + temps.join(" ") + "; exit $status; fi";
}

QString RemoteInstaller::removeCommand(const QStringList& names) {
    QStringList temps;
    for (const QString& name : names)
        temps << temporaryPath(name);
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

Result<QString> RemoteInstaller::install(const QString& alias, const LinkTools& tools) {
    auto uname = ssh(alias, "uname -sm", tools);
    if (!uname)
        return uname.error();
    auto files = binaries(uname->trimmed(), tools);
    if (!files)
        return files.error();
    QStringList names;
    for (const auto& [name, file] : *files) {
        qCInfo(lcHosts) << "copying" << name << "to" << alias;
        names << name;
        if (auto uploaded = ssh(alias, uploadCommand(name), tools, file); !uploaded) {
            (void)ssh(alias, removeCommand(names), tools);
            return uploaded.error();
        }
    }
    // The copies replace what was installed only once the daemon runs there; a copy the server
    // cannot run (its loader lacks something) is removed, and an earlier installation stays.
    auto version = ssh(alias, settleCommand(names), tools);
    if (!version) {
        qCWarning(lcHosts) << "the daemon does not run on" << alias << version.error().message();
        return Error(tr("Pivra's background service doesn't run on this server: %1")
                         .arg(version.error().message()));
    }
    const QStringList pieces = words(*version);
    return pieces.isEmpty() ? *version : pieces.last().trimmed();
}

QFuture<Result<QString>> RemoteInstaller::installAsync(const QString& alias,
                                                       const LinkTools& tools) {
    return QtConcurrent::run([alias, tools] { return install(alias, tools); });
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
