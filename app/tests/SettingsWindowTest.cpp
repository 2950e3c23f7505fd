// The settings window over a real settings store in a private folder: the tab it opens on for each
// stored value (and that showing one never rewrites it), the tab the user picks stored, the key
// written while the window is open switching it (also by the language hint), and every pane
// inside the same fixed window.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>

#include "Model/Settings/SettingsTab.hpp"
#include "SettingsTestSupport.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Settings/LanguageHint.hpp"
#include "Views/Settings/SettingsWindow.hpp"

using namespace settingstest;

namespace {

class SettingsWindowTest : public ::testing::Test {
  protected:
    SettingsHarness h;
};

}  // namespace

TEST_F(SettingsWindowTest, OpensOnTheStoredTabAndOnGeneralForAnythingElse) {
    struct Case {
        const char* name;
        std::function<void(DefaultsStore&)> store;
        SettingsTab shown;
    };
    const QString key = QString::fromLatin1(SettingsTabs::kKey);
    const auto text = [key](const char* value) {
        return [key, value](DefaultsStore& d) { d.setString(key, QString::fromUtf8(value)); };
    };
    const std::vector<Case> cases{
        {"first launch", [key](DefaultsStore& d) { d.remove(key); }, SettingsTab::General},
        {"camel case", text("commandLine"), SettingsTab::CommandLine},
        {"another capitalisation", text("CommandLine"), SettingsTab::General},
        {"with a hyphen", text("command-line"), SettingsTab::General},
        {"not text", [key](DefaultsStore& d) { d.setInteger(key, 4); }, SettingsTab::General},
        {"agents", text("agents"), SettingsTab::Agents},
    };
    AppModel& model = h.build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.store(h.defaults());
        const auto before = h.defaults().contains(key) ? h.defaults().kindOf(key) : std::nullopt;
        const auto stored = h.defaults().stringValue(key);
        SettingsWindow window(model, {});
        window.present();
        EXPECT_EQ(window.currentTab(), c.shown);
        EXPECT_EQ(window.currentPane(), window.pane(c.shown));
        EXPECT_EQ(h.defaults().kindOf(key), before) << "showing a tab stores nothing";
        EXPECT_EQ(h.defaults().stringValue(key), stored);
    }
}

TEST_F(SettingsWindowTest, ThePickedTabIsStoredAndTheKeyWrittenElsewhereSwitchesTheOpenWindow) {
    AppModel& model = h.build();
    {
        SettingsWindow window(model, {});
        window.present();
        window.tabs()->setCurrentIndex(int(SettingsTab::Agents));
        EXPECT_EQ(h.defaults().stringValue("settingsTab"), "agents");
    }
    // Closed and opened again (as after a restart: the value lives in the defaults file).
    DefaultsStore reread(h.defaults().filePath());
    EXPECT_EQ(SettingsTabs::stored(reread), SettingsTab::Agents);

    SettingsWindow window(model, {});
    window.present();
    EXPECT_EQ(window.currentTab(), SettingsTab::Agents);
    SettingsTabs::store(h.defaults(), SettingsTab::Terminal);
    EXPECT_EQ(window.currentTab(), SettingsTab::Terminal);

    // The language hint stores Languages and asks the model for the window.
    QSignalSpy requests(&model, &AppModel::settingsRequested);
    LanguageHint hint(&model.languages(), &h.defaults(), [&model] { model.openSettings(); });
    hint.click();
    EXPECT_EQ(requests.count(), 1);
    EXPECT_EQ(window.currentTab(), SettingsTab::Languages);
    EXPECT_EQ(h.defaults().stringValue("settingsTab"), "languages");
}

TEST_F(SettingsWindowTest, EveryTabShowsItsPaneInTheSameFixedWindow) {
    AppModel& model = h.build();
    SettingsWindow window(model, {});
    window.present();
    const QStringList names{"General",   "Terminal", "Keyboard",   "Agents",
                            "Languages", "Servers",  "Background", "Command Line"};
    ASSERT_EQ(window.tabs()->count(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        window.tabs()->setCurrentIndex(i);
        EXPECT_EQ(window.tabs()->tabText(i), names[i]);
        EXPECT_EQ(window.currentPane(), window.pane(SettingsTabs::allCases()[size_t(i)]));
        EXPECT_TRUE(Symbols::contains(window.tabs()->tabData(i).toString()));
        EXPECT_EQ(window.size(), SettingsWindow::kSize);
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
    }
}
