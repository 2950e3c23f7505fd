// The app's records of the session and daemon methods and of the three pushed events, coded by
// the rules of Wire.hpp (snake_case keys, strict types, unknown members ignored). The column
// comments say which way the app codes a record: E = encoded, D = decoded.
//
// Methods and their records:
//   daemon.info Empty -> DaemonInfo            daemon.shutdown Empty -> Empty
//   session.list Empty -> QList<SessionInfo>   session.create CreateSessionParams -> SessionInfo
//   session.rename RenameParams -> SessionInfo session.restart SessionRef -> SessionInfo
//   session.kill SessionRef -> Empty           session.send SendParams -> Empty
//   session.subscribe SessionRef -> SubscribeResult
//   session.last_answer SessionRef -> LastAnswer
//   notifications (no reply awaited): session.write WriteParams, session.resize ResizeParams,
//   session.clear SessionRef, session.unsubscribe SessionRef
// Events: session.output OutputEvent, session.updated SessionInfo, session.removed SessionRef.
//
// Plain values; safe on any thread.
#pragma once

#include "Connection/CommonRecords.hpp"
#include "Connection/Wire.hpp"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// (D) The state of a session, coded as its raw text.
enum class SessionStatus { Starting, Working, Blocked, Idle, Exited };

QString sessionStatusText(SessionStatus status);
std::optional<SessionStatus> sessionStatusFromText(const QString& text);

// (D) The linked git worktree a session runs in.
struct WorktreeInfo {
    QString root;  // root folder of the linked worktree
    QString repo;  // the main checkout of its repository

    friend bool operator==(const WorktreeInfo&, const WorktreeInfo&) = default;
};
size_t qHash(const WorktreeInfo& info, size_t seed = 0);

// (D) One session as the daemon reports it, in replies and `session.updated` events. Identified
// by `id`; two values are equal only when all fields are equal, so any reported change makes a
// record unequal to its predecessor. Times are whole seconds since the Unix epoch.
struct SessionInfo {
    QString id;
    QString name;
    QString cwd;
    QString command;
    QStringList args;
    std::optional<QString> agent;  // the agent kind the daemon recognised
    SessionStatus status = SessionStatus::Starting;
    std::optional<quint32> pid;
    std::optional<qint32> exitCode;  // "exit_code"
    quint64 createdAt = 0;           // "created_at"
    quint16 cols = 0;
    quint16 rows = 0;
    std::optional<bool> resumable;       // the daemon always sends it; older ones may not
    std::optional<QString> companionOf;  // "companion_of"
    std::optional<quint64> statusSince;  // "status_since"
    std::optional<quint64> finishedAt;   // "finished_at"
    std::optional<QString> gitBranch;    // "git_branch"
    std::optional<WorktreeInfo> worktree;

    friend bool operator==(const SessionInfo&, const SessionInfo&) = default;
};
size_t qHash(const SessionInfo& info, size_t seed = 0);

// (D) Result of daemon.info.
struct DaemonInfo {
    QString version;  // compared with the app's own daemon build (DaemonVersion)
    quint32 protocol = 0;
    QString hostname;
    QString os;
    QString arch;
    quint32 pid = 0;
    std::optional<QString> sessionType;  // "session_type": the login session the daemon runs in
};

// (E+D) Names one session: parameters of several methods and of the session.removed event.
struct SessionRef {
    QString id;
};

// (E) Asks the daemon to create a task worktree on a new branch before starting the session.
struct WorktreeRequest {
    QString branch;
    std::optional<QString> base;  // the branch to start from, when the caller names one
};

// (E) Parameters of session.create. `env` entries travel as two-element arrays [name, value];
// names keep their case (only record keys are converted, never values).
struct CreateSessionParams {
    std::optional<QString> name;
    QString cwd;
    QString command;
    QStringList args;
    QList<std::pair<QString, QString>> env;
    quint16 cols = 0;
    quint16 rows = 0;
    std::optional<QString> companionOf;  // "companion_of"
    std::optional<WorktreeRequest> worktree;
};

// (E) Parameters of session.send: text for the agent, and whether the daemon presses Enter.
struct SendParams {
    QString id;
    QString text;
    bool enter = false;
};

// (E) Parameters of session.write: raw terminal input as base64 (Wire::encodeBase64).
struct WriteParams {
    QString id;
    QString data;
};

// (E) Parameters of session.resize.
struct ResizeParams {
    QString id;
    quint16 cols = 0;
    quint16 rows = 0;
};

// (E) Parameters of session.rename.
struct RenameParams {
    QString id;
    QString name;
};

// (D) Result of session.subscribe: the session and the base64 bytes that redraw its screen.
struct SubscribeResult {
    SessionInfo session;
    QString screen;
};

// (D) Parameters of the session.output event: base64 terminal output. With `snapshot` set the
// data is not output but the session's terminal afresh (as `SubscribeResult::screen`), sent to a
// subscriber that fell so far behind that output it never got was dropped; the output that follows
// goes on from it. Older daemons never set it.
struct OutputEvent {
    QString id;
    QString data;
    std::optional<bool> snapshot;
};

// (D) Result of session.last_answer; `source` is "transcript" or "screen".
struct LastAnswer {
    QString text;
    QString source;
};

namespace Wire {
template <>
Result<SessionInfo> decode<SessionInfo>(const nlohmann::json& value);
template <>
Result<QList<SessionInfo>> decode<QList<SessionInfo>>(const nlohmann::json& value);
template <>
Result<WorktreeInfo> decode<WorktreeInfo>(const nlohmann::json& value);
template <>
Result<DaemonInfo> decode<DaemonInfo>(const nlohmann::json& value);
template <>
Result<SessionRef> decode<SessionRef>(const nlohmann::json& value);
template <>
Result<SubscribeResult> decode<SubscribeResult>(const nlohmann::json& value);
template <>
Result<OutputEvent> decode<OutputEvent>(const nlohmann::json& value);
template <>
Result<LastAnswer> decode<LastAnswer>(const nlohmann::json& value);

nlohmann::json encode(const SessionRef& record);
nlohmann::json encode(const WorktreeRequest& record);
nlohmann::json encode(const CreateSessionParams& record);
nlohmann::json encode(const SendParams& record);
nlohmann::json encode(const WriteParams& record);
nlohmann::json encode(const ResizeParams& record);
nlohmann::json encode(const RenameParams& record);
}  // namespace Wire
