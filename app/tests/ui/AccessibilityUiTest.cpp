// The real app on a private X server with a real daemon: what a screen reader reads of the
// session terminal is a terminal with the shell's text, the caret at its prompt, and what is
// typed through X and echoed, each keystroke heard as the change it made; the sidebar, read
// through AT-SPI, is a list of session items whose selection and keyboard moves are heard; menus
// open by their accessible action and their keys; the settings tabs tell which is selected; a
// changed tooltip is read as the new description.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

class AccessibilityUi : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (const auto missing = ScreenReader::missingTools())
            GTEST_SKIP() << missing->toStdString();
        ASSERT_TRUE(reader.start());
    }

    ScreenReader reader;
};

bool hasState(const QJsonObject& node, const char* state) {
    return node.value("states").toArray().contains(QString::fromLatin1(state));
}

}  // namespace

TEST_F(AccessibilityUi, AScreenReaderReadsTheTerminalsTextAndCaret) {
    const QString id = createShell(QStringLiteral("reader"));
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    QJsonObject read;
    const auto readTerminal = [&] {
        read = app.ask({{"cmd", "accessible"}, {"name", "Agent Terminal"}});
        return read.value("ok").toBool();
    };
    // The prompt is the last text, and the caret stands right after it.
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!readTerminal())
                return false;
            const QString text = read.value("text").toString();
            const int prompt = int(text.indexOf(QStringLiteral("reader$ ")));
            return prompt >= 0 && read.value("caret").toInt() == prompt + 8;
        },
        60s))
        << QJsonDocument(read).toJson().toStdString() << app.log().toStdString();
    EXPECT_EQ(read.value("role").toInt(), int(QAccessible::Terminal));

    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", "echo read-$((6*7))"}));
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    EXPECT_TRUE(waitUntil(
        [&] {
            if (!readTerminal())
                return false;
            const QString text = read.value("text").toString();
            // The command's output on its own line, then a new prompt with the caret after it.
            const int output = int(text.indexOf(QStringLiteral("\nread-42\n")));
            const int prompt = int(text.lastIndexOf(QStringLiteral("reader$ ")));
            return output >= 0 && prompt > output && read.value("caret").toInt() == prompt + 8;
        },
        60s))
        << QJsonDocument(read).toJson().toStdString();
}

// A screen reader hears what a keystroke changed, not the whole screen again: a typed character
// is one insertion at the caret, and its erasure one deletion.
TEST_F(AccessibilityUi, TheTerminalAnnouncesOnlyWhatChanged) {
    const QString id = createShell(QStringLiteral("heard"));
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    reader.prepare(app);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    QJsonObject read;
    ASSERT_TRUE(waitUntil(
        [&] {
            read = app.ask({{"cmd", "accessible"}, {"name", "Agent Terminal"}});
            return read.value("text").toString().contains(QStringLiteral("heard$ "));
        },
        60s))
        << QJsonDocument(read).toJson().toStdString() << app.log().toStdString();
    // The app is on the accessibility bus before a screen reader can listen to it.
    ASSERT_TRUE(waitUntil([&] { return !reader.tree(app).isEmpty(); }, 60s));
    ASSERT_TRUE(reader.listen(app));
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil([&] {
        return app.ask({{"cmd", "focus"}}).value("inside").toArray().contains("Agent Terminal");
    }));
    const auto changes = [&] {
        QList<QJsonObject> heard;
        for (const QJsonObject& event : reader.events())
            if (event.value("type").toString().startsWith("object:text-changed") &&
                event.value("role").toString() == "terminal")
                heard << event;
        return heard;
    };
    const auto heardChange = [&](const char* kind, const QString& data) {
        for (const QJsonObject& event : changes())
            if (event.value("type").toString() == QLatin1String(kind) &&
                event.value("data").toString() == data)
                return true;
        return false;
    };
    ASSERT_TRUE(app.xdotool({"type", "q"}));
    EXPECT_TRUE(waitUntil([&] { return heardChange("object:text-changed:insert", "q"); }, 30s))
        << QJsonDocument(QJsonArray::fromVariantList([&] {
               QVariantList list;
               for (const QJsonObject& event : changes())
                   list << event.toVariantMap();
               return list;
           }()))
               .toJson()
               .toStdString();
    ASSERT_TRUE(app.xdotool({"key", "BackSpace"}));
    EXPECT_TRUE(waitUntil([&] { return heardChange("object:text-changed:delete", "q"); }, 30s));
    for (const QJsonObject& event : changes()) {
        SCOPED_TRACE(QJsonDocument(event).toJson().toStdString());
        EXPECT_FALSE(event.value("data").toString().contains(QStringLiteral("heard$")))
            << "the prompt, unchanged, is not read again";
    }
}

TEST_F(AccessibilityUi, TheSidebarIsAListOfSessionsWhoseSelectionAndMovesAreHeard) {
    const QString alpha = createShell(QStringLiteral("alpha"));
    ASSERT_FALSE(alpha.isEmpty());
    ASSERT_FALSE(createShell(QStringLiteral("beta")).isEmpty());
    App app(daemon, x);
    reader.prepare(app);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + alpha}))
        << app.log().toStdString();
    // The rows: items of the sidebar's list, alpha's selected, beta's not; each names its
    // session with its status and host, and describes it further.
    QList<QJsonObject> items;
    ASSERT_TRUE(waitUntil(
        [&] {
            items.clear();
            for (const QJsonObject& node : accessibleNodes(reader.tree(app))) {
                if (node.value("role").toString() != "list")
                    continue;
                // The session rows among the list's items (host and project headers are
                // items too, but no selectable ones).
                for (const auto& child : node.value("children").toArray())
                    if (hasState(child.toObject(), "selectable"))
                        items << child.toObject();
            }
            int selected = 0;
            for (const QJsonObject& item : items)
                selected += hasState(item, "selected");
            return items.size() == 2 && selected == 1;
        },
        60s))
        << app.log().toStdString();
    for (const QJsonObject& item : items) {
        SCOPED_TRACE(item.value("name").toString().toStdString());
        EXPECT_EQ(item.value("role").toString(), "list item");
        EXPECT_TRUE(hasState(item, "selectable"));
        const bool isAlpha = item.value("name").toString().startsWith("alpha, ");
        EXPECT_EQ(hasState(item, "selected"), isAlpha);
        EXPECT_TRUE(item.value("name").toString().contains("on "));
        EXPECT_FALSE(item.value("description").toString().isEmpty());
    }

    // The keyboard in the sidebar: each move is heard as the focus on the next row, which is
    // then the selected one.
    ASSERT_TRUE(reader.listen(app));
    ASSERT_TRUE(app.focusMainWindow());
    // From the session's terminal, where the link put the keyboard, to the sidebar.
    ASSERT_TRUE(waitUntil(
        [&] {
            return app.ask({{"cmd", "focus"}}).value("inside").toArray().contains("Agent Terminal");
        },
        60s));
    ASSERT_TRUE(app.xdotool({"key", "F6"}));
    const auto focusedOn = [&](const QString& prefix) {
        for (const QJsonObject& event : reader.events()) {
            if (event.value("type").toString() == "focus:" &&
                event.value("role").toString() == "list item" &&
                event.value("name").toString().startsWith(prefix))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(waitUntil([&] { return focusedOn("alpha, "); }, 30s));
    const QString otherKey =
        items[0].value("name").toString().startsWith("alpha, ") ? "Down" : "Up";
    ASSERT_TRUE(app.xdotool({"key", otherKey}));
    EXPECT_TRUE(waitUntil([&] { return focusedOn("beta, "); }, 30s));
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const QJsonObject& event : reader.events())
                if (event.value("type").toString() == "object:state-changed:selected" &&
                    event.value("detail1").toInt() == 1 &&
                    event.value("name").toString().startsWith("beta, "))
                    return true;
            return false;
        },
        30s));
}

// An open menu is in the tree with its items, and its items have keys of their own: the session
// header's More menu, opened by the action assistive tools find on it, reaches "Choose Icon…" by
// its mnemonic, and Help → About, by F10 from the terminal, tells the app's name and version.
TEST_F(AccessibilityUi, OpenMenusAreInTheTreeAndTheirItemsHaveKeys) {
    const QString id = createShell(QStringLiteral("menus"));
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    reader.prepare(app);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return app.widget(QStringLiteral("More")).has_value(); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    const auto menuItem = [&](const QString& name) -> std::optional<QJsonObject> {
        for (const QJsonObject& node : accessibleNodes(reader.tree(app)))
            if (node.value("role").toString() == "menu item" &&
                node.value("name").toString() == name && hasState(node, "showing"))
                return node;
        return std::nullopt;
    };
    for (const char* action : {"ShowMenu", "Press"}) {
        SCOPED_TRACE(action);
        QJsonObject done;
        ASSERT_TRUE(waitUntil(
            [&] {
                done = reader.run(app, {QStringLiteral("action"), QStringLiteral("More"),
                                        QString::fromLatin1(action)});
                return done.value("ok").toBool();
            },
            60s))
            << QJsonDocument(done).toJson().toStdString();
        EXPECT_TRUE(
            waitUntil([&] { return menuItem(QString::fromUtf8("Choose Icon…")).has_value(); }, 30s))
            << "the action opened the menu, which is in the accessibility tree";
        if (QString::fromLatin1(action) == "Press")
            break;
        ASSERT_TRUE(app.xdotool({"key", "Escape"}));
        ASSERT_TRUE(waitUntil(
            [&] { return !menuItem(QString::fromUtf8("Choose Icon…")).has_value(); }, 30s));
    }
    ASSERT_TRUE(app.xdotool({"key", "c"}));
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto search = app.widget(QStringLiteral("Search"));
            return search && search->value("visible").toBool();
        },
        30s))
        << "its mnemonic chose Choose Icon…";
    ASSERT_TRUE(app.xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitUntil([&] { return !app.widget(QStringLiteral("Search")).has_value(); }, 30s));

    // From the terminal: F10 opens the menu bar, Left goes round to the Help menu.
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil([&] {
        return app.ask({{"cmd", "focus"}}).value("inside").toArray().contains("Agent Terminal");
    }));
    ASSERT_TRUE(app.xdotool({"key", "--delay", "200", "F10", "Left", "a"}));
    std::optional<QJsonObject> about;
    ASSERT_TRUE(waitUntil(
        [&] { return (about = app.widget(QStringLiteral("About Pivra"))).has_value(); }, 30s));
    QString texts;
    for (const QJsonObject& node : accessibleNodes(reader.tree(app)))
        texts += node.value("name").toString() + u'\n';
    EXPECT_TRUE(texts.contains(QStringLiteral("Pivra ") + QStringLiteral(PIVRA_APP_VERSION)))
        << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Lesser General Public License")));
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    EXPECT_TRUE(waitUntil([&] { return !app.widget(QStringLiteral("About Pivra")).has_value(); }));
    EXPECT_FALSE(UiTest::screen(id).contains("menus$ h") || UiTest::screen(id).contains("menus$ a"))
        << "the shell got no key of it";
}

// The settings window's tabs read as a list of page tabs that tells which one is selected, under
// the list's own name, however often the tab changes; the change is heard as the focus on the
// new tab.
TEST_F(AccessibilityUi, TheSettingsTabsTellWhichIsSelected) {
    App app(daemon, x);
    reader.prepare(app);
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return app.widget(QStringLiteral("Sidebar")).has_value(); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !reader.tree(app).isEmpty(); }, 60s));
    ASSERT_TRUE(reader.listen(app));
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+comma"}));
    ASSERT_TRUE(
        waitUntil([&] { return app.widget(QStringLiteral("General Settings")).has_value(); }, 60s));
    // The tab list's name, and the names of its selected tabs (with "!" before a child that is
    // no selectable page tab), as a screen reader reads them now.
    const auto tabs = [&](QString* listName) {
        QStringList selected;
        for (const QJsonObject& node : accessibleNodes(reader.tree(app))) {
            if (node.value("role").toString() != "page tab list" || !hasState(node, "showing"))
                continue;
            *listName = node.value("name").toString();
            for (const auto& child : node.value("children").toArray()) {
                const QJsonObject tab = child.toObject();
                if (tab.value("role").toString() != "page tab" || !hasState(tab, "selectable"))
                    selected << "!" + tab.value("name").toString();
                else if (hasState(tab, "selected"))
                    selected << tab.value("name").toString();
            }
        }
        return selected;
    };
    QString listName;
    EXPECT_TRUE(waitUntil([&] { return tabs(&listName) == QStringList{"General"}; }, 30s))
        << tabs(&listName).join(", ").toStdString();
    EXPECT_EQ(listName.toStdString(), "Settings Tabs");
    for (const char* next : {"Terminal", "Keyboard"}) {
        SCOPED_TRACE(next);
        ASSERT_TRUE(app.xdotool({"key", "Right"}));
        EXPECT_TRUE(waitUntil([&] { return tabs(&listName) == QStringList{next}; }, 30s))
            << tabs(&listName).join(", ").toStdString();
        EXPECT_EQ(listName.toStdString(), "Settings Tabs");
        EXPECT_TRUE(waitUntil(
            [&] {
                const QList<QJsonObject> heard = reader.events();
                return std::any_of(heard.cbegin(), heard.cend(), [&](const QJsonObject& event) {
                    return event.value("type").toString() == "focus:" &&
                           event.value("role").toString() == "page tab" &&
                           event.value("name").toString() == QLatin1String(next);
                });
            },
            30s));
    }
}

// A control whose tooltip changes is read with the new one as its description, and a screen
// reader hears of the change (it keeps what it read before until told): the session header's
// terminal button after it opened the companion shell.
TEST_F(AccessibilityUi, AChangedTooltipIsHeardAsTheNewDescription) {
    const QString id = createShell(QStringLiteral("tips"));
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    reader.prepare(app);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    std::optional<QString> before;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const QJsonObject& node : accessibleNodes(reader.tree(app)))
                if (node.value("name").toString() == "Open Terminal" && hasState(node, "showing"))
                    before = node.value("description").toString();
            return before.has_value();
        },
        60s))
        << app.log().toStdString();
    EXPECT_TRUE(before->startsWith("Open a shell in this directory")) << before->toStdString();
    ASSERT_TRUE(reader.listen(app));
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+j"}));
    EXPECT_TRUE(waitUntil(
        [&] {
            const QList<QJsonObject> heard = reader.events();
            return std::any_of(heard.cbegin(), heard.cend(), [](const QJsonObject& event) {
                return event.value("type").toString() ==
                           "object:property-change:accessible-description" &&
                       event.value("name").toString() == "Hide Terminal" &&
                       event.value("description").toString().startsWith("Hide Terminal");
            });
        },
        60s));
}

// A field's text set whole through the accessibility tree, as voice control does, is what the
// wizard acts on: "Check Connection" is offered for it.
TEST_F(AccessibilityUi, AFieldSetThroughTheTreeIsWhatTheWizardReads) {
    App app(daemon, x);
    reader.prepare(app);
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    const auto enabled = [&](const QString& name) {
        const auto widget = app.widget(name);
        return widget && widget->value("visible").toBool() && widget->value("enabled").toBool();
    };
    ASSERT_TRUE(waitUntil([&] { return enabled(QString::fromUtf8("Add Server…")); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(clickNamed(app, QString::fromUtf8("Add Server…")));
    ASSERT_TRUE(waitUntil([&] { return enabled(QStringLiteral("Continue")); }, 60s));
    ASSERT_TRUE(clickNamed(app, QStringLiteral("Continue")));
    ASSERT_TRUE(
        waitUntil([&] { return app.widget(QStringLiteral("Check Connection")).has_value(); }, 60s));
    EXPECT_FALSE(enabled(QStringLiteral("Check Connection"))) << "nothing to check yet";
    // The step strip is one group named after the current step, holding the steps' titles, the
    // current one described as such.
    std::optional<QJsonObject> strip;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const QJsonObject& node : accessibleNodes(reader.tree(app)))
                if (node.value("name").toString() == QStringLiteral("Step 2 of 4, Server") &&
                    hasState(node, "showing"))
                    strip = node;
            return strip.has_value();
        },
        30s));
    EXPECT_EQ(strip->value("role").toString(), QStringLiteral("panel"));
    QStringList steps;
    for (const QJsonObject& node : accessibleNodes(*strip))
        if (node != *strip && !node.value("name").toString().isEmpty())
            steps << node.value("name").toString() + u'/' + node.value("description").toString();
    steps.removeDuplicates();
    EXPECT_TRUE(steps.contains(QStringLiteral("Server/Current step")) &&
                steps.contains(QStringLiteral("About/")) &&
                steps.contains(QStringLiteral("Check/")))
        << steps.join(u", ").toStdString();
    QJsonObject set;
    ASSERT_TRUE(waitUntil(
        [&] {
            set = reader.run(
                app, {QStringLiteral("settext"), QStringLiteral("Server"), QStringLiteral("box")});
            return set.value("ok").toBool();
        },
        60s))
        << QJsonDocument(set).toJson().toStdString();
    EXPECT_TRUE(waitUntil([&] { return enabled(QStringLiteral("Check Connection")); }, 30s));
}
