// Result and event records as JSON values.
//
// nlohmann's default object is a std::map, so members come out in byte order of their names at
// every depth without further care. Each optional field is either written as null or left out;
// which one is fixed per field by the protocol, and the helpers below name the choice.
#include <nlohmann/json.hpp>

#include "wire/base64.hpp"
#include "wire/records.hpp"

namespace pivrad {

namespace {

using Json = nlohmann::json;

// Keeps the key with a null value when the optional is empty; a set value goes through nlohmann's
// conversion for T.
template <class T>
Json or_null(const std::optional<T>& v) {
    return v ? Json(*v) : Json(nullptr);
}

// Unlike or_null, leaves the key out entirely when the optional is empty, so the object has one
// member fewer.
template <class T>
void put_if_set(Json& j, const char* key, const std::optional<T>& v) {
    if (v)
        j[key] = *v;
}

Json to_json(const WorktreeInfo& r) {
    return Json{{"repo", r.repo}, {"root", r.root}};
}

Json to_json(const FolderContents& r) {
    return Json{{"files", r.files}, {"more", r.more}, {"sample", r.sample}};
}

Json to_json(const Match& r) {
    return Json{{"line", r.line}, {"path", r.path}, {"text", r.text}, {"word", r.word}};
}

Json to_json(const FolderEntry& r) {
    return Json{{"name", r.name}, {"repo", r.repo}};
}

// Carries the same members as the sessions-file printer. Here they come out in byte order of their
// names, and an unset fix becomes null.
Json to_json(const DoctorCheck& r) {
    return Json{{"detail", r.detail},
                {"fix", or_null(r.fix)},
                {"id", r.id},
                {"status", to_string(r.status)},
                {"title", r.title}};
}

// Starts from Json::array() because a default nlohmann value is null; an empty vector therefore
// encodes as [] rather than null.
template <class T>
Json array_of(const std::vector<T>& items) {
    Json out = Json::array();
    for (const T& item : items)
        out.push_back(to_json(item));
    return out;
}

}  // namespace

// The order of these assignments does not matter, because the std::map-backed object sorts its
// keys. Every optional here except worktree is kept as null, and worktree is left out when unset.
Json to_json(const SessionInfo& r) {
    Json j = Json::object();
    j["id"] = r.id;
    j["name"] = r.name;
    j["cwd"] = r.cwd;
    j["command"] = r.command;
    j["args"] = r.args;
    j["agent"] = or_null(r.agent);
    j["status"] = to_string(r.status);
    j["pid"] = or_null(r.pid);
    j["exit_code"] = or_null(r.exit_code);
    j["created_at"] = r.created_at;
    j["cols"] = r.cols;
    j["rows"] = r.rows;
    j["resumable"] = r.resumable;
    j["companion_of"] = or_null(r.companion_of);
    j["status_since"] = r.status_since;
    j["finished_at"] = or_null(r.finished_at);
    j["git_branch"] = or_null(r.git_branch);
    if (r.worktree)
        j["worktree"] = to_json(*r.worktree);
    return j;
}

// An unset session_type is written as null; every other member is always present.
Json to_json(const DaemonInfo& r) {
    return Json{
        {"arch", r.arch},      {"hostname", r.hostname}, {"os", r.os},
        {"pid", r.pid},        {"protocol", r.protocol}, {"session_type", or_null(r.session_type)},
        {"version", r.version}};
}

Json to_json(const SubscribeResult& r) {
    return Json{{"screen", r.screen}, {"session", to_json(r.session)}};
}

// Builds the constant text around the data once per session so that each output line only needs
// the base64 of its chunk spliced in. "data" precedes "id", which is also the byte order a Json
// object would give. The id is dumped with invalid UTF-8 replaced.
OutputEventLines::OutputEventLines(std::string_view session_id)
    : head_(R"({"event":"session.output","params":{"data":")"),
      tail_("\",\"id\":" +
            Json(std::string(session_id)).dump(-1, ' ', false, Json::error_handler_t::replace) +
            "}}") {}

std::string OutputEventLines::line(std::string_view chunk) const {
    std::string out;
    // Base64 of n bytes takes ceil(n/3)*4 characters: a 10-byte chunk gives (10+2)/3*4 = 16.
    out.reserve(head_.size() + (chunk.size() + 2) / 3 * 4 + tail_.size() + 1);  // + the line feed
    out += head_;
    // Appends the encoding directly after the head, so no separate string is made for the encoded
    // chunk.
    base64::encode_to(out, chunk);
    out += tail_;
    return out;
}

// "snapshot" appears only when true; a false flag leaves the member out rather than writing false.
Json to_json(const OutputEvent& r) {
    Json out{{"data", r.data}, {"id", r.id}};
    if (r.snapshot)
        out["snapshot"] = true;
    return out;
}

Json to_json(const SessionRef& r) {
    return Json{{"id", r.id}};
}

Json to_json(const ScreenText& r) {
    return Json{{"text", r.text}};
}

Json to_json(const LastAnswer& r) {
    return Json{{"source", r.source}, {"text", r.text}};
}

// "folder", "old_path" and "changes_only" appear only when set; changes_only, like snapshot, is
// never written as false.
Json to_json(const DiffFile& r) {
    Json j = Json{{"additions", r.additions}, {"binary", r.binary}, {"change", to_string(r.change)},
                  {"deletions", r.deletions}, {"patch", r.patch},   {"path", r.path}};
    if (r.folder)
        j["folder"] = to_json(*r.folder);
    put_if_set(j, "old_path", r.old_path);
    if (r.changes_only)
        j["changes_only"] = true;
    return j;
}

Json to_json(const DiffResult& r) {
    return Json{{"base", r.base},
                {"files", array_of(r.files)},
                {"root", r.root},
                {"truncated", r.truncated}};
}

Json to_json(const GrepResult& r) {
    return Json{{"matches", array_of(r.matches)}, {"truncated", r.truncated}};
}

Json to_json(const TaskInfo& r) {
    Json j = Json{{"ahead", r.ahead},   {"base", r.base},   {"behind", r.behind},
                  {"branch", r.branch}, {"dirty", r.dirty}, {"path", r.path}};
    put_if_set(j, "review", r.review);
    put_if_set(j, "head", r.head);
    return j;
}

Json to_json(const std::vector<TaskInfo>& r) {
    return array_of(r);
}

Json to_json(const std::vector<SessionInfo>& r) {
    return array_of(r);
}

Json to_json(const RepoInfo& r) {
    Json j = Json{{"path", r.path}};
    put_if_set(j, "branch", r.branch);
    return j;
}

// An unset url yields an empty object {}, not null, so the result is always an object.
Json to_json(const FinishResult& r) {
    Json j = Json::object();
    put_if_set(j, "url", r.url);
    return j;
}

Json to_json(const FolderList& r) {
    Json j = Json{{"entries", array_of(r.entries)},
                  {"path", r.path},
                  {"repo", r.repo},
                  {"truncated", r.truncated}};
    put_if_set(j, "parent", r.parent);
    return j;
}

Json to_json(const PathResult& r) {
    return Json{{"path", r.path}};
}

Json to_json(const DoctorReport& r) {
    return Json{{"checks", array_of(r.checks)}};
}

// The reply to a wait is an object holding only the status name.
Json wait_result(SessionStatus s) {
    return Json{{"status", to_string(s)}};
}

}  // namespace pivrad
