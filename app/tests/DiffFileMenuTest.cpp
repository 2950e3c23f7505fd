// The context menu of a changed-file row: which items a file gets, and what each asks of the
// desktop.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include "Views/Diff/DiffFileMenu.hpp"
#include "Views/Diff/DiffWorkspace.hpp"
#include "Views/Diff/SystemDiffWorkspace.hpp"

namespace {

// Records each desktop request as "verb path" in call order, so a test can compare the whole list
// at once.
struct RecordingWorkspace : DiffWorkspace {
    void open(const QString& path) override { calls << "open " + path; }
    void reveal(const QString& path) override { calls << "reveal " + path; }
    void copyText(const QString& text) override { calls << "copy " + text; }
    QStringList calls;
};

// A separator is written as "-", so the list shows where the menu splits.
QStringList titles(const QMenu& menu) {
    QStringList result;
    for (QAction* action : menu.actions())
        result << (action->isSeparator() ? "-" : action->text());
    return result;
}

}  // namespace

TEST(DiffFileMenu, OffersOpenAndShowOnlyForExistingFilesOfThisComputer) {
    struct Row {
        const char* name;
        DiffFile::Change change;
        bool isLocal;
        QStringList titles;
    };
    // The full menu of a file that exists on this computer.
    const QStringList all{"Open", "Show in File Manager", "-", "Copy Path"};
    const Row rows[] = {
        {"a local modified file", DiffFile::Change::Modified, true, all},
        {"a local untracked file", DiffFile::Change::Untracked, true, all},
        {"a deleted local file", DiffFile::Change::Deleted, true, {"Copy Path"}},
        {"a file on a server", DiffFile::Change::Modified, false, {"Copy Path"}},
    };
    // One workspace serves every row; no action is triggered here, so it records nothing.
    RecordingWorkspace workspace;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DiffFile file;
        file.path = "src/a.cpp";
        file.change = row.change;
        DiffFileMenu menu(file, "/repo", row.isLocal, workspace);
        EXPECT_EQ(titles(menu), row.titles);
    }
}

TEST(DiffFileMenu, ActionsHandTheJoinedPathToTheDesktop) {
    RecordingWorkspace workspace;
    DiffFile file;
    file.path = "docs/new/";
    file.change = DiffFile::Change::Untracked;
    // Both the root and the untracked folder end in a slash, yet they join with a single slash,
    // and the folder's trailing slash is kept: "/srv/repo/" and "docs/new/" give
    // "/srv/repo/docs/new/".
    DiffFileMenu menu(file, "/srv/repo/", true, workspace);
    // The separator adds no call, so four actions give three entries.
    for (QAction* action : menu.actions())
        action->trigger();
    EXPECT_EQ(workspace.calls,
              QStringList({"open /srv/repo/docs/new/", "reveal /srv/repo/docs/new/",
                           "copy /srv/repo/docs/new/"}));
    EXPECT_EQ(DiffFileMenu::joinedPath("/", "a"), "/a");
    // A leading slash on the path does not double the joining slash.
    EXPECT_EQ(DiffFileMenu::joinedPath("/r", "/a"), "/r/a");
}

// Pasted into a shell, a line feed in a path would run what follows it: a path with a control or a
// direction mark is copied in quotes, as one word; any other path as it is.
TEST(DiffFileMenu, CopyPathQuotesAPathWithControlsForTheShell) {
    struct Case {
        const char* name;
        QString path;
        QString copied;
    };
    // Inside single quotes, a quote is written as close, escaped quote, reopen: "it's" becomes
    // 'it'\''s'.
    const Case cases[] = {
        {"a plain path as it is", "src/a b.cpp", "/repo/src/a b.cpp"},
        {"a line feed", "x\ntouch pwned", "'/repo/x\ntouch pwned'"},
        {"a quote inside a quoted path", "it's\r.txt", "'/repo/it'\\''s\r.txt'"},
        {"a right-to-left override", "rtl\u202etxt.exe\u200f.md",
         "'/repo/rtl\u202etxt.exe\u200f.md'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWorkspace workspace;
        DiffFile file;
        file.path = c.path;
        // A file that is not local gets only Copy Path, so `back()` is that item.
        DiffFileMenu menu(file, "/repo", false, workspace);
        menu.actions().back()->trigger();
        EXPECT_EQ(workspace.calls, QStringList({"copy " + c.copied}));
    }
}

TEST(DiffFileMenu, TheDesktopIsNeverHandedAProgramToRun) {
    QTemporaryDir dir;
    const QString script = dir.filePath("run.sh");
    const QString launcher = dir.filePath("app.desktop");
    const QString text = dir.filePath("notes.txt");
    // All three files start empty; only the script is made executable below.
    for (const QString& path : {script, launcher, text}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(SystemDiffWorkspace::wouldRun(script));
    // The launcher is flagged by what it is, even though it has no execute bit.
    EXPECT_TRUE(SystemDiffWorkspace::wouldRun(launcher));
    EXPECT_FALSE(SystemDiffWorkspace::wouldRun(text));
    // A folder is not counted as a program.
    EXPECT_FALSE(SystemDiffWorkspace::wouldRun(dir.path()));
}
