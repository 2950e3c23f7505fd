// One whole task by the keyboard alone, in the real app under a real X server with a real daemon
// and a real sshd on loopback: from the first window a session starts in a repository with a
// change, the Changes window opens, the diff's line cursor picks a line, a comment is written and
// sent to the agent, a server is added through the wizard, an icon is chosen from the session
// header's More menu, and a setting is changed in the settings window. After each action the
// keyboard is where the user acts next, and a screen reader hears what happened. It walks in
// English and light and in German and dark, finding the texts and access keys of each in the
// translations. No mouse event is sent; without a window manager the test gives a window the X
// focus where a user would switch to it.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <ostream>

#include "Connection/DaemonCalls.hpp"
#include "DiffTestSupport.hpp"
#include "Platform/DefaultsFile.hpp"
#include "SshServer.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

// A language and appearance the app runs in.
struct Reading {
    const char* language;  // LANGUAGE of the app
    bool dark;
};

void PrintTo(const Reading& reading, std::ostream* out) {
    *out << reading.language << (reading.dark ? " dark" : " light");
}

struct Focus {
    QString id;
    QString name;
    QString window;
};

class KeyboardWalkUi : public UiTest, public ::testing::WithParamInterface<Reading> {
  protected:
    // The text as the app shows it in the language of the walk.
    QString shown(const char* context, const char* source) {
        return shownIn(QLatin1String(GetParam().language), context, QString::fromUtf8(source));
    }
    bool key(App& app, const QString& keys) {
        return app.xdotool(QStringList{"key", "--delay", "80"} + keys.split(QLatin1Char(' ')));
    }
    bool type(App& app, const QString& text) {
        return app.xdotool({"type", "--delay", "30", text});
    }

    // The keyboard focus of the active window, or none.
    std::optional<Focus> focus(App& app) {
        const QJsonObject answer = app.ask({{"cmd", "tabStops"}});
        if (!answer.value("ok").toBool() || !answer.contains("focus"))
            return std::nullopt;
        const QJsonObject focus = answer.value("focus").toObject();
        return Focus{focus.value("id").toString(), focus.value("name").toString(),
                     answer.value("window").toObject().value("title").toString()};
    }
    bool focusOn(App& app, const QString& name) {
        const auto now = focus(app);
        return now && now->name == name;
    }
    // Presses `step` (Tab by default) until the control with this accessible name has the focus.
    bool stepTo(App& app, const QString& name, const QString& step = QStringLiteral("Tab")) {
        for (int presses = 0; presses < 40; ++presses) {
            const auto before = focus(app);
            if (before && before->name == name)
                return true;
            if (!app.xdotool({"key", step}))
                return false;
            // The focus moves on (or the window's only control keeps it).
            waitUntil(
                [&] {
                    const auto after = focus(app);
                    return after && (!before || after->id != before->id);
                },
                5s);
        }
        ADD_FAILURE() << step.toStdString() << " never reaches " << name.toStdString()
                      << "; the focus is on "
                      << (focus(app) ? focus(app)->name.toStdString() : "nothing");
        return false;
    }

    // Whether the main window's focus lies inside the widget with this accessible name.
    bool focusInside(App& app, const QString& name) {
        for (const auto& inside : app.ask({{"cmd", "focus"}}).value("inside").toArray())
            if (inside.toString() == name)
                return true;
        return false;
    }
    // Whether a menu is open.
    bool menuOpen(App& app) {
        for (const auto& window : app.ask({{"cmd", "windows"}}).value("windows").toArray())
            if (window.toObject().value("class").toString() == QStringLiteral("QMenu"))
                return true;
        return false;
    }
    bool shown(App& app, const QString& name) {
        const auto widget = app.widget(name);
        return widget && widget->value("visible").toBool();
    }
    bool enabled(App& app, const QString& name) {
        const auto widget = app.widget(name);
        return widget && widget->value("enabled").toBool();
    }
    QString activeTitle(App& app) {
        return app.ask({{"cmd", "tabStops"}}).value("window").toObject().value("title").toString();
    }

    QList<SessionInfo> sessions() {
        auto reply = request<QList<SessionInfo>>(QStringLiteral("session.list"), Empty{});
        return reply ? reply.value() : QList<SessionInfo>{};
    }

    // The app's stored settings, as its defaults file holds them now.
    QVariantMap defaults() {
        const QString config = daemon.environment().value(QStringLiteral("XDG_CONFIG_HOME"));
        QDirIterator files(config, {QStringLiteral("defaults.json")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            if (auto values = DefaultsFile::decode(file.readAll()))
                return values.value();
        }
        return {};
    }
    // The stored value whose key ends with `name`.
    QVariant stored(const QString& name) {
        const QVariantMap values = defaults();
        for (auto value = values.cbegin(); value != values.cend(); ++value)
            if (value.key().endsWith(name))
                return value.value();
        return {};
    }
};

}  // namespace

TEST_P(KeyboardWalkUi, AWholeTaskByTheKeyboardAlone) {
    // A server on loopback for the wizard, its own daemon behind it.
    linktest::TestDaemon remote;
    ASSERT_TRUE(remote.start()) << remote.log().toStdString();
    linktest::SshServer server;
    QMap<QString, QString> remoteEnvironment;
    remoteEnvironment.insert("PIVRA_SOCKET", remote.socketPath());
    remoteEnvironment.insert("XDG_RUNTIME_DIR", remote.environment().value("XDG_RUNTIME_DIR"));
    START_SSH_SERVER_OR_SKIP(server, remoteEnvironment);

    // A repository with a changed file, and an agent that takes a bracketed paste and prints
    // each line it reads.
    const QString repo =
        changedRepository("one\ntwo\nthree\nfour\nfive\n", "one\ntwo\n3\nfour\nfive\nsix\n");
    const QString agent = QDir(daemon.root()).filePath(QStringLiteral("agent.sh"));
    ASSERT_TRUE(difftest::writeFile(
        agent, "printf '\\033[?2004h'; stty -echo; printf '%s%s\\n' REA DY; exec cat\n"));

    App app(daemon, x);
    // What a screen reader hears, where the machine has one: the outcomes said on the way.
    ScreenReader reader;
    const bool hearing = !ScreenReader::missingTools() && reader.start();
    if (hearing)
        reader.prepare(app);
    app.setEnvironment("PATH", server.folder() + ":" + app.environment("PATH"));
    // Icon searches reach no knowledge base outside this machine: nothing listens there.
    app.setEnvironment("PIVRA_KNOWLEDGE_BASE", "http://127.0.0.1:1/sparql");
    app.setEnvironment("LANGUAGE", GetParam().language);
    if (qstrcmp(GetParam().language, "de") == 0) {
        app.setEnvironment("LANG", "de_DE.UTF-8");
        app.setEnvironment("LC_ALL", "de_DE.UTF-8");
    }
    const QString newSession = shown("WelcomeView", "New Session…");
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown(app, newSession); }, 60s)) << app.log().toStdString();
    if (GetParam().dark) {
        ASSERT_TRUE(app.ask({{"cmd", "appearance"}, {"dark", true}}).value("ok").toBool());
    }
    if (hearing) {
        ASSERT_TRUE(waitUntil([&] { return !reader.tree(app).isEmpty(); }, 60s));
        ASSERT_TRUE(reader.listen(app));
    }
    // Whether a screen reader was told `text` (its "%1" any name) as a notification, or the
    // machine has none.
    const auto said = [&](const QString& text) {
        if (!hearing)
            return true;
        const QList<QJsonObject> heard = reader.events();
        return std::any_of(heard.cbegin(), heard.cend(), [&](const QJsonObject& event) {
            if (event.value("type").toString() != "object:state-changed:showing" ||
                event.value("detail1").toInt() != 1 ||
                event.value("role").toString() != "notification")
                return false;
            const QString name = event.value("name").toString();
            const QStringList parts = text.split(QStringLiteral("%1"), Qt::SkipEmptyParts);
            return std::all_of(parts.cbegin(), parts.cend(),
                               [&](const QString& part) { return name.contains(part); });
        });
    };
    ASSERT_TRUE(app.focusMainWindow());

    // The first window: Return presses its default "New Session…"; the sheet's folder field has
    // the keys, Tab goes to the Shell tile, Space picks it, Return starts the session.
    ASSERT_TRUE(waitUntil([&] { return focusOn(app, newSession); }, 30s));
    ASSERT_TRUE(key(app, "Return"));
    const QString directory = shown("NewSessionSheet", "Directory");
    ASSERT_TRUE(waitUntil([&] { return focusOn(app, directory); }, 30s));
    ASSERT_TRUE(key(app, "ctrl+a"));
    ASSERT_TRUE(type(app, repo));
    ASSERT_TRUE(waitUntil([&] {
        const auto field = app.widget(directory);
        return field && field->value("text").toString() == repo;
    }));
    ASSERT_TRUE(stepTo(app, QStringLiteral("Shell")));
    ASSERT_TRUE(key(app, "space"));
    const QString startSession = shown("NewSessionSheet", "Start Session");
    ASSERT_TRUE(waitUntil([&] { return enabled(app, startSession); }));
    ASSERT_TRUE(key(app, "Return"));
    QString id;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const SessionInfo& session : sessions())
                if (session.cwd == repo)
                    id = session.id;
            return !id.isEmpty();
        },
        60s))
        << app.log().toStdString();

    // The sheet has closed; a window manager would give the main window back its activation.
    // The session's terminal has the keys: the agent starts there.
    const QString terminal = shown("TerminalPane", "Agent Terminal");
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil([&] { return focusInside(app, terminal); }, 60s))
        << "the new session's terminal has the keys";
    ASSERT_TRUE(waitUntil([&] { return !screen(id).trimmed().isEmpty(); }, 60s));
    ASSERT_TRUE(type(app, QStringLiteral("exec sh ") + agent));
    ASSERT_TRUE(key(app, "Return"));
    ASSERT_TRUE(waitUntil([&] { return screen(id).contains("READY"); }, 60s))
        << screen(id).toStdString();

    // The Changes window by its keys; Tab into the file list, Down to the changed file. Ctrl+W
    // closes it; a window manager would then give the main window back its activation.
    const QString overview = shown("ImpactOverview", "Overview");
    ASSERT_TRUE(
        waitUntil([&] { return enabled(app, shown("SessionHeader", "Show Changes")); }, 60s));
    ASSERT_TRUE(key(app, "ctrl+alt+shift+d"));
    ASSERT_TRUE(waitUntil([&] { return shown(app, overview); }, 60s)) << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return focus(app).has_value(); }, 30s))
        << "the Changes window has the keys";
    ASSERT_TRUE(stepTo(app, shown("ChangesBrowser", "Changed Files")));
    ASSERT_TRUE(key(app, "Down"));
    const QString diff = shown("PatchView", "Changes of %1").arg(QStringLiteral("notes.txt"));
    ASSERT_TRUE(waitUntil([&] { return shown(app, diff); }, 60s));

    // Tab to the diff, its line cursor down to the changed line, Return opens the composer,
    // Ctrl+Return adds the comment, and the focused "Send to Agent" sends it.
    ASSERT_TRUE(stepTo(app, diff));
    const auto lineAtCaret = [&] {
        const QJsonObject read = app.ask({{"cmd", "accessible"}, {"name", diff}});
        const QString text = read.value("text").toString();
        const int caret = read.value("caret").toInt();
        return text.mid(caret, text.indexOf(u'\n', caret) - caret);
    };
    for (int downs = 0; downs < 12 && lineAtCaret() != "-three"; ++downs) {
        const QString before = lineAtCaret();
        ASSERT_TRUE(key(app, "Down"));
        waitUntil([&] { return lineAtCaret() != before; }, 5s);
    }
    ASSERT_EQ(lineAtCaret(), "-three");
    ASSERT_TRUE(key(app, "Return"));
    ASSERT_TRUE(waitUntil([&] { return focusOn(app, shown("CommentComposer", "Comment")); }, 30s));
    ASSERT_TRUE(type(app, QStringLiteral("Please keep the word three.")));
    ASSERT_TRUE(key(app, "ctrl+Return"));
    const QString send = shown("FeedbackBar", "Send to Agent");
    ASSERT_TRUE(waitUntil([&] { return enabled(app, send); }, 30s));
    ASSERT_TRUE(stepTo(app, send));
    ASSERT_TRUE(key(app, "Return"));
    ASSERT_TRUE(waitUntil([&] { return screen(id).contains("Please keep the word three."); }, 60s))
        << screen(id).toStdString();
    EXPECT_TRUE(screen(id).contains("1. notes.txt, "));
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("Sent")); }, 30s));
    // The keyboard is back on the diff of the file, not on the window's first control, and the
    // send is said.
    EXPECT_TRUE(waitUntil([&] { return focusOn(app, diff); }, 30s))
        << (focus(app) ? focus(app)->name.toStdString() : "nothing");
    EXPECT_TRUE(waitUntil([&] { return said(shown("FeedbackBar", "Sent to %1")); }, 30s));
    app.screenshot(QStringLiteral("keyboard-walk-sent-") + QLatin1String(GetParam().language));
    ASSERT_TRUE(key(app, "ctrl+w"));
    ASSERT_TRUE(waitUntil([&] { return !shown(app, overview); }, 30s));

    // A server through the wizard, from the terminal: the File menu by F10, "Add
    // Server…" by its own; Return continues, the server's name is typed, Return checks the
    // connection; each time the check stops, the keyboard is on its fix and the reason is said:
    // the unknown key is trusted, the daemon installed, each with Space, and the ready server
    // left with Done, reached with Tab.
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil([&] { return focusInside(app, terminal); }, 30s));
    ASSERT_TRUE(key(app, "F10"));
    ASSERT_TRUE(waitUntil([&] { return menuOpen(app); }, 30s)) << "F10 opens the File menu";
    ASSERT_TRUE(key(app, accessKey(shown("SessionCommands", "Add &Server…"))));
    const QString addServer = shown("ServerWizard", "Add Server");
    ASSERT_TRUE(waitUntil([&] { return activeTitle(app) == addServer; }, 30s))
        << activeTitle(app).toStdString();
    ASSERT_TRUE(waitUntil([&] { return focusOn(app, shown("ServerWizard", "Continue")); }, 30s));
    ASSERT_TRUE(key(app, "Return"));
    ASSERT_TRUE(waitUntil([&] { return focusOn(app, shown("ServerPage", "Server")); }, 30s));
    ASSERT_TRUE(type(app, linktest::SshServer::alias()));
    ASSERT_TRUE(waitUntil([&] { return enabled(app, shown("ServerWizard", "Check Connection")); }));
    ASSERT_TRUE(key(app, "Return"));
    ASSERT_TRUE(
        waitUntil([&] { return focusOn(app, shown("CheckListPage", "Trust and Continue")); }, 60s))
        << app.log().toStdString() << server.log().toStdString();
    EXPECT_TRUE(
        waitUntil([&] { return said(shown("ConnectionCheck", "Verify server identity")); }, 30s));
    ASSERT_TRUE(key(app, "space"));
    ASSERT_TRUE(
        waitUntil([&] { return focusOn(app, shown("ServiceFix", "Install and Continue")); }, 60s))
        << app.log().toStdString();
    EXPECT_TRUE(waitUntil(
        [&] {
            return said(shown("CheckListPage", "Saved in your sidebar. You can reconnect later."));
        },
        30s));
    ASSERT_TRUE(key(app, "space"));
    ASSERT_TRUE(
        waitUntil([&] { return focusOn(app, shown("ServerWizard", "Start a Session…")); }, 120s))
        << app.log().toStdString() << server.log().toStdString();
    EXPECT_TRUE(waitUntil([&] { return said(shown("ServerWizard", "%1 is ready")); }, 30s));
    EXPECT_TRUE(QFileInfo(server.remoteHome() + "/.local/bin/pivrad").isExecutable());
    app.screenshot(QStringLiteral("keyboard-walk-server-") + QLatin1String(GetParam().language));
    ASSERT_TRUE(stepTo(app, shown("ServerWizard", "Done")));
    ASSERT_TRUE(key(app, "space"));
    ASSERT_TRUE(waitUntil([&] { return activeTitle(app) != addServer; }, 30s));
    ASSERT_TRUE(
        waitUntil([&] { return widgetStarting(app, QStringLiteral("box")).has_value(); }, 30s))
        << "the sidebar lists the server";

    // An icon from the session header's More menu: F6 from the terminal to the sidebar, Tab to
    // More, Space opens the menu, the access key of "Choose Icon…" chooses it; the search has the
    // keys, Tab reaches the symbol, Space picks it, Return chooses it, and the choice is stored.
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(waitUntil([&] { return focusInside(app, terminal); }, 30s));
    ASSERT_TRUE(key(app, "F6"));
    ASSERT_TRUE(waitUntil([&] { return focusInside(app, shown("SidebarList", "Sidebar")); }, 30s));
    ASSERT_TRUE(stepTo(app, shown("SessionHeader", "More")));
    ASSERT_TRUE(key(app, "space"));
    ASSERT_TRUE(waitUntil([&] { return menuOpen(app); }, 30s)) << "Space opens the More menu";
    const QString chooseIcon = shown("SessionHeader", "Choose Icon…");
    QString iconKey;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto& item : app.ask({{"cmd", "menu"}}).value("items").toArray())
                if (item.toObject().value("text").toString() == chooseIcon)
                    iconKey = item.toObject().value("key").toString();
            return !iconKey.isEmpty();
        },
        30s))
        << chooseIcon.toStdString() << " has an access key";
    ASSERT_TRUE(key(app, iconKey));
    const QString search = shown("IconPickerSheet", "Search");
    ASSERT_TRUE(waitUntil([&] { return focusOn(app, search); }, 30s));
    ASSERT_TRUE(type(app, QStringLiteral("leaf")));
    ASSERT_TRUE(waitUntil([&] { return shown(app, QStringLiteral("leaf")); }, 30s));
    ASSERT_TRUE(stepTo(app, QStringLiteral("leaf")));
    ASSERT_TRUE(key(app, "space"));
    ASSERT_TRUE(waitUntil([&] { return enabled(app, shown("IconPickerSheet", "Choose")); }, 30s));
    app.screenshot(QStringLiteral("keyboard-walk-icon-") + QLatin1String(GetParam().language));
    ASSERT_TRUE(key(app, "Return"));
    ASSERT_TRUE(waitUntil([&] { return !shown(app, search); }, 30s));
    EXPECT_TRUE(waitUntil(
        [&] {
            const QString symbols =
                QString::fromUtf8(stored(QStringLiteral("projectSymbols.v1")).toByteArray());
            return symbols.contains(repo) && symbols.contains(QStringLiteral("leaf"));
        },
        30s))
        << QJsonDocument(QJsonObject::fromVariantMap(defaults())).toJson().toStdString();

    // A setting: the settings window by its keys, Right to the Terminal tab, Tab to the font
    // size, Up makes it bigger; Ctrl+W closes the window, and the size is stored.
    const QString tabs = shown("SettingsWindow", "Settings Tabs");
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(key(app, "ctrl+shift+comma"));
    ASSERT_TRUE(waitUntil(
        [&] { return shown(app, shown("GeneralSettingsPane", "General Settings")); }, 60s));
    ASSERT_TRUE(waitUntil([&] { return focusOn(app, tabs); }, 30s));
    ASSERT_TRUE(key(app, "Right"));
    ASSERT_TRUE(waitUntil(
        [&] { return shown(app, shown("TerminalSettingsPane", "Terminal Settings")); }, 30s));
    ASSERT_TRUE(stepTo(app, shown("TerminalSettingsPane", "Font size")));
    ASSERT_TRUE(key(app, "Up"));
    ASSERT_TRUE(
        waitUntil([&] { return stored(QStringLiteral("terminalFontSize")).toDouble() == 14; }, 30s))
        << QJsonDocument(QJsonObject::fromVariantMap(defaults())).toJson().toStdString();
    ASSERT_TRUE(key(app, "ctrl+w"));
    EXPECT_TRUE(waitUntil([&] { return !shown(app, tabs); }, 30s));
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto grid = app.terminal(terminal);
            return grid && grid->value("fontPixelSize").toInt() == 14;
        },
        30s));
}

INSTANTIATE_TEST_SUITE_P(EnglishLightAndGermanDark, KeyboardWalkUi,
                         ::testing::Values(Reading{"en", false}, Reading{"de", true}),
                         [](const ::testing::TestParamInfo<Reading>& param) {
                             return std::string(param.param.language) +
                                    (param.param.dark ? "_dark" : "_light");
                         });
