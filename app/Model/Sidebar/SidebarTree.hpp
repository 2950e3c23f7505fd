// The sidebar as rows, computed from the root model on every call and holding nothing between
// calls: first one section per project (its header, then, while expanded, the tree of each member
// or "Drag sessions here"), then one section per host (its header, the sessions outside projects,
// the repositories that have tasks but no session in their main checkout, and a row that invites a
// first session on a connected host without any).
//
// A session's tree is its row followed by the task branches it anchors (it is the oldest session
// in the repository's main checkout); a task branch is the sessions working in the task's worktree
// or, while none does, a row for the task itself, indented one step. Every listed session thus has
// exactly one row: task sessions stand under their task, never among project members or the
// sessions outside projects.
//
// It also carries what the rows need beyond their place: attention counts of headers, the done
// flag, preset and task of session rows, and each row's drop target. `drop` applies dropped
// "<hostID>/<sessionID>" texts to a target through the project store.
//
// Reads the model's hosts, project store, task store, presets and seen answers; GUI thread.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

#include "Connection/SessionRecords.hpp"
#include "Connection/TaskRecords.hpp"
#include "Model/AppModel.hpp"
#include "Model/Projects/Project.hpp"
#include "Model/RepoRef.hpp"
#include "Model/SessionSelection.hpp"
#include "Model/Settings/AgentPreset.hpp"

class HostConnection;

class SidebarTree {
  public:
    // The orange "needs input" and green "done" pills of a header.
    struct Counts {
        int blocked = 0;
        int done = 0;
        friend bool operator==(const Counts&, const Counts&) = default;
    };

    // Where a row takes dropped sessions: into a project, or (with no project) out of their
    // explicit project, then only sessions of `onlyFromHost`.
    struct DropTarget {
        std::optional<QUuid> project;
        std::optional<QString> onlyFromHost;
        friend bool operator==(const DropTarget&, const DropTarget&) = default;
    };

    struct Row {
        enum class Kind {
            ProjectHeader,
            DragHere,  // "Drag sessions here": an expanded project without members
            HostHeader,
            Session,
            Repo,  // a repository with tasks but no anchor session
            Task,  // a task without sessions
            EmptyHost,
        };

        Kind kind = Kind::Session;
        // Unique among the rows of one build, and the same for the same thing across builds.
        QString key;
        int indent = 0;                  // steps of 16 points: 1 for the rows of a task branch
        QPointer<HostConnection> host;   // all but project rows
        std::optional<Project> project;  // the section's project (headers, members, DragHere)
        std::optional<DropTarget> drop;

        // Headers: members (project) or sessions outside projects (host), and their pills.
        int memberCount = 0;
        Counts counts;
        QList<AppModel::HostSession> members;  // project header

        // Session rows.
        SessionInfo session;
        bool inProject = false;
        bool showsHost = false;  // an SSH host's session standing in a project
        bool done = false;
        bool statusKnown = true;  // the host is connected, so the session's status is current
        std::optional<AgentPreset> preset;

        // Task rows, repository rows, and session rows that work in a task.
        RepoRef repo;
        std::optional<TaskInfo> task;
        int taskSessions = 0;  // task rows: always 0

        bool isSelectable() const { return kind == Kind::Session; }
        bool isDraggable() const { return kind == Kind::Session; }
        // The session row's selection value.
        SessionSelection selection() const;

        friend bool operator==(const Row&, const Row&) = default;
    };

    static QList<Row> build(AppModel& model);

    // The sessions that dropped texts name, assigned to `target`'s project (none: their explicit
    // membership is removed). A text is "<hostID>/<sessionID>", split at its last "/"; one that
    // does not name a session of a listed host, or names another host than `onlyFromHost`, is
    // skipped. True when at least one session was assigned.
    static bool drop(AppModel& model, const QStringList& texts, const DropTarget& target);

    // "<hostID>/<sessionID>" split at the last "/"; none without a "/".
    static std::optional<SessionSelection> parseMemberKey(const QString& text);

    // The pills of a project's members and of a host's sessions outside projects: only sessions
    // on connected hosts count.
    static Counts projectCounts(const AppModel& model, const QList<AppModel::HostSession>& members);
    static Counts hostCounts(const AppModel& model, const HostConnection& host);

  private:
    class Builder;
};
