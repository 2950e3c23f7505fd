// Every window of the real app read through AT-SPI as a screen reader reads it, in English and
// German, each light and dark: the main window with an agent's session and its summary, the
// Changes window on its assessed overview and on a file page with a comment, and each settings
// pane, the Keyboard and Agents panes with their notices. A control a user can reach has a name,
// a button's name holds the words it shows, two buttons of a window never read the same, and a
// label is read by the text it shows (what the app shows is asked of its test probe, where the
// screen reader finds the node).
#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <ostream>

#include "Connection/DaemonCalls.hpp"
#include "DiffTestSupport.hpp"
#include "ScriptedModelServer.hpp"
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

const QStringList kControls{
    "push button",   "toggle button", "check box", "radio button", "combo box", "text",
    "password text", "spin button",   "slider",    "page tab",     "list item", "menu item",
    "tree item",     "terminal",      "list",      "tree",         "table",     "page tab list"};
const QStringList kButtons{"push button", "toggle button", "check box", "radio button"};

bool showing(const QJsonObject& node) {
    return node.value("states").toArray().contains(QStringLiteral("showing"));
}

// A text as a reader says it: without the marks of keyboard mnemonics ("&&" is one "&"), its
// spaces and line breaks as single spaces.
QString spoken(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.simplified();
}

// The words of a text, in lower case, without what stands between them.
QSet<QString> wordsOf(const QString& text) {
    static const QRegularExpression between(QStringLiteral("\\W+"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const QStringList words = spoken(text).toLower().split(between, Qt::SkipEmptyParts);
    return QSet<QString>(words.cbegin(), words.cend());
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// What the app shows where a node lies: the texts of the probe's labels (or buttons) of the node's
// place on the screen; none where the probe knows no such widget there.
QStringList shownAt(const QJsonObject& node, const QJsonArray& readings, const QString& kind) {
    const QJsonObject at = node.value("extents").toObject();
    QStringList texts;
    if (at.isEmpty())
        return texts;
    for (const auto& value : readings) {
        const QJsonObject reading = value.toObject();
        if (reading.value("kind").toString() == kind &&
            reading.value("x").toInt() == at.value("x").toInt() &&
            reading.value("y").toInt() == at.value("y").toInt() &&
            reading.value("width").toInt() == at.value("width").toInt() &&
            reading.value("height").toInt() == at.value("height").toInt())
            texts << reading.value("reading").toString();
    }
    return texts;
}

// What the reading of one window found: its faults, one line each, and how much was read.
struct Findings {
    QStringList faults;
    int read = 0;      // controls and labels showing
    int compared = 0;  // labels whose shown text was found to compare with
};

// One showing node's faults: a control without a name, a label read as nothing or as other than
// what it shows, a button whose name leaves out the words it shows. `readings` are the probe's
// labels and buttons, for what the app shows.
void check(const QJsonObject& node, const QJsonArray& readings, Findings& found) {
    const QString role = node.value("role").toString();
    const QString name = node.value("name").toString();
    const QString description = node.value("description").toString();
    const bool label = role == QLatin1String("label");
    found.read += kControls.contains(role) || label;
    if (name.trimmed().isEmpty()) {
        if (kControls.contains(role))
            found.faults << QStringLiteral("a %1 without a name (%2)").arg(role, description);
        else if (label)
            found.faults << QStringLiteral("a label read as nothing (%1)").arg(description);
        return;
    }
    if (label) {
        // A label is read by what it shows (a picture keeps its name).
        QStringList shown = shownAt(node, readings, QStringLiteral("label"));
        shown.removeIf([](const QString& text) { return spoken(text).isEmpty(); });
        if (shown.isEmpty())
            return;
        ++found.compared;
        const bool same = std::any_of(shown.cbegin(), shown.cend(), [&](const QString& text) {
            return spoken(text) == spoken(name);
        });
        if (!same)
            found.faults << QStringLiteral("a label read as %1 that shows %2")
                                .arg(quoted(name), quoted(shown.first()));
    } else if (kButtons.contains(role)) {
        // A button's name holds the words it shows (in the order its language needs): what a
        // user sees is what they hear and can say.
        for (const QString& text : shownAt(node, readings, QStringLiteral("button")))
            if (!wordsOf(name).contains(wordsOf(text)))
                found.faults << QStringLiteral("a %1 read as %2 that shows %3")
                                    .arg(role, quoted(name), quoted(text));
    }
}

// The roles a window is read as: what tells a reader a window came up, and under which title.
const QStringList kWindows{"frame",    "dialog",     "window", "alert",
                           "tool tip", "popup menu", "menu",   "file chooser"};

// The faults of every window of the app's `tree`; besides each node's own, a window read as no
// window or without its title, and two buttons of one window that read the same (a user cannot
// tell which is which).
Findings findingsOf(const QJsonObject& tree, const QJsonArray& readings) {
    Findings found;
    for (const auto& child : tree.value("children").toArray()) {
        const QJsonObject window = child.toObject();
        if (showing(window) && (!kWindows.contains(window.value("role").toString()) ||
                                window.value("name").toString().trimmed().isEmpty()))
            found.faults << QStringLiteral("a window read as %1 %2")
                                .arg(window.value("role").toString(),
                                     quoted(window.value("name").toString()));
        QHash<QString, int> buttonNames;
        for (const QJsonObject& node : accessibleNodes(child.toObject())) {
            if (!showing(node))
                continue;
            check(node, readings, found);
            if (kButtons.contains(node.value("role").toString()) &&
                !node.value("name").toString().trimmed().isEmpty())
                ++buttonNames[node.value("name").toString()];
        }
        for (auto it = buttonNames.cbegin(); it != buttonNames.cend(); ++it)
            if (it.value() > 1)
                found.faults << QStringLiteral("%1 buttons of a window all read as %2")
                                    .arg(it.value())
                                    .arg(quoted(it.key()));
    }
    return found;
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

    QString language() const { return QString::fromLatin1(GetParam().language); }
    // A text of the app in the reading's language.
    QString T(const char* source) const {
        return translated(language(), QString::fromUtf8(source));
    }

    // The tree of the app and what it shows; the faults, each once, with where they were.
    void readAll(App& app, const QString& where, QStringList& all) {
        QJsonObject tree;
        ASSERT_TRUE(waitUntil([&] { return !(tree = reader.tree(app)).isEmpty(); }, 60s));
        const QJsonObject answer = app.ask({{"cmd", "readings"}});
        ASSERT_TRUE(answer.value("ok").toBool()) << where.toStdString();
        const Findings found = findingsOf(tree, answer.value("readings").toArray());
        EXPECT_GT(found.read, 10) << where.toStdString() << ": too little of the window was read";
        EXPECT_GT(found.compared, 2)
            << where.toStdString() << ": the labels were not found where the reader has them";
        for (const QString& fault : found.faults) {
            const QString line = where + QStringLiteral(": ") + fault;
            if (!all.contains(line))
                all << line;
        }
    }

    // Whether a visible named widget of this class is there (names are in the app's language).
    static bool shownClass(App& app, const QString& className) {
        return !shownOfClass(app, className).isEmpty();
    }
    static bool windowShown(App& app, const QString& className) {
        for (const auto& value : app.ask({{"cmd", "windows"}}).value("windows").toArray())
            if (value.toObject().value("class").toString() == className)
                return true;
        return false;
    }
    static bool shown(App& app, const QString& name) {
        const auto widget = app.widget(name);
        return widget && widget->value("visible").toBool();
    }

    // An agent's session in a repository with a change: a script named like one, which prints
    // its answer with a question and waits.
    QString agentInRepository() {
        const QString repo = changedRepository("one\ntwo\nthree\n", "one\n2\nthree\nfour\n");
        const QString folder = QDir(daemon.root()).filePath(QStringLiteral("bin"));
        QDir().mkpath(folder);
        const QString script = folder + QStringLiteral("/codex");
        EXPECT_TRUE(linktest::writeScript(
            script, QStringLiteral("#!/bin/sh\n"
                                   "printf 'I numbered the second line.\\n'\n"
                                   "printf 'Should I number the others too?\\n'\n"
                                   "exec sleep 600\n")));
        CreateSessionParams params;
        params.name = QStringLiteral("tree");
        params.cwd = repo;
        params.command = script;
        params.cols = 100;
        params.rows = 30;
        auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
        return created ? created.value().id : QString();
    }

    // Whether the agent has answered and waits: its summary can be made then.
    bool isIdle(const QString& id) {
        auto listed = request<QList<SessionInfo>>(QStringLiteral("session.list"), Empty{});
        if (listed)
            for (const SessionInfo& session : listed.value())
                if (session.id == id)
                    return session.status == SessionStatus::Idle && session.agent;
        return false;
    }

    // The app in the reading's language and appearance, showing the agent's session once it
    // waits, its summaries and assessments from `model`.
    void startApp(App& app, const ScriptedModelServer& model) {
        const QString id = agentInRepository();
        ASSERT_FALSE(id.isEmpty());
        ASSERT_TRUE(waitUntil([&] { return isIdle(id); }, 60s)) << daemon.log().toStdString();

        reader.prepare(app);
        app.setEnvironment("PIVRA_MODEL_URL", model.address().toString());
        app.setEnvironment("LANGUAGE", GetParam().language);
        if (language() == "de") {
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

    // The model's one answer, for the summary and the assessments alike (each takes its own). A
    // path too long for a line wraps at invisible marks, which a reader must not hear.
    static ScriptedModelServer::Reply modelAnswer() {
        return ScriptedModelServer::answer(
            {{"headline", "Numbered the second line"},
             {"points", {"two became 2", "four was added to docs/numbered/notes-of-the-lines.txt"}},
             {"yourTurn", "Number the other lines too?"},
             {"risk", "low"},
             {"summary", "Numbers one line and adds another."},
             {"risks", {"Readers of docs/numbered/notes-of-the-lines.txt may expect words"}},
             {"checks", {"Read notes.txt once"}},
             {"startWith", {"notes.txt"}}});
    }

    ScreenReader reader;
};

}  // namespace

// The main window with the session's summary, then the Changes window: its overview assessed,
// then the file's page with a review comment in its diff.
TEST_P(AccessibleTreeUi, EveryControlOfTheWindowsHasANameAndEveryLabelItsText) {
    ScriptedModelServer model(std::chrono::minutes(10));
    model.setDefaultReply(modelAnswer());
    App app(daemon, x);
    ASSERT_NO_FATAL_FAILURE(startApp(app, model));
    QStringList all;
    // The panel opens on the keys; they are pressed again only while it is not there (a busy
    // window manager may hand them to no window).
    for (int tries = 0; tries < 4 && !shown(app, T("Summary")); ++tries) {
        ASSERT_TRUE(app.focusMainWindow());
        ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+s"}));
        waitUntil([&] { return shown(app, T("Summary")); }, 15s);
    }
    ASSERT_TRUE(waitUntil([&] { return shown(app, "Question"); }, 60s)) << app.log().toStdString();
    ASSERT_TRUE(shown(app, "Session Name"));
    readAll(app, "the main window with the summary", all);

    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"key", "ctrl+alt+shift+d"}));
    ASSERT_TRUE(waitUntil([&] { return windowShown(app, "ChangesWindow"); }, 60s))
        << app.log().toStdString();
    const QJsonObject large =
        app.ask({{"cmd", "window"}, {"class", "ChangesWindow"}, {"width", 1400}, {"height", 900}});
    ASSERT_TRUE(large.value("ok").toBool());
    const QString window = large.value("window").toString();
    ASSERT_TRUE(waitUntil([&] { return shown(app, T("Assess All Changes")); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(clickNamed(app, T("Assess All Changes")));
    ASSERT_TRUE(waitUntil([&] { return shown(app, "Assessment Summary"); }, 60s))
        << app.log().toStdString();
    readAll(app, "the Changes window's overview", all);

    // The file's page, and a comment on its diff's first changed line (from the keyboard: the
    // diff's line cursor and Return).
    ASSERT_TRUE(app.xdotool({"windowfocus", "--sync", window}));
    const auto files = app.widget(T("Changed Files"));
    ASSERT_TRUE(files);
    ASSERT_TRUE(app.xdotool({"mousemove", "--sync", QString::number(files->value("x").toInt() + 40),
                             QString::number(files->value("y").toInt() + 12)}) &&
                app.xdotool({"click", "1"}));
    ASSERT_TRUE(app.xdotool({"key", "Down"}));
    ASSERT_TRUE(waitUntil([&] { return shown(app, "Path"); }, 60s));
    const QString diff = T("Changes of %1").arg("notes.txt");
    const auto diffFocused = [&] {
        const auto canvas = app.widget(diff);
        return canvas && canvas->value("focused").toBool();
    };
    for (int tabs = 0; tabs < 20 && !diffFocused(); ++tabs) {
        ASSERT_TRUE(app.xdotool({"key", "Tab"}));
        waitUntil(diffFocused, 2s);
    }
    ASSERT_TRUE(diffFocused());
    const auto lineAtCaret = [&] {
        const QJsonObject read = app.ask({{"cmd", "accessible"}, {"name", diff}});
        const QString text = read.value("text").toString();
        const int caret = read.value("caret").toInt();
        return text.mid(caret, text.indexOf(u'\n', caret) - caret);
    };
    for (int downs = 0; downs < 12 && !lineAtCaret().startsWith(u'-'); ++downs) {
        const QString before = lineAtCaret();
        ASSERT_TRUE(app.xdotool({"key", "Down"}));
        waitUntil([&] { return lineAtCaret() != before; }, 5s);
    }
    ASSERT_TRUE(lineAtCaret().startsWith(u'-')) << lineAtCaret().toStdString();
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    // The composer's field, while it is open.
    const auto composer = [&]() -> std::optional<QJsonObject> {
        for (const auto& value : app.ask({{"cmd", "widgets"}}).value("widgets").toArray()) {
            const QJsonObject widget = value.toObject();
            if (widget.value("class").toString() == "QPlainTextEdit" &&
                widget.value("visible").toBool() && widget.value("name") == T("Comment"))
                return widget;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto editor = composer();
            return editor && editor->value("focused").toBool();
        },
        30s));
    // The field is read with the lines it is for, as its caption shows them.
    std::optional<QJsonObject> field;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const QJsonObject& node : accessibleNodes(reader.tree(app)))
                if (node.value("role").toString() == "text" && showing(node) &&
                    node.value("name").toString() == T("Comment"))
                    field = node;
            return field.has_value();
        },
        30s));
    const QString caption = T("Comment %1 for the agent");
    EXPECT_TRUE(field->value("description").toString().startsWith(caption.section("%1", 0, 0)) &&
                field->value("description").toString().endsWith(caption.section("%1", 1)) &&
                !field->value("description").toString().contains("%1"))
        << field->value("description").toString().toStdString();
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", "Keep the words."}));
    ASSERT_TRUE(app.xdotool({"key", "ctrl+Return"}));
    ASSERT_TRUE(waitUntil([&] { return !composer(); }, 30s));
    readAll(app, "the Changes window's file page with a comment", all);
    EXPECT_TRUE(all.isEmpty()) << all.join(u'\n').toStdString();
}

// The settings window, each of its panes in turn; the Keyboard pane once a combination moved, the
// Agents pane once the default agent was deleted.
TEST_P(AccessibleTreeUi, EveryControlOfTheSettingsHasANameAndEveryLabelItsText) {
    ScriptedModelServer model(std::chrono::minutes(10));
    App app(daemon, x);
    ASSERT_NO_FATAL_FAILURE(startApp(app, model));
    QStringList all;
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+comma"}));
    const QStringList panes{"GeneralSettingsPane",    "TerminalSettingsPane",
                            "KeyboardSettingsPane",   "AgentsSettingsPane",
                            "LanguagesSettingsPane",  "ServersSettingsPane",
                            "BackgroundSettingsPane", "CommandLineSettingsPane"};
    for (const QString& pane : panes) {
        ASSERT_TRUE(waitUntil([&] { return shownClass(app, pane); }, 60s)) << pane.toStdString();
        if (pane == "KeyboardSettingsPane") {
            // Find's keys recorded as New Session's: the notice says where they were taken from.
            std::optional<QJsonObject> find;
            for (const auto& value : app.ask({{"cmd", "widgets"}}).value("widgets").toArray()) {
                const QJsonObject widget = value.toObject();
                if (widget.value("class").toString() == "QPushButton" &&
                    widget.value("visible").toBool() &&
                    widget.value("text").toString().endsWith("+F"))
                    find = widget;
            }
            ASSERT_TRUE(find) << "Find's field";
            ASSERT_TRUE(clickOn(app, *find));
            ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+n"}));
            ASSERT_TRUE(waitUntil([&] { return shown(app, "Shortcut notice"); }, 30s));
        } else if (pane == "AgentsSettingsPane") {
            ASSERT_TRUE(clickNamed(app, T("Delete selected agent")));
            ASSERT_TRUE(waitUntil([&] { return shown(app, "Default agent notice"); }, 30s));
        }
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
