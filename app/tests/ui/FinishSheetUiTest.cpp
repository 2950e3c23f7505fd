// The finish-task sheet of the real app under a real X server, with a real daemon and a real git
// repository: the agent commits in its task and the user opens "Finish…" at once, while the
// sidebar still lists the task without that commit. The sheet shows the commit, the keys are not
// on "Delete Task", and Return (which presses the focused button) deletes nothing. A screen reader
// (where AT-SPI is available) reads the sheet's state and each option's description as they stand.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include "Connection/DaemonCalls.hpp"
#include "DiffTestSupport.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

class FinishSheetUi : public UiTest {
  protected:
    // The visible widget of the front window that shows `text`, or none.
    std::optional<QJsonObject> showing(App& app, const QString& text) {
        for (const auto& value : app.ask({{"cmd", "widgets"}}).value("widgets").toArray()) {
            const QJsonObject widget = value.toObject();
            if (widget.value("visible").toBool() && widget.value("text").toString() == text)
                return widget;
        }
        return std::nullopt;
    }
    QString activeTitle(App& app) {
        return app.ask({{"cmd", "tabStops"}}).value("window").toObject().value("title").toString();
    }
    QString focusName(App& app) {
        return app.ask({{"cmd", "tabStops"}}).value("focus").toObject().value("name").toString();
    }
    bool hasBranch(const QString& repo, const QString& branch) {
        QProcess git;
        git.setWorkingDirectory(repo);
        git.start("git", {"rev-parse", "--verify", "--quiet", "refs/heads/" + branch});
        return git.waitForFinished(60000) && git.exitCode() == 0;
    }
};

}  // namespace

TEST_F(FinishSheetUi, AFreshCommitIsShownAndReturnDoesNotDeleteIt) {
    const QString repo = QDir(daemon.root()).filePath(QStringLiteral("shop"));
    ASSERT_TRUE(difftest::makeRepository(repo, {{"notes.txt", "one\n"}}));
    CreateSessionParams params;
    params.name = QStringLiteral("polish");
    params.cwd = repo;
    params.command = QStringLiteral("/bin/sh");
    params.cols = 100;
    params.rows = 30;
    params.worktree = WorktreeRequest{QStringLiteral("polish"), std::nullopt};
    auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
    ASSERT_TRUE(created && created.value().worktree);
    const QString worktree = created.value().worktree->root;

    std::optional<ScreenReader> reader;
    if (!ScreenReader::missingTools()) {
        reader.emplace();
        ASSERT_TRUE(reader->start());
    }
    App app(daemon, x);
    if (reader)
        reader->prepare(app);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + created.value().id}))
        << app.log().toStdString();
    // The sidebar lists the task: its listing has no commits.
    const QString finish = QString::fromUtf8("Finish polish…");
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto button = app.widget(finish);
            return button && button->value("visible").toBool();
        },
        60s))
        << app.log().toStdString();

    // The agent's last commit, and at once the user finishes the task.
    ASSERT_TRUE(difftest::writeFile(worktree + "/polish.txt", "shine\n"));
    ASSERT_TRUE(difftest::git(worktree, {"add", "."}) &&
                difftest::git(worktree, {"commit", "-q", "-m", "polish"}));
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(clickNamed(app, finish));
    ASSERT_TRUE(waitUntil([&] { return activeTitle(app) == "Finish polish"; }, 30s))
        << activeTitle(app).toStdString();
    const QString state = QStringLiteral("This task has 1 commit that isn't in main yet.");
    ASSERT_TRUE(waitUntil([&] { return showing(app, state).has_value(); }, 60s))
        << "the sheet says: "
        << QJsonDocument(app.ask({{"cmd", "widgets"}})).toJson().toStdString();
    app.screenshot(QStringLiteral("finish-sheet-fresh-commit"));

    if (reader) {
        // Read as a screen reader does: labels by what they say, each option with what it does.
        QList<QJsonObject> nodes;
        // What is shown: the sheet keeps its merge-request link button hidden meanwhile.
        const auto named = [&](const QString& name) -> std::optional<QJsonObject> {
            for (const QJsonObject& node : nodes)
                if (node.value("name").toString() == name &&
                    node.value("states").toArray().contains(QStringLiteral("showing")))
                    return node;
            return std::nullopt;
        };
        ASSERT_TRUE(waitUntil(
            [&] {
                nodes = accessibleNodes(reader->tree(app));
                return named(state).has_value();
            },
            60s))
            << QJsonDocument(reader->tree(app)).toJson().toStdString();
        EXPECT_EQ(named(state)->value("role").toString(), "label");
        const auto running = named("The session polish is still running and will be closed.");
        ASSERT_TRUE(running.has_value());
        EXPECT_EQ(running->value("role").toString(), "label");
        EXPECT_FALSE(named("State")) << "a label is read by its text";
        EXPECT_FALSE(named("Running sessions"));
        const struct {
            const char* name;
            const char* description;
        } options[] = {
            {"Merge into main",
             "Brings the task into main, up to date with the server, pushes main and removes the "
             "task."},
            {"Open Merge Request",
             "Pushes the task and opens a merge request into main. The task stays open for review "
             "fixes."},
            {"Set Aside",
             "Pushes the task's branch and removes the task. To continue, start a new task named "
             "polish."},
            {"Delete Task", "Removes the task and its 1 commit."},
        };
        for (const auto& option : options) {
            SCOPED_TRACE(option.name);
            const auto node = named(option.name);
            ASSERT_TRUE(node.has_value());
            EXPECT_EQ(node->value("role").toString(), "push button");
            EXPECT_EQ(node->value("description").toString(), option.description);
        }
    }

    // The keys are on Cancel, not on a destructive option: Return, which presses the focused
    // button, closes the sheet and deletes nothing.
    EXPECT_EQ(focusName(app).toStdString(), "Cancel");
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return activeTitle(app) != "Finish polish"; }, 30s));
    EXPECT_TRUE(hasBranch(repo, "polish"));
    EXPECT_TRUE(QFile::exists(worktree + "/polish.txt"));

    // Opened again, the task is there with its commit.
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(clickNamed(app, finish));
    ASSERT_TRUE(waitUntil([&] { return activeTitle(app) == "Finish polish"; }, 30s));
    ASSERT_TRUE(waitUntil([&] { return showing(app, state).has_value(); }, 60s));
    ASSERT_TRUE(app.xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitUntil([&] { return activeTitle(app) != "Finish polish"; }, 30s));
    EXPECT_TRUE(hasBranch(repo, "polish"));
}
