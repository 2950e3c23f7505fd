/*
 * Turns the session records into the wire's JSON and back. SessionStatus goes through a table of
 * its wire texts. Each decoded record has a readRecord that names its keys to an ObjectReader, and
 * each Wire::decode specialisation hands its type to detail::decodeValue. The encoders build their
 * objects with ObjectWriter, and the qHash functions thread one seed through the record's members,
 * optionals through hashOptional.
 */
#include "Connection/SessionRecords.hpp"

#include "Connection/WireObject.hpp"

#include <array>

using Wire::detail::Check;
using Wire::detail::hashOptional;
using Wire::detail::ObjectReader;
using Wire::detail::ObjectWriter;

namespace {

// A text's position is the enum value it stands for in both directions: sessionStatusText indexes
// by the value, and sessionStatusFromText casts the index back, so "idle" maps to
// SessionStatus(3).
constexpr std::array<const char16_t*, 5> kStatusTexts = {u"starting", u"working", u"blocked",
                                                         u"idle", u"exited"};

}  // namespace

QString sessionStatusText(SessionStatus status) {
    return QString::fromUtf16(kStatusTexts[size_t(status)]);
}

std::optional<SessionStatus> sessionStatusFromText(const QString& text) {
    for (size_t i = 0; i < kStatusTexts.size(); ++i) {
        // Exact, case-sensitive comparison: "Idle" or an empty text matches nothing and gives no
        // status.
        if (text == QStringView(kStatusTexts[i])) {
            return SessionStatus(i);
        }
    }
    return std::nullopt;
}

size_t qHash(const WorktreeInfo& info, size_t seed) {
    return qHashMulti(seed, info.root, info.repo);
}

// The seed returned by each step is the seed of the next, so every listed member feeds the result;
// plain members are folded in batches with qHashMulti and optional ones one at a time.
size_t qHash(const SessionInfo& info, size_t seed) {
    seed = qHashMulti(seed, info.id, info.name, info.cwd, info.command, info.args);
    seed = hashOptional(info.agent, seed);
    seed = qHashMulti(seed, int(info.status));
    seed = hashOptional(info.pid, seed);
    seed = hashOptional(info.exitCode, seed);
    seed = qHashMulti(seed, info.createdAt, info.cols, info.rows);
    seed = hashOptional(info.resumable, seed);
    seed = hashOptional(info.companionOf, seed);
    seed = hashOptional(info.statusSince, seed);
    seed = hashOptional(info.finishedAt, seed);
    seed = hashOptional(info.gitBranch, seed);
    return hashOptional(info.worktree, seed);
}

// Succeeds only for one of the five texts, and leaves `out` as it was when the text is unknown.
static bool enumFromText(const QString& text, SessionStatus& out) {
    const auto status = sessionStatusFromText(text);
    if (status) {
        out = *status;
    }
    return status.has_value();
}

static Check readRecord(const nlohmann::json& value, WorktreeInfo& out) {
    ObjectReader reader(value);
    reader.required("root", out.root);
    reader.required("repo", out.repo);
    return reader.finish();
}

// The keys are the wire's snake_case names ("exit_code", "companion_of", "git_branch"), not the
// member names, so a field renamed on either side needs its line here changed too.
static Check readRecord(const nlohmann::json& value, SessionInfo& out) {
    ObjectReader reader(value);
    reader.required("id", out.id);
    reader.required("name", out.name);
    reader.required("cwd", out.cwd);
    reader.required("command", out.command);
    reader.required("args", out.args);
    reader.optional("agent", out.agent);
    reader.required("status", out.status);
    reader.optional("pid", out.pid);
    reader.optional("exit_code", out.exitCode);
    reader.required("created_at", out.createdAt);
    reader.required("cols", out.cols);
    reader.required("rows", out.rows);
    reader.optional("resumable", out.resumable);
    reader.optional("companion_of", out.companionOf);
    reader.optional("status_since", out.statusSince);
    reader.optional("finished_at", out.finishedAt);
    reader.optional("git_branch", out.gitBranch);
    reader.optional("worktree", out.worktree);
    return reader.finish();
}

// Of the daemon's fields, only "session_type" is read with `optional`.
static Check readRecord(const nlohmann::json& value, DaemonInfo& out) {
    ObjectReader reader(value);
    reader.required("version", out.version);
    reader.required("protocol", out.protocol);
    reader.required("hostname", out.hostname);
    reader.required("os", out.os);
    reader.required("arch", out.arch);
    reader.required("pid", out.pid);
    reader.optional("session_type", out.sessionType);
    return reader.finish();
}

static Check readRecord(const nlohmann::json& value, SessionRef& out) {
    ObjectReader reader(value);
    reader.required("id", out.id);
    return reader.finish();
}

static Check readRecord(const nlohmann::json& value, SubscribeResult& out) {
    ObjectReader reader(value);
    reader.required("session", out.session);
    reader.required("screen", out.screen);
    return reader.finish();
}

// The session id and its data, with "snapshot" read with `optional`.
static Check readRecord(const nlohmann::json& value, OutputEvent& out) {
    ObjectReader reader(value);
    reader.required("id", out.id);
    reader.required("data", out.data);
    reader.optional("snapshot", out.snapshot);
    return reader.finish();
}

static Check readRecord(const nlohmann::json& value, LastAnswer& out) {
    ObjectReader reader(value);
    reader.required("text", out.text);
    reader.required("source", out.source);
    return reader.finish();
}

// "branch" is written with put and "base" with putIfSet, and encode(WorktreeRequest) below returns
// this same object.
static nlohmann::json writeRecord(const WorktreeRequest& record) {
    return ObjectWriter().put("branch", record.branch).putIfSet("base", record.base).take();
}

namespace Wire {

// Each specialisation only forwards its own type to detail::decodeValue; the list form yields a
// QList<SessionInfo>.
template <>
Result<SessionInfo> decode<SessionInfo>(const nlohmann::json& value) {
    return detail::decodeValue<SessionInfo>(value);
}
template <>
Result<QList<SessionInfo>> decode<QList<SessionInfo>>(const nlohmann::json& value) {
    return detail::decodeValue<QList<SessionInfo>>(value);
}
template <>
Result<WorktreeInfo> decode<WorktreeInfo>(const nlohmann::json& value) {
    return detail::decodeValue<WorktreeInfo>(value);
}
template <>
Result<DaemonInfo> decode<DaemonInfo>(const nlohmann::json& value) {
    return detail::decodeValue<DaemonInfo>(value);
}
template <>
Result<SessionRef> decode<SessionRef>(const nlohmann::json& value) {
    return detail::decodeValue<SessionRef>(value);
}
template <>
Result<SubscribeResult> decode<SubscribeResult>(const nlohmann::json& value) {
    return detail::decodeValue<SubscribeResult>(value);
}
template <>
Result<OutputEvent> decode<OutputEvent>(const nlohmann::json& value) {
    return detail::decodeValue<OutputEvent>(value);
}
template <>
Result<LastAnswer> decode<LastAnswer>(const nlohmann::json& value) {
    return detail::decodeValue<LastAnswer>(value);
}

// The parameters of a call that names only a session: {"id": ...}.
nlohmann::json encode(const SessionRef& record) {
    return ObjectWriter().put("id", record.id).take();
}

nlohmann::json encode(const WorktreeRequest& record) {
    return writeRecord(record);
}

// Keys are written in this order; "name", "companion_of" and "worktree" go through putIfSet, and
// the rest through put.
nlohmann::json encode(const CreateSessionParams& record) {
    return ObjectWriter()
        .putIfSet("name", record.name)
        .put("cwd", record.cwd)
        .put("command", record.command)
        .put("args", record.args)
        .put("env", record.env)
        .put("cols", record.cols)
        .put("rows", record.rows)
        .putIfSet("companion_of", record.companionOf)
        .putIfSet("worktree", record.worktree)
        .take();
}

// RequestLine.cpp writes SendParams straight into a request line with the same keys in the same
// order ("id", "text", "enter"), so the two writers must change together.
nlohmann::json encode(const SendParams& record) {
    return ObjectWriter()
        .put("id", record.id)
        .put("text", record.text)
        .put("enter", record.enter)
        .take();
}

// Same keys as RequestLine.cpp's direct writer for WriteParams: "id", then "data".
nlohmann::json encode(const WriteParams& record) {
    return ObjectWriter().put("id", record.id).put("data", record.data).take();
}

nlohmann::json encode(const ResizeParams& record) {
    return ObjectWriter()
        .put("id", record.id)
        .put("cols", record.cols)
        .put("rows", record.rows)
        .take();
}

nlohmann::json encode(const RenameParams& record) {
    return ObjectWriter().put("id", record.id).put("name", record.name).take();
}

}  // namespace Wire
