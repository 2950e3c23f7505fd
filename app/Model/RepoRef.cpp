/*
 * Reads and writes a repository reference as the JSON object {"hostID", "path"}; both members must
 * be strings to read back, and hashing combines the same two members that equality compares.
 */
#include "Model/RepoRef.hpp"

#include <QJsonValue>

QJsonObject RepoRef::toJson() const {
    return QJsonObject{{QStringLiteral("hostID"), hostID}, {QStringLiteral("path"), path}};
}

std::optional<RepoRef> RepoRef::fromJson(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonValue host = value.toObject().value(QStringLiteral("hostID"));
    const QJsonValue path = value.toObject().value(QStringLiteral("path"));
    if (!host.isString() || !path.isString())
        return std::nullopt;
    return RepoRef{host.toString(), path.toString()};
}

size_t qHash(const RepoRef& repo, size_t seed) {
    return qHashMulti(seed, repo.hostID, repo.path);
}
