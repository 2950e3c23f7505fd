// What the project sheet is opened for: a new project, optionally with a first member session, or
// linking an existing project to a git repository. Identified by "new" (with the member's key) or
// by the project's id. Plain value.
#pragma once

#include <QString>

#include <optional>

#include "Model/Project.hpp"
#include "Model/SessionSelection.hpp"

struct ProjectSheetMode {
    enum class Kind { New, Link };

    Kind kind = Kind::New;
    std::optional<SessionSelection> member;  // New: the session that joins the new project
    std::optional<Project> project;          // Link: the project to link

    static ProjectSheetMode makeNew(std::optional<SessionSelection> member = std::nullopt) {
        return {Kind::New, std::move(member), std::nullopt};
    }
    static ProjectSheetMode link(const Project& project) {
        return {Kind::Link, std::nullopt, project};
    }
    QString id() const {
        if (kind == Kind::Link)
            return project->id.toString(QUuid::WithoutBraces);
        return QStringLiteral("new") + (member ? QLatin1Char(':') + member->key() : QString());
    }

    friend bool operator==(const ProjectSheetMode&, const ProjectSheetMode&) = default;
};
