// The settings window over a real settings store in a private folder: the tab it opens on for each
// stored value (and that showing one never rewrites it), the tab the user picks stored, the key
// written while the window is open switching it (also by the language hint), every pane inside
// the same fixed window, and every field taking a text set whole as assistive technology sets it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>

#include "ContrastTestSupport.hpp"
#include "Design/Theme.hpp"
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

// Voice control and screen readers set a field's text whole, as the accessibility tree offers it:
// every field takes such a text as it takes typing, those that wait for the end of an edit too
// (no end of an edit follows a text set while the field does not have the keyboard).
TEST_F(SettingsWindowTest, EveryFieldTakesATextSetWholeThroughTheAccessibilityTree) {
    AppModel& model = h.build();
    SettingsWindow window(model, {});
    window.present();
    const auto firstPreset = [&model] { return model.agentPresets().presets().first(); };
    const auto custom = [&model] { return model.settings().shortcuts().custom.value(0); };
    struct Case {
        SettingsTab tab;
        const char* field;
        QString text;
        std::function<QString()> stored;
    };
    const Case cases[] = {
        {SettingsTab::General, "Default local directory", "/srv/work",
         [&model] { return model.settings().defaultDirectory(); }},
        {SettingsTab::General, "Server address", "http://127.0.0.1:8080/v1",
         [&model] { return model.settings().localModelAddress(); }},
        {SettingsTab::General, "Model", "qwen",
         [&model] { return model.settings().localModelName(); }},
        {SettingsTab::Terminal, "Scrollback lines", "42000",
         [&model] { return QString::number(model.settings().terminalScrollbackLines()); }},
        {SettingsTab::Agents, "Name", "Claude", [&] { return firstPreset().name; }},
        {SettingsTab::Agents, "Command", "claude-next", [&] { return firstPreset().command; }},
        {SettingsTab::Keyboard, "Name", "Status", [&] { return custom().name; }},
        {SettingsTab::Keyboard, "Text to send", "git status\\r", [&] { return custom().text; }},
    };
    named<QPushButton>(window.pane(SettingsTab::Keyboard), "Add Shortcut")->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        window.tabs()->setCurrentIndex(int(c.tab));
        auto* field = named<QLineEdit>(window.pane(c.tab), c.field);
        ASSERT_NE(field, nullptr);
        const int refreshes = h.languageModel->refreshes;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->editableTextInterface(), nullptr);
        accessible->editableTextInterface()->replaceText(
            0, accessible->textInterface()->characterCount(), c.text);
        EXPECT_EQ(c.stored(), c.text);
        if (c.tab == SettingsTab::General &&
            QString::fromUtf8(c.field) != "Default local directory") {
            EXPECT_EQ(h.languageModel->refreshes, refreshes + 1) << "the server is asked again";
        }
    }
}

// The selected tab's label, in the accent on its plate, reads at 4.5:1 as drawn in both
// appearances (the selection colour read at about 2:1 on the dark plate).
TEST_F(SettingsWindowTest, TheSelectedTabsLabelReadsOnItsPlateLightAndDark) {
    AppModel& model = h.build();
    SettingsWindow window(model, {});
    window.present();
    auto* bar = window.findChild<QTabBar*>();
    ASSERT_TRUE(bar);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        window.setPalette(Theme::windowPalette(dark));
        const QRect tab = bar->tabRect(bar->currentIndex());
        // The label's line under the symbol, inside the plate.
        const int height = bar->fontMetrics().height();
        const QRect label(tab.left() + 6, tab.bottom() - height - 8, tab.width() - 12, height + 2);
        const QImage shot = bar->grab().toImage();
        EXPECT_GE(apptest::drawnContrast(shot, label), 4.5);
    }
}
