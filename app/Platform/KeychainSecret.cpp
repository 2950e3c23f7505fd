/*
 * Reads a login through the secret-tool program and inspects stored items over D-Bus without
 * reading their secrets. read runs the tool and sorts its exit into found, not found or failed.
 * exists and stamp both go through searchItems, which asks the Secret Service for items by their
 * "service" attribute.
 */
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
    // Any error from ProcessRunner is logged and counts as a failure, never as "not found".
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
    // Because standard error is trimmed, status 1 with only whitespace on standard error is still
    // the silent "not found".
    if (run->status == 1 && run->standardError.trimmed().isEmpty()) {
        return {Outcome::NotFound, {}};
    }
    return {Outcome::Failed, {}};
}

namespace {

// The paths of the items whose "service" attribute is `service`: the unlocked, then the locked.
QList<QDBusObjectPath> searchItems(const QDBusConnection& bus, const QString& service) {
    if (!bus.isConnected())
        return {};
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    // The map is built from QString to QString, so the attributes go out as a{ss}, the dictionary
    // that SearchItems takes.
    QDBusArgument attributes;
    attributes.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QString>());
    attributes.beginMapEntry();
    attributes << QStringLiteral("service") << service;
    attributes.endMapEntry();
    attributes.endMap();
    search << QVariant::fromValue(attributes);
    const QDBusMessage reply = bus.call(search, QDBus::Block, kSearchTimeoutMs);
    // Any reply other than the two lists gives no items, including a D-Bus error or no answer
    // within kSearchTimeoutMs. Only error replies are logged.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        if (reply.type() == QDBusMessage::ErrorMessage)
            qCInfo(lcKeychain) << "secret search:" << reply.errorName();
        return {};
    }
    QList<QDBusObjectPath> items;
    // The lists are joined in reply order.
    for (const QVariant& found : reply.arguments())
        items << qdbus_cast<QList<QDBusObjectPath>>(found);
    return items;
}

}  // namespace

bool KeychainSecret::exists(const QDBusConnection& bus, const QString& service) {
    return !searchItems(bus, service).isEmpty();
}

QByteArray KeychainSecret::stamp(const QDBusConnection& bus, const QString& service) {
    const QList<QDBusObjectPath> items = searchItems(bus, service);
    if (items.isEmpty())
        return {};
    // Only the first item found is stamped.
    const QString item = items.first().path();
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), item,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.Secret.Item") << QStringLiteral("Modified");
    const QDBusMessage reply = bus.call(get, QDBus::Block, kSearchTimeoutMs);
    QByteArray modified;
    // When Modified can't be read, the stamp is the path followed by '@' alone, which still
    // differs from the empty result for no item. Item path P with Modified 42 gives P@42.
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1)
        modified = QByteArray::number(
            qdbus_cast<QDBusVariant>(reply.arguments().first()).variant().toULongLong());
    return item.toUtf8() + '@' + modified;
}
