/*
 * Finds the user's login shell and runs it as a login shell to print its PATH. `shell` picks the
 * program, `capture` runs it through ProcessRunner and keeps only a clean exit with valid UTF-8
 * output, and `captureAsync` does both off the calling thread.
 */
#include "Platform/LoginShellPath.hpp"

#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <pwd.h>
#include <unistd.h>

#include "Platform/LogCategories.hpp"
#include "Platform/ProcessRunner.hpp"

QString LoginShellPath::shell(const QProcessEnvironment& environment) {
    const QString fromEnvironment = environment.value(QStringLiteral("SHELL"));
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // getpwuid is not thread-safe; getpwuid_r is.
    passwd entry{};
    passwd* found = nullptr;
    // The entry's strings are stored in this buffer; if getpwuid_r fails (for example ERANGE) or
    // finds no entry, /bin/sh is returned.
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_shell && *found->pw_shell)
        return QString::fromLocal8Bit(found->pw_shell);
    return QStringLiteral("/bin/sh");
}

std::optional<QString> LoginShellPath::capture(const QString& shell, int timeoutMs) {
    ProcessRequest request;
    request.program = shell;
    request.arguments = {QStringLiteral("-lc"), QStringLiteral("printf '%s' \"$PATH\"")};
    request.discardStandardError = true;
    request.timeoutMs = timeoutMs;
    request.ownProcessGroup = true;
    const auto result = ProcessRunner::run(request);
    if (!result) {
        qCInfo(lcProcess) << "the login shell did not start:" << result.error().fullText();
        return std::nullopt;
    }
    if (result->timedOut || result->signalled || result->status != 0)
        return std::nullopt;
    // Stateless decoding plus the hasError check rejects output with invalid UTF-8 instead of
    // quietly replacing the bad bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(result->rawStandardOutput);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

QFuture<std::optional<QString>> LoginShellPath::captureAsync() {
    // The shell is chosen on the calling thread from the process environment, and only that string
    // is captured by the pool task.
    const QString chosen = shell(QProcessEnvironment::systemEnvironment());
    return QtConcurrent::run([chosen] { return capture(chosen); });
}
