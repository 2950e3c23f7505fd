// The keyboard shortcuts among the app's settings, over a real defaults file: reading and
// writing "shortcuts", tooltips and menu items that follow them.
#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include "Model/Settings/AppSettings.hpp"
#include "Platform/DefaultsStore.hpp"

namespace {

class AppSettingsShortcutsTest : public testing::Test {
  protected:
    // Every store made in one test opens this same file, so destroying one DefaultsStore and
    // opening another on the path stands in for quitting and starting the app again.
    QString path() const { return m_dir.path() + QStringLiteral("/defaults.json"); }

    // Differs from the empty settings in three ways: find is set to no combo at all, which is not
    // the same as going back to its default; removeSession gets a new combo; and one custom
    // shortcut is added. Each call makes a new UUID, so two results share their overrides but not
    // their custom entries.
    static ShortcutSettings someChoices() {
        ShortcutSettings shortcuts;
        shortcuts.set(std::nullopt, ShortcutCommand::find);
        // The last test reads this back as Ctrl+Alt+X, so command maps to Ctrl and option to Alt.
        shortcuts.set(KeyCombo::character("x", KeyCombo::command | KeyCombo::option),
                      ShortcutCommand::removeSession);
        // The literal escapes the backslash, so the text ends in a backslash and an r, two
        // characters; the restart test checks it comes back unchanged.
        shortcuts.custom.append(CustomShortcut{QUuid::createUuid(), "Status",
                                               KeyCombo::character("g", KeyCombo::control),
                                               "git status\\r"});
        return shortcuts;
    }

    QTemporaryDir m_dir;
};

// The first scope writes and then destroys its store and settings; the rest reads the same file
// from scratch.
TEST_F(AppSettingsShortcutsTest, ChoicesSurviveARestart) {
    {
        DefaultsStore defaults(path());
        AppSettings settings(defaults);
        EXPECT_EQ(settings.shortcuts(), ShortcutSettings{});
        settings.setShortcuts(someChoices());
    }
    DefaultsStore defaults(path());
    // The choices are kept as data, not as text, and the wrong kind is rejected in the next test.
    EXPECT_EQ(defaults.kindOf("shortcuts"), DefaultsStore::Kind::Data);
    AppSettings settings(defaults);
    const ShortcutSettings read = settings.shortcuts();
    // Only the overrides and the custom text are compared, because a second someChoices() call
    // carries a different UUID.
    EXPECT_EQ(read.overrides, someChoices().overrides);
    ASSERT_EQ(read.custom.size(), 1);
    EXPECT_EQ(read.custom[0].text, "git status\\r");
    // The removal survives the restart: find stays without a combo rather than going back to its
    // default.
    EXPECT_EQ(read.combo(ShortcutCommand::find), std::nullopt);
}

TEST_F(AppSettingsShortcutsTest, UnreadableDataMeansNoChoicesAndStaysUntilTheNextAssignment) {
    DefaultsStore defaults(path());
    // Three unreadable forms: data whose custom entry is a number, data that is not JSON, and
    // valid JSON stored as a string, which is the wrong kind.
    for (const auto& store : std::vector<std::function<void()>>{
             [&] { defaults.setData("shortcuts", "{\"custom\":[5]}"); },
             [&] { defaults.setData("shortcuts", "not json"); },
             [&] { defaults.setString("shortcuts", R"({"overrides":{"find":null}})"); }}) {
        store();
        AppSettings settings(defaults);
        EXPECT_EQ(settings.shortcuts(), ShortcutSettings{});
        // Reading neither deletes nor replaces the unreadable value.
        EXPECT_TRUE(defaults.contains("shortcuts"));
    }
    AppSettings settings(defaults);
    settings.setShortcuts(ShortcutSettings{});
    // Even an empty assignment replaces the unreadable entry with data, with custom written before
    // overrides.
    EXPECT_EQ(defaults.dataValue("shortcuts"), QByteArray(R"({"custom":[],"overrides":{}})"));
}

TEST_F(AppSettingsShortcutsTest, EveryAssignmentWritesAndOnlyChangesSignal) {
    DefaultsStore defaults(path());
    AppSettings settings(defaults);
    QSignalSpy changed(&settings, &AppSettings::shortcutsChanged);

    // This equals the value already held, so the store is written but no signal is sent.
    settings.setShortcuts(ShortcutSettings{});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(defaults.dataValue("shortcuts").has_value()) << "the same value is written too";

    settings.setShortcuts(someChoices());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ShortcutSettings::fromJson(*defaults.dataValue("shortcuts"))->overrides,
              someChoices().overrides);
}

TEST_F(AppSettingsShortcutsTest, TooltipsAndMenuItemsFollowTheChoices) {
    DefaultsStore defaults(path());
    AppSettings settings(defaults);
    EXPECT_EQ(settings.help("Close Session", ShortcutCommand::removeSession),
              "Close Session (Ctrl+Shift+W)");

    // Held by a unique_ptr so the action can be destroyed partway through, leaving only find
    // bound.
    auto close = std::make_unique<QAction>();
    QAction find;
    // Binding sets the current combo at once and keeps the action updated on later assignments.
    settings.bindShortcut(close.get(), ShortcutCommand::removeSession);
    settings.bindShortcut(&find, ShortcutCommand::find);
    EXPECT_EQ(close->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    EXPECT_EQ(find.shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));

    settings.setShortcuts(someChoices());
    EXPECT_EQ(close->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X));
    EXPECT_TRUE(find.shortcut().isEmpty());
    EXPECT_EQ(settings.help("Close Session", ShortcutCommand::removeSession),
              "Close Session (Ctrl+Alt+X)");
    // A command with no shortcut gets the bare title, with no empty parentheses.
    EXPECT_EQ(settings.help("Find", ShortcutCommand::find), "Find");

    // A menu item that is gone is left alone.
    close.reset();
    // The destroyed action is skipped, and the one still alive returns to its default combo.
    settings.setShortcuts(ShortcutSettings{});
    EXPECT_EQ(find.shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
}

}  // namespace
