#include "Platform/KeychainSecret.hpp"

#include "Platform/LogCategories.hpp"
#include "Platform/ProcessRunner.hpp"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QStandardPaths>

namespace {

// The Secret Service answers a search at once; a bus that does not is no store to wait for.
constexpr int kSearchTimeoutMs = 5000;

}  // namespace

KeychainSecret::Result KeychainSecret::read(const QString& service, int timeoutMs) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("secret-tool"));
    if (tool.isEmpty()) {
        qCInfo(lcKeychain) << "secret-tool is not installed";
        return {Outcome::Failed, {}};
    }
    ProcessRequest request;
    request.program = tool;
    request.arguments = {QStringLiteral("lookup"), QStringLiteral("service"), service};
    request.timeoutMs = timeoutMs;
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

bool KeychainSecret::exists(const QDBusConnection& bus, const QString& service) {
    if (!bus.isConnected())
        return false;
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    QDBusArgument attributes;
    attributes.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QString>());
    attributes.beginMapEntry();
    attributes << QStringLiteral("service") << service;
    attributes.endMapEntry();
    attributes.endMap();
    search << QVariant::fromValue(attributes);
    const QDBusMessage reply = bus.call(search, QDBus::Block, kSearchTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        if (reply.type() == QDBusMessage::ErrorMessage)
            qCInfo(lcKeychain) << "secret search:" << reply.errorName();
        return false;
    }
    // The unlocked items, then the locked ones.
    for (const QVariant& found : reply.arguments())
        if (!qdbus_cast<QList<QDBusObjectPath>>(found).isEmpty())
            return true;
    return false;
}
