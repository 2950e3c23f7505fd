#include "Platform/ProcessRunner.hpp"

#include "Platform/LogCategories.hpp"

#include <QFile>
#include <QProcess>
#include <QtConcurrent/QtConcurrentRun>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

Status prepareInput(QProcess& process, const ProcessRequest& request) {
    if (const auto* file = std::get_if<ProcessRequest::InputFile>(&request.input)) {
        QFile probe(file->path);
        if (!probe.open(QIODevice::ReadOnly)) {
            return Error(probe.errorString())
                .context(QStringLiteral("could not open ") + file->path);
        }
        process.setStandardInputFile(file->path);
    } else if (std::holds_alternative<ProcessRequest::NullInput>(request.input)) {
        process.setStandardInputFile(QProcess::nullDevice());
    }
    return {};
}

}  // namespace

Result<ProcessResult> ProcessRunner::run(const ProcessRequest& request) {
    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    if (request.environment) {
        process.setProcessEnvironment(*request.environment);
    }
    if (request.discardStandardError) {
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    if (Status input = prepareInput(process, request); !input) {
        return input.error();
    }
    // Runs in the child between fork and exec, where only async-signal-safe calls belong (prctl
    // and setpgid are). The tool dies with the thread that waits for it, so an app that quits
    // while a tool hangs (a daemon build that never answers --version) leaves nothing running.
    process.setChildProcessModifier([ownGroup = request.ownProcessGroup] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (ownGroup)
            ::setpgid(0, 0);
    });

    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(-1)) {
        return Error(process.errorString())
            .context(QStringLiteral("could not start ") + request.program);
    }
    if (const auto* text = std::get_if<QByteArray>(&request.input)) {
        process.write(*text);
        process.closeWriteChannel();
    }

    ProcessResult result;
    // Waiting reads both pipes as data arrives, so a tool that fills one of them never stalls.
    if (!process.waitForFinished(request.timeoutMs)) {
        qCWarning(lcProcess) << request.program << "ran longer than" << request.timeoutMs
                             << "ms; killing it";
        result.timedOut = true;
        if (request.ownProcessGroup && process.processId() > 0)
            ::kill(-pid_t(process.processId()), SIGKILL);
        process.kill();
        process.waitForFinished(-1);
    }
    result.status = process.exitCode();
    result.signalled = process.exitStatus() == QProcess::CrashExit;
    result.rawStandardOutput = process.readAllStandardOutput();
    result.standardOutput = QString::fromUtf8(result.rawStandardOutput);
    if (!request.discardStandardError) {
        result.standardError = QString::fromUtf8(process.readAllStandardError());
    }
    return result;
}

QFuture<Result<ProcessResult>> ProcessRunner::runAsync(ProcessRequest request) {
    return QtConcurrent::run([request = std::move(request)] { return run(request); });
}
