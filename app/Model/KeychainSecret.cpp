/*
 * Reads a secret from the desktop keyring by running the command-line lookup tool with a "service"
 * attribute, then turns its output into bytes. A missing tool, a run that fails or is killed by a
 * signal, or any other exit gives `Failed`. Exit 0 gives `Found` and exit 1 with no error text
 * gives `NotFound`.
 */
#include "Model/KeychainSecret.hpp"

#include "App/LogCategories.hpp"
#include "App/ProcessRunner.hpp"

#include <QStandardPaths>

namespace {

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

}  // namespace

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
        return {Outcome::Found, decode(run->standardOutput.toUtf8())};
    }
    // Exit 1 without a message means no item matched. Exit 1 with a message is an error and is
    // reported as `Failed`.
    if (run->status == 1 && run->standardError.trimmed().isEmpty()) {
        return {Outcome::NotFound, {}};
    }
    return {Outcome::Failed, {}};
}

QByteArray KeychainSecret::decode(const QByteArray& output) {
    const QString text = QString::fromUtf8(output).trimmed();
    // Text is read as hex only when it has even length, is all hex digits and does not open with
    // "{". So "48656c6c6f" becomes 5 bytes, while "abc" (odd length) and "{...}" stay as text.
    const bool hex = !text.startsWith(u'{') && text.size() % 2 == 0 &&
                     std::all_of(text.cbegin(), text.cend(), isHexDigit);
    if (hex) {
        return QByteArray::fromHex(text.toLatin1());
    }
    return text.toUtf8();
}
