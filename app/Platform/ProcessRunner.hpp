// Runs one system tool to its end: an executable path and an argument vector (never a shell),
// standard input from a text, a file or the null device, both outputs read to their end at the
// same time, decoded as UTF-8 with invalid sequences replaced.
//
// `run` blocks the calling thread until the tool has ended: call it on a worker thread (or through
// `runAsync`, which uses the global thread pool), never on the GUI thread. It keeps no state and
// may run on several threads at once. A tool that cannot be started is an error value; any exit
// status, zero or not, is a result for the caller to judge.
#pragma once

#include "Platform/Result.hpp"

#include <QByteArray>
#include <QFuture>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

struct ProcessRequest {
    struct NullInput {};
    struct InputFile {
        QString path;
    };

    QString program;  // absolute path of the executable
    QStringList arguments;
    std::variant<NullInput, QByteArray, InputFile> input = NullInput{};
    // Standard error goes to the null device and is never read.
    bool discardStandardError = false;
    // The child's environment; the app's own when unset.
    std::optional<QProcessEnvironment> environment;
    // Ends the tool (SIGKILL) when it runs longer; -1 waits for ever.
    int timeoutMs = -1;
    // The tool leads a process group of its own, and the time-out ends the whole group, so
    // nothing it started (a login shell's start-up commands) outlives it.
    bool ownProcessGroup = false;
};

struct ProcessResult {
    // The exit code, or the number of the signal that ended the tool.
    int status = 0;
    bool signalled = false;
    bool timedOut = false;
    QString standardOutput;
    QString standardError;
    // Standard output as the tool wrote it, for tools whose output is bytes rather than text.
    QByteArray rawStandardOutput;
};

class ProcessRunner {
  public:
    // Fails when the input file cannot be opened (before anything starts) or the tool cannot be
    // started, with "could not start <program>" and the system's reason as the cause.
    static Result<ProcessResult> run(const ProcessRequest& request);

    // `run` on the global thread pool; the future's continuation decides where results land
    // (hand them to GUI objects with a queued call).
    static QFuture<Result<ProcessResult>> runAsync(ProcessRequest request);
};
