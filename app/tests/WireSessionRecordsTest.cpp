/*
 * Tests how session records, daemon info, events, results and session parameter records cross the
 * wire. A full session fixture is parsed afresh and altered one member at a time, and decodeError
 * reduces each outcome to 'ok' or the error text with its member path. Besides range, type and
 * null rules, the tests fix key lookup: a field is found under the other spellings tried here, the
 * snake_case key wins when several are present, and unknown members are ignored. Equality and
 * hashing are checked against every changed field, and one bad element fails a whole list.
 */
#include "Connection/SessionRecords.hpp"
#include "WireTestSupport.hpp"

#include <QSet>

namespace {

// Every member is present, with exit_code set to null, so a test can drop or null a single member
// and see that effect alone.
const char* const kSession = R"({
    "id": "a1b2c3d4", "name": "fix tests", "cwd": "/home/u/repo", "command": "claude",
    "args": ["--verbose"], "agent": "claude", "status": "blocked", "pid": 4242,
    "exit_code": null, "created_at": 1700000000, "cols": 120, "rows": 36, "resumable": true,
    "companion_of": "ffff0000", "status_since": 1700000100, "finished_at": 1700000050,
    "git_branch": "pivra/fix", "worktree": {"root": "/home/u/.pivra/worktrees/fix", "repo": "/home/u/repo"}
})";

// Each call parses the fixture again, so callers may change the result without touching other
// tests.
nlohmann::json session() {
    return jsonOf(kSession);
}

// Replaces or adds one member. Passing nullptr writes a JSON null, which the decoder treats
// differently from a missing key.
nlohmann::json sessionWith(const char* key, const nlohmann::json& value) {
    nlohmann::json j = session();
    j[key] = value;
    return j;
}

// Erasing a key that is not present leaves the object unchanged.
nlohmann::json sessionWithout(const char* key) {
    nlohmann::json j = session();
    j.erase(key);
    return j;
}

}  // namespace

// All fields are checked, including the unsigned time fields and the null exit_code decoded as
// absent.
TEST(WireSessionInfo, DecodesEveryFieldFromBothKeySpellings) {
    expectDecodesInBothSpellings<SessionInfo>(session(), [](const SessionInfo& s) {
        EXPECT_EQ(text(s.id), "a1b2c3d4");
        EXPECT_EQ(text(s.name), "fix tests");
        EXPECT_EQ(text(s.cwd), "/home/u/repo");
        EXPECT_EQ(text(s.command), "claude");
        EXPECT_EQ(s.args, QStringList{QStringLiteral("--verbose")});
        EXPECT_EQ(s.agent, QStringLiteral("claude"));
        EXPECT_EQ(s.status, SessionStatus::Blocked);
        EXPECT_EQ(s.pid, 4242u);
        EXPECT_FALSE(s.exitCode.has_value());
        EXPECT_EQ(s.createdAt, 1700000000u);
        EXPECT_EQ(s.cols, 120);
        EXPECT_EQ(s.rows, 36);
        EXPECT_EQ(s.resumable, true);
        EXPECT_EQ(s.companionOf, QStringLiteral("ffff0000"));
        EXPECT_EQ(s.statusSince, 1700000100u);
        EXPECT_EQ(s.finishedAt, 1700000050u);
        EXPECT_EQ(s.gitBranch, QStringLiteral("pivra/fix"));
        ASSERT_TRUE(s.worktree.has_value());
        EXPECT_EQ(text(s.worktree->root), "/home/u/.pivra/worktrees/fix");
        EXPECT_EQ(text(s.worktree->repo), "/home/u/repo");
    });
}

// Missing and null are told apart. worktree may be absent or null, and resumable and status_since
// may be absent, but created_at and name report 'value is missing' or 'value is null'. Ranges
// follow each field: cols is refused at 70000, pid must fit unsigned 32 bits, exit_code signed 32
// bits, and created_at takes the full unsigned 64-bit range. Whole-number fields refuse 80.0 and
// the text "80". Status text is matched case-sensitively, and an unknown member is ignored.
TEST(WireSessionInfo, AppliesTheStrictnessRules) {
    const struct {
        const char* name;
        nlohmann::json input;
        const char* expected;
    } rows[] = {
        {"complete record", session(), "ok"},
        {"no worktree", sessionWithout("worktree"), "ok"},
        {"null worktree", sessionWith("worktree", nullptr), "ok"},
        {"record of an older daemon without resumable and status_since",
         [] {
             auto j = sessionWithout("resumable");
             j.erase("status_since");
             return j;
         }(),
         "ok"},
        {"missing created_at", sessionWithout("created_at"), "created_at: value is missing"},
        {"null created_at", sessionWith("created_at", nullptr), "created_at: value is null"},
        {"null of a required text", sessionWith("name", nullptr), "name: value is null"},
        {"unknown status", sessionWith("status", "paused"), "status: unknown value \"paused\""},
        {"status in another case", sessionWith("status", "Idle"), "status: unknown value \"Idle\""},
        {"cols beyond 16 bits", sessionWith("cols", 70000), "cols: 70000 is out of range"},
        {"cols with a fraction", sessionWith("cols", 80.5), "cols: expected a whole number"},
        {"cols written as a real", sessionWith("cols", 80.0), "cols: expected a whole number"},
        {"cols as text", sessionWith("cols", "80"), "cols: expected a whole number"},
        {"negative pid", sessionWith("pid", -1), "pid: -1 is out of range"},
        {"pid beyond 32 bits", sessionWith("pid", 4294967296), "pid: 4294967296 is out of range"},
        {"negative exit code", sessionWith("exit_code", -1), "ok"},
        {"exit code beyond 32 signed bits", sessionWith("exit_code", 2147483648LL),
         "exit_code: 2147483648 is out of range"},
        {"largest creation time", sessionWith("created_at", 18446744073709551615ULL), "ok"},
        {"negative creation time", sessionWith("created_at", -5), "created_at: -5 is out of range"},
        {"text of the wrong type", sessionWith("name", 5), "name: expected text"},
        {"bad element of a list", sessionWith("args", jsonOf(R"(["a", 1])")),
         "args[1]: expected text"},
        {"list that is no array", sessionWith("args", "a"), "args: expected an array"},
        {"Boolean as text", sessionWith("resumable", "yes"), "resumable: expected true or false"},
        {"incomplete nested record", sessionWith("worktree", jsonOf(R"({"root": "/r"})")),
         "worktree.repo: value is missing"},
        {"nested record that is no object", sessionWith("worktree", "/r"),
         "worktree: expected an object"},
        {"unknown member of a newer daemon", sessionWith("color", "blue"), "ok"},
        {"an array instead of a record", jsonOf("[]"), "expected an object"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(decodeError<SessionInfo>(row.input), row.expected);
    }
}

// With git_branch removed, camelCase, upper-case words and a doubled underscore each still fill
// gitBranch, matching what fieldNameFromKey gives for those keys.
TEST(WireSessionInfo, FindsMembersUnderEverySpellingThatNamesTheField) {
    const struct {
        const char* name;
        const char* key;
    } rows[] = {
        {"camel case", "gitBranch"},
        {"upper-case words", "GIT_BRANCH"},
        {"doubled underscore", "git__branch"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto j = sessionWithout("git_branch");
        j[row.key] = "other";
        auto decoded = Wire::decode<SessionInfo>(j);
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(decoded->gitBranch, QStringLiteral("other"));
    }
    // _git_branch maps to _gitBranch, which names no field, so gitBranch stays absent instead of
    // the decode failing.
    auto leading = sessionWithout("git_branch");
    leading["_git_branch"] = "other";
    EXPECT_FALSE(Wire::decode<SessionInfo>(leading)->gitBranch.has_value());
}

// When two keys name one field, the snake_case key is used, and the other is not even
// type-checked: a text createdAt beside a numeric created_at does not fail. With no snake_case
// key, GIT_BRANCH and gitBranch together yield the camelCase value.
TEST(WireSessionInfo, PrefersTheSnakeCaseKeyWhenBothSpellingsArePresent) {
    auto j = sessionWith("gitBranch", "camel");
    j["created_at"] = 5;
    j["createdAt"] = "not a number";
    auto decoded = Wire::decode<SessionInfo>(j);
    ASSERT_TRUE(decoded.ok()) << decoded.error().fullText().toStdString();
    EXPECT_EQ(decoded->gitBranch, QStringLiteral("pivra/fix"));
    EXPECT_EQ(decoded->createdAt, 5u);

    auto withoutSnake = sessionWithout("git_branch");
    withoutSnake["GIT_BRANCH"] = "upper";
    withoutSnake["gitBranch"] = "camel";
    EXPECT_EQ(Wire::decode<SessionInfo>(withoutSnake)->gitBranch, QStringLiteral("camel"));
}

// Each change alters one member and must make the record unequal. Collecting hashes in a set and
// expecting one more than the number of changes demands that all seven records hash differently,
// not just compare unequal.
TEST(WireSessionInfo, EqualityAndHashCoverEveryField) {
    const SessionInfo base = *Wire::decode<SessionInfo>(session());
    EXPECT_EQ(base, *Wire::decode<SessionInfo>(session()));
    EXPECT_EQ(qHash(base), qHash(*Wire::decode<SessionInfo>(session())));
    const std::pair<const char*, nlohmann::json> changes[] = {
        {"status", "idle"},      {"finished_at", 1700000051},
        {"git_branch", nullptr}, {"worktree", nullptr},
        {"exit_code", 0},        {"resumable", false},
    };
    QSet<size_t> hashes{qHash(base)};
    for (const auto& [key, value] : changes) {
        SCOPED_TRACE(key);
        const SessionInfo changed = *Wire::decode<SessionInfo>(sessionWith(key, value));
        EXPECT_NE(base, changed);
        hashes.insert(qHash(changed));
    }
    EXPECT_EQ(hashes.size(), qsizetype(std::size(changes)) + 1);
}

// Element errors are prefixed with their index, as in [1].status. An object where a list is
// expected fails at the top level with no prefix.
TEST(WireSessionInfo, OneBadSessionFailsTheWholeList) {
    nlohmann::json list = nlohmann::json::array({session(), sessionWith("status", "paused")});
    EXPECT_EQ(decodeError<QList<SessionInfo>>(list), "[1].status: unknown value \"paused\"");
    list[1] = session();
    auto decoded = Wire::decode<QList<SessionInfo>>(list);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->size(), 2);
    EXPECT_EQ(decodeError<QList<SessionInfo>>(jsonOf("{}")), "expected an array");
}

// session_type is optional and a null reads as absent, while protocol is required. version is kept
// as plain text, suffix included.
TEST(WireDaemonInfo, DecodesFromBothSpellingsWithAnOptionalSessionType) {
    const auto info = jsonOf(R"({"version": "1.4.1+14", "protocol": 1, "hostname": "box",
        "os": "linux", "arch": "x86_64", "pid": 77, "session_type": "Aqua"})");
    expectDecodesInBothSpellings<DaemonInfo>(info, [](const DaemonInfo& d) {
        EXPECT_EQ(text(d.version), "1.4.1+14");
        EXPECT_EQ(d.protocol, 1u);
        EXPECT_EQ(text(d.hostname), "box");
        EXPECT_EQ(text(d.os), "linux");
        EXPECT_EQ(text(d.arch), "x86_64");
        EXPECT_EQ(d.pid, 77u);
        EXPECT_EQ(d.sessionType, QStringLiteral("Aqua"));
    });
    auto withoutType = info;
    withoutType["session_type"] = nullptr;
    EXPECT_FALSE(Wire::decode<DaemonInfo>(withoutType)->sessionType.has_value());
    auto withoutProtocol = info;
    withoutProtocol.erase("protocol");
    EXPECT_EQ(decodeError<DaemonInfo>(withoutProtocol), "protocol: value is missing");
}

// OutputEvent data and SubscribeResult screen stay base64 text in the records and are decoded only
// when read. An error inside the nested session carries the session. prefix.
TEST(WireEventsAndResults, DecodeFromBothSpellings) {
    expectDecodesInBothSpellings<SessionRef>(
        jsonOf(R"({"id": "a1"})"), [](const SessionRef& r) { EXPECT_EQ(text(r.id), "a1"); });
    expectDecodesInBothSpellings<OutputEvent>(
        jsonOf(R"({"id": "a1", "data": "aGk="})"), [](const OutputEvent& e) {
            EXPECT_EQ(text(e.id), "a1");
            EXPECT_EQ(*Wire::decodeBase64(e.data), QByteArray("hi"));
        });
    expectDecodesInBothSpellings<LastAnswer>(jsonOf(R"({"text": "Done.", "source": "transcript"})"),
                                             [](const LastAnswer& a) {
                                                 EXPECT_EQ(text(a.text), "Done.");
                                                 EXPECT_EQ(text(a.source), "transcript");
                                             });
    // The nested session must equal a directly decoded fixture, which relies on the record
    // equality tested above.
    nlohmann::json subscribe = {{"session", session()}, {"screen", "G1sySg=="}};
    expectDecodesInBothSpellings<SubscribeResult>(subscribe, [](const SubscribeResult& r) {
        EXPECT_EQ(r.session, *Wire::decode<SessionInfo>(session()));
        EXPECT_EQ(*Wire::decodeBase64(r.screen), QByteArray("\x1b[2J"));
    });
    subscribe["session"]["cols"] = 70000;
    EXPECT_EQ(decodeError<SubscribeResult>(subscribe), "session.cols: 70000 is out of range");
    EXPECT_EQ(decodeError<OutputEvent>(jsonOf(R"({"id": "a1"})")), "data: value is missing");
}

// Empty decodes from every value tried here, objects, arrays, scalars and null alike, and
// serializes as an empty object.
TEST(WireCommonRecords, EmptyDecodesFromAnyValueAndEncodesAsAnEmptyObject) {
    for (const char* value : {"{}", "[]", "3", "null", "\"x\"", R"({"a": 1})"}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(Wire::decode<Empty>(jsonOf(value)).ok());
    }
    EXPECT_EQ(Wire::serialize(Wire::encode(Empty{})).toStdString(), "{}");
}

// description and toError both use the message alone, leaving the numeric code out of the text.
// The code itself must be a whole number.
TEST(WireCommonRecords, RpcErrorDescribesItselfWithItsMessageAlone) {
    auto error = Wire::decode<RpcError>(jsonOf(R"({"code": 404, "message": "no session ab12"})"));
    ASSERT_TRUE(error.ok());
    EXPECT_EQ(error->code, 404);
    EXPECT_EQ(text(error->description()), "no session ab12");
    EXPECT_EQ(text(error->toError().fullText()), "no session ab12");
    EXPECT_EQ(decodeError<RpcError>(jsonOf(R"({"code": -32601.5, "message": "x"})")),
              "code: expected a whole number");
}

// A base create record is copied into two variants, so the rows differ only in their optional
// members: companion_of, name and worktree with or without base.
TEST(WireSessionParams, EncodeExactlyTheirMembers) {
    CreateSessionParams create;
    create.cwd = QStringLiteral("/tmp");
    create.command = QStringLiteral("claude");
    create.args = {QStringLiteral("-c")};
    create.env = {{QStringLiteral("PATH"), QStringLiteral("/bin")}};
    create.cols = 120;
    create.rows = 36;

    CreateSessionParams companion = create;
    companion.companionOf = QStringLiteral("a1");
    companion.name = QStringLiteral("term");
    companion.worktree = WorktreeRequest{QStringLiteral("pivra/x"), std::nullopt};

    CreateSessionParams based = create;
    based.worktree = WorktreeRequest{QStringLiteral("pivra/x"), QStringLiteral("main")};

    const struct {
        const char* name;
        nlohmann::json encoded;
        const char* expected;
    } rows[] = {
        {"create without optional fields", Wire::encode(create),
         R"({"args":["-c"],"cols":120,"command":"claude","cwd":"/tmp","env":[["PATH","/bin"]],"rows":36})"},
        {"create with companion, name and a worktree without base", Wire::encode(companion),
         R"({"args":["-c"],"cols":120,"command":"claude","companion_of":"a1","cwd":"/tmp","env":[["PATH","/bin"]],"name":"term","rows":36,"worktree":{"branch":"pivra/x"}})"},
        {"worktree with base", Wire::encode(based)["worktree"],
         R"({"base":"main","branch":"pivra/x"})"},
        {"send", Wire::encode(SendParams{QStringLiteral("a1"), QStringLiteral("hi"), true}),
         R"({"enter":true,"id":"a1","text":"hi"})"},
        {"write", Wire::encode(WriteParams{QStringLiteral("a1"), Wire::encodeBase64("\r")}),
         R"({"data":"DQ==","id":"a1"})"},
        {"resize", Wire::encode(ResizeParams{QStringLiteral("a1"), 80, 24}),
         R"({"cols":80,"id":"a1","rows":24})"},
        {"rename", Wire::encode(RenameParams{QStringLiteral("a1"), QStringLiteral("n")}),
         R"({"id":"a1","name":"n"})"},
        {"session ref", Wire::encode(SessionRef{QStringLiteral("a1")}), R"({"id":"a1"})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Wire::serialize(row.encoded).toStdString(), row.expected);
    }
}

// All five statuses round-trip through their text, which is lower-case on the wire. Empty text
// yields no status rather than a default one.
TEST(WireSessionStatus, RawTextsRoundTrip) {
    for (auto status : {SessionStatus::Starting, SessionStatus::Working, SessionStatus::Blocked,
                        SessionStatus::Idle, SessionStatus::Exited}) {
        EXPECT_EQ(sessionStatusFromText(sessionStatusText(status)), status);
    }
    EXPECT_EQ(text(sessionStatusText(SessionStatus::Exited)), "exited");
    EXPECT_FALSE(sessionStatusFromText(QStringLiteral("")).has_value());
}
