// A git repository on a host: the host's id and the root folder of the repository's main
// checkout. The key of the task lists, the repository of a task elsewhere, and (as a JSON object
// {"hostID", "path"}) the element of the remembered repositories. Plain value; any thread.
#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <optional>

struct RepoRef {
    QString hostID;
    QString path;

    QJsonObject toJson() const;
    // Needs both members as strings.
    static std::optional<RepoRef> fromJson(const QJsonValue& value);

    friend bool operator==(const RepoRef&, const RepoRef&) = default;
    friend bool operator<(const RepoRef& a, const RepoRef& b) {
        return a.hostID != b.hostID ? a.hostID < b.hostID : a.path < b.path;
    }
};

size_t qHash(const RepoRef& repo, size_t seed = 0);
