/*
 * Encodes a selection as compact JSON and decodes it strictly. The hash mixes both ids, so
 * selections that compare equal hash equally.
 */
#include "Model/SessionSelection.hpp"

#include <QJsonDocument>
#include <QJsonObject>

QByteArray SessionSelection::toJson() const {
    const QJsonObject object{{QStringLiteral("hostID"), hostID},
                             {QStringLiteral("sessionID"), sessionID}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<SessionSelection> SessionSelection::fromJson(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue host = document.object().value(QStringLiteral("hostID"));
    const QJsonValue session = document.object().value(QStringLiteral("sessionID"));
    // A missing member reads as undefined and fails here, as does a number; extra members are
    // ignored.
    if (!host.isString() || !session.isString())
        return std::nullopt;
    return SessionSelection{host.toString(), session.toString()};
}

size_t qHash(const SessionSelection& selection, size_t seed) {
    return qHashMulti(seed, selection.hostID, selection.sessionID);
}
