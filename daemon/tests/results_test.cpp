/*
 * Tests pin the exact text each wire record produces, so that clients comparing bytes keep
 * working. Compact records are checked whole: their keys come out in byte order, which
 * nlohmann::json's default sorted object gives. Some unset optionals are written as null and
 * others are left out, and each record's choice is fixed here. The doctor report's pretty form is
 * checked separately, because its keys follow declaration order instead. The file also checks the
 * stable oldest-first session sort, and that OutputEventLines produces the same line as going
 * through OutputEvent and encode_event.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "wire/base64.hpp"
#include "wire/records.hpp"
#include "wire/wire.hpp"

namespace pivrad {
namespace {

// The compact text of a value, as the envelope writer lays it out.
template <class T>
std::string wire(const T& record) {
    // dump() with no indent argument gives the compact form, with no spaces after colons or
    // commas, which is what the expected strings below assume.
    return to_json(record).dump();
}

// Sets every required field and leaves agent, exit_code, finished_at, git_branch, companion_of and
// worktree unset, so the next test can show how absent optionals are written.
SessionInfo running_shell() {
    SessionInfo s;
    s.id = "0a1b2c3d";
    s.name = "shell";
    s.cwd = "/home/u";
    s.command = "/bin/sh";
    s.args = {"-l"};
    s.status = SessionStatus::Working;
    s.pid = 4242;
    s.created_at = 1700000000;
    s.cols = 120;
    s.rows = 36;
    s.status_since = 1700000005;
    return s;
}

// worktree is omitted entirely, while the other unset optionals write null. "status" sorts before
// "status_since" because it is a prefix of it, so status_since is the last key.
TEST(Results, SessionWithoutWorktreeWritesNullsAndEndsWithStatusSince) {
    EXPECT_EQ(wire(running_shell()),
              R"({"agent":null,"args":["-l"],"cols":120,"command":"/bin/sh","companion_of":null,)"
              R"("created_at":1700000000,"cwd":"/home/u","exit_code":null,"finished_at":null,)"
              R"("git_branch":null,"id":"0a1b2c3d","name":"shell","pid":4242,"resumable":false,)"
              R"("rows":36,"status":"working","status_since":1700000005})");
}

TEST(Results, SessionWithEveryOptionalSetWritesThemAllInByteOrder) {
    SessionInfo s = running_shell();
    s.agent = "claude";
    s.status = SessionStatus::Exited;
    // A pid that was set and then reset is written as null, not dropped. exit_code keeps its sign,
    // and in the nested worktree object "repo" sorts before "root".
    s.pid.reset();
    s.exit_code = -1;
    s.resumable = true;
    s.companion_of = "ffffffff";
    s.finished_at = 1700000009;
    s.git_branch = "main";
    s.worktree = WorktreeInfo{"/wt/a", "/repo"};
    EXPECT_EQ(wire(s),
              R"({"agent":"claude","args":["-l"],"cols":120,"command":"/bin/sh",)"
              R"("companion_of":"ffffffff","created_at":1700000000,"cwd":"/home/u",)"
              R"("exit_code":-1,"finished_at":1700000009,"git_branch":"main","id":"0a1b2c3d",)"
              R"("name":"shell","pid":null,"resumable":true,"rows":36,"status":"exited",)"
              R"("status_since":1700000005,"worktree":{"repo":"/repo","root":"/wt/a"}})");
}

TEST(Results, NestedObjectsKeepByteOrderToo) {
    SubscribeResult r{running_shell(), "G1s/"};
    std::string text = wire(r);
    // rfind with position 0 is a starts-with check. "screen" sorts before "session", and the
    // nested session object opens with "agent".
    EXPECT_EQ(text.rfind(R"({"screen":"G1s/","session":{"agent":null,)", 0), 0u) << text;
    // An empty vector writes "[]", not null.
    EXPECT_EQ(wire(std::vector<SessionInfo>{}), "[]");
    EXPECT_EQ(wire(std::vector<SessionInfo>{running_shell(), running_shell()}).front(), '[');
}

// Unlike DiffFile's optionals, a missing session_type is written as null instead of being omitted.
TEST(Results, DaemonInfoWithoutSessionTypeCarriesNull) {
    DaemonInfo d{"1.4.1+14", 3, "box", "linux", "x86_64", 77, std::nullopt};
    EXPECT_EQ(wire(d), R"({"arch":"x86_64","hostname":"box","os":"linux","pid":77,"protocol":3,)"
                       R"("session_type":null,"version":"1.4.1+14"})");
    d.session_type = "tty";
    EXPECT_NE(wire(d).find(R"("session_type":"tty")"), std::string::npos);
}

// DiffFile leaves out old_path, folder and changes_only when they are unset or false, but always
// writes binary. A newline in patch shows up as the two-character JSON escape.
TEST(Results, DiffFileLeavesOutAbsentFormerPathFolderAndChangesOnly) {
    DiffFile f;
    f.path = "src/a.c";
    f.change = Change::Modified;
    f.additions = 3;
    f.deletions = 1;
    f.patch = "@@ -1 +1 @@\n";
    EXPECT_EQ(wire(f), R"({"additions":3,"binary":false,"change":"modified","deletions":1,)"
                       R"("patch":"@@ -1 +1 @@\n","path":"src/a.c"})");

    f.old_path = "src/b.c";
    f.change = Change::Renamed;
    f.folder = FolderContents{2, true, {"x", "y/z"}};
    EXPECT_EQ(wire(f), R"({"additions":3,"binary":false,"change":"renamed","deletions":1,)"
                       R"("folder":{"files":2,"more":true,"sample":["x","y/z"]},)"
                       R"("old_path":"src/b.c","patch":"@@ -1 +1 @@\n","path":"src/a.c"})");

    // Resetting to a default DiffFile shows the defaults: change is Modified, both counts are 0
    // and patch is an empty string. changes_only is written only once it is true.
    f = DiffFile{};
    f.path = "big.txt";
    f.changes_only = true;
    EXPECT_EQ(wire(f), R"({"additions":0,"binary":false,"change":"modified",)"
                       R"("changes_only":true,"deletions":0,"patch":"","path":"big.txt"})");

    DiffResult d{"/repo", "HEAD", {}, false};
    EXPECT_EQ(wire(d), R"({"base":"HEAD","files":[],"root":"/repo","truncated":false})");
}

// Each row builds its actual text up front, and SCOPED_TRACE labels any failure with the row's
// name.
TEST(Results, ListsAndSmallRecordsHaveTheirWireOrder) {
    struct Row {
        const char* name;
        std::string actual;
        const char* expected;
    };
    // review and head both start as nullopt and are omitted. When head is set, it sorts between
    // "dirty" and "path".
    TaskInfo task{"feat", "main", "/wt/feat", 2, 0, true, std::nullopt, std::nullopt};
    TaskInfo reviewed = task;
    reviewed.review = "approved";
    TaskInfo headed = task;
    headed.head = "0123abc";
    const Row rows[] = {
        {"grep", wire(GrepResult{{Match{"foo", "a.c", 7, "int foo;"}}, true}),
         R"({"matches":[{"line":7,"path":"a.c","text":"int foo;","word":"foo"}],"truncated":true})"},
        {"task without review", wire(task),
         R"({"ahead":2,"base":"main","behind":0,"branch":"feat","dirty":true,"path":"/wt/feat"})"},
        {"task with review", wire(reviewed),
         R"({"ahead":2,"base":"main","behind":0,"branch":"feat","dirty":true,"path":"/wt/feat",)"
         R"("review":"approved"})"},
        {"task with its head", wire(headed),
         R"({"ahead":2,"base":"main","behind":0,"branch":"feat","dirty":true,"head":"0123abc",)"
         R"("path":"/wt/feat"})"},
        {"no tasks", wire(std::vector<TaskInfo>{}), "[]"},
        {"repo without branch", wire(RepoInfo{"/r", std::nullopt}), R"({"path":"/r"})"},
        {"repo with branch", wire(RepoInfo{"/r", "main"}), R"({"branch":"main","path":"/r"})"},
        {"finish without url", wire(FinishResult{}), "{}"},
        {"finish with url", wire(FinishResult{"https://x/pr/1"}), R"({"url":"https://x/pr/1"})"},
        {"folder list without parent",
         wire(FolderList{"/", std::nullopt, false, {FolderEntry{"home", false}}, false}),
         R"({"entries":[{"name":"home","repo":false}],"path":"/","repo":false,"truncated":false})"},
        {"folder list with parent", wire(FolderList{"/h/p", "/h", true, {}, true}),
         R"({"entries":[],"parent":"/h","path":"/h/p","repo":true,"truncated":true})"},
        {"path", wire(PathResult{"/tmp/x"}), R"({"path":"/tmp/x"})"},
        {"screen", wire(ScreenText{"$ "}), R"({"text":"$ "})"},
        {"answer", wire(LastAnswer{"done", "screen"}), R"({"source":"screen","text":"done"})"},
        {"output", wire(OutputEvent{"abcd0123", "aGk="}), R"({"data":"aGk=","id":"abcd0123"})"},
        {"output snapshot", wire(OutputEvent{"abcd0123", "aGk=", true}),
         R"({"data":"aGk=","id":"abcd0123","snapshot":true})"},
        {"removed", wire(SessionRef{"abcd0123"}), R"({"id":"abcd0123"})"},
        {"wait", wait_result(SessionStatus::Idle).dump(), R"({"status":"idle"})"},
        {"empty doctor", wire(DoctorReport{}), R"({"checks":[]})"},
        {"doctor without fix",
         wire(DoctorReport{{DoctorCheck{"git", "Git", CheckStatus::Warn, "old", std::nullopt}}}),
         R"({"checks":[{"detail":"old","fix":null,"id":"git","status":"warn","title":"Git"}]})"},
        {"doctor with fix",
         wire(DoctorReport{{DoctorCheck{"gh", "GitHub CLI", CheckStatus::Fail, "", "install"}}}),
         R"({"checks":[{"detail":"","fix":"install","id":"gh","status":"fail",)"
         R"("title":"GitHub CLI"}]})"},
    };
    // EXPECT rather than ASSERT, so every failing row is reported, not just the first.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.actual, r.expected);
    }
}

// encode_doctor_report writes no final newline, so the test appends one. Keys keep declaration
// order (id, title, status, detail, fix), and a quote and a tab are escaped while the slash is
// not.
TEST(DoctorPrint, OneCheckIsElevenLinesWithTheFinalNewline) {
    DoctorReport r{{DoctorCheck{"git", "Git \"2\"", CheckStatus::Ok, "a/b\tc", std::nullopt}}};
    EXPECT_EQ(encode_doctor_report(r) + "\n",
              "{\n"
              "  \"checks\": [\n"
              "    {\n"
              "      \"id\": \"git\",\n"
              "      \"title\": \"Git \\\"2\\\"\",\n"
              "      \"status\": \"ok\",\n"
              "      \"detail\": \"a/b\\tc\",\n"
              "      \"fix\": null\n"
              "    }\n"
              "  ]\n"
              "}\n");
}

// With no checks, the empty array stays on the "checks" line. Between checks, "}," ends one
// object, and the last object has no comma.
TEST(DoctorPrint, NoChecksIsThreeLinesAndChecksAreSeparatedByCommas) {
    EXPECT_EQ(encode_doctor_report(DoctorReport{}), "{\n  \"checks\": []\n}");
    DoctorReport two{{DoctorCheck{"a", "A", CheckStatus::Skipped, "", "do x"},
                      DoctorCheck{"b", "B", CheckStatus::Fail, "d", std::nullopt}}};
    EXPECT_EQ(encode_doctor_report(two),
              "{\n"
              "  \"checks\": [\n"
              "    {\n"
              "      \"id\": \"a\",\n"
              "      \"title\": \"A\",\n"
              "      \"status\": \"skipped\",\n"
              "      \"detail\": \"\",\n"
              "      \"fix\": \"do x\"\n"
              "    },\n"
              "    {\n"
              "      \"id\": \"b\",\n"
              "      \"title\": \"B\",\n"
              "      \"status\": \"fail\",\n"
              "      \"detail\": \"d\",\n"
              "      \"fix\": null\n"
              "    }\n"
              "  ]\n"
              "}");
}

// Oldest first, and ties keep their input order. With x=5, y=3, z=5, w=3, the 3s come first as y,
// w, and then the 5s as x, z.
TEST(SessionOrderTest, OldestFirstAndEqualTimesKeepTheirOrder) {
    std::vector<SavedSession> saved(4);
    const std::vector<std::pair<std::string, uint64_t>> given = {
        {"x", 5}, {"y", 3}, {"z", 5}, {"w", 3}};
    for (std::size_t i = 0; i < given.size(); ++i) {
        saved[i].id = given[i].first;
        saved[i].created_at = given[i].second;
    }
    sort_by_created_at(saved);
    std::vector<std::string> ids;
    for (const auto& s : saved) {
        ids.push_back(s.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"y", "w", "x", "z"}));
}

// Output events are written straight into their lines, and each line is the event that the
// record and the envelope make.
TEST(Results, AnOutputEventLineIsTheEncodedOutputEvent) {
    // Lengths 0 to 3 cover each base64 padding case. The last chunk is built with an explicit
    // length of 7 so that its leading NUL does not end it, and it also holds 0xff and an escape
    // byte.
    const std::string chunks[] = {"", "a", "ab", "abc", std::string("\0\xff\x1b[m\r\n", 7)};
    // The ids include a quote and a 0xff byte, which is never valid UTF-8, so any escaping has to
    // match the encode_event path.
    for (const char* id : {"0a1b2c3d", "quote\"d", "bad\xff"}) {
        // One OutputEventLines object is reused for every chunk of an id, so each line must not
        // depend on earlier calls.
        OutputEventLines lines(id);
        for (const std::string& chunk : chunks) {
            EXPECT_EQ(
                lines.line(chunk),
                encode_event("session.output", to_json(OutputEvent{id, base64::encode(chunk)})));
        }
    }
}

}  // namespace
}  // namespace pivrad
