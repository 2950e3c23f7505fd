#include "Platform/KeychainSecret.hpp"

#include "Platform/LogCategories.hpp"
#include "Platform/ProcessRunner.hpp"

#include <QStandardPaths>

KeychainSecret::Result KeychainSecret::read(const QString& service) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("secret-tool"));
    if (tool.isEmpty()) {
        qCInfo(lcKeychain) << "secret-tool is not installed";
        return {Outcome::Failed, {}};
    }
    ProcessRequest request;
    request.program = tool;
    request.arguments = {QStringLiteral("lookup"), QStringLiteral("service"), service};
    auto run = ProcessRunner::run(request);
    if (!run) {
        qCInfo(lcKeychain) << run.error().fullText();
        return {Outcome::Failed, {}};
    }
    if (run->signalled) {
        return {Outcome::Failed, {}};
    }
    if (run->status == 0) {
        return {Outcome::Found, run->rawStandardOutput};
    }
    if (run->status == 1 && run->standardError.trimmed().isEmpty()) {
        return {Outcome::NotFound, {}};
    }
    return {Outcome::Failed, {}};
}
