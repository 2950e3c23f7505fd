#include "Model/Usage/ClaudeLogin.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <cmath>

#include "Model/Usage/UsageDates.hpp"

namespace {

constexpr int kKeyringTimeoutMs = 2 * 60 * 1000;
// A login record is a few hundred bytes; more than this is no record (and is not read whole).
constexpr qint64 kMostRecordBytes = 1024 * 1024;

ClaudeLoginProblem apiKey() {
    return {ClaudeLogin::tr("Claude Code uses an API key, which has no subscription limits."),
            false};
}

}  // namespace

ClaudeLogin::Places ClaudeLogin::Places::standard(const QDBusConnection& bus) {
    const QString folder = qEnvironmentVariableIsSet("CLAUDE_CONFIG_DIR")
                               ? qEnvironmentVariable("CLAUDE_CONFIG_DIR")
                               : QDir::home().filePath(QStringLiteral(".claude"));
    Places places;
    places.credentialsFile = QDir(folder).filePath(QStringLiteral(".credentials.json"));
    places.keyringStamp = [bus] {
        return KeychainSecret::stamp(bus, QString::fromLatin1(kService));
    };
    // A keyring prompt left unanswered must not hold the usage passes for ever.
    places.readKeyring = [] {
        return KeychainSecret::read(QString::fromLatin1(kService), kKeyringTimeoutMs);
    };
    return places;
}

QString ClaudeLogin::deniedMessage() {
    return ClaudeLogin::tr(
        "Pivra may not read Claude Code's login. Turn usage on again and allow access when your "
        "keyring asks.");
}

QString ClaudeLogin::unsendableMessage() {
    return ClaudeLogin::tr(
        "Claude Code's stored login holds characters Pivra can't send. Log in to Claude Code "
        "again.");
}

bool ClaudeLogin::isSendable(const QString& token) {
    for (const QChar c : token)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    return true;
}

QString ClaudeLogin::expiredMessage() {
    return ClaudeLogin::tr("Claude Code's login expired. Using Claude Code renews it.");
}

bool ClaudeLogin::hasLogin(const Places& places) {
    return !stamp(places).isEmpty();
}

QByteArray ClaudeLogin::stamp(const Places& places) {
    const QByteArray file = QFile::encodeName(places.credentialsFile);
    struct stat info {};
    if (::stat(file.constData(), &info) == 0 && S_ISREG(info.st_mode)) {
        // Whether the CLI replaces the file or writes it in place, one of these moves.
        const QList<qint64> parts{qint64(info.st_dev),          qint64(info.st_ino),
                                  qint64(info.st_size),         qint64(info.st_mtim.tv_sec),
                                  qint64(info.st_mtim.tv_nsec), qint64(info.st_ctim.tv_sec),
                                  qint64(info.st_ctim.tv_nsec)};
        QByteArray stamp = "file";
        for (const qint64 part : parts)
            stamp += ':' + QByteArray::number(part);
        return stamp;
    }
    const QByteArray keyring = places.keyringStamp ? places.keyringStamp() : QByteArray();
    return keyring.isEmpty() ? QByteArray() : "keyring:" + keyring;
}

ClaudeLoginRead ClaudeLogin::accessToken(const Places& places, const QDateTime& now) {
    if (QFileInfo::exists(places.credentialsFile)) {
        QFile file(places.credentialsFile);
        if (!file.open(QIODevice::ReadOnly))
            return ClaudeLoginProblem{deniedMessage(), true};
        return fromRecord(file.read(kMostRecordBytes + 1), now);
    }
    const KeychainSecret::Result stored =
        places.readKeyring ? places.readKeyring() : KeychainSecret::Result{};
    switch (stored.outcome) {
        case KeychainSecret::Outcome::Found:
            return fromRecord(stored.secret, now);
        case KeychainSecret::Outcome::NotFound:
            return ClaudeLoginProblem{
                ClaudeLogin::tr("Claude Code isn't logged in on this computer."), false};
        case KeychainSecret::Outcome::Failed:
            break;
    }
    return ClaudeLoginProblem{deniedMessage(), true};
}

ClaudeLoginRead ClaudeLogin::fromRecord(const QByteArray& json, const QDateTime& now) {
    if (json.size() > kMostRecordBytes)
        return apiKey();
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonValue oauth = document.object().value(QStringLiteral("claudeAiOauth"));
    if (!document.isObject() || !oauth.isObject())
        return apiKey();
    const QJsonValue token = oauth.toObject().value(QStringLiteral("accessToken"));
    const QJsonValue expiresAt = oauth.toObject().value(QStringLiteral("expiresAt"));
    if (!token.isString())
        return apiKey();
    if (!isSendable(token.toString()))
        return ClaudeLoginProblem{unsendableMessage(), false};
    if (expiresAt.isUndefined() || expiresAt.isNull())
        return ClaudeToken{token.toString(), std::nullopt};
    if (!expiresAt.isDouble())
        return apiKey();
    // Milliseconds since 1970. One beyond the representable years is far past or far future.
    const double seconds = expiresAt.toDouble() / 1000.0;
    if (seconds < double(now.toMSecsSinceEpoch()) / 1000.0)
        return ClaudeLoginProblem{expiredMessage(), false};
    return ClaudeToken{token.toString(), UsageDates::fromUnixSeconds(seconds)};
}
