// The General settings over a real settings store in a private folder: the language stored as the
// override with the restart row and its button, the default agent and folder, the summary toggle
// by the notification setting and the local model's availability, and the local model's fields
// and status line.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "SettingsTestSupport.hpp"
#include "Views/Settings/GeneralSettingsPane.hpp"

using namespace settingstest;
using Availability = LanguageModel::Availability;

namespace {

class GeneralSettingsPaneTest : public ::testing::Test {
  protected:
    // setCurrentIndex alone does not emit activated, which in Qt comes only from user interaction,
    // so it is emitted by hand to act like a real pick.
    void pick(GeneralSettingsPane& pane, const QString& picker, const QString& item) {
        auto* box = named<QComboBox>(&pane, picker);
        ASSERT_NE(box, nullptr);
        const int index = box->findText(item);
        // A failed assertion only returns from this helper; the test then goes on with its next
        // steps.
        ASSERT_GE(index, 0) << item.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    bool restartShown(const GeneralSettingsPane& pane) {
        // isVisibleTo checks against the pane, so the result does not depend on the pane's window
        // state.
        return named<QPushButton>(&pane, "Restart Pivra")->isVisibleTo(&pane);
    }

    SettingsHarness h;
};

}  // namespace

TEST_F(GeneralSettingsPaneTest, ALanguageIsStoredForTheNextLaunchWithTheOfferToRestart) {
    AppModel& model = h.build(AppLanguage::Choice::System);
    int relaunches = 0;
    auto pane = std::make_unique<GeneralSettingsPane>(model, [&] { ++relaunches; });
    pane->show();
    EXPECT_EQ(named<QComboBox>(pane.get(), "Language")->currentText(), "System");
    EXPECT_FALSE(restartShown(*pane));
    EXPECT_FALSE(h.defaults().contains("AppleLanguages")) << "showing the pane stores nothing";

    pick(*pane, "Language", "Deutsch");
    // The pick is stored right away as the override list ["de"]; the restart row shows because the
    // running language differs.
    EXPECT_EQ(h.defaults().arrayValue("AppleLanguages"), QVariantList{"de"});
    EXPECT_TRUE(restartShown(*pane));

    // Made again (the window closed and opened): the pick and the offer stay until a restart.
    pane = std::make_unique<GeneralSettingsPane>(model, [&] { ++relaunches; });
    pane->show();
    EXPECT_EQ(named<QComboBox>(pane.get(), "Language")->currentText(), "Deutsch");
    EXPECT_TRUE(restartShown(*pane));
    // The restart button only calls the injected relaunch, here counted once.
    named<QPushButton>(pane.get(), "Restart Pivra")->click();
    EXPECT_EQ(relaunches, 1);

    // Choosing System removes the stored override instead of storing a value, and hides the
    // restart row.
    pick(*pane, "Language", "System");
    EXPECT_FALSE(h.defaults().contains("AppleLanguages"));
    EXPECT_FALSE(restartShown(*pane));
}

TEST_F(GeneralSettingsPaneTest, PickingTheLanguageThisRunUsesHidesTheRestart) {
    h.defaults().setArray("AppleLanguages", {"fr"});
    AppModel& model = h.build(AppLanguage::Choice::Fr);
    GeneralSettingsPane pane(model, {});
    pane.show();
    EXPECT_FALSE(restartShown(pane));
    // This run uses French, so only a pick that differs from it shows the restart row; picking
    // French again hides it.
    pick(pane, "Language", "English");
    EXPECT_TRUE(restartShown(pane));
    pick(pane, "Language", "Français");
    EXPECT_FALSE(restartShown(pane));
    // The stored override ends as ["fr"], the same as before the picks.
    EXPECT_EQ(h.defaults().arrayValue("AppleLanguages"), QVariantList{"fr"});
}

TEST_F(GeneralSettingsPaneTest, TheDefaultAgentAndFolderAreStoredAsChosen) {
    // The stored id matches no preset, so the box can select nothing.
    h.defaults().setString("defaultAgentID", "gone");
    AppModel& model = h.build();
    GeneralSettingsPane pane(model, {});
    QStringList asked;
    std::optional<QString> answer;
    pane.chooseFolder = [&](QWidget*, const QString& start) {
        asked << start;
        return answer;
    };
    pane.show();

    auto* agent = named<QComboBox>(&pane, "Default agent");
    EXPECT_EQ(agent->currentIndex(), -1) << "an unknown id shows no selection";
    // Showing the pane keeps the unknown id rather than replacing it.
    EXPECT_EQ(model.settings().defaultAgentID(), "gone");
    pick(pane, "Default agent", "Codex");
    // The stored value is the preset's lowercase id, not its display name.
    EXPECT_EQ(h.defaults().stringValue("defaultAgentID"), "codex");
    // Adding a preset refills the box to 6 entries while keeping the current selection.
    model.agentPresets().upsert({"mine", "My Agent", "my-agent", {}});
    EXPECT_EQ(agent->count(), 6);
    EXPECT_EQ(agent->currentText(), "Codex");

    auto* folder = named<QLineEdit>(&pane, "Default local directory");
    folder->clear();
    folder->setFocus();
    // keyClicks types one character at a time, and each edit is stored at once.
    QTest::keyClicks(folder, "/no/such");
    EXPECT_EQ(h.defaults().stringValue("defaultDirectory"), "/no/such");
    QTest::keyClick(folder, Qt::Key_Backspace);
    EXPECT_EQ(h.defaults().stringValue("defaultDirectory"), "/no/suc") << "each edit is stored";
    folder->selectAll();
    QTest::keyClick(folder, Qt::Key_Backspace);
    // Clearing the field stores an empty string.
    EXPECT_EQ(h.defaults().stringValue("defaultDirectory"), "");

    model.settings().setDefaultDirectory("/srv/work");
    named<QPushButton>(&pane, "Browse…")->click();
    // The first Browse… gets no answer, so the stored folder does not change.
    EXPECT_EQ(model.settings().defaultDirectory(), "/srv/work") << "a cancelled choice";
    answer = "/srv/other";
    named<QPushButton>(&pane, "Browse…")->click();
    // Both Browse… calls start from "/srv/work", because the cancelled one changed nothing.
    EXPECT_EQ(asked, (QStringList{"/srv/work", "/srv/work"}));
    EXPECT_EQ(model.settings().defaultDirectory(), "/srv/other");
    // The field shows the chosen folder.
    EXPECT_EQ(folder->text(), "/srv/other");
}

TEST_F(GeneralSettingsPaneTest, TheSummaryNeedsDoneNotificationsAndAnAvailableModel) {
    AppModel& model = h.build();
    GeneralSettingsPane pane(model, {});
    pane.show();
    auto* done = named<QCheckBox>(&pane, "Notify when a session is done");
    auto* summary = named<QCheckBox>(&pane, "Summarize the answer in the notification");
    auto* status = named<QLabel>(&pane, "Local model status");

    // The local model is not yet available, so the summary toggle is disabled and its tooltip
    // matches the status line.
    EXPECT_FALSE(summary->isEnabled());
    EXPECT_EQ(summary->toolTip(), "Start a local model server to get summaries.");
    EXPECT_EQ(status->text(), summary->toolTip());
    EXPECT_TRUE(summary->isChecked()) << "disabled, the stored value stays";

    h.languageModel->setAvailability(Availability::Available);
    // Once the model is available the toggle is enabled and both texts change.
    EXPECT_TRUE(summary->isEnabled());
    EXPECT_EQ(summary->toolTip(),
              "Your local model sums up the agent's answer in one sentence, on this computer.");
    EXPECT_EQ(status->text(), "The local model is ready.");

    // Turning done notifications off disables the summary toggle even though the model is
    // available.
    done->click();
    EXPECT_FALSE(model.settings().notifyWhenDone());
    EXPECT_FALSE(summary->isEnabled()) << "done notifications off, the model available";
    done->click();
    // The toggle was checked, so this click stores false.
    summary->click();
    EXPECT_EQ(h.defaults().boolValue("summarizeNotifications"), false);

    h.languageModel->setAvailability(Availability::NotReady);
    // NotReady shows its own status and disables the toggle again.
    EXPECT_EQ(status->text(), "The local model is still getting ready. Try again later.");
    EXPECT_FALSE(summary->isEnabled());
}

TEST_F(GeneralSettingsPaneTest, TheLocalModelFieldsStoreEachEditAndAskTheServerWhenDone) {
    AppModel& model = h.build();
    GeneralSettingsPane pane(model, {});
    pane.show();
    auto* address = named<QLineEdit>(&pane, "Server address");
    auto* name = named<QLineEdit>(&pane, "Model");
    // The address starts at its default and the model name empty.
    EXPECT_EQ(address->text(), "http://127.0.0.1:11434/v1");
    EXPECT_EQ(name->text(), "");
    // The refresh count before editing is the baseline for the checks below.
    const int before = h.languageModel->refreshes;

    address->selectAll();
    address->setFocus();
    // Typing stores each edit of the address but asks the server nothing.
    QTest::keyClicks(address, "http://127.0.0.1:8080/v1");
    EXPECT_EQ(h.defaults().stringValue("localModelAddress"), "http://127.0.0.1:8080/v1");
    EXPECT_EQ(h.languageModel->refreshes, before) << "no request per keystroke";
    QTest::keyClick(address, Qt::Key_Return);
    // Return ends the edit and asks the server once.
    EXPECT_EQ(h.languageModel->refreshes, before + 1);

    QTest::keyClicks(name, "qwen");
    EXPECT_EQ(h.defaults().stringValue("localModelName"), "qwen");
    model.settings().setLocalModelName("llama");
    // The model field follows a change made through the settings elsewhere.
    EXPECT_EQ(name->text(), "llama") << "follows a change made elsewhere";
}
