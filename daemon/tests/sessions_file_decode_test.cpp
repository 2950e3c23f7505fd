/*
 * Feeds text to decode_sessions_file and checks the SavedSession records it returns, or its error
 * message. Each record and its params, resume and worktree parts can be written as an object with
 * members in any order or as a positional array. Absent optional members take defaults, and
 * unknown members are skipped. Failures report the serde-style message with the line and column
 * where decoding stopped. A depth limit applies to nesting inside a resume record, but not to
 * unknown members outside it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records.hpp"

namespace pivrad {
namespace {

// A file with one session; `resume` and `params` are spliced in as JSON text.
std::string one_session(std::string_view params, std::string_view resume,
                        std::string_view extra = "") {
    return R"({"version":1,"sessions":[{"id":"a","created_at":1,"params":)" + std::string(params) +
           R"(,"resume":)" + std::string(resume) + std::string(extra) + "}]}";
}

// The smallest params that decode: cwd and command are both required, as the "missing command"
// case shows.
const std::string kParams = R"({"cwd":"/","command":"c"})";

// The file's own layout, with a claude resume record that lacks its id: that record ends on
// line 10, the session's on line 11.
const std::string kIndentedClaudeWithoutId =
    "{\n"
    "  \"version\": 1,\n"
    "  \"sessions\": [\n"
    "    {\n"
    "      \"id\": \"a\",\n"
    "      \"created_at\": 1,\n"
    "      \"params\": {\"cwd\": \"/\", \"command\": \"c\"},\n"
    "      \"resume\": {\n"
    "        \"kind\": \"claude\"\n"
    "      }\n"
    "    }\n"
    "  ]\n"
    "}\n";

// Returns a default SavedSession when decoding fails or gives anything but one session. The
// comparisons that follow then fail instead of reading an element that isn't there.
SavedSession decoded_session(const std::string& text) {
    auto f = decode_sessions_file(text);
    EXPECT_TRUE(f.ok()) << f.error().message();
    if (!f.ok() || f->sessions.size() != 1) return {};
    return f->sessions[0];
}

// Every member set to a value other than its default, including an empty argument, a newline
// inside an env value and a null worktree base, so one comparison covers all of them.
TEST(DecodeSessionsFile, ReadsEveryRecordWithItsMembers) {
    const std::string text = R"({
  "version": 1,
  "sessions": [
    {
      "id": "abcd1234",
      "created_at": 1700000000,
      "params": {
        "name": "build",
        "cwd": "/tmp",
        "command": "claude",
        "args": ["--verbose", ""],
        "env": [["A", "1"], ["B", "x\ny"]],
        "cols": 80,
        "rows": 24,
        "companion_of": "0000beef",
        "worktree": {"branch": "feature", "base": null}
      },
      "resume": {
        "kind": "claude",
        "session_id": "s-1"
      },
      "dir": "/tmp/sub"
    }
  ]
})";
    auto f = decode_sessions_file(text);
    ASSERT_TRUE(f.ok()) << f.error().message();
    SavedSession expected;
    expected.id = "abcd1234";
    expected.created_at = 1700000000;
    expected.params.name = "build";
    expected.params.cwd = "/tmp";
    expected.params.command = "claude";
    expected.params.args = {"--verbose", ""};
    expected.params.env = {{"A", "1"}, {"B", "x\ny"}};
    expected.params.cols = 80;
    expected.params.rows = 24;
    expected.params.companion_of = "0000beef";
    expected.params.worktree = WorktreeRequest{"feature", std::nullopt};
    expected.resume = Resume{Resume::Kind::Claude, "s-1"};
    expected.dir = "/tmp/sub";
    EXPECT_EQ(f->version, 1u);
    ASSERT_EQ(f->sessions.size(), 1u);
    EXPECT_EQ(f->sessions[0], expected);
}

// Defaults for absent members: no name, no args or env, 120 by 36 cells, no companion, no
// worktree, no dir, and no session id for a shell resume.
TEST(DecodeSessionsFile, AbsentMembersTakeTheirDefaults) {
    SavedSession s = decoded_session(one_session(kParams, R"({"kind":"shell"})"));
    EXPECT_EQ(s.params.name, std::nullopt);
    EXPECT_TRUE(s.params.args.empty());
    EXPECT_TRUE(s.params.env.empty());
    EXPECT_EQ(s.params.cols, 120);
    EXPECT_EQ(s.params.rows, 36);
    EXPECT_EQ(s.params.companion_of, std::nullopt);
    EXPECT_EQ(s.params.worktree, std::nullopt);
    EXPECT_EQ(s.dir, std::nullopt);
    EXPECT_EQ(s.resume, (Resume{Resume::Kind::Shell, std::nullopt}));
}

// The kind may come before or after the other members. Shell and codex discard any session_id,
// even a number, while opencode keeps a string id or none. The array form lists the kind and then
// the id.
TEST(DecodeSessionsFile, ReadsResumeInEveryForm) {
    struct Case {
        const char* name;
        std::string resume;
        Resume expected;
    };
    const std::vector<Case> cases = {
        {"opencode without an id", R"({"kind":"opencode"})", {Resume::Kind::OpenCode, {}}},
        {"opencode with a null id", R"({"kind":"opencode","session_id":null})",
         {Resume::Kind::OpenCode, {}}},
        {"opencode with an id", R"({"session_id":"o1","kind":"opencode"})",
         {Resume::Kind::OpenCode, "o1"}},
        {"kind last", R"({"session_id":"g","x":[1,{}],"kind":"gemini"})",
         {Resume::Kind::Gemini, "g"}},
        {"shell drops a session id", R"({"kind":"shell","session_id":5})",
         {Resume::Kind::Shell, {}}},
        {"codex drops a session id", R"({"kind":"codex","session_id":"c"})",
         {Resume::Kind::Codex, {}}},
        {"array form with an id", R"(["claude","c1"])", {Resume::Kind::Claude, "c1"}},
        {"array form without members", R"(["codex"])", {Resume::Kind::Codex, {}}},
        {"array form of opencode", R"(["opencode"])", {Resume::Kind::OpenCode, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoded_session(one_session(kParams, c.resume)).resume, c.expected);
    }
}

// Positional order for a session is id, created_at, params, resume, dir. For params it is name,
// cwd, command, args, env, cols, rows, companion_of, worktree, and for a worktree it is branch and
// then base. So cols 1 and rows 2 here, and the worktree ["b"] gives branch b with no base.
TEST(DecodeSessionsFile, AcceptsArrayFormsAndSkipsUnknownMembers) {
    const std::string arrays =
        R"([2,[["i4",7,["n","/","c",["a"],[["K","V"]],1,2,null,["b"]],["gemini","g"],"/d"]]])";
    auto f = decode_sessions_file(arrays);
    ASSERT_TRUE(f.ok()) << f.error().message();
    EXPECT_EQ(f->version, 2u);
    ASSERT_EQ(f->sessions.size(), 1u);
    const SavedSession& s = f->sessions[0];
    EXPECT_EQ(s.id, "i4");
    EXPECT_EQ(s.params.name, "n");
    EXPECT_EQ(s.params.env, (std::vector<std::pair<std::string, std::string>>{{"K", "V"}}));
    EXPECT_EQ(s.params.cols, 1);
    EXPECT_EQ(s.params.worktree, (WorktreeRequest{"b", std::nullopt}));
    EXPECT_EQ(s.resume, (Resume{Resume::Kind::Gemini, "g"}));
    EXPECT_EQ(s.dir, "/d");

    // Unknown members are skipped wherever they appear, even when repeated ("label" twice) or
    // deeply nested, while repeating a known member is an error.
    const std::string unknown =
        R"({"label":{"deep":[[[]]]},"version":1,"sessions":[{"label":1,"label":2,"id":"a",)"
        R"("created_at":1,"params":{"cwd":"/","command":"c","x":null},)"
        R"("resume":{"kind":"shell"}}]})";
    auto g = decode_sessions_file(unknown);
    ASSERT_TRUE(g.ok()) << g.error().message();
    EXPECT_EQ(g->sessions.at(0).id, "a");
}

// Blanks are added after each comma, colon, opening bracket and closing quote. For example
// `{"a":1}` becomes `{ \n\t\r"a" \n\t\r: \n\t\r1}`. The decoded files must then be equal.
TEST(DecodeSessionsFile, BlanksBetweenTokensChangeNothing) {
    const std::string compact = one_session(
        R"({"name":null,"cwd":"/","command":"c","args":["-l"],"env":[["A","1"]],"cols":80})",
        R"({"kind":"claude","session_id":"s"})", R"(,"dir":"/x")");
    std::string spaced;
    bool in_string = false;
    for (char c : compact) {
        // This toggle is safe because the compact text has no escaped quotes. An opening quote
        // sets in_string before the check, so blanks go only after a closing quote, never inside a
        // string.
        if (c == '"') in_string = !in_string;
        spaced += c;
        if (!in_string && (c == ',' || c == ':' || c == '[' || c == '{' || c == '"')) {
            spaced += " \n\t\r";
        }
    }
    auto a = decode_sessions_file(compact);
    auto b = decode_sessions_file(" " + spaced + "\n");
    ASSERT_TRUE(a.ok()) << a.error().message();
    ASSERT_TRUE(b.ok()) << b.error().message();
    EXPECT_EQ(*a, *b);
}

// The column is where decoding stopped, usually the last character read. For example, with "empty
// params array" the `[]` is at columns 60–61, so the error is at 61. The claude checks run when
// the resume record closes, so adding dir after it leaves the column at 111.
TEST(DecodeSessionsFile, RefusesBadFilesWithTheirTextAndPosition) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"empty file", "", "EOF while parsing a value at line 1 column 0"},
        {"only whitespace", " \n\t ", "EOF while parsing a value at line 2 column 2"},
        {"text after the object", R"({"version":1,"sessions":[]} x)",
         "trailing characters at line 1 column 29"},
        {"missing sessions", R"({"version":1})", "missing field `sessions` at line 1 column 13"},
        {"missing version", R"({"sessions":[]})", "missing field `version` at line 1 column 15"},
        {"version twice", R"({"version":1,"version":2,"sessions":[]})",
         "duplicate field `version` at line 1 column 22"},
        {"negative version", R"({"version":-1,"sessions":[]})",
         "invalid value: integer `-1`, expected u32 at line 1 column 13"},
        {"version beyond 32 bits", R"({"version":4294967296,"sessions":[]})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 21"},
        {"fractional version", R"({"version":1.5,"sessions":[]})",
         "invalid type: floating point `1.5`, expected u32 at line 1 column 14"},
        {"short array", "[1]",
         "invalid length 1, expected struct File with 2 elements at line 1 column 3"},
        {"long array", "[1,[],3]", "trailing characters at line 1 column 7"},
        {"string file", R"("file")",
         "invalid type: string \"file\", expected struct File at line 1 column 6"},
        {"sessions as object", R"({"version":1,"sessions":{}})",
         "invalid type: map, expected a sequence at line 1 column 24"},
        {"claude without session id", one_session(kParams, R"({"kind":"claude"})"),
         "missing field `session_id` at line 1 column 111"},
        {"claude fault is placed where the resume record ends, not after dir",
         one_session(kParams, R"({"kind":"claude"})", R"(,"dir":"/x")"),
         "missing field `session_id` at line 1 column 111"},
        {"claude fault in an indented file", kIndentedClaudeWithoutId,
         "missing field `session_id` at line 10 column 7"},
        {"claude with null session id",
         one_session(kParams, R"({"kind":"claude","session_id":null})"),
         "invalid type: null, expected a string at line 1 column 129"},
        {"gemini session id twice",
         one_session(kParams, R"({"kind":"gemini","session_id":"x","session_id":"y"})"),
         "duplicate field `session_id` at line 1 column 145"},
        {"capitalised kind", one_session(kParams, R"({"kind":"Claude"})"),
         "unknown variant `Claude`, expected one of `shell`, `claude`, `codex`, `gemini`, "
         "`opencode` at line 1 column 110"},
        {"unknown kind", one_session(kParams, R"({"kind":"bash"})"),
         "unknown variant `bash`, expected one of `shell`, `claude`, `codex`, `gemini`, "
         "`opencode` at line 1 column 108"},
        {"numeric kind", one_session(kParams, R"({"kind":3})"),
         "invalid type: integer `3`, expected variant identifier at line 1 column 103"},
        {"kind twice", one_session(kParams, R"({"kind":"shell","kind":"codex"})"),
         "duplicate field `kind` at line 1 column 116"},
        {"no kind", one_session(kParams, R"({"session_id":"x"})"),
         "missing field `kind` at line 1 column 112"},
        {"resume as string", one_session(kParams, R"("shell")"),
         "invalid type: string \"shell\", expected internally tagged enum Resume at line 1 "
         "column 101"},
        {"empty resume array", one_session(kParams, "[]"),
         "missing field `kind` at line 1 column 96"},
        {"shell array with a member", one_session(kParams, R"(["shell","x"])"),
         "invalid length 1, expected 0 elements in sequence at line 1 column 107"},
        {"claude array without id", one_session(kParams, R"(["claude"])"),
         "invalid length 0, expected struct variant Resume::Claude with 1 element at line 1 "
         "column 104"},
        {"claude array with two members", one_session(kParams, R"(["claude","x","y"])"),
         "invalid length 2, expected 1 element in sequence at line 1 column 112"},
        {"opencode with a numeric id",
         one_session(kParams, R"({"kind":"opencode","session_id":5})"),
         "invalid type: integer `5`, expected a string at line 1 column 128"},
        {"negative creation time",
         R"({"version":1,"sessions":[{"id":"a","created_at":-1,"params":{}}]})",
         "invalid value: integer `-1`, expected u64 at line 1 column 50"},
        {"fractional creation time",
         R"({"version":1,"sessions":[{"id":"a","created_at":1.5,"params":{}}]})",
         "invalid type: floating point `1.5`, expected u64 at line 1 column 51"},
        {"columns beyond 16 bits",
         one_session(R"({"cwd":"/","command":"c","cols":70000})", R"({"kind":"shell"})"),
         "invalid value: integer `70000`, expected u16 at line 1 column 96"},
        {"env pair of one", one_session(R"({"cwd":"/","command":"c","env":[["A"]]})", "{}"),
         "invalid length 1, expected a tuple of size 2 at line 1 column 96"},
        {"env pair of three",
         one_session(R"({"cwd":"/","command":"c","env":[["A","1","2"]]})", "{}"),
         "trailing characters at line 1 column 101"},
        {"env as object", one_session(R"({"cwd":"/","command":"c","env":{"A":"1"}})", "{}"),
         "invalid type: map, expected a sequence at line 1 column 90"},
        {"cwd twice", one_session(R"({"cwd":"/","command":"c","cwd":"/"})", "{}"),
         "duplicate field `cwd` at line 1 column 89"},
        {"missing command", one_session(R"({"cwd":"/"})", "{}"),
         "missing field `command` at line 1 column 70"},
        {"empty params array", one_session("[]", "{}"),
         "invalid length 1, expected struct CreateSessionParams with 9 elements at line 1 "
         "column 61"},
        {"params array without command", one_session(R"(["n","/"])", "{}"),
         "invalid length 2, expected struct CreateSessionParams with 9 elements at line 1 "
         "column 68"},
        {"worktree without branch",
         one_session(R"({"cwd":"/","command":"c","worktree":{"base":"main"}})", "{}"),
         "missing field `branch` at line 1 column 110"},
        {"worktree as string", one_session(R"({"cwd":"/","command":"c","worktree":"x"})", "{}"),
         "invalid type: string \"x\", expected struct WorktreeRequest at line 1 column 98"},
        {"short saved session array",
         R"({"version":1,"sessions":[["a",1,{"cwd":"/","command":"c"}]]})",
         "invalid length 3, expected struct SavedSession with 5 elements at line 1 column 58"},
        {"invalid UTF-8 in a name",
         one_session("{\"cwd\":\"/\",\"command\":\"c\",\"name\":\"\xff\"}", "{}"),
         "invalid unicode code point at line 1 column 94"},
        {"numeric id", R"({"version":1,"sessions":[{"id":5}]})",
         "invalid type: integer `5`, expected a string at line 1 column 32"},
        {"resume twice", one_session(kParams, R"({"kind":"shell"}, "resume":{"kind":"shell"})"),
         "duplicate field `resume` at line 1 column 120"},
        {"fault on a later line", "{\n  \"version\": 1,\n  \"sessions\": [\n    7\n  ]\n}",
         "invalid type: integer `7`, expected struct SavedSession at line 4 column 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = decode_sessions_file(c.text);
        // An accepted file shows up as "accepted" against the expected message, so a missing error
        // fails with a readable difference.
        EXPECT_EQ(f.ok() ? "accepted" : f.error().message(), c.expected);
    }
}

// The file, the sessions array, the record and the resume object are four levels. So 123 extra
// brackets make 127 levels and pass, while 124 fail.
TEST(DecodeSessionsFile, NestingInsideResumeStopsAt127Levels) {
    // File, sessions, the record and the resume object take four levels.
    auto with_depth = [](int extra) {
        // Inside the resume the text starts at column 95, and `{"kind":"shell","x":` ends at
        // column 114. So the 124th bracket lands at column 238, the one reported below.
        return one_session(kParams, R"({"kind":"shell","x":)" + std::string(extra, '[') +
                                        std::string(extra, ']') + "}");
    };
    EXPECT_TRUE(decode_sessions_file(with_depth(123)).ok());
    auto f = decode_sessions_file(with_depth(124));
    ASSERT_FALSE(f.ok());
    EXPECT_EQ(f.error().message(), "recursion limit exceeded at line 1 column 238");
    // Outside a resume, unknown members are skipped without the limit.
    const std::string deep = R"({"version":1,"sessions":[],"x":)" + std::string(3000, '[') +
                             std::string(3000, ']') + "}";
    // 3000 levels under an unknown top-level member still decode, so skipping those members does
    // not count depth.
    EXPECT_TRUE(decode_sessions_file(deep).ok());
}

}  // namespace
}  // namespace pivrad
