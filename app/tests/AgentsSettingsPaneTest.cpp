// The Agents settings over a real settings store in a private folder: presets added, duplicated,
// edited keystroke by keystroke, deleted (the default agent moved, with its notice) and restored
// after the question, their arguments added, moved and removed; every change read back from the
// stored file.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "Model/Settings/AgentPresetStore.hpp"
#include "SettingsTestSupport.hpp"
#include "Views/Settings/AgentsSettingsPane.hpp"

using namespace settingstest;

namespace {

// Each test gets a freshly built model and a shown pane over it, and the helpers read back the
// list, the labels and the stored file.
class AgentsSettingsPaneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        model = &h.build();
        pane = std::make_unique<AgentsSettingsPane>(model->settings(), model->agentPresets());
        pane->show();
    }

    // The presets as stored in the defaults file.
    QList<AgentPreset> stored() const {
        // A new DefaultsStore on the same file path reads what reached disk rather than what the
        // model holds, so a change counts only once it was written.
        DefaultsStore reread(h.base.defaults->filePath());
        return AgentPresetStore(reread).presets();
    }
    QStringList rows() const {
        QStringList names;
        auto* list = named<QListWidget>(pane.get(), "Agents");
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
    // Rows are matched by the preset id kept under Qt::UserRole. This finds a row whose text no
    // longer matches its name, such as an emptied name shown as "Untitled agent". No match gives
    // an empty string.
    QString rowOf(const QString& id) const {
        auto* list = named<QListWidget>(pane.get(), "Agents");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == id)
                return list->item(i)->text();
        return {};
    }
    QString selectedRow() const {
        auto* item = named<QListWidget>(pane.get(), "Agents")->currentItem();
        return item ? item->text() : QString();
    }
    // Only an exact match on a label visible relative to the pane counts, so a hidden notice with
    // the same text reads as not shown.
    bool shows(const QString& text) const {
        for (const QLabel* label : pane->findChildren<QLabel*>())
            if (label->text() == text && label->isVisibleTo(pane.get()))
                return true;
        return false;
    }
    template <class T = QAbstractButton>
    T* control(const QString& name) const {
        return named<T>(pane.get(), name);
    }
    // ASSERT_NE ends only this helper, not the test. Keys go in one at a time at the cursor, so a
    // filled field gets the text appended: "Claude Code" plus " (edited)".
    void type(const QString& field, const QString& text) {
        auto* edit = control<QLineEdit>(field);
        ASSERT_NE(edit, nullptr) << field.toStdString();
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    AgentPresetEditor& editor() { return pane->editor(); }

    // Declared before pane, so the pane, built over this model's settings and presets, is
    // destroyed first.
    SettingsHarness h;
    AppModel* model = nullptr;
    std::unique_ptr<AgentsSettingsPane> pane;
};

}  // namespace

TEST_F(AgentsSettingsPaneTest, DeletingTheDefaultAgentMovesTheDefaultWithANotice) {
    EXPECT_EQ(selectedRow(), "Claude Code") << "the first preset is selected on screen";
    control("Delete selected agent")->click();
    // Deleting the default moves it to the preset that took the first row, codex, both in the
    // model and in the defaults store.
    EXPECT_EQ(model->settings().defaultAgentID(), "codex");
    EXPECT_EQ(h.defaults().stringValue("defaultAgentID"), "codex");
    EXPECT_EQ(selectedRow(), "Codex");
    EXPECT_TRUE(shows("The default agent is now Codex."));

    // Deleting one that is not the default leaves the default and the notice alone.
    named<QListWidget>(pane.get(), "Agents")->setCurrentRow(2);
    // After the first delete the rows are Codex, opencode, Gemini CLI and Shell, so row 2 is
    // Gemini CLI.
    EXPECT_EQ(selectedRow(), "Gemini CLI");
    control("Delete selected agent")->click();
    EXPECT_EQ(model->settings().defaultAgentID(), "codex");
    EXPECT_TRUE(shows("The default agent is now Codex."));
    EXPECT_EQ(rows(), (QStringList{"Codex", "opencode", "Shell"}));
    EXPECT_EQ(stored().size(), 3);

    while (model->agentPresets().presets().size() > 1)
        control("Delete selected agent")->click();
    EXPECT_FALSE(control("Delete selected agent")->isEnabled()) << "one preset remains";
    // Called past the disabled button, remove() still leaves Shell, which became the default once
    // codex was deleted in the loop.
    editor().remove();
    EXPECT_EQ(rows(), (QStringList{"Shell"}));
    EXPECT_EQ(model->settings().defaultAgentID(), "shell");
    EXPECT_EQ(selectedRow(), "Shell");
}

TEST_F(AgentsSettingsPaneTest, AddedAndDuplicatedPresetsAreSelectedAndEditedKeystrokeByKeystroke) {
    control("Duplicate")->click();
    const AgentPreset copy = model->agentPresets().presets().last();
    EXPECT_EQ(copy.name, "Claude Code Copy");
    EXPECT_EQ(copy.command, "claude");
    EXPECT_NE(copy.id, "claude");
    // The copy's id is a new uppercase UUID string, checked by upper-casing it and parsing it with
    // QUuid.
    EXPECT_EQ(copy.id, copy.id.toUpper());
    EXPECT_FALSE(QUuid::fromString(copy.id).isNull());
    EXPECT_EQ(selectedRow(), "Claude Code Copy");
    EXPECT_TRUE(model->agentPresets().preset("claude").has_value());

    control("Add agent")->click();
    const AgentPreset added = model->agentPresets().presets().last();
    EXPECT_EQ(added.name, "New Agent");
    EXPECT_EQ(selectedRow(), "New Agent");
    EXPECT_TRUE(shows("An empty command starts the daemon’s default shell."));
    auto* list = named<QListWidget>(pane.get(), "Agents");
    EXPECT_EQ(list->currentItem()->toolTip(), "Daemon’s default shell");

    // A single keystroke already swaps the empty-command hint for this one.
    type("Command", "a");
    EXPECT_TRUE(
        shows("Enter one executable name or path. Arguments are separate strings below; "
              "shell syntax is not parsed."));
    type("Command", "ider");
    EXPECT_EQ(list->currentItem()->toolTip(), "aider");
    auto* name = control<QLineEdit>("Name");
    // Select-all and one Backspace empty the name. The row then shows "Untitled agent", while the
    // model and the file keep an empty name.
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(rowOf(added.id), "Untitled agent");
    EXPECT_EQ(model->agentPresets().preset(added.id)->name, "");
    EXPECT_EQ(stored().last(), (AgentPreset{added.id, "", "aider", {}}));
}

TEST_F(AgentsSettingsPaneTest, ArgumentsStayOneEachInTheirOrder) {
    // Both clicks act on the selected first preset, claude, and add empty arguments at its end.
    control<QPushButton>("Add Argument")->click();
    control<QPushButton>("Add Argument")->click();
    EXPECT_EQ(model->agentPresets().preset("claude")->args, (QStringList{"", ""}));
    EXPECT_FALSE(control("Move argument 1 up")->isEnabled());
    EXPECT_TRUE(control("Move argument 2 up")->isEnabled());

    type("Argument 1", "--model");
    type("Argument 2", "/home/me/My Notes");
    EXPECT_EQ(stored().first().args, (QStringList{"--model", "/home/me/My Notes"}));
    control("Move argument 2 up")->click();
    // Runs pending deleteLater deletions so only the rebuilt argument fields remain for the
    // lookups by name below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(model->agentPresets().preset("claude")->args,
              (QStringList{"/home/me/My Notes", "--model"}));
    EXPECT_EQ(control<QLineEdit>("Argument 1")->text(), "/home/me/My Notes");

    control("Remove argument 1")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stored().first().args, QStringList{"--model"});
    EXPECT_EQ(control<QLineEdit>("Argument 1")->text(), "--model");
    EXPECT_EQ(control<QLineEdit>("Argument 2"), nullptr);

    // A row acted on after its preset went changes nothing.
    editor().setArgument("gone", 0, "x");
    // Index 5 is past the single argument, index 0 has nothing above it, and reading index 7 gives
    // an empty string.
    editor().removeArgument("claude", 5);
    editor().moveArgumentUp("claude", 0);
    EXPECT_EQ(editor().argument("claude", 7), "");
    EXPECT_EQ(model->agentPresets().preset("claude")->args, QStringList{"--model"});
}

TEST_F(AgentsSettingsPaneTest, RestoringTheBuiltInsAsksFirstAndKeepsTheUsersOwnPresets) {
    // A user preset added straight to the store comes after the five built-ins, which puts it at
    // row 5.
    model->agentPresets().upsert({"mine", "Mine", "my-agent", {"-v"}});
    type("Name", " (edited)");
    EXPECT_EQ(model->agentPresets().preset("claude")->name, "Claude Code (edited)");
    named<QListWidget>(pane.get(), "Agents")->setCurrentRow(5);
    EXPECT_EQ(selectedRow(), "Mine");

    // The click only opens the question; restoreQuestion() exposes the box so the test can answer
    // it.
    control<QPushButton>("Restore Built-ins…")->click();
    QMessageBox* question = pane->restoreQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->informativeText(),
              "Edits to built-in names, commands, and arguments will be reset.");
    question->button(QMessageBox::Cancel)->click();
    EXPECT_EQ(model->agentPresets().preset("claude")->name, "Claude Code (edited)");

    control<QPushButton>("Restore Built-ins…")->click();
    ASSERT_NE(pane->restoreQuestion(), nullptr);
    named<QPushButton>(pane->restoreQuestion(), "Restore Built-ins")->click();
    // After the restore the user's preset comes first and the built-ins follow, while the
    // selection stays on Mine.
    EXPECT_EQ(rows(),
              (QStringList{"Mine", "Claude Code", "Codex", "opencode", "Gemini CLI", "Shell"}));
    EXPECT_EQ(selectedRow(), "Mine");
    // On disk, the claude entry at index 1 equals the first built-in again.
    EXPECT_EQ(stored().at(1), AgentPreset::builtIns().first());
}
