// What the finish-task sheet works on: a task branch of a repository on a host, as the sidebar
// last listed it. Its identity is the task's worktree folder, so the sidebar presents one sheet per
// task. Plain value; any thread.
#pragma once

#include "Connection/TaskRecords.hpp"
#include "Model/RepoRef.hpp"

struct FinishRequest {
    RepoRef repo;   // the repository's main folder on its host
    TaskInfo task;  // the listing, possibly old: the sheet asks the host afresh before it offers

    QString id() const { return task.path; }

    friend bool operator==(const FinishRequest&, const FinishRequest&) = default;
};
