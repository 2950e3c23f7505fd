/*
 * Checks the request-parameter decoders of wire/records.hpp. It covers the exact error text each
 * gives for a wrong shape, length, type, value or size, the defaults each fills in, and that a
 * record's object form and array form decode alike. A table row pairs a decoder with a JSON text;
 * outcome turns the decoder into a function of one common type that yields "ok" or the error
 * message. run parses the text and compares the result with the expected text. Texts are matched
 * word for word, so any change in a decoder's wording shows up here.
 */
#include <gtest/gtest.h>

#include "wire/records.hpp"

namespace pivrad {
namespace {

json::Value value_of(std::string_view text) {
    Result<json::Value> v = json::parse(text);
    // A row whose JSON does not parse fails here, and it still runs with a default-constructed
    // value.
    EXPECT_TRUE(v.ok()) << text;
    return v.ok() ? *v : json::Value();
}

// "ok" when the decoder accepts the value, else its message.
template <auto Decode>
std::string outcome(const json::Value& v) {
    auto r = Decode(v);
    return r.ok() ? "ok" : r.error().message();
}

using Outcome = std::string (*)(const json::Value&);

// One table row: params is JSON text, and expected is "ok" or the full error message.
struct Case {
    const char* name;
    Outcome decode;
    const char* params;
    const char* expected;
};

// Each constant points to one instantiation of outcome, named after the decoder it wraps.
constexpr Outcome kRef = &outcome<decode_session_ref>;
constexpr Outcome kWait = &outcome<decode_wait_params>;
constexpr Outcome kRemove = &outcome<decode_remove_worktree_params>;
constexpr Outcome kFileDiff = &outcome<decode_file_diff_params>;
constexpr Outcome kGrep = &outcome<decode_grep_params>;
constexpr Outcome kFinish = &outcome<decode_task_finish_params>;
constexpr Outcome kRename = &outcome<decode_rename_params>;
constexpr Outcome kWrite = &outcome<decode_write_params>;
constexpr Outcome kSend = &outcome<decode_send_params>;
constexpr Outcome kResize = &outcome<decode_resize_params>;
constexpr Outcome kUpload = &outcome<decode_upload_params>;
constexpr Outcome kTaskList = &outcome<decode_task_list_params>;
constexpr Outcome kFolderList = &outcome<decode_folder_list_params>;
constexpr Outcome kFolderCreate = &outcome<decode_folder_create_params>;
constexpr Outcome kCreate = &outcome<decode_create_session_params>;

void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // SCOPED_TRACE puts the row's name in any failure, and the JSON is printed beside it.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.decode(value_of(c.params)), c.expected) << c.params;
    }
}

TEST(Params, ShapeFaultsNameTheRecordAndItsLength) {
    // For an empty array, the element count in the message is the record's full field count,
    // optional fields included. WaitParams has three (id, until, timeout_ms) and TaskFinishParams
    // five (cwd, branch, action, force, head). FolderListParams has no required field, so its
    // empty array decodes.
    run({
        {"null ref", kRef, "null", "invalid type: null, expected struct SessionRef"},
        {"string worktree", kCreate, R"({"cwd":"/","command":"sh","worktree":"abc"})",
         R"(invalid type: string "abc", expected struct WorktreeRequest)"},
        {"number wait", kWait, "3", "invalid type: integer `3`, expected struct WaitParams"},
        {"bool remove", kRemove, "true",
         "invalid type: boolean `true`, expected struct RemoveWorktreeParams"},
        {"float file diff", kFileDiff, "1.5",
         "invalid type: floating point `1.5`, expected struct FileDiffParams"},
        {"string grep", kGrep, R"("x")", R"(invalid type: string "x", expected struct GrepParams)"},
        {"null finish", kFinish, "null", "invalid type: null, expected struct TaskFinishParams"},
        {"null rename", kRename, "null", "invalid type: null, expected struct RenameParams"},
        {"null write", kWrite, "null", "invalid type: null, expected struct WriteParams"},
        {"null send", kSend, "null", "invalid type: null, expected struct SendParams"},
        {"null resize", kResize, "null", "invalid type: null, expected struct ResizeParams"},
        {"null upload", kUpload, "null", "invalid type: null, expected struct UploadParams"},
        {"null task list", kTaskList, "null", "invalid type: null, expected struct TaskListParams"},
        {"null folder list", kFolderList, "null",
         "invalid type: null, expected struct FolderListParams"},
        {"null folder create", kFolderCreate, "null",
         "invalid type: null, expected struct FolderCreateParams"},
        {"null create", kCreate, "null", "invalid type: null, expected struct CreateSessionParams"},
        {"empty ref array", kRef, "[]",
         "invalid length 0, expected struct SessionRef with 1 element"},
        {"empty wait array", kWait, "[]",
         "invalid length 0, expected struct WaitParams with 3 elements"},
        {"empty remove array", kRemove, "[]",
         "invalid length 0, expected struct RemoveWorktreeParams with 2 elements"},
        {"empty file diff array", kFileDiff, "[]",
         "invalid length 0, expected struct FileDiffParams with 3 elements"},
        {"empty grep array", kGrep, "[]",
         "invalid length 0, expected struct GrepParams with 2 elements"},
        {"empty finish array", kFinish, "[]",
         "invalid length 0, expected struct TaskFinishParams with 5 elements"},
        {"empty rename array", kRename, "[]",
         "invalid length 0, expected struct RenameParams with 2 elements"},
        {"empty write array", kWrite, "[]",
         "invalid length 0, expected struct WriteParams with 2 elements"},
        {"empty send array", kSend, "[]",
         "invalid length 0, expected struct SendParams with 3 elements"},
        {"empty resize array", kResize, "[]",
         "invalid length 0, expected struct ResizeParams with 3 elements"},
        {"empty upload array", kUpload, "[]",
         "invalid length 0, expected struct UploadParams with 2 elements"},
        {"empty task list array", kTaskList, "[]",
         "invalid length 0, expected struct TaskListParams with 1 element"},
        {"empty folder create array", kFolderCreate, "[]",
         "invalid length 0, expected struct FolderCreateParams with 2 elements"},
        {"empty worktree array", kCreate, R"({"cwd":"/","command":"sh","worktree":[]})",
         "invalid length 0, expected struct WorktreeRequest with 2 elements"},
        {"folder list has no required field", kFolderList, "[]", "ok"},
    });
}

// A field with a default refuses null (args wants a sequence), while an optional one, such as
// timeout_ms or a worktree's base, takes null as absent.
TEST(Params, ArrayFormSkipsOptionalFieldsAtItsEndAndRefusesExtraElements) {
    // The reported length is the position of the first missing required field, not the array's
    // size. An empty CreateSessionParams array reports 1: name at position 0 is optional and cwd
    // at 1 is required. ["a", "/tmp"] reports 2, for command. Extra elements are refused only
    // after every field has decoded, so a bad third element of a send is reported ahead of a
    // fourth element.
    run({
        {"one element ref", kRef, R"(["abc"])", "ok"},
        {"extra element", kRef, R"(["abc", 1])",
         "invalid length 2, expected fewer elements in array"},
        {"extra element judged after all fields", kSend, R"(["x", "hi", true, 1])",
         "invalid length 4, expected fewer elements in array"},
        {"element faults come before the extra element", kSend, R"(["x", "hi", 1, 2])",
         "invalid type: integer `1`, expected a boolean"},
        {"optional first field then required", kCreate, "[]",
         "invalid length 1, expected struct CreateSessionParams with 9 elements"},
        {"missing command", kCreate, R"(["a", "/tmp"])",
         "invalid length 2, expected struct CreateSessionParams with 9 elements"},
        {"short create", kCreate, R"([null, "/tmp", "sh"])", "ok"},
        {"defaulted field may not be null", kCreate, R"([null, "/tmp", "sh", null])",
         "invalid type: null, expected a sequence"},
        {"short resize", kResize, R"(["x", 80])",
         "invalid length 2, expected struct ResizeParams with 3 elements"},
        {"short finish", kFinish, R"(["/r", "b"])",
         "invalid length 2, expected struct TaskFinishParams with 5 elements"},
        {"finish without force", kFinish, R"(["/r", "b", "keep"])", "ok"},
        {"wait without timeout", kWait, R"(["x", ["idle"]])", "ok"},
        {"wait with null timeout", kWait, R"(["x", ["idle"], null])", "ok"},
        {"folder list too long", kFolderList, R"(["/", true, 1])",
         "invalid length 3, expected fewer elements in array"},
        {"folder list wrong element", kFolderList, "[1]",
         "invalid type: integer `1`, expected a string"},
        {"worktree without base", kCreate, R"({"cwd":"/","command":"sh","worktree":["f", null]})",
         "ok"},
        {"worktree too long", kCreate, R"({"cwd":"/","command":"sh","worktree":["f", null, 1]})",
         "invalid length 3, expected fewer elements in array"},
    });
}

// Required and defaulted fields refuse null, while optional ones (name, worktree) take it as
// absent; unknown members are skipped whatever their value.
TEST(Params, ObjectFormDecodesMembersInNameOrderThenReportsMissingFieldsInDeclarationOrder) {
    // Members are decoded in the order of their names, not their order in the text, so {"id": 1,
    // "cols": "80"} reports the error of cols. Missing fields are checked only after every member,
    // in declaration order. {} reports id, {"id": "x", "cols": 1} reports rows, and {"cols": "x"}
    // reports its type error before the missing id.
    run({
        {"wrong type for id", kRef, R"({"id": 5})", "invalid type: integer `5`, expected a string"},
        {"missing until", kWait, R"({"id": "x"})", "missing field `until`"},
        {"first missing in declaration order", kResize, "{}", "missing field `id`"},
        {"missing rows after cols", kResize, R"({"id": "x", "cols": 1})", "missing field `rows`"},
        {"member fault before missing field", kResize, R"({"cols": "x"})",
         R"(invalid type: string "x", expected u16)"},
        {"cols sorts before id", kResize, R"({"id": 1, "cols": "80"})",
         R"(invalid type: string "80", expected u16)"},
        {"unknown members skipped", kSend, R"({"id": "x", "text": "hi", "extra": [1, 2]})", "ok"},
        {"missing branch in worktree", kCreate,
         R"({"cwd": "/", "command": "sh", "worktree": {"base": "main"}})",
         "missing field `branch`"},
        {"null for a required string", kRename, R"({"id": null, "name": "n"})",
         "invalid type: null, expected a string"},
        {"null for a defaulted number", kCreate, R"({"cwd": "/", "command": "sh", "cols": null})",
         "invalid type: null, expected u16"},
        {"null for an optional name", kCreate, R"({"cwd": "/", "command": "sh", "name": null})",
         "ok"},
        {"null for an optional worktree", kCreate,
         R"({"cwd": "/", "command": "sh", "worktree": null})", "ok"},
        {"null for a defaulted boolean", kSend, R"({"id": "x", "text": "", "enter": null})",
         "invalid type: null, expected a boolean"},
        {"missing action", kFinish, R"({"cwd": "/", "branch": "b"})", "missing field `action`"},
        {"missing data", kUpload, R"({"name": "a"})", "missing field `data`"},
        {"missing words", kGrep, R"({"id": "a"})", "missing field `words`"},
        {"missing path", kFileDiff, R"({"id": "a"})", "missing field `path`"},
        {"missing parent", kFolderCreate, R"({"name": "a"})", "missing field `parent`"},
        {"missing cwd", kTaskList, R"({"path": "a"})", "missing field `cwd`"},
        {"missing cwd of create", kCreate, R"({"command": "sh"})", "missing field `cwd`"},
    });
}

TEST(Params, ValueRulesGiveTheProtocolsTexts) {
    // Out-of-range integers are invalid values, while numbers written with a fraction or exponent
    // are an invalid type. 70000 and -1 fail u16 as values; 80.0 and 1e3 fail as floating point,
    // the latter shown as 1000.0. The bounds themselves pass: 65535 for u16 and
    // 18446744073709551615 for u64. An env pair with three elements has its elements read first,
    // so ["A", 1, "2"] reports the integer rather than the length.
    run({
        {"until not a sequence", kWait, R"({"id": "x", "until": "idle"})",
         R"(invalid type: string "idle", expected a sequence)"},
        {"unknown status", kWait, R"({"id": "x", "until": ["done"]})",
         "unknown variant `done`, expected one of `starting`, `working`, `blocked`, `idle`, "
         "`exited`"},
        {"u16 above range", kResize, R"({"id": "x", "cols": 70000, "rows": 24})",
         "invalid value: integer `70000`, expected u16"},
        {"u16 negative", kResize, R"({"id": "x", "cols": -1, "rows": 24})",
         "invalid value: integer `-1`, expected u16"},
        {"u16 written as float", kResize, R"({"id": "x", "cols": 80.0, "rows": 24})",
         "invalid type: floating point `80.0`, expected u16"},
        {"u16 with exponent", kResize, R"({"id": "x", "cols": 1e3, "rows": 24})",
         "invalid type: floating point `1000.0`, expected u16"},
        {"u16 largest", kResize, R"({"id": "x", "cols": 65535, "rows": 0})", "ok"},
        {"u64 negative", kWait, R"({"id": "x", "until": [], "timeout_ms": -1})",
         "invalid value: integer `-1`, expected u64"},
        {"u64 fraction", kWait, R"({"id": "x", "until": [], "timeout_ms": 1.5})",
         "invalid type: floating point `1.5`, expected u64"},
        {"u64 wrong type", kWait, R"({"id": "x", "until": [], "timeout_ms": "1"})",
         R"(invalid type: string "1", expected u64)"},
        {"u64 largest", kWait, R"({"id": "x", "until": [], "timeout_ms": 18446744073709551615})",
         "ok"},
        {"boolean as string", kRemove, R"({"id": "x", "force": "true"})",
         R"(invalid type: string "true", expected a boolean)"},
        {"string array element", kGrep, R"({"id": "x", "words": ["a", 2]})",
         "invalid type: integer `2`, expected a string"},
        {"env pair too short", kCreate, R"({"cwd": "/", "command": "sh", "env": [["TERM"]]})",
         "invalid length 1, expected a tuple of size 2"},
        {"env pair empty", kCreate, R"({"cwd": "/", "command": "sh", "env": [[]]})",
         "invalid length 0, expected a tuple of size 2"},
        {"env pair too long", kCreate, R"({"cwd": "/", "command": "sh", "env": [["A", "1", "2"]]})",
         "invalid length 3, expected fewer elements in array"},
        {"env pair element read before its length", kCreate,
         R"({"cwd": "/", "command": "sh", "env": [["A", 1, "2"]]})",
         "invalid type: integer `1`, expected a string"},
        {"env as map", kCreate, R"({"cwd": "/", "command": "sh", "env": {"A": "1"}})",
         "invalid type: map, expected a sequence"},
        {"env pair not an array", kCreate, R"({"cwd": "/", "command": "sh", "env": ["A=1"]})",
         R"(invalid type: string "A=1", expected a tuple of size 2)"},
    });
}

// Names are shown and saved, and every list carries them: a sane bound keeps one session from
// making the list of every client megabytes long.
TEST(Params, SessionNamesAreAtMost4096Bytes) {
    // The longest name is exactly kMaxSessionNameBytes and passes. One more byte gives the refusal
    // in create and in rename, including rename's array form.
    const std::string longest(kMaxSessionNameBytes, 'n');
    const std::string create = R"({"cwd": "/", "command": "sh", "name": ")";
    const std::string rename = R"({"id": "x", "name": ")";
    const std::string refused = "`name` is longer than 4096 bytes";
    EXPECT_EQ(kCreate(value_of(create + longest + "\"}")), "ok");
    EXPECT_EQ(kCreate(value_of(create + longest + "n\"}")), refused);
    EXPECT_EQ(kRename(value_of(rename + longest + "\"}")), "ok");
    EXPECT_EQ(kRename(value_of(rename + longest + "n\"}")), refused);
    EXPECT_EQ(kRename(value_of(R"(["x", ")" + longest + "n\"]")), refused) << "array form";
}

// A 70 MB working folder was once accepted and saved, and every client's session list carried it.
// The other texts of a launch are bounded too, each naming its field.
TEST(Params, LaunchTextsAreBoundedLikeNames) {
    // A path of exactly kMaxPathBytes bytes that starts with "/"; one more p crosses the bound,
    // for cwd and command alike.
    const std::string path = "/" + std::string(kMaxPathBytes - 1, 'p');
    const std::string text(kMaxLaunchTextBytes, 't');
    // A JSON list of `n` texts, the first of them `first`, the rest `rest`.
    auto list = [](int n, const std::string& first, const std::string& rest) {
        // list(8, text, text) gives 8 × 8192 = 65536 bytes, exactly the total allowed. list(9,
        // "x", text) gives 1 + 65536 = 65537 and is refused, though each argument is within its
        // own bound.
        std::string out = "[\"" + first + "\"";
        for (int i = 1; i < n; ++i)
            out += ",\"" + rest + "\"";
        return out + "]";
    };
    // `n` variables "Vi" with values that make each "Vi=value" `size` bytes long.
    auto variables = [](int n, std::size_t size) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += std::string(i ? "," : "") + "[\"V" + std::to_string(i) + "\", \"" +
                   std::string(size - 3, 'v') + "\"]";
        return "[" + out + "]";
    };
    auto create = [](const std::string& member, const std::string& value) {
        // Builds a create request with cwd and command plus one more member, given as raw JSON.
        // For cwd or command the name then appears twice, and the later value is the one decoded,
        // as the duplicate id further down shows.
        return R"({"cwd": "/", "command": "sh", ")" + member + "\": " + value + "}";
    };
    const struct {
        const char* name;
        std::string json;
        std::string expected;
    } rows[] = {
        {"longest cwd", create("cwd", "\"" + path + "\""), "ok"},
        {"cwd too long", create("cwd", "\"" + path + "p\""), "`cwd` is longer than 4095 bytes"},
        {"command too long", create("command", "\"" + path + "p\""),
         "`command` is longer than 4095 bytes"},
        {"longest argument", create("args", list(1, text, "")), "ok"},
        {"argument too long", create("args", list(1, text + "t", "")),
         "`args` holds an argument longer than 8192 bytes"},
        {"arguments at the bound together", create("args", list(8, text, text)), "ok"},
        {"arguments past it", create("args", list(9, "x", text)),
         "`args` is longer than 65536 bytes in all"},
        {"longest variable", create("env", variables(1, kMaxLaunchTextBytes)), "ok"},
        {"variable too long", create("env", variables(1, kMaxLaunchTextBytes + 1)),
         "`env` holds a variable longer than 8192 bytes"},
        {"variables past the bound together", create("env", variables(9, 7300)),
         "`env` is longer than 65536 bytes in all"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row goes through the create decoder alone.
        EXPECT_EQ(kCreate(value_of(row.json)), row.expected);
    }
}

TEST(Params, EnumerationsAcceptNamesAndSingleKeyMapsOnly) {
    auto finish = [](const char* action) {
        // Puts the raw JSON action into an otherwise valid TaskFinishParams object.
        return std::string(R"({"cwd": "/r", "branch": "b", "action": )") + action + "}";
    };
    struct Row {
        const char* name;
        std::string params;
        const char* expected;
    };
    // An action is either its lower-case name or a map with exactly one key, that name, whose
    // value must be null. Names are case-sensitive. Numbers, null and arrays are refused as
    // neither string nor map.
    const Row rows[] = {
        {"wrong case", finish(R"("Merge")"),
         "unknown variant `Merge`, expected one of `merge`, `push`, `keep`, `discard`"},
        {"single key map", finish(R"({"push": null})"), "ok"},
        {"single key map with a value", finish(R"({"push": 1})"),
         "invalid type: integer `1`, expected unit"},
        {"single key map with an unknown name", finish(R"({"Push": 1})"),
         "unknown variant `Push`, expected one of `merge`, `push`, `keep`, `discard`"},
        {"empty map", finish("{}"), "invalid value: map, expected map with a single key"},
        {"two keys", finish(R"({"keep": null, "push": null})"),
         "invalid value: map, expected map with a single key"},
        {"number", finish("3"), "invalid type: integer `3`, expected string or map"},
        {"null", finish("null"), "invalid type: null, expected string or map"},
        {"array", finish(R"(["push"])"), "invalid type: sequence, expected string or map"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(kFinish(value_of(r.params)), r.expected);
    }
    // Beyond being accepted, the map form yields the matching enumeration value.
    auto ok = decode_task_finish_params(value_of(finish(R"({"discard": null})")));
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok->action, FinishAction::Discard);
}

TEST(Params, EveryEnumerationValueHasItsLowerCaseName) {
    // These are the same names the decoders accept, e.g. "idle" in a wait's until list.
    EXPECT_STREQ(to_string(SessionStatus::Starting), "starting");
    EXPECT_STREQ(to_string(SessionStatus::Working), "working");
    EXPECT_STREQ(to_string(SessionStatus::Blocked), "blocked");
    EXPECT_STREQ(to_string(SessionStatus::Idle), "idle");
    EXPECT_STREQ(to_string(SessionStatus::Exited), "exited");
    EXPECT_STREQ(to_string(FinishAction::Merge), "merge");
    EXPECT_STREQ(to_string(FinishAction::Push), "push");
    EXPECT_STREQ(to_string(FinishAction::Keep), "keep");
    EXPECT_STREQ(to_string(FinishAction::Discard), "discard");
    EXPECT_STREQ(to_string(Change::Modified), "modified");
    EXPECT_STREQ(to_string(Change::Added), "added");
    EXPECT_STREQ(to_string(Change::Deleted), "deleted");
    EXPECT_STREQ(to_string(Change::Renamed), "renamed");
    EXPECT_STREQ(to_string(Change::Untracked), "untracked");
    EXPECT_STREQ(to_string(CheckStatus::Ok), "ok");
    EXPECT_STREQ(to_string(CheckStatus::Warn), "warn");
    EXPECT_STREQ(to_string(CheckStatus::Fail), "fail");
    EXPECT_STREQ(to_string(CheckStatus::Skipped), "skipped");
}

// Decodes the object form and the array form and hands both records to `check`.
template <class F, class Check>
void both_forms(F decode, const char* object, const char* array, Check check) {
    // ASSERT_TRUE returns from both_forms, so a failing object form skips its array form, while
    // the test goes on with its next call.
    for (const char* text : {object, array}) {
        SCOPED_TRACE(text);
        auto r = decode(value_of(text));
        ASSERT_TRUE(r.ok()) << r.error().message();
        check(*r);
    }
}

TEST(Params, EveryRecordReadsTheSameFromItsObjectAndItsArrayForm) {
    // With a name given twice in an object, the later member is kept: "b" here.
    both_forms(decode_session_ref, R"({"id": "a", "id": "b"})", R"(["b"])",
               [](const SessionRef& r) { EXPECT_EQ(r.id, "b"); });
    // The object form mixes a plain name and a single-key map within until and lists its members
    // out of order; both forms give Idle then Exited.
    both_forms(decode_wait_params, R"({"until": ["idle", {"exited": null}], "id": "x",
               "timeout_ms": 250})",
               R"(["x", ["idle", "exited"], 250])", [](const WaitParams& r) {
                   EXPECT_EQ(r.id, "x");
                   EXPECT_EQ(r.until, (std::vector{SessionStatus::Idle, SessionStatus::Exited}));
                   EXPECT_EQ(r.timeout_ms, 250u);
               });
    both_forms(decode_remove_worktree_params, R"({"id": "x", "force": true})", R"(["x", true])",
               [](const RemoveWorktreeParams& r) {
                   EXPECT_EQ(r.id, "x");
                   EXPECT_TRUE(r.force);
               });
    both_forms(decode_file_diff_params, R"({"id": "x", "path": "b.c", "old_path": "a.c"})",
               R"(["x", "b.c", "a.c"])", [](const FileDiffParams& r) {
                   EXPECT_EQ(r.id, "x");
                   EXPECT_EQ(r.path, "b.c");
                   EXPECT_EQ(r.old_path, "a.c");
               });
    both_forms(decode_grep_params, R"({"id": "x", "words": ["f", "g"]})", R"(["x", ["f", "g"]])",
               [](const GrepParams& r) {
                   EXPECT_EQ(r.id, "x");
                   EXPECT_EQ(r.words, (std::vector<std::string>{"f", "g"}));
               });
    both_forms(decode_task_finish_params,
               R"({"cwd": "/r", "branch": "b", "action": "push", "force": true})",
               R"(["/r", "b", "push", true])", [](const TaskFinishParams& r) {
                   EXPECT_EQ(r.cwd, "/r");
                   EXPECT_EQ(r.branch, "b");
                   EXPECT_EQ(r.action, FinishAction::Push);
                   EXPECT_TRUE(r.force);
                   EXPECT_EQ(r.head, std::nullopt) << "a client that knows no head";
               });
    both_forms(decode_task_finish_params,
               R"({"cwd": "/r", "branch": "b", "action": "discard", "force": false, "head": "c0"})",
               R"(["/r", "b", "discard", false, "c0"])",
               [](const TaskFinishParams& r) { EXPECT_EQ(r.head, "c0"); });
    both_forms(decode_rename_params, R"({"id": "x", "name": ""})", R"(["x", ""])",
               [](const RenameParams& r) {
                   EXPECT_EQ(r.id, "x");
                   EXPECT_EQ(r.name, "");
               });
    both_forms(decode_write_params, R"({"id": "x", "data": "aGk="})", R"(["x", "aGk="])",
               [](const WriteParams& r) {
                   EXPECT_EQ(r.id, "x");
                   EXPECT_EQ(r.data, "aGk=");
               });
    both_forms(decode_send_params, R"({"id": "x", "text": "hi\n", "enter": true})",
               R"(["x", "hi\n", true])", [](const SendParams& r) {
                   EXPECT_EQ(r.id, "x");
                   EXPECT_EQ(r.text, "hi\n");
                   EXPECT_TRUE(r.enter);
               });
    both_forms(decode_resize_params, R"({"id": "x", "cols": 80, "rows": 24})", R"(["x", 80, 24])",
               [](const ResizeParams& r) {
                   EXPECT_EQ(r.id, "x");
                   EXPECT_EQ(r.cols, 80);
                   EXPECT_EQ(r.rows, 24);
               });
    both_forms(decode_upload_params, R"({"name": "a.png", "data": ""})", R"(["a.png", ""])",
               [](const UploadParams& r) {
                   EXPECT_EQ(r.name, "a.png");
                   EXPECT_EQ(r.data, "");
               });
    both_forms(decode_task_list_params, R"({"cwd": "/r"})", R"(["/r"])",
               [](const TaskListParams& r) { EXPECT_EQ(r.cwd, "/r"); });
    both_forms(decode_folder_list_params, R"({"path": "/h", "hidden": true})", R"(["/h", true])",
               [](const FolderListParams& r) {
                   EXPECT_EQ(r.path, "/h");
                   EXPECT_TRUE(r.hidden);
               });
    both_forms(decode_folder_create_params, R"({"parent": "/h", "name": "n"})", R"(["/h", "n"])",
               [](const FolderCreateParams& r) {
                   EXPECT_EQ(r.parent, "/h");
                   EXPECT_EQ(r.name, "n");
               });
}

TEST(Params, CreateSessionReadsEveryFieldInBothForms) {
    CreateSessionParams expected;
    expected.name = "n";
    expected.cwd = "/w";
    expected.command = "claude";
    expected.args = {"--x", ""};
    expected.env = {{"A", "1"}, {"B", ""}};
    expected.cols = 80;
    expected.rows = 24;
    expected.companion_of = "abcd1234";
    expected.worktree = WorktreeRequest{"feature", "main"};
    // The object lists its members in reverse and adds an unknown "label". The array gives all
    // nine fields in declaration order: name, cwd, command, args, env, cols, rows, companion_of,
    // worktree, the last as [branch, base].
    both_forms(decode_create_session_params,
               R"({"worktree": {"branch": "feature", "base": "main"}, "rows": 24, "cols": 80,
                   "env": [["A", "1"], ["B", ""]], "args": ["--x", ""], "command": "claude",
                   "cwd": "/w", "name": "n", "companion_of": "abcd1234", "label": 1})",
               R"(["n", "/w", "claude", ["--x", ""], [["A", "1"], ["B", ""]], 80, 24, "abcd1234",
                   ["feature", "main"]])",
               [&](const CreateSessionParams& r) { EXPECT_EQ(r, expected); });
}

TEST(Params, AbsentFieldsTakeTheirDefaults) {
    CreateSessionParams expected;
    expected.cwd = "/tmp";
    expected.command = "sh";
    // The array form passes null for the optional name to reach cwd and command; absent cols and
    // rows default to 120 and 36.
    both_forms(decode_create_session_params, R"({"cwd": "/tmp", "command": "sh"})",
               R"([null, "/tmp", "sh"])", [&](const CreateSessionParams& r) {
                   EXPECT_EQ(r, expected);
                   EXPECT_EQ(r.cols, 120);
                   EXPECT_EQ(r.rows, 36);
               });
    // Every field of FolderListParams has a default, so {} and [] both decode, with an empty path.
    both_forms(decode_folder_list_params, "{}", "[]", [](const FolderListParams& r) {
        EXPECT_EQ(r.path, "");
        EXPECT_FALSE(r.hidden);
    });
    both_forms(decode_send_params, R"({"id": "x", "text": "hi"})", R"(["x", "hi"])",
               [](const SendParams& r) { EXPECT_FALSE(r.enter); });
    both_forms(decode_wait_params, R"({"id": "x", "until": []})", R"(["x", []])",
               [](const WaitParams& r) {
                   EXPECT_TRUE(r.until.empty());
                   EXPECT_FALSE(r.timeout_ms.has_value());
               });
    // An explicit null and an absent element both leave old_path empty.
    both_forms(decode_file_diff_params, R"({"id": "x", "path": "p", "old_path": null})",
               R"(["x", "p"])",
               [](const FileDiffParams& r) { EXPECT_FALSE(r.old_path.has_value()); });
    both_forms(decode_remove_worktree_params, R"({"id": "x"})", R"(["x"])",
               [](const RemoveWorktreeParams& r) { EXPECT_FALSE(r.force); });
    both_forms(decode_task_finish_params, R"({"cwd": "/", "branch": "b", "action": "keep"})",
               R"(["/", "b", "keep"])", [](const TaskFinishParams& r) { EXPECT_FALSE(r.force); });
}

}  // namespace
}  // namespace pivrad
