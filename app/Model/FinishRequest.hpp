// What the finish-task sheet works on: a task branch and the repository it belongs to. Identified
// by the task's worktree path. Plain value.
#pragma once

#include "Connection/TaskRecords.hpp"
#include "Model/RepoRef.hpp"

struct FinishRequest {
    RepoRef repo;
    TaskInfo task;

    const QString& id() const { return task.path; }

    friend bool operator==(const FinishRequest&, const FinishRequest&) = default;
};
