// One session on one host: the selection of the main window, the value that opens a changes
// window, the members of the open companion terminals, and (as its key "<hostID>/<sessionID>") the
// identifier of the session's notification and the key of the seen answers and task maps. Plain
// value; any thread.
#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

#include <optional>

struct SessionSelection {
    QString hostID;
    QString sessionID;

    // The session key: the host id, "/" and the session id.
    QString key() const { return keyOf(hostID, sessionID); }
    static QString keyOf(const QString& hostID, const QString& sessionID) {
        return hostID + QLatin1Char('/') + sessionID;
    }

    // {"hostID": ..., "sessionID": ...}; decoding needs both members as strings.
    QByteArray toJson() const;
    static std::optional<SessionSelection> fromJson(const QByteArray& json);

    friend bool operator==(const SessionSelection&, const SessionSelection&) = default;
};

size_t qHash(const SessionSelection& selection, size_t seed = 0);
