// The project sheet over the real daemon: new projects with and without a repository, taking a
// session along, linking a project to the root of a real repository, and the failures that leave
// everything as it was.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "SheetTestSupport.hpp"
#include "Views/Components/SheetMessage.hpp"
#include "Views/Projects/ProjectSheet.hpp"

using namespace sheettest;

namespace {

class ProjectSheetTest : public ::testing::Test {
  protected:
    std::unique_ptr<ProjectSheet> open(ProjectSheetMode mode) {
        auto sheet = std::make_unique<ProjectSheet>(
            harness.model(), std::move(mode), nullptr,
            [this](QWidget*, const QString&) { return localChoice; });
        sheet->show();
        return sheet;
    }

    static bool closed(QDialog& sheet) {
        return waitUntil([&] { return !sheet.isVisible(); }) && sheet.result() == QDialog::Accepted;
    }

    SheetHarness harness;
    std::optional<QString> localChoice;
};

}  // namespace

TEST_F(ProjectSheetTest, CreatesAProjectWithoutARepositoryAndWithoutTheDaemon) {
    AppModel& model = harness.buildOffline();
    auto sheet = open(ProjectSheetMode::newProject(SessionSelection{"ssh:box", "s9"}));
    EXPECT_EQ(sheet->windowTitle(), "New Project");
    EXPECT_EQ(sheet->repositoryField()->placeholderText(), "Folder in a repository (optional)");
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    sheet->nameField()->setText(QStringLiteral(" \t "));
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    EXPECT_TRUE(model.projects().projects().isEmpty()) << "Return does nothing while disabled";

    sheet->nameField()->setText(QStringLiteral("  Web App  "));
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    ASSERT_TRUE(closed(*sheet));
    ASSERT_EQ(model.projects().projects().size(), 1);
    const Project project = model.projects().projects().first();
    EXPECT_EQ(project.name, "Web App");
    EXPECT_EQ(project.repo, std::nullopt);
    // The session taken along belongs to the project, whatever host the repository was on.
    EXPECT_EQ(model.projects().project("ssh:box", "s9"), project.id);
    EXPECT_TRUE(harness.requests("task.repo").isEmpty());
}

TEST_F(ProjectSheetTest, LinksNewProjectsToTheRepositoryRootTheDaemonReports) {
    ASSERT_TRUE(harness.start()) << harness.base.daemon.log().toStdString();
    AppModel& model = harness.model();
    const QString repo = harness.folder("repo");
    ASSERT_TRUE(makeRepository(repo));
    QDir(repo).mkpath("src/deep");

    auto sheet = open(ProjectSheetMode::newProject());
    sheet->nameField()->setText(QStringLiteral("Repo"));
    sheet->repositoryField()->setText(" " + repo + "/src/deep\t");
    sheet->confirmButton()->click();
    EXPECT_FALSE(sheet->confirmButton()->isEnabled()) << "disabled while it works";
    ASSERT_TRUE(closed(*sheet));
    ASSERT_EQ(model.projects().projects().size(), 1);
    EXPECT_EQ(model.projects().projects().first().repo, (ProjectRepo{"local", repo}));
    const auto asked = harness.requests("task.repo");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), nlohmann::json({{"cwd", (repo + "/src/deep").toStdString()}}));
}

TEST_F(ProjectSheetTest, FailuresAreShownAndCreateNothing) {
    ASSERT_TRUE(harness.start()) << harness.base.daemon.log().toStdString();
    AppModel& model = harness.model();
    const QString plain = harness.folder("plain");

    // A folder outside every repository: the daemon's message.
    auto sheet = open(ProjectSheetMode::newProject());
    sheet->nameField()->setText(QStringLiteral("P"));
    sheet->repositoryField()->setText(plain);
    sheet->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return sheet->errorMessage()->isVisible(); }));
    EXPECT_FALSE(sheet->errorMessage()->text().isEmpty());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());

    // A host that is not connected.
    model.addRemote(QStringLiteral("box"));
    ASSERT_TRUE(
        waitUntil([&] { return model.host("ssh:box")->state() == HostConnection::State::Failed; }));
    sheet->serverMenu()->setCurrentIndex(sheet->serverMenu()->findData("ssh:box"));
    emit sheet->serverMenu()->activated(sheet->serverMenu()->currentIndex());
    EXPECT_EQ(sheet->repositoryField()->text(), plain) << "changing the server keeps the folder";
    sheet->confirmButton()->click();
    EXPECT_EQ(sheet->errorMessage()->text(), "Not connected to box.");

    // A host that is gone: the link cannot be made, and the sheet says so.
    model.removeHost("ssh:box");
    sheet->confirmButton()->click();
    EXPECT_EQ(sheet->errorMessage()->text(), "Not connected to box.");
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(model.projects().projects().isEmpty());

    // Link mode for a project without members: this computer, an empty folder, Link off; a host
    // that is gone is an error too.
    const Project project = model.projects().create(QStringLiteral("Linked"));
    auto link = open(ProjectSheetMode::link(project));
    EXPECT_EQ(link->windowTitle(), "Link Git Repository");
    EXPECT_EQ(link->form().hostID(), "local");
    EXPECT_EQ(link->repositoryField()->text(), "");
    EXPECT_FALSE(link->confirmButton()->isEnabled());
    link->form().setHostID(QStringLiteral("ssh:gone"));
    link->repositoryField()->setText(plain);
    link->confirmButton()->click();
    EXPECT_EQ(link->errorMessage()->text(), "Not connected to gone.");
    EXPECT_FALSE(link->browseButton()->isEnabled());
    EXPECT_EQ(model.projects().project(project.id)->repo, std::nullopt);
}

TEST_F(ProjectSheetTest, LinksAProjectStartingFromItsOldestMembersRepository) {
    ASSERT_TRUE(harness.start()) << harness.base.daemon.log().toStdString();
    AppModel& model = harness.model();
    const QString repo = harness.folder("linked");
    ASSERT_TRUE(makeRepository(repo));
    const Project project = model.projects().create(QStringLiteral("Linked"));
    // The oldest member works in a worktree of the repository.
    const auto member = harness.create(repo, WorktreeRequest{QStringLiteral("side"), std::nullopt});
    ASSERT_TRUE(member && member->worktree);
    model.projects().assign("local", member->id, project.id);

    auto sheet = open(ProjectSheetMode::link(project));
    EXPECT_EQ(sheet->form().hostID(), "local");
    EXPECT_EQ(sheet->repositoryField()->text(), repo);
    EXPECT_EQ(sheet->repositoryField()->placeholderText(), "Folder in the repository");

    // Browse on this computer asks the desktop's folder dialog; cancelling changes nothing.
    sheet->browseButton()->click();
    EXPECT_EQ(sheet->repositoryField()->text(), repo);
    localChoice = repo + "/..";
    sheet->browseButton()->click();
    EXPECT_EQ(sheet->repositoryField()->text(), repo + "/..");
    sheet->repositoryField()->setText(member->cwd);

    sheet->confirmButton()->click();
    ASSERT_TRUE(closed(*sheet)) << sheet->errorMessage()->text().toStdString();
    // The worktree's folder names the main repository's root.
    EXPECT_EQ(model.projects().project(project.id)->repo, (ProjectRepo{"local", repo}));
}
