// What the project sheet does: create a project (taking one session along, when given) or link an
// existing project to a git repository. Its identity is "new" for every new project and the
// project's id for a link, so the sidebar presents one sheet per identity. Plain value; any thread.
#pragma once

#include <QString>

#include <optional>

#include "Model/Projects/Project.hpp"
#include "Model/SessionSelection.hpp"

struct ProjectSheetMode {
    enum class Kind { New, Link };

    Kind kind = Kind::New;
    std::optional<SessionSelection> member;  // New: the session that moves into the project
    Project project;                         // Link: the project to link

    static ProjectSheetMode newProject(std::optional<SessionSelection> member = std::nullopt) {
        return {Kind::New, std::move(member), Project{}};
    }
    static ProjectSheetMode link(Project project) {
        return {Kind::Link, std::nullopt, std::move(project)};
    }

    QString id() const {
        return kind == Kind::New ? QStringLiteral("new")
                                 : project.id.toString(QUuid::WithoutBraces);
    }

    friend bool operator==(const ProjectSheetMode&, const ProjectSheetMode&) = default;
};
