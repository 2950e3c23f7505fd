// The app's settings over a real defaults file: defaults on an empty store, reading each kind
// (with clamps and the wrong kinds), the migration of the earlier keys, and writing through.
#include "Model/Settings/AppSettings.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "Platform/DefaultsStore.hpp"

namespace {

class AppSettingsTest : public testing::Test {
  protected:
    // Cases remove this file to start again from an empty store within a single test.
    QString path() const { return m_dir.path() + QStringLiteral("/defaults.json"); }
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(AppSettingsTest, AnEmptyStoreGivesTheDefaultsAndStaysEmpty) {
    DefaultsStore defaults(path());
    AppSettings settings(defaults);
    EXPECT_EQ(settings.appearance(), AppAppearance::System);
    // With no stored value and no earlier key, the agent ID is a fixed built-in text.
    EXPECT_EQ(settings.defaultAgentID(), "claude");
    EXPECT_EQ(settings.defaultDirectory(), QDir::homePath());
    EXPECT_TRUE(settings.notifyWhenBlocked());
    EXPECT_TRUE(settings.notifyWhenDone());
    EXPECT_TRUE(settings.dockBadgeEnabled());
    EXPECT_TRUE(settings.sidebarUsageExpanded());
    EXPECT_TRUE(settings.summarizeNotifications());
    // The model address defaults to a loopback address; the model name defaults to empty.
    EXPECT_EQ(settings.localModelAddress(), "http://127.0.0.1:11434/v1");
    EXPECT_EQ(settings.localModelName(), "");
    EXPECT_FALSE(settings.terminalFontFamily().isEmpty());
    EXPECT_EQ(settings.terminalFontSize(), 13.0);
    EXPECT_EQ(settings.terminalTheme(), TerminalThemeChoice::FollowAppearance);
    EXPECT_EQ(settings.terminalCursorStyle(), TerminalCursorStyle::Block);
    EXPECT_FALSE(settings.terminalCursorBlink());
    EXPECT_EQ(settings.terminalOptionKey(), TerminalOptionKey::Both);
    EXPECT_EQ(settings.terminalScrollbackLines(), 10000);
    // Building the settings and reading every value creates no file, so defaults exist only in
    // memory.
    EXPECT_FALSE(QFile::exists(path())) << "nothing is written at start-up";
}

// Each case stores one key in a fresh file, builds the settings, checks one getter and then checks
// that the file's bytes did not change. The ranges show in the cases: font size is clamped to 10
// through 24 (8 gives 10, 30 gives 24), and scrollback to 1000 through 100000 (500 gives 1000,
// 250000 gives 100000). An integer is accepted for the real font size (15 gives 15.0). Enumeration
// texts must match exactly, so "Dark" falls back to System while "dark" gives Dark. Any value of
// the wrong kind gives the default.
TEST_F(AppSettingsTest, StoredValuesAreReadByKindWithClampsAndExactEnumerationTexts) {
    struct Case {
        const char* name;
        std::function<void(DefaultsStore&)> store;
        std::function<void(const AppSettings&)> check;
    };
    const std::vector<Case> cases{
        {"font size above the range", [](auto& d) { d.setReal("terminalFontSize", 30); },
         [](auto& s) { EXPECT_EQ(s.terminalFontSize(), 24.0); }},
        {"font size below the range", [](auto& d) { d.setReal("terminalFontSize", 8); },
         [](auto& s) { EXPECT_EQ(s.terminalFontSize(), 10.0); }},
        {"font size stored as a whole number",
         [](auto& d) { d.setInteger("terminalFontSize", 15); },
         [](auto& s) { EXPECT_EQ(s.terminalFontSize(), 15.0); }},
        {"scrollback below the range",
         [](auto& d) { d.setInteger("terminalScrollbackLines", 500); },
         [](auto& s) { EXPECT_EQ(s.terminalScrollbackLines(), 1000); }},
        {"scrollback above the range",
         [](auto& d) { d.setInteger("terminalScrollbackLines", 250000); },
         [](auto& s) { EXPECT_EQ(s.terminalScrollbackLines(), 100000); }},
        {"appearance differing in case", [](auto& d) { d.setString("appearance", "Dark"); },
         [](auto& s) { EXPECT_EQ(s.appearance(), AppAppearance::System); }},
        {"appearance matching", [](auto& d) { d.setString("appearance", "dark"); },
         [](auto& s) { EXPECT_EQ(s.appearance(), AppAppearance::Dark); }},
        {"cursor style matching", [](auto& d) { d.setString("terminalCursorStyle", "underline"); },
         [](auto& s) { EXPECT_EQ(s.terminalCursorStyle(), TerminalCursorStyle::Underline); }},
        {"cursor style unmatched", [](auto& d) { d.setString("terminalCursorStyle", "beam"); },
         [](auto& s) { EXPECT_EQ(s.terminalCursorStyle(), TerminalCursorStyle::Block); }},
        {"theme matching", [](auto& d) { d.setString("terminalTheme", "light"); },
         [](auto& s) { EXPECT_EQ(s.terminalTheme(), TerminalThemeChoice::Light); }},
        {"a text where a Boolean belongs", [](auto& d) { d.setString("notifyWhenDone", "NO"); },
         [](auto& s) { EXPECT_TRUE(s.notifyWhenDone()); }},
        {"a model address stored",
         [](auto& d) { d.setString("localModelAddress", "http://127.0.0.1:8080/v1"); },
         [](auto& s) { EXPECT_EQ(s.localModelAddress(), "http://127.0.0.1:8080/v1"); }},
        {"a number where the model name belongs",
         [](auto& d) { d.setInteger("localModelName", 3); },
         [](auto& s) { EXPECT_EQ(s.localModelName(), ""); }},
        {"a Boolean stored", [](auto& d) { d.setBool("dockBadgeEnabled", false); },
         [](auto& s) { EXPECT_FALSE(s.dockBadgeEnabled()); }},
        {"a number where a text belongs", [](auto& d) { d.setInteger("defaultAgentID", 3); },
         [](auto& s) { EXPECT_EQ(s.defaultAgentID(), "claude"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case starts from a missing file; only its own store call creates one.
        QFile::remove(path());
        DefaultsStore defaults(path());
        c.store(defaults);
        // The bytes as the case left them, or empty when the file does not exist.
        const QByteArray before = [&] {
            QFile file(path());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        AppSettings settings(defaults);
        c.check(settings);
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Even a clamped or rejected value is not written back.
        EXPECT_EQ(file.readAll(), before) << "reading writes nothing back";
    }
}

TEST_F(AppSettingsTest, AssignmentsWriteThroughClampAndSignalOnlyChanges) {
    DefaultsStore defaults(path());
    AppSettings settings(defaults);
    QSignalSpy size(&settings, &AppSettings::terminalFontSizeChanged);
    // 30 is clamped to 24 both in memory and in the store.
    settings.setTerminalFontSize(30);
    EXPECT_EQ(settings.terminalFontSize(), 24.0);
    EXPECT_EQ(defaults.realValue("terminalFontSize"), 24.0);
    // This equals the clamped value already held, so the count stays at one.
    settings.setTerminalFontSize(24);
    EXPECT_EQ(size.count(), 1);

    // 999 is just below the lower bound, so it becomes 1000.
    settings.setTerminalScrollbackLines(999);
    EXPECT_EQ(settings.terminalScrollbackLines(), 1000);
    EXPECT_EQ(defaults.integerValue("terminalScrollbackLines"), 1000);

    QSignalSpy blocked(&settings, &AppSettings::notifyWhenBlockedChanged);
    settings.setNotifyWhenBlocked(true);  // the value it had: written, not signalled
    EXPECT_EQ(blocked.count(), 0);
    EXPECT_EQ(defaults.boolValue("notifyWhenBlocked"), true);
    settings.setNotifyWhenBlocked(false);
    EXPECT_EQ(blocked.count(), 1);

    settings.setTerminalOptionKey(TerminalOptionKey::Right);
    settings.setAppearance(AppAppearance::Light);
    settings.setDefaultDirectory("/srv/work");
    // A second AppSettings over the same store sees every earlier assignment, including the
    // notification flag set to false above.
    AppSettings reread(defaults);
    EXPECT_EQ(reread.terminalOptionKey(), TerminalOptionKey::Right);
    // Enumerations are stored as lowercase text.
    EXPECT_EQ(defaults.stringValue("terminalOptionKey"), "right");
    EXPECT_EQ(reread.appearance(), AppAppearance::Light);
    EXPECT_EQ(reread.defaultDirectory(), "/srv/work");
    EXPECT_FALSE(reread.notifyWhenBlocked());
}

TEST_F(AppSettingsTest, TheEarlierKeysMigrateOnceAndOnlyIntoAbsentKeys) {
    {
        DefaultsStore defaults(path());
        // The three earlier keys: the last agent, the last directory, and a Boolean for the Alt
        // key.
        defaults.setString("lastPreset", "codex");
        defaults.setString("lastDirectory", "/work");
        defaults.setBool("terminalOptionAsMeta", true);
        AppSettings settings(defaults);
        EXPECT_EQ(settings.defaultAgentID(), "codex");
        EXPECT_EQ(settings.defaultDirectory(), "/work");
        // true for the old Boolean migrates to Both.
        EXPECT_EQ(settings.terminalOptionKey(), TerminalOptionKey::Both);
        // Unlike plain reads, the migration writes the new keys to the store when the settings are
        // built.
        EXPECT_EQ(defaults.stringValue("defaultAgentID"), "codex");
        EXPECT_EQ(defaults.stringValue("terminalOptionKey"), "both");
        // The old keys stay, but the new ones win from now on.
        settings.setDefaultAgentID("gemini");
    }
    DefaultsStore defaults(path());
    // The old key is still present, but the assigned new key is what is read.
    EXPECT_EQ(AppSettings(defaults).defaultAgentID(), "gemini");
    EXPECT_TRUE(defaults.contains("lastPreset"));

    struct Case {
        const char* name;
        std::function<void(DefaultsStore&)> store;
        // nullopt means no terminalOptionKey is written at all.
        std::optional<QString> optionKey;
    };
    // false for the old key gives both; a stored "off" gives both; "right" and "menus" are kept as
    // they are; the string "yes" in the Boolean key migrates nothing; and an existing "left" is
    // not overwritten by a true old key.
    const std::vector<Case> cases{
        // Alt sent the bare key under the earlier default; it sends Escape and the key now.
        {"false gives both", [](auto& d) { d.setBool("terminalOptionAsMeta", false); }, "both"},
        {"the earlier default off gives both",
         [](auto& d) { d.setString("terminalOptionKey", "off"); }, "both"},
        {"a chosen side is kept", [](auto& d) { d.setString("terminalOptionKey", "right"); },
         "right"},
        {"menus is kept", [](auto& d) { d.setString("terminalOptionKey", "menus"); }, "menus"},
        {"a text migrates nothing", [](auto& d) { d.setString("terminalOptionAsMeta", "yes"); },
         std::nullopt},
        {"a present key is kept",
         [](auto& d) {
             d.setBool("terminalOptionAsMeta", true);
             d.setString("terminalOptionKey", "left");
         },
         "left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        DefaultsStore fresh(path());
        c.store(fresh);
        AppSettings settings(fresh);
        EXPECT_EQ(fresh.stringValue("terminalOptionKey"), c.optionKey);
    }
}
