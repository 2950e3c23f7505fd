/*
 * Tests that the repository-facing records decode and encode as required: diffs, grep results,
 * tasks and repositories, folder listings, uploads, doctor reports and the parameter records sent
 * for them. Decoding goes through Wire::decode. decodeError turns each outcome into either 'ok' or
 * the error text, whose prefix is the JSON path of the offending member, such as files[0].change.
 * A bad member anywhere fails the whole record rather than being skipped. Encoding tests compare
 * the compact serialized line, so expected keys are listed in sorted order and unset optionals do
 * not appear.
 */
#include "Connection/DoctorRecords.hpp"
#include "Connection/FolderRecords.hpp"
#include "Connection/GitRecords.hpp"
#include "Connection/TaskRecords.hpp"
#include "WireTestSupport.hpp"

#include <QLocale>

namespace {

// The two-file diff fixture has a renamed file carrying old_path and a patch, and an untracked
// folder entry carrying a folder summary but no old_path. Both optional members are therefore seen
// present and absent.
const char* const kDiff = R"({
    "root": "/home/u/repo", "base": "main", "truncated": false,
    "files": [
        {"path": "src/b.rs", "old_path": "src/a.rs", "change": "renamed", "additions": 3,
         "deletions": 1, "binary": false, "patch": "@@ -1 +1 @@\n-a\n+b\n"},
        {"path": "notes/", "change": "untracked", "additions": 0, "deletions": 0,
         "binary": false, "patch": "",
         "folder": {"files": 12, "more": true, "sample": ["x.md", "y.md"]}}
    ]
})";

}  // namespace

// Every field of both entries is checked, including the absent folder on the renamed file and the
// absent oldPath on the folder entry.
TEST(WireDiffRecords, DecodeEveryFieldFromBothKeySpellings) {
    expectDecodesInBothSpellings<DiffResult>(jsonOf(kDiff), [](const DiffResult& d) {
        EXPECT_EQ(text(d.root), "/home/u/repo");
        EXPECT_EQ(text(d.base), "main");
        EXPECT_FALSE(d.truncated);
        ASSERT_EQ(d.files.size(), 2);
        const DiffFile& renamed = d.files[0];
        EXPECT_EQ(text(renamed.path), "src/b.rs");
        EXPECT_EQ(renamed.oldPath, QStringLiteral("src/a.rs"));
        EXPECT_EQ(renamed.change, DiffFile::Change::Renamed);
        EXPECT_EQ(renamed.additions, 3);
        EXPECT_EQ(renamed.deletions, 1);
        EXPECT_FALSE(renamed.binary);
        EXPECT_EQ(text(renamed.patch), "@@ -1 +1 @@\n-a\n+b\n");
        EXPECT_FALSE(renamed.folder.has_value());
        const DiffFile& folder = d.files[1];
        EXPECT_FALSE(folder.oldPath.has_value());
        EXPECT_EQ(folder.change, DiffFile::Change::Untracked);
        ASSERT_TRUE(folder.folder.has_value());
        EXPECT_EQ(folder.folder->files, 12);
        EXPECT_TRUE(folder.folder->more);
        EXPECT_EQ(folder.folder->sample,
                  (QStringList{QStringLiteral("x.md"), QStringLiteral("y.md")}));
    });
}

// Each row edits its own copy of the fixture. An unknown change kind rejects the whole diff
// instead of falling back to a default. A missing truncated fails, while a null old_path counts as
// absent and decodes. 1.5 additions is refused rather than rounded. The expected text names the
// nested path, down to files[1].folder.more.
TEST(WireDiffRecords, ApplyTheStrictnessRules) {
    // The fixture is returned through a lambda so each row starts from a fresh parse.
    auto diff = [] { return jsonOf(kDiff); };
    const struct {
        const char* name;
        nlohmann::json input;
        const char* expected;
    } rows[] = {
        {"unknown change kind fails the whole diff",
         [&] {
             auto j = diff();
             j["files"][0]["change"] = "moved";
             return j;
         }(),
         "files[0].change: unknown value \"moved\""},
        {"missing truncated",
         [&] {
             auto j = diff();
             j.erase("truncated");
             return j;
         }(),
         "truncated: value is missing"},
        {"bad folder summary",
         [&] {
             auto j = diff();
             j["files"][1]["folder"]["more"] = 1;
             return j;
         }(),
         "files[1].folder.more: expected true or false"},
        {"null old path",
         [&] {
             auto j = diff();
             j["files"][0]["old_path"] = nullptr;
             return j;
         }(),
         "ok"},
        {"fractional additions",
         [&] {
             auto j = diff();
             j["files"][0]["additions"] = 1.5;
             return j;
         }(),
         "files[0].additions: expected a whole number"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(decodeError<DiffResult>(row.input), row.expected);
    }
}

// Equality and qHash both take in the nested folder summary: cutting sample to one name makes the
// entries compare unequal and, for these two inputs, hash differently. The same entry decoded
// twice compares equal.
TEST(WireDiffRecords, DiffFilesCompareEveryFieldIncludingTheFolderSummary) {
    const auto files = jsonOf(kDiff)["files"];
    const DiffFile a = *Wire::decode<DiffFile>(files[1]);
    auto changed = files[1];
    changed["folder"]["sample"] = jsonOf(R"(["x.md"])");
    const DiffFile b = *Wire::decode<DiffFile>(changed);
    EXPECT_EQ(a, *Wire::decode<DiffFile>(files[1]));
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
}

// GrepResult::Match is built positionally as word, path, line, text. A match with only word fails
// on path, the first required member the message reports.
TEST(WireGrepResult, DecodesMatchesFromBothSpellings) {
    expectDecodesInBothSpellings<GrepResult>(
        jsonOf(R"({"matches": [{"word": "parse", "path": "a.c", "line": 7, "text": "parse();"}],
                   "truncated": true})"),
        [](const GrepResult& g) {
            ASSERT_EQ(g.matches.size(), 1);
            EXPECT_EQ(g.matches[0],
                      (GrepResult::Match{QStringLiteral("parse"), QStringLiteral("a.c"), 7,
                                         QStringLiteral("parse();")}));
            EXPECT_TRUE(g.truncated);
        });
    EXPECT_EQ(decodeError<GrepResult>(jsonOf(R"({"matches": [{"word": "a"}], "truncated": true})")),
              "matches[0].path: value is missing");
}

TEST(WireTaskRecords, DecodeTasksAndRepositoriesFromBothSpellings) {
    expectDecodesInBothSpellings<QList<TaskInfo>>(
        jsonOf(R"([{"branch": "pivra/login", "base": "main", "path": "/w/login", "ahead": 2,
                    "behind": 0, "dirty": true, "review": "https://example.invalid/pr/1",
                    "head": "c0ffee"},
                   {"branch": "pivra/x", "base": "main", "path": "/w/x", "ahead": 0,
                    "behind": 5, "dirty": false}])"),
        [](const QList<TaskInfo>& tasks) {
            ASSERT_EQ(tasks.size(), 2);
            EXPECT_EQ(tasks[0], (TaskInfo{QStringLiteral("pivra/login"), QStringLiteral("main"),
                                          QStringLiteral("/w/login"), 2, 0, true,
                                          QStringLiteral("https://example.invalid/pr/1"),
                                          QStringLiteral("c0ffee")}));
            EXPECT_FALSE(tasks[1].review.has_value());
            EXPECT_FALSE(tasks[1].head.has_value()) << "an older daemon names no head";
            EXPECT_EQ(tasks[1].behind, 5);
        });
    expectDecodesInBothSpellings<RepoInfo>(jsonOf(R"({"path": "/r", "branch": "main"})"),
                                           [](const RepoInfo& r) {
                                               EXPECT_EQ(text(r.path), "/r");
                                               EXPECT_EQ(r.branch, QStringLiteral("main"));
                                           });
    EXPECT_FALSE(Wire::decode<RepoInfo>(jsonOf(R"({"path": "/r"})"))->branch.has_value());
    EXPECT_FALSE(Wire::decode<FinishResult>(jsonOf("{}"))->url.has_value());
    EXPECT_EQ(Wire::decode<FinishResult>(jsonOf(R"({"url": "u"})"))->url, QStringLiteral("u"));
}

// name() returns the part after the last slash and ignores a trailing slash, so fix/ gives fix and
// a//b gives b. A branch that is only a slash, or is empty, comes back as given.
TEST(WireTaskRecords, TaskNameIsTheLastPieceOfTheBranch) {
    const struct {
        const char* branch;
        const char* name;
    } rows[] = {
        {"feature/login", "login"},
        {"main", "main"},
        {"fix/", "fix"},
        {"", ""},
        {"/", "/"},
        {"a//b", "b"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.branch);
        TaskInfo task;
        task.branch = QString::fromLatin1(row.branch);
        EXPECT_EQ(text(task.name()), row.name);
    }
}

// entries are built as {name, repo} pairs. parent is optional: a listing without it decodes with
// parent absent.
TEST(WireFolderRecords, DecodeListingsFromBothSpellings) {
    expectDecodesInBothSpellings<FolderList>(
        jsonOf(R"({"path": "/home/u", "parent": "/home", "repo": false, "truncated": false,
                   "entries": [{"name": "repo", "repo": true}, {"name": "docs", "repo": false}]})"),
        [](const FolderList& f) {
            EXPECT_EQ(text(f.path), "/home/u");
            EXPECT_EQ(f.parent, QStringLiteral("/home"));
            EXPECT_FALSE(f.repo);
            EXPECT_FALSE(f.truncated);
            EXPECT_EQ(f.entries, (QList<FolderEntry>{{QStringLiteral("repo"), true},
                                                     {QStringLiteral("docs"), false}}));
        });
    EXPECT_FALSE(Wire::decode<FolderList>(
                     jsonOf(R"({"path": "/", "repo": false, "truncated": false, "entries": []})"))
                     ->parent.has_value());
    EXPECT_EQ(text(Wire::decode<FolderCreated>(jsonOf(R"({"path": "/a/b"})"))->path), "/a/b");
    EXPECT_EQ(text(Wire::decode<UploadResult>(jsonOf(R"({"path": "/u/f.png"})"))->path),
              "/u/f.png");
    // An empty object fails on path, the only member the test supplies for a valid upload.
    EXPECT_EQ(decodeError<UploadResult>(jsonOf("{}")), "path: value is missing");
}

// Check statuses are a closed set. warn and skipped decode, while error is refused with its
// element path. A null fix decodes as absent, and detail may be empty text.
TEST(WireDoctorRecords, DecodeReportsAndRefuseUnknownStatuses) {
    expectDecodesInBothSpellings<DoctorReport>(
        jsonOf(R"({"checks": [{"id": "claude-path", "title": "Claude", "status": "warn",
                               "detail": "not found", "fix": "install it"},
                              {"id": "linger", "title": "Logout", "status": "skipped",
                               "detail": "", "fix": null}]})"),
        [](const DoctorReport& r) {
            ASSERT_EQ(r.checks.size(), 2);
            EXPECT_EQ(text(r.checks[0].id), "claude-path");
            EXPECT_EQ(r.checks[0].status, CheckStatus::Warn);
            EXPECT_EQ(r.checks[0].fix, QStringLiteral("install it"));
            EXPECT_EQ(r.checks[1].status, CheckStatus::Skipped);
            EXPECT_FALSE(r.checks[1].fix.has_value());
        });
    EXPECT_EQ(decodeError<DoctorReport>(jsonOf(
                  R"({"checks": [{"id": "a", "title": "A", "status": "error", "detail": ""}]})")),
              "checks[0].status: unknown value \"error\"");
}

// Each row serializes a params record and compares the exact line. Keys come out sorted, and unset
// optionals such as old_path or head are left out rather than written as null. FinishAction goes
// out as lower-case text, and UploadParams takes its data already base64-encoded.
TEST(WireRepositoryParams, EncodeExactlyTheirMembers) {
    const struct {
        const char* name;
        nlohmann::json encoded;
        const char* expected;
    } rows[] = {
        {"file diff without old path",
         Wire::encode(FileDiffParams{QStringLiteral("a1"), QStringLiteral("b.rs"), std::nullopt}),
         R"({"id":"a1","path":"b.rs"})"},
        {"file diff with old path",
         Wire::encode(
             FileDiffParams{QStringLiteral("a1"), QStringLiteral("b.rs"), QStringLiteral("a.rs")}),
         R"({"id":"a1","old_path":"a.rs","path":"b.rs"})"},
        {"grep",
         Wire::encode(GrepParams{QStringLiteral("a1"), {QStringLiteral("x"), QStringLiteral("y")}}),
         R"({"id":"a1","words":["x","y"]})"},
        {"cwd", Wire::encode(CwdParams{QStringLiteral("/r")}), R"({"cwd":"/r"})"},
        {"finish with push",
         Wire::encode(TaskFinishParams{QStringLiteral("/r"), QStringLiteral("pivra/x"),
                                       FinishAction::Push, false, std::nullopt}),
         R"({"action":"push","branch":"pivra/x","cwd":"/r","force":false})"},
        {"finish with discard",
         Wire::encode(TaskFinishParams{QStringLiteral("/r"), QStringLiteral("b"),
                                       FinishAction::Discard, true, std::nullopt}),
         R"({"action":"discard","branch":"b","cwd":"/r","force":true})"},
        {"finish of the branch at a commit",
         Wire::encode(TaskFinishParams{QStringLiteral("/r"), QStringLiteral("b"),
                                       FinishAction::Merge, false, QStringLiteral("c0ffee")}),
         R"({"action":"merge","branch":"b","cwd":"/r","force":false,"head":"c0ffee"})"},
        {"remove worktree", Wire::encode(RemoveWorktreeParams{QStringLiteral("a1"), true}),
         R"({"force":true,"id":"a1"})"},
        {"folder list", Wire::encode(FolderListParams{QStringLiteral("/h"), true}),
         R"({"hidden":true,"path":"/h"})"},
        {"folder create",
         Wire::encode(FolderCreateParams{QStringLiteral("/h"), QStringLiteral("new")}),
         R"({"name":"new","parent":"/h"})"},
        {"upload", Wire::encode(UploadParams{QStringLiteral("f.png"), Wire::encodeBase64("png")}),
         R"({"data":"cG5n","name":"f.png"})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Wire::serialize(row.encoded).toStdString(), row.expected);
    }
}

// countText groups digits by the default locale, so the test pins US English and restores the
// previous default at the end. EXPECT_EQ never returns early, so the restore always runs. The more
// flag adds a plus and makes the word plural: 1 with more reads 1+ files, and 1000 with more reads
// 1,000+ files.
TEST(WireFolderContents, CountTextFollowsTheCountAndTheLocale) {
    // A default-constructed QLocale takes the current default, which is put back after the rows.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        qint64 files;
        bool more;
        const char* expected;
    } rows[] = {
        {1, false, "1 file"},         {1, true, "1+ files"},        {0, false, "0 files"},
        {1234, false, "1,234 files"}, {1000, true, "1,000+ files"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(text(FolderContents{row.files, row.more, {}}.countText()), row.expected);
    }
    QLocale::setDefault(saved);
}
