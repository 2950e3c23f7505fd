// The strict reader of the sessions file (records.hpp: decode_sessions_file).
//
// Every record is read straight from the text so that a repeated member is refused and every
// fault names its line and column. `Resume` is read in two steps, as its tagged form requires:
// first the whole value is kept (the tag may come last), then it is interpreted as the variant
// that the tag names; faults of the second step are reported where the resume record ends.
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "json_reader.hpp"
#include "records.hpp"

namespace pivrad {
namespace {

using json::Field;
using json::Parsed;
using json::Reader;
using json::Step;

// ---- Resume -----------------------------------------------------------------------------------

constexpr std::array<std::pair<std::string_view, Resume::Kind>, 5> kResumeTags{{
    {"shell", Resume::Kind::Shell},
    {"claude", Resume::Kind::Claude},
    {"codex", Resume::Kind::Codex},
    {"gemini", Resume::Kind::Gemini},
    {"opencode", Resume::Kind::OpenCode},
}};

// The value as first read: its tag and the other members (object form, in text order, repeats
// kept) or the elements after the tag (array form).
struct BufferedResume {
    // The Shell default is never returned on its own: success requires that a tag was read in both
    // object and array form.
    Resume::Kind kind = Resume::Kind::Shell;
    bool array_form = false;
    // Repeats are kept here so the second step can refuse a repeated `session_id`.
    std::vector<std::pair<std::string, json::Value>> members;
    json::Array rest;
};

// Accepts only a JSON string naming one of the five tags. Any other value is an invalid-type
// fault, and an unknown name is refused with the list of accepted ones.
Parsed<Resume::Kind> read_tag(Reader& r) {
    auto c = r.skip_whitespace();
    if (!c) return r.peek_error("EOF while parsing a value");
    if (*c != '"') return r.invalid_type_here("variant identifier");
    r.eat();
    auto tag = r.string_body();
    if (!tag) return std::move(tag).fault();
    for (const auto& [name, kind] : kResumeTags) {
        if (*tag == name) return kind;
    }
    return r.place(json::Fault{"unknown variant `" + *tag +
                               "`, expected one of `shell`, `claude`, `codex`, `gemini`, "
                               "`opencode`"});
}

Parsed<BufferedResume> read_buffered_resume(Reader& r) {
    BufferedResume out;
    // Object form: `kind` may appear anywhere and is parsed as a tag at once. Every other member
    // is kept raw, in text order.
    json::MapVisit on_map = [&](json::Map& map) -> Step {
        bool tagged = false;
        for (;;) {
            auto key = map.next_key();
            if (!key) return std::move(key).fault();
            // An absent key marks the end of the object.
            if (!*key) break;
            // A second `kind` is refused as soon as its key is read, before its colon or value.
            if (**key == "kind" && tagged) return json::duplicate_field("kind");
            if (auto s = map.colon(); !s) return s;
            if (**key == "kind") {
                auto kind = read_tag(r);
                if (!kind) return std::move(kind).fault();
                out.kind = *kind;
                tagged = true;
                continue;
            }
            auto value = r.value();
            if (!value) return std::move(value).fault();
            out.members.emplace_back(std::move(**key), std::move(*value));
        }
        if (!tagged) return json::missing_field("kind");
        return {};
    };
    // Array form: the first element is the tag and the rest are kept raw. For example,
    // `["claude","abc"]` gives kind Claude and rest `["abc"]`.
    json::SeqVisit on_seq = [&](json::Seq& seq) -> Step {
        out.array_form = true;
        auto more = seq.has_next();
        if (!more) return std::move(more).fault();
        if (!*more) return json::missing_field("kind");
        auto kind = read_tag(r);
        if (!kind) return std::move(kind).fault();
        out.kind = *kind;
        for (;;) {
            more = seq.has_next();
            if (!more) return std::move(more).fault();
            if (!*more) return {};
            auto value = r.value();
            if (!value) return std::move(value).fault();
            out.rest.push_back(std::move(*value));
        }
    };
    // `read_container` hands an array to `on_seq` and an object to `on_map`, and uses the label in
    // its type fault for any other value.
    if (auto s = json::read_container(r, "internally tagged enum Resume", on_seq, &on_map); !s) {
        return std::move(s).fault();
    }
    return out;
}

// Variant names used in length faults; Shell falls through to the final return.
const char* variant_name(Resume::Kind kind) {
    switch (kind) {
    case Resume::Kind::Claude: return "Claude";
    case Resume::Kind::Gemini: return "Gemini";
    case Resume::Kind::OpenCode: return "OpenCode";
    case Resume::Kind::Codex: return "Codex";
    case Resume::Kind::Shell: break;
    }
    return "Shell";
}

// "session_id" of a variant that carries one; null is none only where it is optional.
Parsed<std::optional<std::string>> session_id_value(const json::Value& v, bool optional) {
    // Null means "no id" only for the optional variant; for others it fails the string check
    // below.
    if (optional && v.is_null()) return std::optional<std::string>{};
    if (v.kind() != json::Value::Kind::String) {
        return json::invalid_type(json::unexpected_phrase(v), "a string");
    }
    return std::optional<std::string>(v.as_string());
}

Parsed<std::optional<std::string>> interpret_session_id(const BufferedResume& b, bool optional) {
    // Array form expects exactly one element after the tag, and none only when the id is optional.
    // For example, `["claude"]` is invalid length 0, `["opencode"]` gives no id, and
    // `["claude","a","b"]` is invalid length 2.
    if (b.array_form) {
        if (b.rest.empty()) {
            if (optional) return std::optional<std::string>{};
            return json::invalid_length(0, std::string("struct variant Resume::") +
                                               variant_name(b.kind) + " with 1 element");
        }
        auto id = session_id_value(b.rest[0], optional);
        // The first element's type is checked before the count, so a wrongly typed first element
        // is reported ahead of extra elements.
        if (id && b.rest.size() > 1) {
            return json::invalid_length(b.rest.size(), "1 element in sequence");
        }
        return id;
    }
    // The outer optional records that the member was seen; the inner one holds the id, or none for
    // a null.
    std::optional<std::optional<std::string>> found;
    // In object form, members other than `session_id` are ignored.
    for (const auto& [name, value] : b.members) {
        if (name != "session_id") continue;
        if (found) return json::duplicate_field("session_id");
        auto id = session_id_value(value, optional);
        if (!id) return id;
        found = std::move(*id);
    }
    if (found) return std::move(*found);
    if (optional) return std::optional<std::string>{};
    return json::missing_field("session_id");
}

// Faults of this step are unplaced: read_resume places them.
Parsed<Resume> interpret_resume(const BufferedResume& b) {
    Resume out;
    out.kind = b.kind;
    // Shell and Codex carry no data. Extra members of the object form are ignored, but any array
    // element after the tag is refused.
    if (b.kind == Resume::Kind::Shell || b.kind == Resume::Kind::Codex) {
        if (b.array_form && !b.rest.empty()) {
            return json::invalid_length(b.rest.size(), "0 elements in sequence");
        }
        return out;
    }
    // OpenCode's id is optional, while Claude and Gemini require one.
    auto id = interpret_session_id(b, b.kind == Resume::Kind::OpenCode);
    if (!id) return std::move(id).fault();
    out.session_id = std::move(*id);
    return out;
}

// ---- Records ----------------------------------------------------------------------------------

Parsed<std::pair<std::string, std::string>> read_pair(Reader& r) {
    std::pair<std::string, std::string> out;
    json::SeqVisit visit = [&](json::Seq& seq) -> Step {
        // The count read so far goes into the length fault, so `["a"]` fails as length 1 against a
        // tuple of size 2.
        for (size_t i = 0; i < 2; ++i) {
            auto more = seq.has_next();
            if (!more) return std::move(more).fault();
            if (!*more) return json::invalid_length(i, "a tuple of size 2");
            auto s = json::read_string(r);
            if (!s) return std::move(s).fault();
            (i == 0 ? out.first : out.second) = std::move(*s);
        }
        return {};
    };
    if (auto s = json::read_container(r, "a tuple of size 2", visit, nullptr); !s) {
        return std::move(s).fault();
    }
    return out;
}

using json::read_into;
using json::read_optional_string;
using json::read_string;

// Each entry gives a member name, whether it is required, and the reader that stores into the
// record field.
constexpr std::array<Field<WorktreeRequest>, 2> kWorktreeFields{{
    {"branch", true, read_into<&WorktreeRequest::branch, read_string>},
    {"base", false, read_into<&WorktreeRequest::base, read_optional_string>},
}};

Parsed<WorktreeRequest> read_worktree(Reader& r) {
    return json::read_record(r, "WorktreeRequest", kWorktreeFields);
}

Parsed<std::optional<WorktreeRequest>> read_optional_worktree(Reader& r) {
    return json::read_optional<WorktreeRequest>(r, read_worktree);
}

Parsed<std::vector<std::string>> read_args(Reader& r) {
    return json::read_vector<std::string>(r, read_string);
}

Parsed<std::vector<std::pair<std::string, std::string>>> read_env(Reader& r) {
    return json::read_vector<std::pair<std::string, std::string>>(r, read_pair);
}

// Only `cwd` and `command` are required; absent members keep the defaults of
// `CreateSessionParams`.
constexpr std::array<Field<CreateSessionParams>, 9> kParamsFields{{
    {"name", false, read_into<&CreateSessionParams::name, read_optional_string>},
    {"cwd", true, read_into<&CreateSessionParams::cwd, read_string>},
    {"command", true, read_into<&CreateSessionParams::command, read_string>},
    {"args", false, read_into<&CreateSessionParams::args, read_args>},
    {"env", false, read_into<&CreateSessionParams::env, read_env>},
    {"cols", false, read_into<&CreateSessionParams::cols, json::read_u16>},
    {"rows", false, read_into<&CreateSessionParams::rows, json::read_u16>},
    {"companion_of", false, read_into<&CreateSessionParams::companion_of, read_optional_string>},
    {"worktree", false, read_into<&CreateSessionParams::worktree, read_optional_worktree>},
}};

Parsed<CreateSessionParams> read_params(Reader& r) {
    return json::read_record(r, "CreateSessionParams", kParamsFields);
}

// Faults of the interpretation are placed where the resume record ends, as the faults of its
// first step are.
Parsed<Resume> read_resume(Reader& r) {
    auto buffered = read_buffered_resume(r);
    if (!buffered) return std::move(buffered).fault();
    auto resume = interpret_resume(*buffered);
    if (!resume)
        return r.place(std::move(resume).fault());
    return resume;
}

// `dir` is the only optional member; the other four must all be present.
constexpr std::array<Field<SavedSession>, 5> kSavedSessionFields{{
    {"id", true, read_into<&SavedSession::id, read_string>},
    {"created_at", true, read_into<&SavedSession::created_at, json::read_u64>},
    {"params", true, read_into<&SavedSession::params, read_params>},
    {"resume", true, read_into<&SavedSession::resume, read_resume>},
    {"dir", false, read_into<&SavedSession::dir, read_optional_string>},
}};

Parsed<SavedSession> read_saved_session(Reader& r) {
    return json::read_record(r, "SavedSession", kSavedSessionFields);
}

Parsed<std::vector<SavedSession>> read_saved_sessions(Reader& r) {
    return json::read_vector<SavedSession>(r, read_saved_session);
}

constexpr std::array<Field<SessionsFile>, 2> kFileFields{{
    {"version", true, read_into<&SessionsFile::version, json::read_u32>},
    {"sessions", true, read_into<&SessionsFile::sessions, read_saved_sessions>},
}};

}  // namespace

Result<SessionsFile> decode_sessions_file(std::string_view text) {
    Reader r(text);
    // The whole text must be a single File object, and `r.end` then fails if anything other than
    // what it allows follows it.
    auto file = json::read_record(r, "File", kFileFields);
    if (!file) return Error(file.fault().text());
    if (auto s = r.end(); !s) return Error(s.fault().text());
    return std::move(*file);
}

}  // namespace pivrad
