// The portrait of a project the language model is given: the prompt's pieces, the names read from
// a real folder, the README's start (regular files only, never more than a few kilobytes read),
// and commit subjects from a real repository.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "AppModelTestSupport.hpp"
#include "Model/Icons/ProjectDescription.hpp"

using apptest::git;

namespace {

// The helper makes the parent folders first, since the tests write nested paths. A failing ASSERT
// ends only this helper, not the test that called it.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

}  // namespace

// Rows build ProjectDescription in member order: folder name, session name, README, commit
// subjects, folder names. Pieces appear in a fixed order (folder, session, names, commits,
// README), each only when present. A session equal to the folder name is left out, and an empty
// README differs from none by still adding its header line. Control characters in any piece become
// marks such as ‹LF› or ‹ESC›, so no name can add lines to the prompt.
TEST(ProjectDescriptionTest, ThePromptHasAPiecePerPartThatIsThere) {
    const struct {
        const char* rule;
        ProjectDescription description;
        QString prompt;
    } cases[] = {
        {"the folder alone", {"app", "app", std::nullopt, {}, {}}, "Project folder: app"},
        {"a session named otherwise",
         {"app", "Fix login", std::nullopt, {}, {}},
         "Project folder: app\nSession name: Fix login"},
        {"every piece",
         {"app", "Fix", QString("# App\nHello"), {"Add login", "First"}, {"Cargo", "site"}},
         "Project folder: app\nSession name: Fix\nNames in the folder: Cargo, site\n"
         "Recent commits:\n- Add login\n- First\nREADME (start):\n# App\nHello"},
        {"an empty README still adds its piece",
         {"app", "app", QString(), {}, {}},
         "Project folder: app\nREADME (start):\n"},
        {"line feeds and controls in names show as marks, each name on its line",
         {"app\u202Egpj", "x\ny", std::nullopt, {"Fix\x1b[2J"}, {"a\nb", "c"}},
         "Project folder: app‹RLO›gpj\nSession name: x‹LF›y\nNames in the folder: a‹LF›b, c\n"
         "Recent commits:\n- Fix‹ESC›[2J"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.description.prompt(), c.prompt);
    }
    // remote takes the folder name from the path's last component, ignoring the trailing slash, so
    // "/srv/www/shop/" gives shop. deploy differs from it, so the session line is added.
    EXPECT_EQ(ProjectDescription::remote("/srv/www/shop/", "deploy").prompt(),
              "Project folder: shop\nSession name: deploy");
}

// Besides the 11 named entries there are 25 files, file-a to file-y, and Zeta: 26 plain names in
// all. None of the 11 named entries appear in files. The rest come in code-point order, capitals
// first, and are cut at 20: Zeta, then file-a to file-s, dropping file-t to file-y.
TEST(ProjectDescriptionTest, AFolderGivesItsTellingNamesAndTheFirstReadme) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Shop");
    QStringList names{".env",         "Makefile",     "LICENSE",      "Package.swift",
                      "buildscripts", "Build.gradle", "node_modules", "README.md",
                      "readme.txt",   "src",          "CLAUDE.md"};
    for (char c = 'a'; c <= 'y'; ++c)
        names << QStringLiteral("file-%1").arg(QLatin1Char(c));
    names << "Zeta";
    for (const QString& name : names)
        write(QDir(folder).filePath(name), name == "README.md" ? "# Shop\nSells things." : "x");

    const ProjectDescription description = ProjectDescription::local(folder, "Shop");
    EXPECT_EQ(description.directoryName, "Shop");
    QStringList expected{"Zeta"};
    for (char c = 'a'; c <= 's'; ++c)
        expected << QStringLiteral("file-%1").arg(QLatin1Char(c));
    EXPECT_EQ(description.files, expected) << apptest::lines(description.files);
    // readme.txt lies in the same folder but is not the README taken.
    EXPECT_EQ(description.readme, QString("# Shop\nSells things.")) << "the capitalised one";
    EXPECT_TRUE(description.commits.isEmpty()) << "no repository";
    // The session name Shop equals the folder name, so the prompt has no session line.
    EXPECT_FALSE(description.prompt().contains("Session name"));
}

TEST(ProjectDescriptionTest, TheReadmeIsReadOnlyAsFarAsItIsUsed) {
    QTemporaryDir dir;
    const struct {
        const char* rule;
        std::function<void(const QString& path)> make;
        std::optional<int> length;  // of the README's start; none when there is none
    } cases[] = {
        {"a huge file gives its first 1,200 characters",
         [](const QString& path) { write(path, QByteArray(20'000'000, 'a')); }, 1200},
        {"multi-byte characters count as characters",
         [](const QString& path) { write(path, QString(3000, QChar(0x00E9)).toUtf8()); }, 1200},
        {"a FIFO is not read (it would wait for a writer)",
         [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path), 0600), 0); },
         std::nullopt},
        {"a folder is no README", [](const QString& path) { QDir().mkpath(path); }, std::nullopt},
        {"bytes that are not UTF-8",
         [](const QString& path) { write(path, QByteArray("caf\xe9 au lait")); }, std::nullopt},
    };
    // Each row gets a fresh numbered folder, so no README from an earlier row is seen.
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const QString folder = dir.filePath(QString::number(index++));
        QDir().mkpath(folder);
        c.make(QDir(folder).filePath("README"));
        // A second README lies beside the first. A row whose README is unusable must give no
        // README at all rather than fall back to this file.
        write(QDir(folder).filePath("readme.md"), "the second README is never read");
        const ProjectDescription description = ProjectDescription::local(folder, "s");
        // Length counts QString units. 3,000 é are 6,000 bytes yet give 1,200 units, the same as
        // 20,000,000 bytes of 'a'. A lone 0xE9 byte is not valid UTF-8, and that row expects no
        // README rather than a replaced character.
        if (c.length)
            EXPECT_EQ(description.readme.value_or(QString()).size(), *c.length);
        else
            EXPECT_FALSE(description.readme);
    }
}

TEST(ProjectDescriptionTest, CommitSubjectsComeFromTheRepositoryAboveTheFolder) {
    QTemporaryDir dir;
    const QString repo = dir.filePath("repo");
    // The fourth expected subject, first, is not committed in this test, so makeRepository leaves
    // it.
    ASSERT_TRUE(apptest::makeRepository(repo));
    // The subject is 130 characters long, and the expected list keeps only its first 100.
    const QString longSubject = QString(130, QLatin1Char('s'));
    ASSERT_TRUE(git(repo, {"commit", "-q", "--allow-empty", "-m", longSubject}));
    ASSERT_TRUE(git(repo, {"checkout", "-q", "-b", "side"}));
    ASSERT_TRUE(git(repo, {"commit", "-q", "--allow-empty", "-m", "On the side"}));
    ASSERT_TRUE(git(repo, {"checkout", "-q", "main"}));
    ASSERT_TRUE(git(repo, {"commit", "-q", "--allow-empty", "-m", "Newest"}));
    // --no-ff forces a merge commit, and the expected list leaves out its subject "Merge side".
    // The side branch's own commit stays in.
    ASSERT_TRUE(git(repo, {"merge", "-q", "--no-ff", "-m", "Merge side", "side"}));
    // The folder lies two levels below the repository's top, and its commits are still found.
    QDir().mkpath(repo + "/web/app");

    const ProjectDescription description = ProjectDescription::local(repo + "/web/app", "web");
    // Commits of one second have no order of their own; merges are left out.
    EXPECT_THAT(description.commits,
                ::testing::UnorderedElementsAre("Newest", "On the side",
                                                QString(100, QLatin1Char('s')), "first"))
        << apptest::lines(description.commits);

    // A folder that does not exist gives an empty description rather than a failure: no names and
    // no README.
    const ProjectDescription missing = ProjectDescription::local(repo + "/gone", "gone");
    EXPECT_EQ(missing.directoryName, "gone");
    EXPECT_TRUE(missing.files.isEmpty());
    EXPECT_FALSE(missing.readme);
}
