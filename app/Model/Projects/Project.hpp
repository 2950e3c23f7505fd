// A project: a group of sessions that the user names in the sidebar, optionally linked to a git
// repository on one host (`ProjectRepo`) and optionally carrying a prefix for the branches of new
// tasks. Plain values, equal over all their fields; any thread.
#pragma once

#include <QString>
#include <QUuid>

#include <optional>

struct ProjectRepo {
    QString hostID;
    QString path;  // the repository's root folder, as the daemon's task.repo gave it

    friend bool operator==(const ProjectRepo&, const ProjectRepo&) = default;
};

struct Project {
    QUuid id;
    QString name;
    bool isExpanded = true;
    std::optional<ProjectRepo> repo;
    std::optional<QString> branchPrefix;  // never empty: an empty prefix is stored as none

    friend bool operator==(const Project&, const Project&) = default;
};
