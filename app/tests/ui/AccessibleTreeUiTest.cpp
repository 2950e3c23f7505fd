// Every window of the real app read once through AT-SPI as a screen reader reads it, in English and
// German, each light and dark: the main window with a session, the Changes window and each
// settings pane. A control a user can reach has a name, and a label is read by its text.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <ostream>

#include "Connection/DaemonCalls.hpp"
#include "DiffTestSupport.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

struct Reading {
    const char* language;  // LANGUAGE of the app
    bool dark;             // the appearance it is read in
};

void PrintTo(const Reading& reading, std::ostream* out) {
    *out << reading.language << (reading.dark ? " dark" : " light");
}

class AccessibleTreeUi : public UiTest, public ::testing::WithParamInterface<Reading> {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (const auto missing = ScreenReader::missingTools())
            GTEST_SKIP() << missing->toStdString();
        ASSERT_TRUE(reader.start());
    }

    // The showing nodes that break a rule, one line each: a control without a name, a label
    // whose name is empty.
    QStringList faults(const QJsonObject& tree, int& read) {
        static const QStringList controls{
            "push button", "toggle button", "check box",    "radio button", "combo box",
            "text",        "password text", "spin button",  "slider",       "page tab",
            "list item",   "menu item",     "tree item",    "terminal",     "list",
            "tree",        "table",         "page tab list"};
        QStringList found;
        for (const QJsonObject& node : accessibleNodes(tree)) {
            const QJsonArray states = node.value("states").toArray();
            if (!states.contains(QStringLiteral("showing")))
                continue;
            const QString role = node.value("role").toString();
            const QString name = node.value("name").toString();
            read += controls.contains(role) || role == QLatin1String("label");
            if (!name.trimmed().isEmpty())
                continue;
            if (controls.contains(role))
                found << QStringLiteral("a %1 without a name (%2)")
                             .arg(role, node.value("description").toString());
            else if (role == QLatin1String("label"))
                found << QStringLiteral("a label read as nothing (%1)")
                             .arg(node.value("description").toString());
        }
        return found;
    }

    // The tree of the app; the faults, each once, with where they were.
    void readAll(App& app, const QString& where, QStringList& all) {
        QJsonObject tree;
        ASSERT_TRUE(waitUntil([&] { return !(tree = reader.tree(app)).isEmpty(); }, 60s));
        int read = 0;
        const QStringList found = faults(tree, read);
        EXPECT_GT(read, 10) << where.toStdString() << ": too little of the window was read";
        for (const QString& fault : found) {
            const QString line = where + QStringLiteral(": ") + fault;
            if (!all.contains(line))
                all << line;
        }
    }

    // Whether a visible named widget of this class is there (names are in the app's language).
    static bool shownClass(App& app, const QString& className) {
        for (const auto& value : app.ask({{"cmd", "widgets"}}).value("widgets").toArray()) {
            const QJsonObject widget = value.toObject();
            if (widget.value("class").toString() == className && widget.value("visible").toBool())
                return true;
        }
        return false;
    }
    static bool windowShown(App& app, const QString& className) {
        for (const auto& value : app.ask({{"cmd", "windows"}}).value("windows").toArray())
            if (value.toObject().value("class").toString() == className)
                return true;
        return false;
    }

    // The app in the reading's language and appearance, showing a session in a repository with a
    // change.
    void startApp(App& app) {
        const QString id = shellIn(QStringLiteral("tree"),
                                   changedRepository("one\ntwo\nthree\n", "one\n2\nthree\nfour\n"));
        ASSERT_FALSE(id.isEmpty());

        reader.prepare(app);
        app.setEnvironment("LANGUAGE", GetParam().language);
        if (QString::fromLatin1(GetParam().language) == "de") {
            app.setEnvironment("LANG", "de_DE.UTF-8");
            app.setEnvironment("LC_ALL", "de_DE.UTF-8");
        }
        ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
            << app.log().toStdString();
        ASSERT_TRUE(waitUntil([&] { return shownClass(app, "PivraTerminalView"); }, 60s))
            << app.log().toStdString();
        ASSERT_TRUE(
            app.ask({{"cmd", "appearance"}, {"dark", GetParam().dark}}).value("ok").toBool());
    }

    ScreenReader reader;
};

}  // namespace

// The main window and the Changes window, each read once.
TEST_P(AccessibleTreeUi, EveryControlOfTheWindowsHasANameAndEveryLabelItsText) {
    App app(daemon, x);
    ASSERT_NO_FATAL_FAILURE(startApp(app));
    QStringList all;
    readAll(app, "the main window", all);

    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"key", "ctrl+alt+shift+d"}));
    ASSERT_TRUE(waitUntil([&] { return windowShown(app, "ChangesWindow"); }, 60s))
        << app.log().toStdString();
    readAll(app, "the Changes window", all);
    EXPECT_TRUE(all.isEmpty()) << all.join(u'\n').toStdString();
}

// The settings window, each of its panes in turn.
TEST_P(AccessibleTreeUi, EveryControlOfTheSettingsHasANameAndEveryLabelItsText) {
    App app(daemon, x);
    ASSERT_NO_FATAL_FAILURE(startApp(app));
    QStringList all;
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+comma"}));
    const QStringList panes{"GeneralSettingsPane",    "TerminalSettingsPane",
                            "KeyboardSettingsPane",   "AgentsSettingsPane",
                            "LanguagesSettingsPane",  "ServersSettingsPane",
                            "BackgroundSettingsPane", "CommandLineSettingsPane"};
    for (const QString& pane : panes) {
        ASSERT_TRUE(waitUntil([&] { return shownClass(app, pane); }, 60s)) << pane.toStdString();
        readAll(app, pane, all);
        ASSERT_TRUE(app.xdotool({"key", "ctrl+Tab"}));
        ASSERT_TRUE(waitUntil([&] { return !shownClass(app, pane); }, 30s)) << pane.toStdString();
    }
    EXPECT_TRUE(all.isEmpty()) << all.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EnglishAndGermanLightAndDark, AccessibleTreeUi,
                         ::testing::Values(Reading{"en", false}, Reading{"en", true},
                                           Reading{"de", false}, Reading{"de", true}),
                         [](const ::testing::TestParamInfo<Reading>& param) {
                             return std::string(param.param.language) +
                                    (param.param.dark ? "_dark" : "_light");
                         });
