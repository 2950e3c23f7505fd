// The two documents written as indented text in declaration order: the sessions file and the
// report that `pivrad doctor` prints.
#include "wire/indented_json.hpp"
#include "wire/records.hpp"

namespace pivrad {

namespace {

// Writes the value or a JSON null, so the key is always present and a reader sees an unset name,
// base or fix as null rather than as a missing member.
void write_optional(IndentedJson& w, const std::optional<std::string>& v) {
    if (v) {
        w.string(*v);
    } else {
        w.null();
    }
}

// A check whose fix is unset still gets a "fix" member, written as null; the other four members
// are strings and are always written.
void write_check(IndentedJson& w, const DoctorCheck& c) {
    w.begin_object();
    w.key("id");
    w.string(c.id);
    w.key("title");
    w.string(c.title);
    w.key("status");
    w.string(to_string(c.status));
    w.key("detail");
    w.string(c.detail);
    w.key("fix");
    write_optional(w, c.fix);
    w.end_object();
}

void write_strings(IndentedJson& w, const std::vector<std::string>& items) {
    w.begin_array();
    for (const std::string& s : items)
        w.string(s);
    w.end_array();
}

// Each variable becomes a two-element array [name, value] rather than an object member, so the
// pairs keep their vector order and a repeated name survives as its own entry.
void write_env(IndentedJson& w, const std::vector<std::pair<std::string, std::string>>& env) {
    w.begin_array();
    for (const auto& [name, value] : env) {
        w.begin_array();
        w.string(name);
        w.string(value);
        w.end_array();
    }
    w.end_array();
}

void write_worktree(IndentedJson& w, const WorktreeRequest& r) {
    w.begin_object();
    w.key("branch");
    w.string(r.branch);
    w.key("base");
    write_optional(w, r.base);
    w.end_object();
}

// Two kinds of absence are mixed here: an unset name is written as null, while an unset
// companion_of or worktree leaves out the key entirely, so a reader must accept both.
void write_params(IndentedJson& w, const CreateSessionParams& p) {
    w.begin_object();
    w.key("name");
    write_optional(w, p.name);
    w.key("cwd");
    w.string(p.cwd);
    w.key("command");
    w.string(p.command);
    w.key("args");
    write_strings(w, p.args);
    w.key("env");
    write_env(w, p.env);
    w.key("cols");
    w.number(p.cols);
    w.key("rows");
    w.number(p.rows);
    if (p.companion_of) {
        w.key("companion_of");
        w.string(*p.companion_of);
    }
    if (p.worktree) {
        w.key("worktree");
        write_worktree(w, *p.worktree);
    }
    w.end_object();
}

// The switch names each enumerator; the trailing return is reached only for a value outside them,
// such as an integer cast to Kind, and that value is written as "shell".
const char* kind_name(Resume::Kind k) {
    switch (k) {
        case Resume::Kind::Shell:
            return "shell";
        case Resume::Kind::Claude:
            return "claude";
        case Resume::Kind::Codex:
            return "codex";
        case Resume::Kind::Gemini:
            return "gemini";
        case Resume::Kind::OpenCode:
            return "opencode";
    }
    return "shell";
}

// The tag comes first. Claude and Gemini records must carry a conversation id for the file to
// read back; one that lacks it is written with an empty id rather than making the whole file
// unreadable (and every saved session lost).
void write_resume(IndentedJson& w, const Resume& r) {
    w.begin_object();
    w.key("kind");
    w.string(kind_name(r.kind));
    // Claude and Gemini always get a "session_id" member (an unset id becomes ""), OpenCode gets
    // one only when it is set, and Shell and Codex never get one.
    switch (r.kind) {
        case Resume::Kind::Claude:
        case Resume::Kind::Gemini:
            w.key("session_id");
            w.string(r.session_id.value_or(""));
            break;
        case Resume::Kind::OpenCode:
            if (r.session_id) {
                w.key("session_id");
                w.string(*r.session_id);
            }
            break;
        case Resume::Kind::Shell:
        case Resume::Kind::Codex:
            break;
    }
    w.end_object();
}

// The nested params and resume objects come before "dir", which is written last and only when it
// is set.
void write_saved(IndentedJson& w, const SavedSession& s) {
    w.begin_object();
    w.key("id");
    w.string(s.id);
    w.key("created_at");
    w.number(s.created_at);
    w.key("params");
    write_params(w, s.params);
    w.key("resume");
    write_resume(w, s.resume);
    if (s.dir) {
        w.key("dir");
        w.string(*s.dir);
    }
    w.end_object();
}

}  // namespace

// The doctor report is a single object whose only member, "checks", holds one object per check in
// vector order.
std::string encode_doctor_report(const DoctorReport& r) {
    IndentedJson w;
    w.begin_object();
    w.key("checks");
    w.begin_array();
    for (const DoctorCheck& c : r.checks)
        write_check(w, c);
    w.end_array();
    w.end_object();
    return std::move(w).take();
}

// "version" is written before "sessions", and each saved session keeps its position in the vector.
std::string encode_sessions_file(const SessionsFile& f) {
    IndentedJson w;
    w.begin_object();
    w.key("version");
    w.number(f.version);
    w.key("sessions");
    w.begin_array();
    for (const SavedSession& s : f.sessions)
        write_saved(w, s);
    w.end_array();
    w.end_object();
    return std::move(w).take();
}

}  // namespace pivrad
