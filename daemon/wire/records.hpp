// The records of the wire protocol and of the sessions file.
//
// Parameter records are decoded from the request's "params" value tree (json.hpp); result and
// event records are turned into nlohmann-json values whose objects list members in byte order
// at every depth (nlohmann's default map does this). Pure functions; any thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/error.hpp"
#include "wire/json.hpp"

namespace pivrad {

// ---- Enumerations -------------------------------------------------------------------------

enum class SessionStatus { Starting, Working, Blocked, Idle, Exited };
enum class FinishAction { Merge, Push, Keep, Discard };
enum class Change { Modified, Added, Deleted, Renamed, Untracked };
enum class CheckStatus { Ok, Warn, Fail, Skipped };

const char* to_string(SessionStatus s);
const char* to_string(FinishAction a);
const char* to_string(Change c);
const char* to_string(CheckStatus s);

// ---- Parameter records (decoded from "params") ---------------------------------------------

struct SessionRef {
    std::string id;
};

struct WaitParams {
    std::string id;
    std::vector<SessionStatus> until;
    std::optional<uint64_t> timeout_ms;
};

struct RemoveWorktreeParams {
    std::string id;
    bool force = false;
};

struct FileDiffParams {
    std::string id;
    std::string path;
    std::optional<std::string> old_path;
};

struct GrepParams {
    std::string id;
    std::vector<std::string> words;
};

struct TaskFinishParams {
    std::string cwd;
    std::string branch;
    FinishAction action = FinishAction::Merge;
    bool force = false;
    // The commit the client last saw the branch at: a branch that moved since is not finished.
    // Absent (older clients): no such check.
    std::optional<std::string> head;
};

struct RenameParams {
    std::string id;
    std::string name;
};

struct WriteParams {
    std::string id;
    std::string data;  // base64, decoded by the handler
};

struct SendParams {
    std::string id;
    std::string text;
    bool enter = false;
};

struct ResizeParams {
    std::string id;
    uint16_t cols = 0;
    uint16_t rows = 0;
};

struct UploadParams {
    std::string name;
    std::string data;  // base64, decoded by the handler
};

struct TaskListParams {
    std::string cwd;
};

struct FolderListParams {
    std::string path;
    bool hidden = false;
};

struct FolderCreateParams {
    std::string parent;
    std::string name;
};

struct WorktreeRequest {
    std::string branch;
    std::optional<std::string> base;
    bool operator==(const WorktreeRequest&) const = default;
};

// Longer session names are refused (creating and renaming).
inline constexpr std::size_t kMaxSessionNameBytes = 4096;
// The other texts of a session's launch are saved and listed with it too, so they are bounded
// as well: the working folder and the command are paths (the system takes none longer), each
// argument and each variable ("NAME=value") is a few KiB at most, and so are all of them together.
inline constexpr std::size_t kMaxPathBytes = 4095;
inline constexpr std::size_t kMaxLaunchTextBytes = 8u << 10;
inline constexpr std::size_t kMaxLaunchListBytes = 64u << 10;

struct CreateSessionParams {
    std::optional<std::string> name;
    std::string cwd;
    std::string command;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    uint16_t cols = 120;
    uint16_t rows = 36;
    std::optional<std::string> companion_of;
    std::optional<WorktreeRequest> worktree;
    bool operator==(const CreateSessionParams&) const = default;
};

// The first text of a launch over its bound, as the -32602 text that names its field ("`cwd` is
// longer than 4095 bytes"). The decoder of "session.create" applies it; a restore applies it to
// saved records, which older daemons did not bound.
Status check_launch_bounds(const CreateSessionParams& p);

// Each decoder answers the record or an Error whose message is the exact one-line text that a
// -32602 reply carries (no position). The texts of `v` are moved into the record, not copied.
Result<SessionRef> decode_session_ref(json::Value v);
Result<WaitParams> decode_wait_params(json::Value v);
Result<RemoveWorktreeParams> decode_remove_worktree_params(json::Value v);
Result<FileDiffParams> decode_file_diff_params(json::Value v);
Result<GrepParams> decode_grep_params(json::Value v);
Result<TaskFinishParams> decode_task_finish_params(json::Value v);
Result<RenameParams> decode_rename_params(json::Value v);
Result<WriteParams> decode_write_params(json::Value v);
Result<SendParams> decode_send_params(json::Value v);
Result<ResizeParams> decode_resize_params(json::Value v);
Result<UploadParams> decode_upload_params(json::Value v);
Result<TaskListParams> decode_task_list_params(json::Value v);
Result<FolderListParams> decode_folder_list_params(json::Value v);
Result<FolderCreateParams> decode_folder_create_params(json::Value v);
Result<CreateSessionParams> decode_create_session_params(json::Value v);

// ---- Result and event records --------------------------------------------------------------

struct WorktreeInfo {
    std::string root;
    std::string repo;
    bool operator==(const WorktreeInfo&) const = default;
};

struct SessionInfo {
    std::string id;
    std::string name;
    std::string cwd;
    std::string command;
    std::vector<std::string> args;
    std::optional<std::string> agent;
    SessionStatus status = SessionStatus::Starting;
    std::optional<uint32_t> pid;
    std::optional<int32_t> exit_code;
    uint64_t created_at = 0;
    uint16_t cols = 0;
    uint16_t rows = 0;
    bool resumable = false;
    std::optional<std::string> companion_of;
    uint64_t status_since = 0;
    std::optional<uint64_t> finished_at;
    std::optional<std::string> git_branch;
    std::optional<WorktreeInfo> worktree;
};

struct DaemonInfo {
    std::string version;
    uint32_t protocol = 0;
    std::string hostname;
    std::string os;
    std::string arch;
    uint32_t pid = 0;
    std::optional<std::string> session_type;
};

struct SubscribeResult {
    SessionInfo session;
    std::string screen;  // base64
};

// The params of "session.output": {"data", "id"} for a chunk of output. A subscriber that fell
// more than the output bus holds behind has lost chunks, which are not sent again: it is sent the
// session's terminal afresh instead, as "session.subscribe" gives it (`data` the base64 of the
// snapshot, which redraws the terminal from a reset), marked {"snapshot": true}; the output that
// follows continues from that snapshot. The member is left out for ordinary chunks. A client that
// does not know it takes the snapshot for output, which redraws its terminal all the same.
struct OutputEvent {
    std::string id;
    std::string data;  // base64
    bool snapshot = false;
};

// The "session.output" event lines of one session, one per chunk of its output, written straight
// into the line rather than through a JSON value per chunk. Each line equals
// encode_event("session.output", to_json(OutputEvent{id, base64::encode(chunk)})) (wire.hpp).
class OutputEventLines {
  public:
    explicit OutputEventLines(std::string_view session_id);
    std::string line(std::string_view chunk) const;

  private:
    std::string head_;  // everything of the line before the data ...
    std::string tail_;  // ... and after it
};

struct ScreenText {
    std::string text;
};

struct LastAnswer {
    std::string text;
    std::string source;  // "transcript" or "screen"
};

struct FolderContents {
    uint32_t files = 0;
    bool more = false;
    std::vector<std::string> sample;
};

struct DiffFile {
    std::string path;
    std::optional<std::string> old_path;
    Change change = Change::Modified;
    uint32_t additions = 0;
    uint32_t deletions = 0;
    bool binary = false;
    std::string patch;
    std::optional<FolderContents> folder;
    // Set by "git.file_diff" when the file is too large to send whole: `patch` holds its changes
    // with git's usual context instead. Written only when set.
    bool changes_only = false;
};

struct DiffResult {
    std::string root;
    std::string base;
    std::vector<DiffFile> files;
    bool truncated = false;
};

struct Match {
    std::string word;
    std::string path;
    uint32_t line = 0;
    std::string text;
};

struct GrepResult {
    std::vector<Match> matches;
    bool truncated = false;
};

struct TaskInfo {
    std::string branch;
    std::string base;
    std::string path;
    uint32_t ahead = 0;
    uint32_t behind = 0;
    bool dirty = false;
    std::optional<std::string> review;
    // The commit the branch points to, when git named it (older daemons leave it out).
    std::optional<std::string> head;
};

struct RepoInfo {
    std::string path;
    std::optional<std::string> branch;
};

struct FinishResult {
    std::optional<std::string> url;
};

struct FolderEntry {
    std::string name;
    bool repo = false;
};

struct FolderList {
    std::string path;
    std::optional<std::string> parent;
    bool repo = false;
    std::vector<FolderEntry> entries;
    bool truncated = false;
};

struct PathResult {  // FolderCreated and UploadResult
    std::string path;
};

struct DoctorCheck {
    std::string id;
    std::string title;
    CheckStatus status = CheckStatus::Ok;
    std::string detail;
    std::optional<std::string> fix;
};

struct DoctorReport {
    std::vector<DoctorCheck> checks;
};

// JSON values for results and event params; objects in byte order of member names.
nlohmann::json to_json(const SessionInfo& r);
nlohmann::json to_json(const DaemonInfo& r);
nlohmann::json to_json(const SubscribeResult& r);
nlohmann::json to_json(const OutputEvent& r);
nlohmann::json to_json(const SessionRef& r);
nlohmann::json to_json(const ScreenText& r);
nlohmann::json to_json(const LastAnswer& r);
nlohmann::json to_json(const DiffFile& r);
nlohmann::json to_json(const DiffResult& r);
nlohmann::json to_json(const GrepResult& r);
nlohmann::json to_json(const TaskInfo& r);
nlohmann::json to_json(const std::vector<TaskInfo>& r);
nlohmann::json to_json(const std::vector<SessionInfo>& r);
nlohmann::json to_json(const RepoInfo& r);
nlohmann::json to_json(const FinishResult& r);
nlohmann::json to_json(const FolderList& r);
nlohmann::json to_json(const PathResult& r);
nlohmann::json to_json(const DoctorReport& r);
nlohmann::json wait_result(SessionStatus s);  // {"status": ...}

// The indented text that `pivrad doctor` prints (declaration order, two-space indent), without
// the final newline that the command adds.
std::string encode_doctor_report(const DoctorReport& r);

// Oldest first by `created_at` (of `SessionInfo` or `SavedSession`); equal times keep their order.
template <class T>
void sort_by_created_at(std::vector<T>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const T& a, const T& b) { return a.created_at < b.created_at; });
}

// ---- Persisted records (the sessions file) -------------------------------------------------

struct Resume {
    enum class Kind { Shell, Claude, Codex, Gemini, OpenCode };
    Kind kind = Kind::Shell;
    // The agent's own conversation id: always set for Claude and Gemini, optional for OpenCode,
    // never for Shell and Codex.
    std::optional<std::string> session_id;
    bool operator==(const Resume&) const = default;
};

struct SavedSession {
    std::string id;
    uint64_t created_at = 0;
    CreateSessionParams params;
    Resume resume;
    std::optional<std::string> dir;
    bool operator==(const SavedSession&) const = default;
};

struct SessionsFile {
    uint32_t version = 1;
    std::vector<SavedSession> sessions;
    bool operator==(const SessionsFile&) const = default;
};

// The exact bytes of the sessions file: two-space indent, declaration order, no final newline.
std::string encode_sessions_file(const SessionsFile& f);
// The strict reader; a failure's message ends with " at line L column C".
Result<SessionsFile> decode_sessions_file(std::string_view text);

// ---- The opencode session listing ----------------------------------------------------------

struct OpenCodeSession {
    std::string id;
    uint64_t created = 0;  // milliseconds since the epoch
    uint64_t updated = 0;
    std::string directory;
    bool operator==(const OpenCodeSession&) const = default;
};

Result<std::vector<OpenCodeSession>> decode_opencode_sessions(std::string_view text);

}  // namespace pivrad
