// The app's records of the task and worktree methods (Wire.hpp's rules):
//   task.list CwdParams -> QList<TaskInfo>      task.repo CwdParams -> RepoInfo
//   task.finish TaskFinishParams -> FinishResult
//   worktree.remove RemoveWorktreeParams -> Empty
// E = the app encodes the record, D = it decodes it. Plain values; safe on any thread.
#pragma once

#include "Connection/Wire.hpp"

#include <QList>
#include <QString>

#include <optional>

// (D) One task branch of a repository. Identified by `path`.
struct TaskInfo {
    QString branch;
    QString base;
    QString path;  // the folder of its worktree
    qint64 ahead = 0;
    qint64 behind = 0;
    bool dirty = false;
    std::optional<QString> review;  // the pull or merge request recorded for the branch
    std::optional<QString> head;    // the branch's commit; older daemons do not say

    // The task's short name: the last non-empty piece of `branch` split at "/", else `branch`.
    QString name() const;

    friend bool operator==(const TaskInfo&, const TaskInfo&) = default;
};
size_t qHash(const TaskInfo& task, size_t seed = 0);

// (E) What task.finish does with the branch.
enum class FinishAction { Merge, Push, Keep, Discard };
QString finishActionText(FinishAction action);

// (E) Parameters of task.list and task.repo: a folder inside the repository.
struct CwdParams {
    QString cwd;
};

// (D) Result of task.repo: the main repository root and its current branch.
struct RepoInfo {
    QString path;
    std::optional<QString> branch;
};

// (E) Parameters of task.finish; `force` allows throwing uncommitted changes away. With `head`
// the daemon finishes the branch only while it is still at that commit (older daemons ignore it).
struct TaskFinishParams {
    QString cwd;
    QString branch;
    FinishAction action = FinishAction::Merge;
    bool force = false;
    std::optional<QString> head;
};

// (D) Result of task.finish: the pull or merge request opened, when there is one.
struct FinishResult {
    std::optional<QString> url;
};

// (E) Parameters of worktree.remove: the worktree of session `id`.
struct RemoveWorktreeParams {
    QString id;
    bool force = false;
};

namespace Wire {
template <>
Result<QList<TaskInfo>> decode<QList<TaskInfo>>(const nlohmann::json& value);
template <>
Result<TaskInfo> decode<TaskInfo>(const nlohmann::json& value);
template <>
Result<RepoInfo> decode<RepoInfo>(const nlohmann::json& value);
template <>
Result<FinishResult> decode<FinishResult>(const nlohmann::json& value);
nlohmann::json encode(const CwdParams& record);
nlohmann::json encode(const TaskFinishParams& record);
nlohmann::json encode(const RemoveWorktreeParams& record);
}  // namespace Wire
