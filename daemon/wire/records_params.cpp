// Decoding of the request parameter records from the "params" value tree.
//
// Every record is described once, as a table of its fields in declaration order; one generic
// decoder walks that table for both JSON shapes (object and array), and one overloaded `read`
// per field type holds the value rules. The texts mirror the protocol's decoder texts exactly.
#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <string_view>

#include "wire/records.hpp"

namespace pivrad {

namespace {

using json::Value;
using Kind = json::Value::Kind;

// Each table lists names in the declaration order of its enumeration: read_enum turns a position
// into the enumerator and name_of turns the enumerator into a position, so reordering either side
// changes the wire names.
constexpr std::array<std::string_view, 5> kSessionStatusNames = {"starting", "working", "blocked",
                                                                 "idle", "exited"};
constexpr std::array<std::string_view, 4> kFinishActionNames = {"merge", "push", "keep", "discard"};
constexpr std::array<std::string_view, 5> kChangeNames = {"modified", "added", "deleted", "renamed",
                                                          "untracked"};
constexpr std::array<std::string_view, 4> kCheckStatusNames = {"ok", "warn", "fail", "skipped"};

template <size_t N, class E>
const char* name_of(const std::array<std::string_view, N>& names, E value) {
    // `at` throws for a value past the table; data() yields a NUL-terminated text because each
    // view spans a whole literal.
    return names.at(static_cast<size_t>(value)).data();
}

Error invalid_type(const Value& v, std::string_view expected) {
    return Error("invalid type: " + json::unexpected_phrase(v) + ", expected " +
                 std::string(expected));
}

Error invalid_length(size_t n, std::string_view expected) {
    return Error("invalid length " + std::to_string(n) + ", expected " + std::string(expected));
}

// With n = 3 the text is "invalid length 3, expected fewer elements in array"; it is used when an
// array has more elements than the record or tuple takes.
Error fewer_elements(size_t n) {
    return invalid_length(n, "fewer elements in array");
}

// ---- Value rules, one overload per field type -----------------------------------------------
// The plain overloads are declared before the templates so that the templates' calls find them.

Status read(const Value& v, std::string& out);
// Chosen over the const overload when the caller holds a mutable Value, as read_member does; only
// a std::string member read directly gets it, because the optional and vector templates pass const
// values on, so their strings go through the const overload.
Status read(Value& v, std::string& out);
Status read(const Value& v, bool& out);
Status read(const Value& v, uint16_t& out);
Status read(const Value& v, uint64_t& out);
Status read(const Value& v, std::pair<std::string, std::string>& out);
Status read(const Value& v, SessionStatus& out);
Status read(const Value& v, FinishAction& out);
Status read(const Value& v, WorktreeRequest& out);

template <class T>
Status read(const Value& v, std::optional<T>& out) {
    // JSON null reads as absent and clears `out`; any other value must meet T's own rule.
    if (v.is_null()) {
        out.reset();
        return {};
    }
    T value{};
    if (Status s = read(v, value); !s)
        return s;
    out = std::move(value);
    return {};
}

template <class T>
Status read(const Value& v, std::vector<T>& out) {
    if (v.kind() != Kind::Array)
        return invalid_type(v, "a sequence");
    // Elements are gathered in a local vector, so a failing element leaves `out` untouched; the
    // first failure is returned without naming its index.
    std::vector<T> items;
    items.reserve(v.as_array().size());
    for (const Value& element : v.as_array()) {
        T item{};
        if (Status s = read(element, item); !s)
            return s;
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return {};
}

Status read(const Value& v, std::string& out) {
    if (v.kind() != Kind::String)
        return invalid_type(v, "a string");
    out = v.as_string();
    return {};
}

// A text of the tree being decoded is moved into the record: a payload of megabytes is not
// copied.
Status read(Value& v, std::string& out) {
    if (v.kind() != Kind::String)
        return invalid_type(v, "a string");
    out = std::move(v.as_string());
    return {};
}

Status read(const Value& v, bool& out) {
    if (v.kind() != Kind::Bool)
        return invalid_type(v, "a boolean");
    out = v.as_bool();
    return {};
}

// Integers out of range (negative ones included) are invalid values; numbers written with a
// fraction or an exponent were read as floating point and are of the wrong type.
template <class T>
Status read_unsigned(const Value& v, T& out, std::string_view word) {
    // The checks run in this order so that a range problem is an invalid value rather than a wrong
    // type: for u16, 70000 and any Signed value give "invalid value", while 1.5, which is not of
    // the Unsigned kind, gives "invalid type".
    if (v.kind() == Kind::Signed ||
        (v.kind() == Kind::Unsigned && v.as_unsigned() > std::numeric_limits<T>::max())) {
        return Error("invalid value: " + json::unexpected_phrase(v) + ", expected " +
                     std::string(word));
    }
    if (v.kind() != Kind::Unsigned)
        return invalid_type(v, word);
    // The bound checked above makes this narrowing exact.
    out = static_cast<T>(v.as_unsigned());
    return {};
}

Status read(const Value& v, uint16_t& out) {
    return read_unsigned(v, out, "u16");
}
Status read(const Value& v, uint64_t& out) {
    return read_unsigned(v, out, "u64");
}

Status read(const Value& v, std::pair<std::string, std::string>& out) {
    constexpr std::string_view kTuple = "a tuple of size 2";
    if (v.kind() != Kind::Array)
        return invalid_type(v, kTuple);
    const json::Array& items = v.as_array();
    // Traced cases: [] gives invalid length 0; ["A"] reads the first element, then gives invalid
    // length 1; ["A", 5] fails on the second element's type; three strings give invalid length 3,
    // expected fewer elements in array.
    std::pair<std::string, std::string> pair;
    // Elements are read in order before the length is judged.
    if (items.empty())
        return invalid_length(0, kTuple);
    if (Status s = read(items[0], pair.first); !s)
        return s;
    if (items.size() < 2)
        return invalid_length(1, kTuple);
    if (Status s = read(items[1], pair.second); !s)
        return s;
    if (items.size() > 2)
        return fewer_elements(items.size());
    out = std::move(pair);
    return {};
}

// An enumeration value is a string naming it, or a map with that name as its single key and
// null as its value.
template <class E, size_t N>
Status read_enum(const Value& v, E& out, const std::array<std::string_view, N>& names) {
    // `payload` stays null for the string form, so only the map form has a value to judge.
    const Value* payload = nullptr;
    const std::string* name = nullptr;
    if (v.kind() == Kind::String) {
        name = &v.as_string();
    } else if (v.kind() == Kind::Object) {
        if (v.as_object().size() != 1) {
            return Error("invalid value: map, expected map with a single key");
        }
        name = &v.as_object().front().name;
        payload = &v.as_object().front().value;
    } else {
        return invalid_type(v, "string or map");
    }
    // The name is matched before the payload is judged: {"x": 1} reports the unknown variant,
    // while {"merge": 1} reports an invalid type, expected unit.
    size_t index = 0;
    while (index < N && names[index] != *name)
        ++index;
    if (index == N) {
        // After the echoed name comes the whole table in backticks, comma-separated; for
        // FinishAction that is `merge`, `push`, `keep`, `discard`.
        std::string text = "unknown variant `" + json::echoed(*name) + "`, expected one of ";
        for (size_t i = 0; i < N; ++i) {
            text += (i > 0 ? ", `" : "`") + std::string(names[i]) + "`";
        }
        return Error(std::move(text));
    }
    if (payload != nullptr && !payload->is_null())
        return invalid_type(*payload, "unit");
    out = static_cast<E>(index);
    return {};
}

Status read(const Value& v, SessionStatus& out) {
    return read_enum(v, out, kSessionStatusNames);
}
Status read(const Value& v, FinishAction& out) {
    return read_enum(v, out, kFinishActionNames);
}

// ---- Records as tables of fields --------------------------------------------------------------

template <class R>
struct Field {
    // The member name in the object form; the field's position in the table is its index in the
    // array form.
    std::string_view name;
    bool required;  // otherwise absence keeps the record's default (none for optional fields)
    // Reads the value into the record's member; it takes a mutable Value so that strings can be
    // moved out.
    Status (*read)(Value&, R&);
    // What the value must also be, judged once it is read; none: anything of its type.
    Status (*check)(const R&, std::string_view name) = nullptr;
};

template <class M>
struct MemberTraits;
// Recovers the record type R from a pointer-to-member type T R::*, so a member pointer alone names
// the Field type of its table.
template <class R, class T>
struct MemberTraits<T R::*> {
    using Record = R;
};

template <auto M>
Status read_member(Value& v, typename MemberTraits<decltype(M)>::Record& record) {
    return read(v, record.*M);
}

template <auto M>
constexpr Field<typename MemberTraits<decltype(M)>::Record> required(std::string_view name) {
    return {name, true, &read_member<M>};
}

template <auto M>
constexpr Field<typename MemberTraits<decltype(M)>::Record> defaulted(std::string_view name) {
    return {name, false, &read_member<M>};
}

std::size_t name_length(const std::string& name) {
    return name.size();
}
std::size_t name_length(const std::optional<std::string>& name) {
    // An absent name counts as zero bytes, so it always passes sane_name.
    return name ? name->size() : 0;
}

// ---- Texts the daemon hands to the system ---------------------------------------------------
// A NUL ends a text for the system: a path, revision, branch, argument or variable holding one
// would act on the text before it. Such a request is refused, naming the field.

bool holds_nul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}
bool holds_nul(const std::optional<std::string>& text) {
    return text && holds_nul(*text);
}
bool holds_nul(const std::vector<std::string>& texts) {
    return std::any_of(texts.begin(), texts.end(), [](const auto& t) { return holds_nul(t); });
}

Error refused(std::string_view field, std::string_view why) {
    // Texts read as "`cwd` holds a NUL byte": the field name in backticks, then the reason.
    return Error("`" + std::string(field) + "` " + std::string(why));
}

template <auto M>
Status no_nul(const typename MemberTraits<decltype(M)>::Record& record, std::string_view field) {
    // Works for a text, an optional text or a list of texts through the holds_nul overloads; an
    // absent optional passes.
    if (holds_nul(record.*M))
        return refused(field, "holds a NUL byte");
    return {};
}

// Variables of the program's environment: a name with "=" or an empty one would be read as
// another variable, or as none; one with a line break would not reach the program.
Status valid_env(const CreateSessionParams& record, std::string_view field) {
    // Only names are checked for emptiness, "=" and line breaks; a value may hold any of these,
    // but no NUL.
    for (const auto& [name, value] : record.env) {
        if (holds_nul(name) || holds_nul(value))
            return refused(field, "holds a NUL byte");
        if (name.empty())
            return refused(field, "holds a variable without a name");
        if (name.find('=') != std::string::npos)
            return refused(field, "holds a variable name with \"=\"");
        if (name.find_first_of("\r\n") != std::string::npos)
            return refused(field, "holds a variable name with a line break");
    }
    return {};
}

// Session names are shown and saved; one of megabytes would make every list that carries it
// as large.
template <auto M>
Status sane_name(const typename MemberTraits<decltype(M)>::Record& record, std::string_view field) {
    const auto& name = record.*M;
    // A name of exactly 4096 bytes passes; one of 4097 is refused as longer than 4096 bytes.
    if (name_length(name) > kMaxSessionNameBytes)
        return refused(field, "is longer than " + std::to_string(kMaxSessionNameBytes) + " bytes");
    return {};
}

Status bounded_path(std::string_view path, std::string_view field) {
    // The same rule for paths: 4095 bytes pass, 4096 do not.
    if (path.size() > kMaxPathBytes)
        return refused(field, "is longer than " + std::to_string(kMaxPathBytes) + " bytes");
    return {};
}

// Bounds each text of a list and the list as a whole; `what` names one text of it.
template <class List, class Size>
Status bounded_list(const List& list, Size size_of, std::string_view field, std::string_view what) {
    // Each item is judged before the total, so one oversized text is reported as such even when
    // the total is over as well. With 8192 bytes allowed per text and 65536 in all, eight texts of
    // 8192 bytes pass, but a ninth makes 73728 and is refused in all.
    std::size_t total = 0;
    for (const auto& item : list) {
        const std::size_t size = size_of(item);
        if (size > kMaxLaunchTextBytes)
            return refused(field, "holds " + std::string(what) + " longer than " +
                                      std::to_string(kMaxLaunchTextBytes) + " bytes");
        total += size;
    }
    if (total > kMaxLaunchListBytes)
        return refused(field,
                       "is longer than " + std::to_string(kMaxLaunchListBytes) + " bytes in all");
    return {};
}

Status bounded_args(const std::vector<std::string>& args) {
    return bounded_list(
        args, [](const std::string& a) { return a.size(); }, "args", "an argument");
}

Status bounded_env(const std::vector<std::pair<std::string, std::string>>& env) {
    return bounded_list(
        env, [](const auto& v) { return v.first.size() + 1 + v.second.size(); }, "env",
        "a variable");
}

template <auto M>
Status unbroken_path(const CreateSessionParams& record, std::string_view field) {
    // The NUL test comes first, so a long path that holds a NUL is refused for the NUL.
    if (Status s = no_nul<M>(record, field); !s)
        return s;
    return bounded_path(record.*M, field);
}

Status launch_args(const CreateSessionParams& record, std::string_view field) {
    if (Status s = no_nul<&CreateSessionParams::args>(record, field); !s)
        return s;
    return bounded_args(record.args);
}

Status launch_env(const CreateSessionParams& record, std::string_view field) {
    // valid_env rejects a bad variable before any size is looked at.
    if (Status s = valid_env(record, field); !s)
        return s;
    return bounded_env(record.env);
}

template <auto M>
constexpr Field<typename MemberTraits<decltype(M)>::Record> required_text(std::string_view name) {
    // A required field that is a text, an optional text or a list of texts, refused when any of
    // them holds a NUL.
    return {name, true, &read_member<M>, &no_nul<M>};
}

template <auto M>
constexpr Field<typename MemberTraits<decltype(M)>::Record> defaulted_text(std::string_view name) {
    return {name, false, &read_member<M>, &no_nul<M>};
}

template <class R>
struct RecordSpec {
    // The record's name as error texts show it, e.g. "struct ResizeParams".
    std::string_view name;
    std::span<const Field<R>> fields;
};

template <class R>
std::string length_text(const RecordSpec<R>& spec) {
    size_t n = spec.fields.size();
    // With the three fields of ResizeParams this gives "struct ResizeParams with 3 elements"; a
    // single field gives "element".
    return "struct " + std::string(spec.name) + " with " + std::to_string(n) +
           (n == 1 ? " element" : " elements");
}

template <class R>
Status read_field(const Field<R>& field, Value& v, R& record) {
    if (Status s = field.read(v, record); !s)
        return s;
    // The check sees the whole record after the value is stored, so it may look at the member just
    // read.
    return field.check ? field.check(record, field.name) : Status{};
}

// Members come in byte order of their names (the tree keeps them so); unknown ones are skipped
// and the missing ones are judged afterwards, in declaration order.
template <class R>
Status read_object(const RecordSpec<R>& spec, json::Object& members, R& record) {
    std::vector<bool> seen(spec.fields.size(), false);
    for (json::Member& member : members) {
        // The inner loop stops at the first field of that name; a member that matches no field is
        // skipped without error.
        for (size_t i = 0; i < spec.fields.size(); ++i) {
            if (spec.fields[i].name != member.name)
                continue;
            // A value or check failure stops decoding at once, before any missing field is
            // reported, so a bad "cwd" is reported ahead of a missing "command".
            if (Status s = read_field(spec.fields[i], member.value, record); !s)
                return s;
            seen[i] = true;
            break;
        }
    }
    for (size_t i = 0; i < spec.fields.size(); ++i) {
        // Only the first missing required field in table order is named, e.g. "missing field
        // `id`".
        if (!seen[i] && spec.fields[i].required) {
            return Error("missing field `" + std::string(spec.fields[i].name) + "`");
        }
    }
    return {};
}

template <class R>
Status read_array(const RecordSpec<R>& spec, json::Array& items, R& record) {
    // The array form is positional: element i fills field i of the table, so a defaulted field can
    // be left out only together with every field after it.
    for (size_t i = 0; i < spec.fields.size(); ++i) {
        if (i < items.size()) {
            if (Status s = read_field(spec.fields[i], items[i], record); !s)
                return s;
        } else if (spec.fields[i].required) {
            // For ["x", 80] as ResizeParams the third field is missing: "invalid length 2,
            // expected struct ResizeParams with 3 elements".
            return invalid_length(i, length_text(spec));
        }
    }
    // Extra elements are judged only after every field has been read.
    if (items.size() > spec.fields.size())
        return fewer_elements(items.size());
    return {};
}

template <class R>
Result<R> decode_record(const RecordSpec<R>& spec, Value v) {
    // Value-initialised, so fields that are not read keep the defaults the record declares.
    R record{};
    Status status;
    if (v.kind() == Kind::Object) {
        status = read_object(spec, v.as_object(), record);
    } else if (v.kind() == Kind::Array) {
        status = read_array(spec, v.as_array(), record);
    } else {
        // A value that is neither object nor array, e.g. a string, gives "invalid type: ...,
        // expected struct SessionRef".
        return invalid_type(v, "struct " + std::string(spec.name));
    }
    if (!status)
        return std::move(status).error();
    return record;
}

// Tables list fields in the declaration order of their records, which fixes the positions of the
// array form.
constexpr Field<SessionRef> kSessionRef[] = {required<&SessionRef::id>("id")};

constexpr Field<WaitParams> kWait[] = {
    required<&WaitParams::id>("id"),
    required<&WaitParams::until>("until"),
    defaulted<&WaitParams::timeout_ms>("timeout_ms"),
};

constexpr Field<RemoveWorktreeParams> kRemoveWorktree[] = {
    required<&RemoveWorktreeParams::id>("id"),
    defaulted<&RemoveWorktreeParams::force>("force"),
};

constexpr Field<FileDiffParams> kFileDiff[] = {
    required<&FileDiffParams::id>("id"),
    required_text<&FileDiffParams::path>("path"),
    defaulted_text<&FileDiffParams::old_path>("old_path"),
};

constexpr Field<GrepParams> kGrep[] = {
    required<&GrepParams::id>("id"),
    required_text<&GrepParams::words>("words"),
};

// `action` takes either the string form or the single-key map form of read_enum; an absent or null
// `head` leaves it empty.
constexpr Field<TaskFinishParams> kTaskFinish[] = {
    required_text<&TaskFinishParams::cwd>("cwd"),
    required_text<&TaskFinishParams::branch>("branch"),
    required<&TaskFinishParams::action>("action"),
    defaulted<&TaskFinishParams::force>("force"),
    defaulted<&TaskFinishParams::head>("head"),
};

// `name` is written as a full Field so that its check is sane_name, the length bound.
constexpr Field<RenameParams> kRename[] = {
    required<&RenameParams::id>("id"),
    {"name", true, &read_member<&RenameParams::name>, &sane_name<&RenameParams::name>},
};

constexpr Field<WriteParams> kWrite[] = {
    required<&WriteParams::id>("id"),
    required<&WriteParams::data>("data"),
};

constexpr Field<SendParams> kSend[] = {
    required<&SendParams::id>("id"),
    required<&SendParams::text>("text"),
    defaulted<&SendParams::enter>("enter"),
};

// cols and rows must be integers from 0 to 65535; 0 is accepted here.
constexpr Field<ResizeParams> kResize[] = {
    required<&ResizeParams::id>("id"),
    required<&ResizeParams::cols>("cols"),
    required<&ResizeParams::rows>("rows"),
};

constexpr Field<UploadParams> kUpload[] = {
    required_text<&UploadParams::name>("name"),
    required<&UploadParams::data>("data"),
};

constexpr Field<TaskListParams> kTaskList[] = {required_text<&TaskListParams::cwd>("cwd")};

// Both fields may be absent, so {} and [] decode to an empty path with hidden false.
constexpr Field<FolderListParams> kFolderList[] = {
    defaulted_text<&FolderListParams::path>("path"),
    defaulted<&FolderListParams::hidden>("hidden"),
};

constexpr Field<FolderCreateParams> kFolderCreate[] = {
    required_text<&FolderCreateParams::parent>("parent"),
    required_text<&FolderCreateParams::name>("name"),
};

// Nested in CreateSessionParams through read(Value, WorktreeRequest&), so the worktree value also
// takes either the object or the array form.
constexpr Field<WorktreeRequest> kWorktreeRequest[] = {
    required_text<&WorktreeRequest::branch>("branch"),
    defaulted_text<&WorktreeRequest::base>("base"),
};

// The defaults of the defaulted fields (120 by 36, empty lists) are the record's initialisers.
constexpr Field<CreateSessionParams> kCreateSession[] = {
    {"name", false, &read_member<&CreateSessionParams::name>,
     &sane_name<&CreateSessionParams::name>},
    {"cwd", true, &read_member<&CreateSessionParams::cwd>,
     &unbroken_path<&CreateSessionParams::cwd>},
    {"command", true, &read_member<&CreateSessionParams::command>,
     &unbroken_path<&CreateSessionParams::command>},
    {"args", false, &read_member<&CreateSessionParams::args>, &launch_args},
    {"env", false, &read_member<&CreateSessionParams::env>, &launch_env},
    defaulted<&CreateSessionParams::cols>("cols"),
    defaulted<&CreateSessionParams::rows>("rows"),
    defaulted<&CreateSessionParams::companion_of>("companion_of"),
    defaulted<&CreateSessionParams::worktree>("worktree"),
};

Status read(const Value& v, WorktreeRequest& out) {
    // Errors of the nested record come back unprefixed, with no mention of the `worktree` field.
    Result<WorktreeRequest> r =
        decode_record(RecordSpec<WorktreeRequest>{"WorktreeRequest", kWorktreeRequest}, v);
    if (!r)
        return std::move(r).error();
    out = std::move(*r);
    return {};
}

template <class R, size_t N>
Result<R> decode(std::string_view name, const Field<R> (&fields)[N], Value v) {
    return decode_record(RecordSpec<R>{name, fields}, std::move(v));
}

}  // namespace

// to_string returns the same names that decoding accepts.
const char* to_string(SessionStatus s) {
    return name_of(kSessionStatusNames, s);
}
const char* to_string(FinishAction a) {
    return name_of(kFinishActionNames, a);
}
const char* to_string(Change c) {
    return name_of(kChangeNames, c);
}
const char* to_string(CheckStatus s) {
    return name_of(kCheckStatusNames, s);
}

// Each decode_ function passes its table and the name used in error texts; `v` is moved so that
// string members can be moved out of it.
Result<SessionRef> decode_session_ref(json::Value v) {
    return decode("SessionRef", kSessionRef, std::move(v));
}
Result<WaitParams> decode_wait_params(json::Value v) {
    return decode("WaitParams", kWait, std::move(v));
}
Result<RemoveWorktreeParams> decode_remove_worktree_params(json::Value v) {
    return decode("RemoveWorktreeParams", kRemoveWorktree, std::move(v));
}
Result<FileDiffParams> decode_file_diff_params(json::Value v) {
    return decode("FileDiffParams", kFileDiff, std::move(v));
}
Result<GrepParams> decode_grep_params(json::Value v) {
    return decode("GrepParams", kGrep, std::move(v));
}
Result<TaskFinishParams> decode_task_finish_params(json::Value v) {
    return decode("TaskFinishParams", kTaskFinish, std::move(v));
}
Result<RenameParams> decode_rename_params(json::Value v) {
    return decode("RenameParams", kRename, std::move(v));
}
Result<WriteParams> decode_write_params(json::Value v) {
    return decode("WriteParams", kWrite, std::move(v));
}
Result<SendParams> decode_send_params(json::Value v) {
    return decode("SendParams", kSend, std::move(v));
}
Result<ResizeParams> decode_resize_params(json::Value v) {
    return decode("ResizeParams", kResize, std::move(v));
}
Result<UploadParams> decode_upload_params(json::Value v) {
    return decode("UploadParams", kUpload, std::move(v));
}
Result<TaskListParams> decode_task_list_params(json::Value v) {
    return decode("TaskListParams", kTaskList, std::move(v));
}
Result<FolderListParams> decode_folder_list_params(json::Value v) {
    return decode("FolderListParams", kFolderList, std::move(v));
}
Result<FolderCreateParams> decode_folder_create_params(json::Value v) {
    return decode("FolderCreateParams", kFolderCreate, std::move(v));
}
Result<CreateSessionParams> decode_create_session_params(json::Value v) {
    return decode("CreateSessionParams", kCreateSession, std::move(v));
}

// Applies the bounds only, without the decoder's NUL and variable-name checks; fields are checked
// in the order cwd, command, args, env, and the first failure is returned.
Status check_launch_bounds(const CreateSessionParams& p) {
    if (Status s = bounded_path(p.cwd, "cwd"); !s)
        return s;
    if (Status s = bounded_path(p.command, "command"); !s)
        return s;
    if (Status s = bounded_args(p.args); !s)
        return s;
    return bounded_env(p.env);
}

}  // namespace pivrad
