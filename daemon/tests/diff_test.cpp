/*
 * Tests the diff layer. `parse_diff` turns git's diff text into `DiffFile` records, and
 * `apply_patch_budget` and `cut_patch` bound patch sizes. `git_diff` collects a whole work tree's
 * changes against a base, and `file_diff` gives one file's diff. `relative_paths` and
 * `untracked_sample` shape untracked listings. The pure-function tests feed hand-written text.
 * Each `GitDiff` test builds its own repository through `GitFixture`, changes it, then reads
 * records back by path.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/unicode.hpp"
#include "repo/diff.hpp"
#include "repo/git.hpp"
#include "repo/worktree.hpp"
#include "support/git_fixture.hpp"

namespace pivrad::testing {
namespace {

namespace fs = std::filesystem;

// Returns a pointer into `r.files`, valid only while `r` lives, or nullptr when no record has that
// path; with duplicate paths the first one wins.
const DiffFile* find_file(const DiffResult& r, const std::string& path) {
    for (const DiffFile& f : r.files)
        if (f.path == path)
            return &f;
    return nullptr;
}

TEST(ParseDiff, HeaderLinesSetTheRecordAndHunkLinesAreCounted) {
    // The first line comes before any "diff --git" header and must yield no record. The "---" and
    // "+++" lines after the "@@" header are hunk lines, so they count as one deletion and one
    // addition, not as file headers. The rename record has no hunk, and the last record's names
    // are quoted with an escaped tab.
    const std::string text =
        "noise before the first record\n"
        "diff --git a/src/a.c b/src/a.c\n"
        "index 1..2 100644\n"
        "--- a/src/a.c\n"
        "+++ b/src/a.c\n"
        "@@ -1,3 +1,3 @@\n"
        " same\n"
        "---double dash removed\n"
        "+++triple plus added\n"
        "diff --git a/old name b/new name\n"
        "similarity index 100%\n"
        "rename from old name\n"
        "rename to new name\n"
        "diff --git a/gone b/gone\n"
        "deleted file mode 100644\n"
        "--- a/gone\n"
        "+++ /dev/null\n"
        "@@ -1 +0,0 @@\n"
        "-bye\n"
        "diff --git a/img.png b/img.png\n"
        "new file mode 100644\n"
        "Binary files /dev/null and b/img.png differ\n"
        "diff --git \"a/q\\tx\" \"b/q\\tx\"\n"
        "--- \"a/q\\tx\"\n";
    auto files = parse_diff(text);
    // Five headers give five records: the leading noise line adds none.
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(files[0].path, "src/a.c");
    EXPECT_EQ(files[0].change, Change::Modified);
    // One each, from the hunk lines that begin with "---" and "+++".
    EXPECT_EQ(files[0].additions, 1u);
    EXPECT_EQ(files[0].deletions, 1u);
    EXPECT_TRUE(files[0].patch.starts_with("diff --git a/src/a.c"));
    // A record's patch runs from its own header up to, but not including, the next "diff --git"
    // line.
    EXPECT_TRUE(files[0].patch.ends_with("+++triple plus added\n"));
    EXPECT_EQ(files[1].path, "new name");
    EXPECT_EQ(files[1].old_path, "old name");
    EXPECT_EQ(files[1].change, Change::Renamed);
    // A 100% similarity rename has no hunk, so it counts no lines.
    EXPECT_EQ(files[1].additions + files[1].deletions, 0u);
    EXPECT_EQ(files[2].path, "gone");
    EXPECT_EQ(files[2].change, Change::Deleted);
    EXPECT_EQ(files[2].deletions, 1u);
    EXPECT_EQ(files[3].path, "img.png");
    // "new file mode" makes the record Added even though its only body line is the "Binary files"
    // notice.
    EXPECT_EQ(files[3].change, Change::Added);
    EXPECT_TRUE(files[3].binary);
    // This record has a header and a "---" line but no hunk; its quoted name must still be
    // unquoted, with the escaped tab restored.
    EXPECT_EQ(files[4].path, "q\tx") << "quoted names are unquoted";
}

TEST(PatchBudget, ALongPatchIsCutAfterItsLastWholeLine) {
    // Each line is 100 bytes: 99 'x' bytes plus a line feed.
    std::string line(99, 'x');
    line += '\n';
    std::string patch;
    // The loop stops at 4096 lines (409,600 bytes), well past the per-patch cap.
    while (patch.size() < 400 * 1024)
        patch += line;
    std::vector<DiffFile> files(1);
    files[0].patch = patch;
    // `apply_patch_budget` returns true when it shortened or emptied any patch.
    EXPECT_TRUE(apply_patch_budget(files));
    // With the 262,144-byte cap used below, 262,144 / 100 = 2621.44, so 2621 whole lines (262,100
    // bytes) survive and the partial line is dropped.
    EXPECT_EQ(files[0].patch.size(), 262'100u);  // 2621 whole lines of 100 bytes
    EXPECT_TRUE(files[0].patch.ends_with('\n'));

    // The two-byte UTF-8 character starts at byte kMaxPatchBytes - 1, so it straddles the cap.
    // With no line feed to cut at, the cut falls back to the last whole character, leaving
    // kMaxPatchBytes - 1 bytes.
    std::string wide = std::string(kMaxPatchBytes - 1, 'a') + "\xC3\xA9tail";  // no line feed
    cut_patch(wide, kMaxPatchBytes);
    EXPECT_EQ(wide.size(), kMaxPatchBytes - 1) << "a character is never split";
}

TEST(PatchBudget, APatchOverTheTotalIsEmptiedWhileALaterSmallerOneKeepsItsText) {
    // The first three patches total 750,000 bytes. Adding the fourth, even cut to 262,144, would
    // reach 1,012,144 and pass the total, yet the 10-byte fifth still fits. So the total budget
    // lies above 750,010 and below 1,012,144 bytes.
    std::vector<DiffFile> files(5);
    files[0].patch = std::string(250'000, 'a');
    files[1].patch = std::string(250'000, 'b');
    files[2].patch = std::string(250'000, 'c');
    files[3].patch = std::string(300'000, 'd');  // cut to 262,144, total would pass the budget
    files[4].patch = std::string(10, 'e');
    // A nonzero count shows that emptying a patch leaves its line counts alone.
    files[3].additions = 7;
    EXPECT_TRUE(apply_patch_budget(files));
    EXPECT_EQ(files[2].patch.size(), 250'000u);
    EXPECT_EQ(files[3].patch, "") << "emptied, not cut";
    EXPECT_EQ(files[3].additions, 7u) << "counts stay";
    EXPECT_EQ(files[4].patch, std::string(10, 'e'));

    // Two tiny patches, one of them empty, need no cutting, so the call reports false.
    std::vector<DiffFile> small(2);
    small[0].patch = "x\n";
    EXPECT_FALSE(apply_patch_budget(small));
}

class GitDiff : public ::testing::Test {
  protected:
    GitFixture fx;
    // `repo` is built from `fx` in its initializer, so `fx` must stay declared above it.
    std::string repo = fx.make_repo("repo");
};

TEST_F(GitDiff, EveryKindOfChangeAgainstHead) {
    // The setup creates one change of each kind: a modified file, a staged rename, a staged
    // deletion, a changed binary, a staged new file and an untracked file.
    fx.commit_file(repo, "keep.txt", "one\ntwo\n");
    fx.commit_file(repo, "old.txt", "a\nb\nc\nd\ne\nf\ng\n");
    fx.commit_file(repo, "bye.txt", "bye\n");
    fx.commit_file(repo, "blob.bin", std::string("\0\1\2", 3));
    fx.write(repo, "keep.txt", "one\nTWO\nthree\n");
    fx.git(repo, {"mv", "old.txt", "new.txt"});
    fx.git(repo, {"rm", "-q", "bye.txt"});
    fx.write(repo, "blob.bin", std::string("\0\3\4", 3));
    fx.write(repo, "staged.txt", "s\n");
    fx.git(repo, {"add", "staged.txt"});
    fx.write(repo, "loose.txt", "l1\nl2\n");

    // The trailing slash still gives a canonical root without it.
    auto r = git_diff(fx.env(), repo + "/");
    ASSERT_TRUE(r.ok()) << r.error().full_text();
    EXPECT_EQ(r->root, fs::canonical(repo).string());
    EXPECT_EQ(r->base, "HEAD");
    EXPECT_FALSE(r->truncated);
    std::vector<std::string> order;
    for (const auto& f : r->files)
        order.push_back(f.path);
    // Tracked changes come in byte order of path, and untracked files follow after all of them.
    EXPECT_EQ(order, (std::vector<std::string>{"blob.bin", "bye.txt", "keep.txt", "new.txt",
                                               "staged.txt", "loose.txt"}));
    const DiffFile* keep = find_file(*r, "keep.txt");
    EXPECT_EQ(keep->change, Change::Modified);
    // "two" becoming "TWO" is one deletion and one addition; the new "three" line is a second
    // addition.
    EXPECT_EQ(keep->additions, 2u);
    EXPECT_EQ(keep->deletions, 1u);
    const DiffFile* renamed = find_file(*r, "new.txt");
    EXPECT_EQ(renamed->change, Change::Renamed);
    EXPECT_EQ(renamed->old_path, "old.txt");
    EXPECT_EQ(find_file(*r, "bye.txt")->change, Change::Deleted);
    const DiffFile* blob = find_file(*r, "blob.bin");
    EXPECT_TRUE(blob->binary);
    // Binary records count no lines.
    EXPECT_EQ(blob->additions + blob->deletions, 0u);
    EXPECT_EQ(find_file(*r, "staged.txt")->change, Change::Added);
    const DiffFile* loose = find_file(*r, "loose.txt");
    EXPECT_EQ(loose->change, Change::Untracked);
    // An untracked file gets a full patch, as a new file would, with each of its lines counted as
    // an addition.
    EXPECT_EQ(loose->additions, 2u);
    EXPECT_NE(loose->patch.find("+l2\n"), std::string::npos);
}

TEST_F(GitDiff, AnUntrackedFolderIsCountedWithASortedSample) {
    std::string folder = repo + "/gen";
    // The folder holds its own ".git" folder with a file in it; nothing under ".git" may reach the
    // sample.
    fs::create_directories(folder + "/.git");
    fx.write(folder, ".git/ignored-file", "x");
    // `i % 3` spreads the 2500 files over the subfolders d0, d1 and d2.
    for (int i = 0; i < 2500; ++i)
        fx.write(folder, "d" + std::to_string(i % 3) + "/f" + std::to_string(i), "");
    auto r = git_diff(fx.env(), repo);
    ASSERT_TRUE(r.ok()) << r.error().full_text();
    ASSERT_EQ(r->files.size(), 1u);
    const DiffFile& f = r->files[0];
    EXPECT_EQ(f.path, "gen/");
    EXPECT_EQ(f.change, Change::Untracked);
    ASSERT_TRUE(f.folder.has_value());
    // The count stops at 2000 although 2500 files exist, and `more` marks that files were left
    // uncounted.
    EXPECT_EQ(f.folder->files, 2000u);
    EXPECT_TRUE(f.folder->more);
    ASSERT_EQ(f.folder->sample.size(), 200u);
    EXPECT_TRUE(std::is_sorted(f.folder->sample.begin(), f.folder->sample.end()));
    for (const auto& p : f.folder->sample)
        EXPECT_FALSE(p.starts_with(".git")) << p;
    // A capped folder count does not mark the whole result truncated.
    EXPECT_FALSE(r->truncated);
}

TEST_F(GitDiff, ASmallUntrackedFolderHasNoMore) {
    // Two files, one nested, stay under every cap. The sample lists them relative to the folder,
    // in byte order.
    fx.write(repo, "web/a", "");
    fx.write(repo, "web/sub/b", "");
    auto r = git_diff(fx.env(), repo);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->files.size(), 1u);
    EXPECT_EQ(r->files[0].folder->files, 2u);
    EXPECT_FALSE(r->files[0].folder->more);
    EXPECT_EQ(r->files[0].folder->sample, (std::vector<std::string>{"a", "sub/b"}));
}

TEST_F(GitDiff, OnlyTheFirst200UntrackedEntriesAreExamined) {
    // 250 untracked files, u1000 to u1249. Their names sort in creation order, so the 200 examined
    // are u1000 to u1199.
    for (int i = 0; i < 250; ++i)
        fx.write(repo, "u" + std::to_string(1000 + i), "x\n");
    auto r = git_diff(fx.env(), repo);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->files.size(), 200u);
    EXPECT_EQ(r->files.back().path, "u1199");
    EXPECT_TRUE(r->truncated);
}

TEST_F(GitDiff, AnUntrackedFileOverOneMebibyteGetsNoPatch) {
    // 1024 lines of 1024 bytes make exactly 1,048,576 bytes.
    std::string line(1023, 'y');
    line += '\n';
    std::string mib;
    for (int i = 0; i < 1024; ++i)
        mib += line;
    fx.write(repo, "exact.txt", mib);
    auto exact = git_diff(fx.env(), repo);
    ASSERT_TRUE(exact.ok());
    // exact.txt is the only change here, so it is `files[0]`.
    EXPECT_EQ(exact->files[0].additions, 1024u) << "exactly 1 MiB is still diffed";

    // big.txt is 2 MiB, past the limit; exact.txt still sits beside it in this second run.
    fx.write(repo, "big.txt", mib + mib);
    auto r = git_diff(fx.env(), repo);
    ASSERT_TRUE(r.ok());
    const DiffFile* big = find_file(*r, "big.txt");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->patch, "");
    EXPECT_EQ(big->additions, 0u);
    EXPECT_EQ(big->change, Change::Untracked);
    // Leaving out an oversized file's patch marks the whole result truncated, while the file
    // itself is still listed.
    EXPECT_TRUE(r->truncated);
}

// Untracked files are read by the daemon, not by a git run each: their records must stay the ones
// git itself prints, blob ids included (they tell one content from another when the patch is cut).
TEST_F(GitDiff, UntrackedFilesReadHereMatchWhatGitPrintsForThem) {
    // Some names need git's quoting (tab, quote, backslash, escape byte, non-ASCII, a Latin-1
    // byte). The contents cover a missing final newline, empty, a NUL byte that makes it binary,
    // CRLF, and an executable mode; a symbolic link is added below.
    const struct {
        std::string name;
        std::string content;
        bool executable = false;
    } files[] = {
        {"two lines.txt", "a\nb\n"},
        {"no-newline.txt", "last line"},
        {"empty.txt", ""},
        {"blob.dat", std::string("x\0y", 3)},
        {"run.sh", "#!/bin/sh\necho hi\n", true},
        {"crlf.txt", "a\r\nb\r\n"},
        {"tab\there.txt", "q\n"},
        {"say \"hi\".txt", "q\n"},
        {"back\\slash.txt", "q\n"},
        {"esc\x1b.txt", "q\n"},
        {"caf\xc3\xa9.txt", "caf\xc3\xa9\n"},
        {"latin1.txt", "caf\xe9\n"},
    };
    for (const auto& f : files) {
        fx.write(repo, f.name, f.content);
        if (f.executable)
            ::chmod((repo + "/" + f.name).c_str(), 0755);
    }
    // The link's target is a relative name, so its record covers a link, not the file it points
    // to.
    ASSERT_EQ(::symlink("two lines.txt", (repo + "/link").c_str()), 0);

    auto r = git_diff(fx.env(), repo);
    ASSERT_TRUE(r.ok()) << r.error().full_text();
    std::vector<std::string> names{"link"};
    for (const auto& f : files)
        names.push_back(f.name);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Records hold UTF-8, so the Latin-1 name is looked up in its lossy form.
        const DiffFile* f = find_file(*r, utf8_lossy(name));
        ASSERT_NE(f, nullptr);
        // Diffing /dev/null against the file with `--no-index` makes git print the record it would
        // give a new file. `--no-color` and `--no-ext-diff` keep that output plain text.
        auto printed = git_command(
            fx.env(), repo,
            {"diff", "--no-color", "--no-ext-diff", "--no-index", "--", "/dev/null", name});
        ASSERT_TRUE(printed.ok());
        // The last parsed record is the file's own.
        const DiffFile expected = parse_diff(utf8_lossy(printed->out)).back();
        EXPECT_EQ(f->patch, expected.patch);
        EXPECT_EQ(f->additions, expected.additions);
        EXPECT_EQ(f->binary, expected.binary);
        EXPECT_EQ(f->change, Change::Untracked);
    }
}

// A patch cut to its budget still names the new content: an edit that keeps the counts and the
// kept part the same changes the record.
TEST_F(GitDiff, ACutPatchStillChangesWithTheContentBeyondTheCut) {
    std::string before, after;
    // Every line differs between the two versions, so a full patch far exceeds kMaxPatchBytes and
    // is always cut.
    for (int i = 0; i < 6000; ++i) {
        before += "line " + std::to_string(i) + " as it was committed, with room to spare\n";
        after += "line " + std::to_string(i) + " as the agent wrote it, with room to spare\n";
    }
    fx.commit_file(repo, "big.txt", before);
    const std::string fresh = after + "tail\n";
    // big.txt covers a tracked, modified file; new.txt covers an untracked one, with an extra tail
    // line so its content differs from big.txt.
    for (const std::string& name : {std::string("big.txt"), std::string("new.txt")}) {
        SCOPED_TRACE(name);
        fx.write(repo, name, name == "big.txt" ? after : fresh);
        auto first = git_diff(fx.env(), repo);
        ASSERT_TRUE(first.ok());
        std::string edited = name == "big.txt" ? after : fresh;
        // Only the last "agent" changes, to a word of the same length. The line count and the kept
        // part of the cut patch stay the same, and only content beyond the cut differs.
        edited.replace(edited.rfind("agent"), 5, "AGENT");
        fx.write(repo, name, edited);
        auto second = git_diff(fx.env(), repo);
        ASSERT_TRUE(second.ok());
        const DiffFile* a = find_file(*first, name);
        const DiffFile* b = find_file(*second, name);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->patch.size(), b->patch.size());
        EXPECT_LE(a->patch.size(), kMaxPatchBytes);
        EXPECT_EQ(a->additions, b->additions);
        // The patches still differ, so the kept part must carry something that names the full new
        // content.
        EXPECT_NE(a->patch, b->patch);
    }
}

TEST_F(GitDiff, ATaskIsComparedWithTheMergeBaseOfItsRecordedBase) {
    // The work tree for branch "feature" records "main" as its base, which the later `r->base`
    // check shows.
    auto wt = create_worktree(repo, "feature", std::nullopt, fx.env());
    ASSERT_TRUE(wt.ok()) << wt.error().full_text();
    fx.commit_file(wt->folder, "task.txt", "task\n");
    // This commit lands on main after the branch point, so a diff against main's tip would show it
    // as deleted.
    fx.commit_file(repo, "main-only.txt", "main moved on\n");
    auto r = git_diff(fx.env(), wt->folder);
    ASSERT_TRUE(r.ok()) << r.error().full_text();
    EXPECT_EQ(r->base, "main");
    ASSERT_EQ(r->files.size(), 1u) << "main's own later commit is not part of the task";
    EXPECT_EQ(r->files[0].path, "task.txt");

    // A recorded base that begins with a dash is not used, and the diff falls back to HEAD.
    fx.git(wt->folder, {"config", "branch.feature.pivrabase", "--not-a-base"});
    auto unsafe = git_diff(fx.env(), wt->folder);
    ASSERT_TRUE(unsafe.ok());
    EXPECT_EQ(unsafe->base, "HEAD") << "a base that looks like an option is never used";
}

// The diff starts in the folder that holds ".git" before git has named the top folder; wherever
// the two differ, the answer is still the work tree git reports.
TEST_F(GitDiff, TheWorkTreeIsTheOneGitReportsFromAnyStartingFolder) {
    fx.commit_file(repo, "src/app.txt", "one\n");
    fx.write(repo, "src/app.txt", "two\n");
    fx.write(repo, "src/loose.txt", "l\n");
    // `other` has its own change. When GIT_DIR and GIT_WORK_TREE point at `repo`, starting in
    // `other` must still report `repo` alone.
    const std::string other = fx.make_repo("other");
    fx.write(other, "README", "changed elsewhere\n");
    // A start reached through a symbolic link must still give the canonical root.
    fs::create_directory_symlink(repo, fx.path("link"));
    Env moved = fx.env();
    moved["GIT_DIR"] = repo + "/.git";
    moved["GIT_WORK_TREE"] = repo;

    struct Case {
        const char* name;
        std::string dir;
        Env env;
    };
    const std::vector<Case> cases{
        {"the top folder", repo, fx.env()},
        {"a folder inside", repo + "/src", fx.env()},
        {"through a symbolic link", fx.path("link/src"), fx.env()},
        {"another repository, the work tree set by the environment", other, moved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = git_diff(c.env, c.dir);
        ASSERT_TRUE(r.ok()) << r.error().full_text();
        EXPECT_EQ(r->root, fs::canonical(repo).string());
        EXPECT_EQ(r->base, "HEAD");
        std::vector<std::string> paths;
        for (const DiffFile& f : r->files)
            paths.push_back(f.path);
        // Paths are relative to the work tree's top, even when the diff starts in src.
        EXPECT_EQ(paths, (std::vector<std::string>{"src/app.txt", "src/loose.txt"}));
    }
}

TEST(GitDiffOutside, NoRepositoryAndEmptyRepository) {
    GitFixture fx;
    // The fixture's root folder is not inside a repository.
    auto outside = git_diff(fx.env(), fx.root().string());
    ASSERT_FALSE(outside.ok());
    EXPECT_EQ(outside.error().full_text(), "Not a git repository.");

    std::string empty = fx.path("empty");
    fs::create_directories(empty);
    // A repository with no commit has no HEAD, so the base is reported as a label and the staged
    // file counts as Added.
    fx.git(empty, {"init", "-q"});
    fx.write(empty, "first.txt", "1\n");
    fx.git(empty, {"add", "first.txt"});
    auto r = git_diff(fx.env(), empty);
    ASSERT_TRUE(r.ok()) << r.error().full_text();
    EXPECT_EQ(r->base, "empty repository");
    ASSERT_EQ(r->files.size(), 1u);
    EXPECT_EQ(r->files[0].change, Change::Added);
}

TEST_F(GitDiff, FileDiffRefusesPathsOutsideTheRepositoryBeforeGitRuns) {
    struct Row {
        const char* name;
        std::string path;
        std::optional<std::string> old_path;
        std::string expected;
    };
    // Each message is the rejected path followed by a fixed sentence, so the empty cases begin
    // with a space. The old path is checked the same way as the new one.
    const std::vector<Row> rows = {
        {"parent component", "src/../../etc/passwd", std::nullopt,
         "src/../../etc/passwd isn't a path in the repository."},
        {"absolute", "/etc/passwd", std::nullopt, "/etc/passwd isn't a path in the repository."},
        {"empty", "", std::nullopt, " isn't a path in the repository."},
        {"empty old path", "README", "", " isn't a path in the repository."},
        {"climbing old path", "README", "..", ".. isn't a path in the repository."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Outside a repository: a git run would answer "Not a git repository." instead.
        auto r = file_diff(fx.env(), fx.root().string(), row.path, row.old_path);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().full_text(), row.expected);
    }
}

TEST_F(GitDiff, FileDiffGivesTheWholeFile) {
    std::string body;
    for (int i = 0; i < 50; ++i)
        body += "line " + std::to_string(i) + "\n";
    fx.commit_file(repo, "long.txt", body);
    fx.write(repo, "long.txt", body + "added\n");
    // The 50-line file gains one line at its end.
    auto modified = file_diff(fx.env(), repo, "long.txt", std::nullopt);
    ASSERT_TRUE(modified.ok()) << modified.error().full_text();
    EXPECT_EQ(modified->additions, 1u);
    // The first line lies far beyond the usual few lines of context, so finding it shows the whole
    // file came as context.
    EXPECT_NE(modified->patch.find(" line 0\n"), std::string::npos) << "whole file as context";

    // An unchanged tracked file comes back as Modified with an empty patch rather than as an
    // error.
    auto unchanged = file_diff(fx.env(), repo, "README", std::nullopt);
    ASSERT_TRUE(unchanged.ok());
    EXPECT_EQ(unchanged->path, "README");
    EXPECT_EQ(unchanged->change, Change::Modified);
    EXPECT_EQ(unchanged->patch, "");

    fx.write(repo, "fresh.txt", "f\n");
    auto untracked = file_diff(fx.env(), repo, "fresh.txt", std::nullopt);
    ASSERT_TRUE(untracked.ok());
    EXPECT_EQ(untracked->change, Change::Untracked);
    EXPECT_EQ(untracked->additions, 1u);

    fx.git(repo, {"mv", "README", "READ.md"});
    auto renamed = file_diff(fx.env(), repo, "READ.md", "README");
    ASSERT_TRUE(renamed.ok());
    EXPECT_EQ(renamed->change, Change::Renamed);
    EXPECT_EQ(renamed->old_path, "README");

    // A name written in pathspec magic syntax is taken literally: no such file exists, so the
    // patch is empty.
    auto magic = file_diff(fx.env(), repo, ":(glob)*", std::nullopt);
    ASSERT_TRUE(magic.ok()) << "pathspec magic is a plain (missing) name";
    EXPECT_EQ(magic->patch, "");
}

// `count` numbered lines of 50 bytes from `first` on.
std::string numbered_lines(int first, int count) {
    // Each line is "line ", an eight-digit number and a 37-byte tail, 50 bytes in all; the 64-byte
    // buffer holds it with its NUL.
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 50);
    char line[64];
    for (int i = first; i < first + count; ++i) {
        std::snprintf(line, sizeof line, "line %08d of a file too large to send whole..\n", i);
        text += line;
    }
    return text;
}

// A file past the whole-file limit comes as its changes with git's usual context, so that every
// changed line arrives, also those beyond the limit.
TEST_F(GitDiff, FileDiffOfALargeFileGivesEveryChangeWithUsualContext) {
    // 400,000 lines of 50 bytes make 20,000,000 bytes, and `late` points at byte 11,000,000.
    const std::string big = numbered_lines(0, 400'000);
    ASSERT_EQ(big.size(), 20'000'000u);
    const std::size_t late = 220'000;  // 11 MB in
    std::string changed = big;
    // Each replacement is exactly 50 bytes, so every other line keeps its number and offset.
    changed.replace(late * 50, 50, "+ a change 11 MB into the file, past the limit...\n");
    changed.replace(2 * 50, 50, "+ a change near the start of the file............\n");
    // 140,000 lines of 50 bytes are 7,000,000 bytes, while the committed version in that row is
    // 240,000 lines (12 MB).
    const std::string shrunk = big.substr(0, 140'000 * 50) + "the new end\n";  // 7 MB of 12
    struct Row {
        const char* name;
        std::optional<std::string> before;  // none: untracked
        std::string after;
        std::vector<std::string> shown;
    };
    // The rows cover a large changed file, a small file whose former content was large, and a
    // large untracked file. `shown` lists text that must appear in each patch.
    const std::vector<Row> rows = {
        {"two changes far apart",
         big,
         changed,
         {"+ a change near the start", "+ a change 11 MB into the file", " line 00219999 of"}},
        {"a large former content, the file itself under the limit",
         numbered_lines(0, 240'000),
         shrunk,
         {"+the new end\n", "-line 00239999 of"}},
        {"a new file past the limit, cut at it", std::nullopt, big, {"+line 00000000 of"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Names come from the row's index ("big 0.txt" and so on), so each row uses its own file.
        const std::string name = std::string("big ") + std::to_string(&row - rows.data()) + ".txt";
        if (row.before)
            fx.commit_file(repo, name, *row.before);
        fx.write(repo, name, row.after);
        auto file = file_diff(fx.env(), repo, name, std::nullopt);
        ASSERT_TRUE(file.ok()) << file.error().full_text();
        EXPECT_TRUE(file->changes_only);
        EXPECT_LE(file->patch.size(), kMaxFileDiffBytes);
        for (const std::string& text : row.shown)
            EXPECT_NE(file->patch.find(text), std::string::npos) << text;
        EXPECT_EQ(file->patch.find(" line 00100000 of"), std::string::npos) << "no whole file";
    }
    // Under the limit the whole file comes, as ever.
    fx.commit_file(repo, "small.txt", numbered_lines(0, 1000));
    // 1000 lines make 50,000 bytes, under the limit; only the last line changes.
    fx.write(repo, "small.txt", numbered_lines(0, 999) + "changed\n");
    auto small = file_diff(fx.env(), repo, "small.txt", std::nullopt);
    ASSERT_TRUE(small.ok()) << small.error().full_text();
    EXPECT_FALSE(small->changes_only);
    EXPECT_NE(small->patch.find(" line 00000000 of"), std::string::npos);
}

TEST(RelativePathsTest, KeepsTheRestOfPathsInsideTheBaseByWholeComponents) {
    // Only "/a/b/c/d", "/a/b", "/a/b/", "/a//b/./e/" and the non-UTF-8 name lie inside /a/b.
    // "/a/bc" shares the text but not the component, and the last two are outside or relative.
    const std::vector<std::string> paths = {
        "/a/b/c/d", "/a/b", "/a/bc", "/a/b/", "/a//b/./e/", "/x/a/b/c", "a/b/c", "/a/b/\xff.txt",
    };
    // The base itself maps to "". Doubled slashes, "." parts and trailing slashes are dropped, and
    // an invalid byte becomes U+FFFD. A trailing slash on the base changes nothing.
    EXPECT_EQ(relative_paths(paths, "/a/b"),
              (std::vector<std::string>{"c/d", "", "", "e", "\ufffd.txt"}));
    EXPECT_EQ(relative_paths(paths, "/a/b/"),
              (std::vector<std::string>{"c/d", "", "", "e", "\ufffd.txt"}));
    EXPECT_EQ(relative_paths({}, "/a"), std::vector<std::string>{});
}

TEST(UntrackedSampleTest, KeepsTheFirstTwoHundredInByteOrder) {
    // 201 names in descending order, f1200 down to f1000.
    std::vector<std::string> paths;
    for (int i = 200; i >= 0; --i) {
        paths.push_back("f" + std::to_string(1000 + i));
    }
    auto sample = untracked_sample(paths);
    ASSERT_EQ(sample.size(), 200u);
    EXPECT_EQ(sample.front(), "f1000");
    EXPECT_EQ(sample.back(), "f1199");

    // The last name pushed was f1000, so 200 names remain, f1001 to f1200.
    paths.pop_back();  // 200 files: all of them
    EXPECT_EQ(untracked_sample(paths).size(), 200u);
    // Byte order puts "B" (0x42) before "_" (0x5F), then lowercase, then the UTF-8 lead byte of é
    // (0xC3).
    EXPECT_EQ(untracked_sample({"a.txt", "B.txt", "\u00e9.txt", "_.txt"}),
              (std::vector<std::string>{"B.txt", "_.txt", "a.txt", "\u00e9.txt"}));
}

// Git quotes such names on its header lines and marks a name with a space with a TAB; the
// records carry the names exactly, and each file's own diff finds them.
TEST_F(GitDiff, NamesWithSpacesTabsQuotesAndNonAsciiComeOutExactly) {
    // The names cover a space, a tab, quotes, non-ASCII letters, a backslash, a colon and a nested
    // folder with a space.
    const std::vector<std::string> names = {"my file.txt",
                                            "tab\there.txt",
                                            "say \"hi\".txt",
                                            "caf\xc3\xa9 \xc3\xbcn\xc3\xaf.txt",
                                            "back\\sl.txt",
                                            "colon:name.txt",
                                            "dir with space/inner file.txt"};
    for (const std::string& name : names)
        fx.commit_file(repo, name, "old\n");
    fx.commit_file(repo, "old name.txt", "a\nb\nc\nd\ne\n");
    fx.commit_file(repo, "bin file.dat", std::string("\0\1", 2));
    for (const std::string& name : names)
        fx.write(repo, name, "old\nnew\n");
    // A rename to a name holding a tab, from a name holding a space.
    fx.git(repo, {"mv", "old name.txt", "new\tname.txt"});
    fx.write(repo, "bin file.dat", std::string("\0\2", 2));

    auto r = git_diff(fx.env(), repo);
    ASSERT_TRUE(r.ok()) << r.error().full_text();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const DiffFile* f = find_file(*r, name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->change, Change::Modified);
        EXPECT_EQ(f->additions, 1u);
        auto whole = file_diff(fx.env(), repo, name, std::nullopt);
        ASSERT_TRUE(whole.ok()) << whole.error().full_text();
        EXPECT_EQ(whole->path, name);
        EXPECT_EQ(whole->additions, 1u);
        EXPECT_NE(whole->patch.find("+new\n"), std::string::npos);
    }
    const DiffFile* renamed = find_file(*r, "new\tname.txt");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->change, Change::Renamed);
    EXPECT_EQ(renamed->old_path, "old name.txt");
    auto moved = file_diff(fx.env(), repo, "new\tname.txt", "old name.txt");
    ASSERT_TRUE(moved.ok());
    EXPECT_EQ(moved->old_path, "old name.txt");
    const DiffFile* binary = find_file(*r, "bin file.dat");
    ASSERT_NE(binary, nullptr);
    EXPECT_TRUE(binary->binary);
    // One record for each name, plus the rename and the binary file.
    EXPECT_EQ(r->files.size(), names.size() + 2);
}

}  // namespace
}  // namespace pivrad::testing
