// The new-session sheet over the real daemon: what it preselects, when Start is enabled, the
// exact session.create it sends for a session and for a task, here and over ssh, and what it says
// when the daemon started a session it could not save.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <vector>

#include "Model/Hosts/HostKeyTrust.hpp"
#include "SheetTestSupport.hpp"
#include "SshServer.hpp"
#include "Views/Components/ActionFailure.hpp"
#include "Views/Components/SheetMessage.hpp"
#include "Views/Sessions/AgentPresetGrid.hpp"
#include "Views/Sessions/NewSessionSheet.hpp"

using namespace sheettest;
using Json = nlohmann::json;

namespace {

// The fixed clock from the test support makes names and branches suggested from the time come out
// the same on every run. The sheet is shown at once because several checks read isVisible on its
// widgets.
std::unique_ptr<NewSessionSheet> openSheet(AppModel& model, NewSessionRequest request = {}) {
    NewSessionSheet::Options options;
    options.clock = &valentines;
    auto sheet = std::make_unique<NewSessionSheet>(model, std::move(request), nullptr, options);
    sheet->show();
    return sheet;
}

// An idle session whose name equals its id, for upserting straight into a host's list.
SessionInfo fakeSession(const QString& id, const QString& cwd, quint64 createdAt) {
    SessionInfo session;
    session.id = id;
    session.name = id;
    session.cwd = cwd;
    session.status = SessionStatus::Idle;
    session.createdAt = createdAt;
    return session;
}

// A request without a host is the menu's kind; the other fields stay empty unless given.
NewSessionRequest requestFor(std::optional<QString> host, std::optional<QString> directory = {},
                             std::optional<QUuid> project = {}, bool asTask = false) {
    NewSessionRequest request;
    request.hostID = std::move(host);
    request.directory = std::move(directory);
    request.projectID = project;
    request.asTask = asTask;
    return request;
}

// Waits for the sheet to hide, then checks how it ended, so a sheet closed by rejection fails an
// Accepted check.
bool closedWith(QDialog& sheet, QDialog::DialogCode code) {
    return waitUntil([&] { return !sheet.isVisible(); }) && sheet.result() == code;
}

}  // namespace

// The rows trace this order. The host is the request's own if it is listed, else the selection's
// host, else this computer. The folder is the request's own, else the chosen host's newest recent
// folder, else the default folder. addRemote("box") lists as "ssh:box", and "ssh:gone" is never
// added.
TEST(NewSessionSheet, PreselectsTheHostAndFolderFromTheRequestTheSelectionAndTheStores) {
    SheetHarness harness;
    AppModel& model = harness.buildOffline();
    model.addRemote(QStringLiteral("box"));
    model.settings().setDefaultDirectory(QStringLiteral("/srv/default"));
    model.recentDirectories().record(QStringLiteral("ssh:box"), QStringLiteral("/home/ana/web"));

    struct Case {
        const char* rule;
        NewSessionRequest request;
        std::optional<SessionSelection> selection;
        QString hostID;
        QString directory;
    };
    const QList<Case> cases = {
        {"a menu request with no selection: this computer and its default folder",
         requestFor(std::nullopt), std::nullopt, "local", "/srv/default"},
        {"an unlisted host falls back to the selection's host and its newest folder",
         requestFor(QString("ssh:gone")), SessionSelection{"ssh:box", "s1"}, "ssh:box",
         "/home/ana/web"},
        {"an unlisted host with no selection falls back to this computer",
         requestFor(QString("ssh:gone")), std::nullopt, "local", "/srv/default"},
        {"a request's folder survives the host change that set-up makes",
         requestFor(QString("ssh:box"), QString("/opt/given")), std::nullopt, "ssh:box",
         "/opt/given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        model.setSelection(c.selection);
        auto sheet = openSheet(model, c.request);
        EXPECT_EQ(sheet->form().hostID(), c.hostID);
        EXPECT_EQ(sheet->directoryField()->text(), c.directory);
    }
    model.setSelection(std::nullopt);

    // A server without recent folders starts at "~"; an emptied field shows the server's hint.
    model.addRemote(QStringLiteral("fresh"));
    auto sheet = openSheet(model, requestFor(QString("ssh:fresh")));
    EXPECT_EQ(sheet->directoryField()->text(), "~");
    sheet->directoryField()->clear();
    EXPECT_EQ(sheet->directoryField()->placeholderText(), "~/project");

    // Every real change of host replaces even a typed folder; switching back does it again.
    sheet->directoryField()->setText(QStringLiteral("/typed"));
    // setCurrentIndex does not emit activated, which the combo box sends only for a user's pick,
    // so the test emits it to act as one. The typed folder is then replaced by the host's newest
    // recent folder.
    sheet->serverMenu()->setCurrentIndex(sheet->serverMenu()->findData("ssh:box"));
    emit sheet->serverMenu()->activated(sheet->serverMenu()->currentIndex());
    EXPECT_EQ(sheet->directoryField()->text(), "/home/ana/web");
    EXPECT_EQ(sheet->recentButtons().size(), 1);
    // Back on the fresh server, the text returns to "~" and the recent buttons go, since it has
    // none.
    sheet->serverMenu()->setCurrentIndex(sheet->serverMenu()->findData("ssh:fresh"));
    emit sheet->serverMenu()->activated(sheet->serverMenu()->currentIndex());
    EXPECT_EQ(sheet->directoryField()->text(), "~");
    EXPECT_TRUE(sheet->recentButtons().isEmpty());
    // No server is connected: the menu says so and Start stays off.
    EXPECT_TRUE(sheet->notConnectedLabel()->isVisible());
    EXPECT_FALSE(sheet->startButton()->isEnabled());
}

// The stored default "removed" names no preset, so the first preset is chosen. The custom preset
// is reached through the Other agents menu, whose button then shows its name while no built-in
// tile is checked. Clicking the shell tile moves the choice back to the grid.
TEST(NewSessionSheet, ChoosesPresetsAndRemembersTheTaskChoice) {
    SheetHarness harness;
    AppModel& model = harness.buildOffline();
    model.settings().setDefaultAgentID(QStringLiteral("removed"));
    model.agentPresets().upsert(AgentPreset{"mine", "My Agent", "/bin/sh", {"-c", "true"}});
    DefaultsStore& defaults = model.settings().defaults();

    auto sheet = openSheet(model, requestFor(std::nullopt, std::nullopt, std::nullopt, true));
    // The default preset is gone, so the first one is chosen.
    EXPECT_EQ(sheet->form().presetID(), model.agentPresets().presets().first().id);
    ASSERT_TRUE(sheet->otherAgentsButton()->isVisible());
    EXPECT_EQ(sheet->otherAgentsButton()->text(), "Other agents");
    sheet->otherAgentsButton()->menu()->actions().first()->trigger();
    EXPECT_EQ(sheet->form().presetID(), "mine");
    EXPECT_EQ(sheet->otherAgentsButton()->text(), "My Agent");
    for (const AgentPreset& preset : AgentPreset::builtIns())
        EXPECT_FALSE(sheet->agentGrid()->tile(preset.id)->isChecked()) << preset.id.toStdString();
    QTest::mouseClick(sheet->agentGrid()->tile("shell"), Qt::LeftButton);
    EXPECT_EQ(sheet->form().presetID(), "shell");
    EXPECT_TRUE(sheet->agentGrid()->tile("shell")->isChecked());

    // A task request opens in task mode without touching the remembered choice.
    EXPECT_EQ(sheet->titleLabel()->text(), "New Task");
    EXPECT_EQ(sheet->startButton()->text(), "Start Task");
    EXPECT_TRUE(sheet->taskNameField()->isVisible());
    // The task choice is remembered only when the box is clicked. The task request alone left no
    // key; the first click stores false and the second stores true.
    EXPECT_FALSE(defaults.contains(NewSessionForm::kUsesWorktreeKey));
    sheet->taskBox()->click();
    EXPECT_EQ(defaults.boolValue(NewSessionForm::kUsesWorktreeKey), false);
    EXPECT_EQ(sheet->titleLabel()->text(), "New Session");
    EXPECT_FALSE(sheet->taskNameField()->isVisible());
    sheet->taskBox()->click();
    EXPECT_EQ(defaults.boolValue(NewSessionForm::kUsesWorktreeKey), true);

    // A plain request now opens in task mode, read from the stored true.
    auto next = openSheet(model);
    EXPECT_TRUE(next->form().isTaskMode());
    EXPECT_EQ(next->startButton()->text(), "Start Task");
}

// Session s1 in /srv/web belongs to Web, so that folder suggests Web, and so does /srv/other under
// the same parent. /elsewhere/app suggests none.
TEST(NewSessionSheet, SuggestsAProjectUntilTheUserPicksOne) {
    SheetHarness harness;
    AppModel& model = harness.buildOffline();
    const Project web = model.projects().create(QStringLiteral("Web"));
    const Project api = model.projects().create(QStringLiteral("API"));
    model.projects().setBranchPrefix(api.id, QStringLiteral("ana/"));
    harness.local()->upsert(fakeSession("s1", "/srv/web", 10));
    model.projects().assign("local", "s1", web.id);

    auto sheet = openSheet(model, requestFor(std::nullopt, QString("/srv/web")));
    EXPECT_EQ(sheet->form().projectID(), web.id);
    EXPECT_EQ(sheet->projectMenu()->currentText(), "Web");
    sheet->directoryField()->setText(QStringLiteral("/srv/other"));  // the same parent folder
    EXPECT_EQ(sheet->form().projectID(), web.id);
    sheet->directoryField()->setText(QStringLiteral("/elsewhere/app"));
    EXPECT_EQ(sheet->form().projectID(), std::nullopt);
    EXPECT_EQ(sheet->projectMenu()->currentText(), "None");

    // A pick, "None" included, stays through later edits.
    sheet->projectMenu()->setCurrentIndex(sheet->projectMenu()->findText("API"));
    // Again activated is emitted by hand so the choice counts as the user's; from then on, folder
    // edits no longer change the project.
    emit sheet->projectMenu()->activated(sheet->projectMenu()->currentIndex());
    sheet->directoryField()->setText(QStringLiteral("/srv/web"));
    EXPECT_EQ(sheet->form().projectID(), api.id);
    // The project's prefix leads the suggested branch.
    EXPECT_EQ(sheet->form().suggestedBranch(), "ana/web-02-14");
    // Index 0 is None. Picking it also sticks, so /srv/other no longer brings Web back.
    sheet->projectMenu()->setCurrentIndex(0);
    emit sheet->projectMenu()->activated(0);
    sheet->directoryField()->setText(QStringLiteral("/srv/other"));
    EXPECT_EQ(sheet->form().projectID(), std::nullopt);
}

// The folder is given with spaces around it and is sent trimmed; the session is named after the
// folder's label, at a size of 120 by 36. While the start is under way, the button reads Starting…
// and is off. Afterwards the new session is selected and listed by the host, and no project is
// assigned to it.
TEST(NewSessionSheet, StartsASessionHereWithThePresetsCommandLine) {
    SheetHarness harness;
    ASSERT_TRUE(harness.start()) << harness.base.daemon.log().toStdString();
    AppModel& model = harness.model();
    model.agentPresets().upsert(AgentPreset{"sleeper", "Sleeper", "/bin/sh", {"-c", "sleep 600"}});
    const QString folder = harness.folder(QStringLiteral("Web App"));

    auto sheet = openSheet(model, requestFor(std::nullopt, "  " + folder + " "));
    EXPECT_FALSE(sheet->notConnectedLabel()->isVisible());
    sheet->form().setPresetID(QStringLiteral("sleeper"));
    // Blank folders never start.
    sheet->directoryField()->setText(QStringLiteral(" \t "));
    EXPECT_FALSE(sheet->startButton()->isEnabled());
    sheet->directoryField()->setText("  " + folder + " ");
    ASSERT_TRUE(sheet->startButton()->isEnabled());
    QTest::mouseClick(sheet->startButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->startButton()->text(), "Starting…");
    EXPECT_FALSE(sheet->startButton()->isEnabled());
    ASSERT_TRUE(closedWith(*sheet, QDialog::Accepted));

    const auto sent = harness.requests("session.create");
    ASSERT_EQ(sent.size(), 1);
    const Json expected = {{"name", "Web App"},
                           {"cwd", folder.toStdString()},
                           {"command", "/bin/sh"},
                           {"args", {"-c", "sleep 600"}},
                           {"env", Json::array()},
                           {"cols", 120},
                           {"rows", 36}};
    EXPECT_EQ(sent.first(), expected) << sent.first().dump();

    ASSERT_TRUE(model.selection().has_value());
    const auto created = harness.listed(model.selection()->sessionID);
    ASSERT_TRUE(created.has_value()) << "the host lists the new session at once";
    EXPECT_EQ(model.selection()->hostID, "local");
    // Outside a task the folder remembered is the one the daemon reports.
    EXPECT_EQ(model.recentDirectories().directories("local").first().path, created->cwd);
    EXPECT_EQ(model.projects().project("local", created->id), std::nullopt);
}

TEST(NewSessionSheet, ASheetWaitingOnAHungDaemonIsLeftAndTheSessionsItMadeAreListedNotSelected) {
    SheetHarness harness;
    ASSERT_TRUE(harness.start()) << harness.base.daemon.log().toStdString();
    AppModel& model = harness.model();
    model.agentPresets().upsert(AgentPreset{"sleeper", "Sleeper", "/bin/sh", {"-c", "sleep 600"}});
    const QString folder = harness.folder(QStringLiteral("Hung"));
    // The session the user goes on to once they left the sheets.
    const auto other = harness.create(harness.folder(QStringLiteral("Other")));
    ASSERT_TRUE(other.has_value());
    const SessionSelection onOther{QStringLiteral("local"), other->id};
    model.setSelection(onOther);
    // Creates are counted before the sheets, so only their three are compared below.
    const qsizetype madeBefore = harness.requests("session.create").size();
    const qint64 daemon = harness.base.daemon.pid();
    // A stopped daemon keeps its socket open and answers nothing, as a hung one does.
    ASSERT_TRUE(stopProcess(daemon));
    // Resume sends SIGCONT when the test ends, even after a failed assertion, so teardown never
    // meets a stopped daemon. The explicit SIGCONT further down means this sends a second one,
    // which a running process ignores.
    struct Resume {
        qint64 pid;
        ~Resume() { ::kill(static_cast<pid_t>(pid), SIGCONT); }
    } resume{daemon};

    struct Row {
        const char* way;
        std::function<void(NewSessionSheet&)> leave;
    };
    const Row rows[] = {
        {"Cancel", [](NewSessionSheet& sheet) { sheet.cancelButton()->click(); }},
        {"Escape", [](NewSessionSheet& sheet) { QTest::keyClick(&sheet, Qt::Key_Escape); }},
        {"closing the window", [](NewSessionSheet& sheet) { EXPECT_TRUE(sheet.close()); }},
    };
    // The sheets left stay in memory until the answers come, as a closed sheet may (the window
    // deletes its sheet later); one that is gone is no different to the answer.
    std::vector<std::unique_ptr<NewSessionSheet>> left;
    // Each row starts a create that cannot be answered and leaves while the sheet still reads
    // Starting…. Cancel stays on so leaving is possible, and each way ends as Rejected.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.way);
        auto sheet = openSheet(model, requestFor(std::nullopt, folder));
        sheet->form().setPresetID(QStringLiteral("sleeper"));
        ASSERT_TRUE(sheet->startButton()->isEnabled());
        QTest::mouseClick(sheet->startButton(), Qt::LeftButton);
        EXPECT_EQ(sheet->startButton()->text(), "Starting…");
        EXPECT_TRUE(sheet->form().isStarting());
        EXPECT_TRUE(sheet->cancelButton()->isEnabled());
        row.leave(*sheet);
        EXPECT_TRUE(closedWith(*sheet, QDialog::Rejected));
        left.push_back(std::move(sheet));
    }

    // The daemon comes back and answers the three starts; their sessions are listed, with no
    // sheet left to show them, and the user stays on the session they were on.
    ::kill(static_cast<pid_t>(daemon), SIGCONT);
    // QFileInfo compares the paths as files, so a cwd reported in another form of the same path
    // still matches.
    const auto madeHere = [&] {
        QStringList ids;
        for (const SessionInfo& session : harness.local()->sessions())
            if (QFileInfo(session.cwd) == QFileInfo(folder))
                ids << session.id;
        return ids;
    };
    // The folder is remembered as an answer is handled, just before a waiting sheet selects.
    const auto answered = [&] {
        for (const RecentDirectory& recent : model.recentDirectories().directories("local"))
            if (QFileInfo(recent.path) == QFileInfo(folder))
                return true;
        return false;
    };
    // Waiting for the recent folder as well as the three sessions means every answer has been
    // handled before the selection is checked. The selection must still be the session chosen
    // before.
    ASSERT_TRUE(waitUntil([&] { return madeHere().size() == 3 && answered(); }))
        << lines(madeHere()) << harness.base.daemon.log().toStdString();
    EXPECT_EQ(harness.requests("session.create").size(), madeBefore + 3);
    ASSERT_TRUE(model.selection().has_value());
    EXPECT_EQ(model.selection()->key().toStdString(), onOther.key().toStdString());
}

// In task mode with the project's prefix, the placeholder shows the suggested branch, and Return
// in the folder field starts as the button would. The shell preset sends an empty command and no
// arguments. The branch is the prefix plus the name, the name alone becomes the session's name,
// and the create carries a worktree.
TEST(NewSessionSheet, StartsATaskOnANewBranchInItsOwnWorktree) {
    SheetHarness harness;
    ASSERT_TRUE(harness.start()) << harness.base.daemon.log().toStdString();
    AppModel& model = harness.model();
    const QString repo = harness.folder(QStringLiteral("app"));
    ASSERT_TRUE(makeRepository(repo));
    const Project project = model.projects().create(QStringLiteral("App"));
    model.projects().setBranchPrefix(project.id, QStringLiteral("ana/"));

    auto sheet = openSheet(model, requestFor(QString("local"), repo, project.id, true));
    sheet->form().setPresetID(QStringLiteral("shell"));
    EXPECT_EQ(sheet->taskNameField()->placeholderText(), "ana/app-02-14");
    QTest::keyClick(sheet->directoryField(), Qt::Key_Return);
    ASSERT_TRUE(closedWith(*sheet, QDialog::Accepted))
        << sheet->errorMessage()->text().toStdString();

    const auto sent = harness.requests("session.create");
    ASSERT_EQ(sent.size(), 1);
    const Json expected = {{"name", "app-02-14"},  {"cwd", repo.toStdString()},
                           {"command", ""},        {"args", Json::array()},
                           {"env", Json::array()}, {"cols", 120},
                           {"rows", 36},           {"worktree", {{"branch", "ana/app-02-14"}}}};
    EXPECT_EQ(sent.first(), expected) << sent.first().dump();

    const SessionSelection selection = *model.selection();
    const auto created = harness.listed(selection.sessionID);
    ASSERT_TRUE(created && created->worktree);
    // A task remembers the folder typed, not the worktree it runs in.
    EXPECT_EQ(model.recentDirectories().directories("local").first().path, repo);
    // The session runs in its worktree, so its cwd differs from the repository's, and the
    // request's project is assigned to it.
    EXPECT_NE(created->cwd, repo);
    EXPECT_EQ(model.projects().project("local", selection.sessionID), project.id);
    // The task list is refreshed on its own.
    EXPECT_TRUE(
        waitUntil([&] { return model.tasks().task(*created, *harness.local()).has_value(); }));
    // The request itself asked for a task, so the remembered task choice is still unset.
    EXPECT_FALSE(model.settings().defaults().contains(NewSessionForm::kUsesWorktreeKey));
}

// The folder does not exist, so the start fails. The sheet stays with the error shown and the
// typed name and folder kept; no recent folder is recorded and nothing is selected.
TEST(NewSessionSheet, ADaemonErrorKeepsTheSheetAndItsInputs) {
    SheetHarness harness;
    ASSERT_TRUE(harness.start()) << harness.base.daemon.log().toStdString();
    AppModel& model = harness.model();
    const QString missing = harness.folder("base") + "/does-not-exist";
    auto sheet = openSheet(model, requestFor(std::nullopt, missing));
    sheet->nameField()->setText(QStringLiteral("kept"));
    sheet->startButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !sheet->form().isStarting(); }));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->errorMessage()->isVisible());
    EXPECT_FALSE(sheet->errorMessage()->text().isEmpty());
    EXPECT_EQ(sheet->nameField()->text(), "kept");
    EXPECT_EQ(sheet->directoryField()->text(), missing);
    EXPECT_TRUE(model.recentDirectories().entries().isEmpty());
    EXPECT_FALSE(model.selection().has_value());

    // The next start clears the message first.
    sheet->startButton()->click();
    // The message hides as soon as Start is clicked, before any answer, and shows again when the
    // second attempt fails.
    EXPECT_FALSE(sheet->errorMessage()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !sheet->form().isStarting(); }));
    EXPECT_TRUE(sheet->errorMessage()->isVisible());

    // Losing the host turns Start off and says so; connecting again turns both back.
    harness.local()->disconnectFromDaemon();
    ASSERT_TRUE(waitUntil([&] { return sheet->notConnectedLabel()->isVisible(); }));
    EXPECT_FALSE(sheet->startButton()->isEnabled());
    harness.local()->connectToDaemon();
    ASSERT_TRUE(waitUntil([&] { return sheet->startButton()->isEnabled(); }));
    EXPECT_FALSE(sheet->notConnectedLabel()->isVisible());
}

namespace {

// A file system of one megabyte mounted over `folder` for the test's lifetime, which `fill` fills
// up; not mounted where the test may not mount one.
class SmallDisk {
  public:
    // The tmpfs of one megabyte is owned by the test's user and group, so processes of that user
    // can write there. Mounting needs a right the test may lack; then m_mounted stays false and
    // nothing is undone.
    explicit SmallDisk(const QString& folder) : m_folder(folder.toStdString()) {
        const std::string options = "size=1m,mode=0700,uid=" + std::to_string(::getuid()) +
                                    ",gid=" + std::to_string(::getgid());
        m_mounted =
            ::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~SmallDisk() {
        // MNT_DETACH unmounts lazily, so the unmount goes through even if files there are still
        // open.
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    // Writes a file until the file system takes nothing more; whether it is full.
    bool fill() const {
        QFile file(QString::fromStdString(m_folder) + "/filler");
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        // Block sizes halve after each short write (4096, 2048, and so on down to 1), so the last
        // free bytes are filled too; the loop ends when 1 halves to 0. Unbuffered writes reach the
        // file system at once, so a short write shows when it happens. Only failing to open the
        // file returns false.
        for (qsizetype size = block.size(); size != 0; size /= 2)
            while (file.write(block.constData(), size) == size) {
            }
        return true;
    }

  private:
    // Kept as std::string for the C calls of mount and umount2.
    std::string m_folder;
    // Set only by a successful mount, and the destructor unmounts only then.
    bool m_mounted = false;
};

}  // namespace

// On a full disk the daemon makes a change but cannot save it, and says so: the app shows its
// words, never the generic advice to try again, and a session that started is not started twice.
TEST(NewSessionSheet, OnAFullDiskTheDaemonsWordsStandAndNothingInvitesASecondStart) {
    // The disk is mounted before the daemon starts, so the state kept beside its socket is written
    // on the small file system. The first session is made while space remains. After filling, a
    // rename is made in memory but not saved, and the alert repeats the daemon's words.
    SheetHarness harness;
    // The daemon keeps its state in its socket's folder, the socket being one of its own.
    SmallDisk disk(harness.base.daemon.root() + "/sock");
    if (!disk.mounted())
        GTEST_SKIP() << "a small file system of the test's own needs the right to mount one";
    ASSERT_TRUE(harness.start()) << harness.base.daemon.log().toStdString();
    AppModel& model = harness.model();
    const QString folder = harness.folder(QStringLiteral("Web App"));
    const auto first = harness.create(folder);
    ASSERT_TRUE(first);
    ASSERT_TRUE(disk.fill());
    const auto notSaved = [](const QString& text) {
        return text.startsWith("the change was made but could not be saved: ") &&
               text.contains("No space left on device");
    };

    std::optional<LinkResult<SessionInfo>> renamed;
    harness.local()->rename(first->id, QStringLiteral("kept in memory"),
                            [&](LinkResult<SessionInfo> r) { renamed = std::move(r); });
    ASSERT_TRUE(waitUntil([&] { return renamed.has_value(); }));
    ASSERT_FALSE(renamed->ok());
    const QString alert = ActionFailure::message(renamed->error());
    EXPECT_TRUE(notSaved(alert)) << alert.toStdString();
    EXPECT_TRUE(waitUntil([&] {
        const auto listed = harness.listed(first->id);
        return listed && listed->name == "kept in memory";
    })) << "the new name stands until the daemon ends";

    // A start whose save failed still leaves a running session. The sheet keeps its message, turns
    // Start off and renames Cancel to Close. Return in the folder field then sends no second
    // create, so the count stays at the first session plus this one.
    auto sheet = openSheet(model, requestFor(std::nullopt, folder));
    // A login shell is a session the daemon keeps for a restart, so it saves it before answering.
    sheet->form().setPresetID(QStringLiteral("shell"));
    sheet->startButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !sheet->form().isStarting(); }));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(notSaved(sheet->errorMessage()->text()))
        << sheet->errorMessage()->text().toStdString();
    EXPECT_FALSE(sheet->startButton()->isEnabled());
    EXPECT_EQ(sheet->cancelButton()->text(), "Close");
    QTest::keyClick(sheet->directoryField(), Qt::Key_Return);
    EXPECT_EQ(harness.requests("session.create").size(), 2) << "the sheet started one session";
    EXPECT_TRUE(waitUntil([&] { return harness.local()->sessions().size() == 2; }))
        << "the session runs and is listed";
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(closedWith(*sheet, QDialog::Rejected));
}

// A mistyped folder starts nothing (the daemon would start the agent in the home folder while
// the app showed the typed one): the sheet says what is wrong with it and sends no create.
TEST(NewSessionSheet, AFolderThatIsNotThereStartsNothing) {
    SheetHarness harness;
    ASSERT_TRUE(harness.start()) << harness.base.daemon.log().toStdString();
    AppModel& model = harness.model();
    model.agentPresets().upsert(AgentPreset{"sleeper", "Sleeper", "/bin/sh", {"-c", "sleep 600"}});
    const QString base = harness.folder("base");
    QFile file(base + "/notes.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        const char* rule;
        QString folder;
        QString says;
    };
    const QList<Case> cases = {
        {"a folder that does not exist", base + "/typo", base + "/typo doesn't exist."},
        {"a file in place of a folder", base + "/notes.txt", "can't be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto sheet = openSheet(model, requestFor(std::nullopt, c.folder));
        sheet->form().setPresetID(QStringLiteral("sleeper"));
        sheet->startButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !sheet->form().isStarting(); }));
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_TRUE(sheet->errorMessage()->text().contains(c.says))
            << sheet->errorMessage()->text().toStdString();
        EXPECT_TRUE(harness.requests("session.create").isEmpty());
        EXPECT_FALSE(model.selection().has_value());
    }
}

// Tab walks the sheet as it is laid out, top to bottom, though the agent tiles and the recent
// folders are made after the rest.
TEST(NewSessionSheet, TabFollowsTheLayout) {
    SheetHarness harness;
    AppModel& model = harness.buildOffline();
    // One recent folder, so at least one recent button is in the chain.
    model.recentDirectories().record(QStringLiteral("local"), QStringLiteral("/home/ana/web"));
    auto sheet = openSheet(model);
    QList<QWidget*> expected{sheet->serverMenu()};
    for (QAbstractButton* tile : sheet->agentGrid()->tiles())
        expected << tile;
    expected << sheet->otherAgentsButton() << sheet->directoryField() << sheet->browseButton();
    for (QPushButton* recent : sheet->recentButtons())
        expected << recent;
    expected << sheet->taskBox() << sheet->nameField() << sheet->projectMenu()
             << sheet->cancelButton() << sheet->startButton();
    ASSERT_GE(sheet->recentButtons().size(), 1);
    expected.removeIf([&](QWidget* widget) { return !widget->isVisibleTo(sheet.get()); });
    QList<QWidget*> walked{sheet->serverMenu()};
    for (QWidget* next = sheet->serverMenu()->nextInFocusChain();
         next != sheet->serverMenu() && walked.size() < 100; next = next->nextInFocusChain()) {
        if (next->isVisibleTo(sheet.get()) && (next->focusPolicy() & Qt::TabFocus) &&
            expected.contains(next))
            walked << next;
    }
    EXPECT_EQ(walked, expected);
}

// The remote side is given the local daemon's socket and runtime folder, so the ssh link reaches
// the same daemon. The host key is trusted before connecting.
TEST(NewSessionSheet, StartsASessionOnAServerOverSsh) {
    SheetHarness harness;
    ASSERT_TRUE(harness.base.startDaemon()) << harness.base.daemon.log().toStdString();
    linktest::SshServer server;
    QMap<QString, QString> remote;
    remote.insert("PIVRA_SOCKET", harness.base.daemon.socketPath());
    remote.insert("XDG_RUNTIME_DIR", harness.base.daemon.environment().value("XDG_RUNTIME_DIR"));
    START_SSH_SERVER_OR_SKIP(server, remote);
    // The server's bridge records what it relays before the real bridge does.
    const QString bin = server.remoteHome() + "/.local/bin";
    QDir().mkpath(bin);
    const QString log = harness.base.dir.filePath("remote.log");
    // The real bridge is copied in under a new name and the recording one is put in its place, so
    // every request relayed over ssh is logged to remote.log before it is passed on.
    ASSERT_TRUE(QFile::copy(localBridgeDaemon(), bin + "/pivrad-real"));
    ASSERT_TRUE(QFile::rename(recordingBridge(bin, log, bin + "/pivrad-real"), bin + "/pivrad"));

    AppModel::Services services = harness.base.services();
    services.link.tools = server.tools();
    services.link.tools.daemonPath = localBridgeDaemon();
    services.link.tools.clock = &harness.base.clock;
    AppModel model(services);
    ASSERT_TRUE(HostKeyTrust::trust(linktest::SshServer::alias(), {server.hostKeyFingerprint()},
                                    services.link.tools)
                    .ok());
    model.addRemote(linktest::SshServer::alias());
    HostConnection* box = model.host("ssh:box");
    ASSERT_TRUE(box);
    box->connectToDaemon();
    ASSERT_TRUE(waitUntil([&] { return box->state() == HostConnection::State::Connected; }))
        << box->failureMessage().toStdString() << server.log().toStdString();

    const QString folder = harness.folder("remote-app");
    auto sheet = openSheet(model, requestFor(QString("ssh:box"), folder));
    sheet->form().setPresetID(QStringLiteral("shell"));
    sheet->startButton()->click();
    ASSERT_TRUE(closedWith(*sheet, QDialog::Accepted))
        << sheet->errorMessage()->text().toStdString();

    // The parameters read from the remote log match those of a local create for a shell in a
    // folder.
    const auto sent = recordedParams(log, "session.create");
    ASSERT_EQ(sent.size(), 1);
    const Json expected = {{"name", "remote-app"},
                           {"cwd", folder.toStdString()},
                           {"command", ""},
                           {"args", Json::array()},
                           {"env", Json::array()},
                           {"cols", 120},
                           {"rows", 36}};
    EXPECT_EQ(sent.first(), expected) << sent.first().dump();
    EXPECT_EQ(model.selection()->hostID, "ssh:box");
    EXPECT_EQ(model.recentDirectories().directories("ssh:box").first().path, folder);

    // A task on the server: the same call, with the branch of a worktree of its own.
    const QString repo = harness.folder("remote-repo");
    ASSERT_TRUE(makeRepository(repo));
    auto task = openSheet(model, requestFor(QString("ssh:box"), repo, std::nullopt, true));
    task->form().setPresetID(QStringLiteral("shell"));
    // The task name is typed with spaces around it; trimmed, it becomes the branch, while the
    // session's name is the part after the last slash.
    task->taskNameField()->setText(QStringLiteral(" Fix/Login "));
    task->startButton()->click();
    ASSERT_TRUE(closedWith(*task, QDialog::Accepted)) << task->errorMessage()->text().toStdString();
    const auto tasks = recordedParams(log, "session.create");
    ASSERT_EQ(tasks.size(), 2);
    const Json expectedTask = {{"name", "Login"},      {"cwd", repo.toStdString()},
                               {"command", ""},        {"args", Json::array()},
                               {"env", Json::array()}, {"cols", 120},
                               {"rows", 36},           {"worktree", {{"branch", "Fix/Login"}}}};
    EXPECT_EQ(tasks.last(), expectedTask) << tasks.last().dump();
    const auto created = box->listedSessions();
    // The selected session must be on the server and have a worktree.
    EXPECT_TRUE(std::any_of(created.begin(), created.end(), [&](const SessionInfo& session) {
        return session.id == model.selection()->sessionID && session.worktree;
    }));
}
