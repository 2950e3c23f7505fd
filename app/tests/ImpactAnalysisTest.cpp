// The impact analysis over lists of changed files: the kind of every path by the first rule that
// holds, each finding's selection and texts, the order of the findings and the per-kind sums.
#include <gtest/gtest.h>

#include "Model/Review/ImpactAnalysis.hpp"

namespace {

// Builds one changed file for the test rows. A path ending in '/' is marked as a folder, which is
// how "build/" and "db/migrations/" below reach the folder cases. The defaults describe a modified
// file with one added line.
ImpactFile file(const QString& path, qint64 additions = 1, qint64 deletions = 0,
                ImpactFile::Change change = ImpactFile::Change::Modified) {
    ImpactFile f;
    f.path = path;
    f.additions = additions;
    f.deletions = deletions;
    f.change = change;
    f.isFolder = path.endsWith(u'/');
    return f;
}

// Lists the finding ids in the order the analysis produced them, so a test can check that order as
// well as which findings are present.
QStringList ids(const ImpactAnalysis& analysis) {
    QStringList out;
    for (const ImpactSignal& signal : analysis.impactSignals)
        out << signal.id;
    return out;
}

// Returns a pointer into analysis.impactSignals, valid only while that analysis lives. It returns
// null when no finding has the id, and the lockfile test reads null as an empty file list.
const ImpactSignal* signalOf(const ImpactAnalysis& analysis, const QString& id) {
    for (const ImpactSignal& signal : analysis.impactSignals)
        if (signal.id == id)
            return &signal;
    return nullptr;
}

}  // namespace

// Each path could match several rules, and the expected kind is the earliest rule that matches.
// For example, "docs/logo.png" is both documentation and an image, and it comes out Docs.
TEST(ImpactAnalysisTest, EveryPathGetsTheKindOfTheFirstRuleThatHolds) {
    struct Case {
        const char* path;
        FileKind kind;
    } const cases[] = {
        {"src/app.py", FileKind::Code},
        {"tests/test_app.py", FileKind::Tests},
        {"Sources/AppTests/ModelChecks.cpp", FileKind::Tests},  // folder ends with "tests"
        {"web/src/app.spec.ts", FileKind::Tests},
        {"test_utils.py", FileKind::Tests},
        {"Sources/ParserTests.swift", FileKind::Tests},
        {"requirements-dev.txt", FileKind::Dependencies},
        {"Requirements.txt", FileKind::Dependencies},  // not a manifest name, but rule 3
        {"web/yarn.lock", FileKind::Dependencies},
        {"Cargo.toml", FileKind::Dependencies},
        {".github/workflows/ci.yml", FileKind::Build},
        {"app/.github/x.yml", FileKind::Config},  // ".github" must be the first folder
        {"Makefile", FileKind::Build},
        {"makefile", FileKind::Other},  // build names are compared as written
        {"docker-compose.dev.yml", FileKind::Build},
        {"App.xcodeproj/project.pbxproj", FileKind::Build},
        {"docs/logo.png", FileKind::Docs},  // documentation before assets
        {"README.md", FileKind::Docs},
        {"LICENSE", FileKind::Docs},
        {"Assets.xcassets/AppIcon.appiconset/Contents.json", FileKind::Assets},
        {"img/logo.SVG", FileKind::Assets},  // the extension is lower-cased
        {".env", FileKind::Config},
        {".env.local", FileKind::Config},
        {"settings.env", FileKind::Config},
        {"notes.xyz", FileKind::Other},
        {"dist/", FileKind::Other},
    };
    // SCOPED_TRACE puts the path into any failure message, so the failing row can be found in the
    // table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fileKindOf(QString::fromUtf8(c.path)), c.kind);
    }
    // A kind has a short name and a longer title, and they are separate texts; these two checks
    // pin one of each.
    EXPECT_EQ(fileKindName(FileKind::Build), "Build & CI");
    EXPECT_EQ(fileKindTitle(FileKind::Config), "Configuration");
}

// An empty list gives neither findings nor per-kind sums, rather than entries whose values are
// zero.
TEST(ImpactAnalysisTest, AnEmptyChangeHasNoFindingsAndNoKinds) {
    const ImpactAnalysis analysis = ImpactAnalysis::of({});
    EXPECT_TRUE(analysis.impactSignals.isEmpty());
    EXPECT_TRUE(analysis.kinds.isEmpty());
}

// One change raises all ten findings at once, which pins their fixed order. The order does not
// follow the input, since src/b.py is listed before src/a.py.
TEST(ImpactAnalysisTest, FindingsComeInTheirFixedOrderWithSortedFilesAndEnglishPromptTitles) {
    // A binary file with no line counts; the helper has no binary parameter, so the flag is set
    // afterwards.
    ImpactFile binary = file("assets/icon.png", 0, 0);
    binary.binary = true;
    const ImpactAnalysis analysis = ImpactAnalysis::of({
        file("src/b.py", 10),
        file("src/a.py", 3),
        file("web/yarn.lock", 40),
        file("requirements.txt", 1),
        file(".env.production", 2),
        file("db/migrations/0002_add.sql", 5),
        file("old.py", 0, 9, ImpactFile::Change::Deleted),
        file("old2.rs", 0, 4, ImpactFile::Change::Deleted),
        file("Dockerfile", 2),
        file("gen/big.json", 201, 200),
        binary,
        file("build/", 0, 0),
    });
    EXPECT_EQ(ids(analysis),
              QStringList({"untested", "dependencies", "lockfile", "sensitive", "migrations",
                           "deleted", "build", "large", "folders", "binary"}));
    // The migration .sql file counts as code here, while the deleted old.py and old2.rs are left
    // out. By code point, "db/…" sorts before "src/a.py", which sorts before "src/b.py".
    const ImpactSignal* untested = signalOf(analysis, "untested");
    // Deleted code never counts as untested; the paths sort by code point.
    EXPECT_EQ(untested->files, QStringList({"db/migrations/0002_add.sql", "src/a.py", "src/b.py"}));
    // The 3 in the text is the number of files in the list.
    EXPECT_EQ(untested->detail, "No test was added or changed alongside these 3 files.");
    EXPECT_EQ(untested->level, ImpactSignal::Level::Attention);
    EXPECT_EQ(signalOf(analysis, "dependencies")->files, QStringList({"requirements.txt"}));
    EXPECT_EQ(signalOf(analysis, "lockfile")->files, QStringList({"web/yarn.lock"}));
    EXPECT_EQ(signalOf(analysis, "sensitive")->files, QStringList({".env.production"}));
    const ImpactSignal* deleted = signalOf(analysis, "deleted");
    EXPECT_EQ(deleted->title, "2 files were deleted");
    EXPECT_EQ(deleted->promptTitle, "2 files were deleted");
    EXPECT_EQ(deleted->detail, "Check that nothing else still uses them.");
    // gen/big.json changed 201 + 200 = 401 lines, which is over 400, so it is the one large
    // change.
    EXPECT_EQ(signalOf(analysis, "large")->promptTitle, "One large change");
    EXPECT_EQ(signalOf(analysis, "large")->detail,
              "More than 400 lines changed in a file: generated, moved, or worth reading slowly.");
    EXPECT_EQ(signalOf(analysis, "folders")->level, ImpactSignal::Level::Info);
    // Six of the ten findings are at Attention level; untested is one of them and folders is not.
    EXPECT_EQ(analysis.attentionCount(), 6);
    // Gives the prompt titles of every finding that lists the path, in finding order. The
    // migration file sits in both untested and migrations.
    EXPECT_EQ(analysis.promptTitlesFor("db/migrations/0002_add.sql"),
              QStringList({"Code changed, tests didn't", "Database migrations"}));
}

// Untested is raised only when code changed and no test changed anywhere in the list, including
// deleted tests and tests declared inside a code file's patch.
TEST(ImpactAnalysisTest, TestsAnywhereInTheChangeSilenceUntested) {
    struct Case {
        const char* name;
        QList<ImpactFile> files;
        bool untested;
    };
    // Setting changesTests by hand stands for a code file whose patch adds a test.
    ImpactFile declaring = file("src/app.py");
    declaring.changesTests = true;
    const Case cases[] = {
        {"code alone", {file("src/app.py")}, true},
        {"a deleted test file",
         {file("src/app.py"), file("tests/x.py", 0, 3, ImpactFile::Change::Deleted)},
         false},
        {"a test declared in the code's patch", {declaring, file("src/other.py")}, false},
        {"only deleted code", {file("src/app.py", 0, 3, ImpactFile::Change::Deleted)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // value(0) returns a default-constructed finding when there are none, so an empty analysis
        // compares as "not untested" instead of failing. When untested is present it is first, as
        // the fixed order above shows.
        EXPECT_EQ(ImpactAnalysis::of(c.files).impactSignals.value(0).id == "untested", c.untested);
    }
    // Only added or removed lines of a patch count. Here a '+' line defining test_load and a '-'
    // line with it(...) both count.
    EXPECT_TRUE(ImpactFile::patchChangesTests(u"@@ -1 +1 @@\n+    def test_load(self):\n"));
    EXPECT_TRUE(ImpactFile::patchChangesTests(u"-  it('works', () => {})\n"));
    // A "+++ b/" file header and a context line starting with a space do not count, even though
    // both contain test-like text.
    EXPECT_FALSE(ImpactFile::patchChangesTests(u"+++ b/def test_x.py\n @Test context\n"));
}

// A lockfile is reported alone unless a manifest in its own folder also changed. Two requirements
// files are both manifests and sort with "requirements-dev.txt" first, because '-' comes before
// '.' by code point.
TEST(ImpactAnalysisTest, ALockfileIsAloneUnlessItsManifestChangedInTheSameFolder) {
    struct Case {
        const char* name;
        QStringList paths;
        QStringList dependencies;
        QStringList lockfiles;
    } const cases[] = {
        {"manifest beside it", {"web/package.json", "web/yarn.lock"}, {"web/package.json"}, {}},
        {"lockfile alone", {"yarn.lock"}, {}, {"yarn.lock"}},
        {"manifest elsewhere",
         {"package.json", "web/yarn.lock"},
         {"package.json"},
         {"web/yarn.lock"}},
        {"requirements files",
         {"requirements.txt", "requirements-dev.txt"},
         {"requirements-dev.txt", "requirements.txt"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<ImpactFile> files;
        for (const QString& path : c.paths)
            files << file(path);
        const ImpactAnalysis analysis = ImpactAnalysis::of(files);
        const ImpactSignal* dependencies = signalOf(analysis, "dependencies");
        const ImpactSignal* lockfile = signalOf(analysis, "lockfile");
        // A missing finding is compared as an empty list.
        EXPECT_EQ(dependencies ? dependencies->files : QStringList(), c.dependencies);
        EXPECT_EQ(lockfile ? lockfile->files : QStringList(), c.lockfiles);
    }
}

// Folders have no line counts but can still match the sensitive and migrations rules by path.
TEST(ImpactAnalysisTest, FoldersRaiseFindingsButCountInNoKindAndTheLargeThresholdIsExclusive) {
    const ImpactAnalysis folders =
        ImpactAnalysis::of({file("db/migrations/", 0, 0), file("secrets/", 0, 0)});
    EXPECT_EQ(ids(folders), QStringList({"sensitive", "migrations", "folders"}));
    // The title counts the folders: two here.
    EXPECT_EQ(signalOf(folders, "folders")->title, "2 new folders git doesn't track");
    EXPECT_TRUE(folders.kinds.isEmpty());

    // README.md changed 200 + 200 = 400 lines, which is not more than 400, so only src/a.rs with
    // 401 is large. The Docs sum adds README.md and docs/guide.md: 2 files, 205 added and 201
    // deleted.
    const ImpactAnalysis sums = ImpactAnalysis::of(
        {file("README.md", 200, 200), file("src/a.rs", 201, 200), file("docs/guide.md", 5, 1)});
    EXPECT_EQ(signalOf(sums, "large")->files, QStringList({"src/a.rs"}));
    ASSERT_EQ(sums.kinds.size(), 2);
    // Each summary is kind, file count, additions and deletions, and Code comes before Docs.
    EXPECT_EQ(sums.kinds[0], (ImpactAnalysis::KindSummary{FileKind::Code, 1, 201, 200}));
    EXPECT_EQ(sums.kinds[1], (ImpactAnalysis::KindSummary{FileKind::Docs, 2, 205, 201}));
}

// Converting a diff entry turns Untracked into Added and derives isFolder from the trailing slash
// in the path.
TEST(ImpactAnalysisTest, AnUntrackedEntryCountsAsAddedAndATrailingSlashAsAFolder) {
    DiffFile untracked;
    untracked.path = "new/";
    untracked.change = DiffFile::Change::Untracked;
    const ImpactFile made = ImpactFile::from(untracked);
    EXPECT_EQ(made.change, ImpactFile::Change::Added);
    EXPECT_TRUE(made.isFolder);
}
