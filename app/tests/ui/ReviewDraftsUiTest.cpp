// What a reviewer typed stays with the file, the line and the session it was typed for, under a
// real X server with the real app and daemon, by the keyboard: a draft outlives a look at another
// file and a closed window and comes back on its line without taking the keys; a pick on the
// whole-file page follows its line when the agent inserts above it, though the page shows the
// ordinary patch for a moment; after the daemon restarts each window keeps its own session's
// comments, a gone session's window asks before its comments go, and the quit question counts
// only what could still be sent or copied.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>

#include "Connection/DaemonCalls.hpp"
#include "DiffTestSupport.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

QByteArray longFile(const QByteArray& first, int changedLine) {
    QByteArray text = first;
    for (int line = 1; line <= 61; ++line)
        text += line == changedLine ? QByteArray("the changed line of the long file\n")
                                    : "line " + QByteArray::number(line) + " of the long file\n";
    return text;
}

class ReviewDraftsUi : public UiTest {
  protected:
    // A repository whose README.md lost its fourth line ("Run make.") and whose long.txt had its
    // line 55 changed.
    QString repository() {
        m_repo = QDir(daemon.root()).filePath(QStringLiteral("shop"));
        EXPECT_TRUE(QDir().mkpath(m_repo));
        EXPECT_TRUE(difftest::writeFile(m_repo + "/README.md",
                                        "# Shop\n\nUsage:\nRun make.\nThen open the shop.\n"));
        EXPECT_TRUE(difftest::writeFile(m_repo + "/long.txt", longFile("", 0)));
        EXPECT_TRUE(difftest::git(m_repo, {"init", "-q", "-b", "main"}) &&
                    difftest::git(m_repo, {"add", "."}) &&
                    difftest::git(m_repo, {"commit", "-q", "-m", "first"}));
        EXPECT_TRUE(
            difftest::writeFile(m_repo + "/README.md", "# Shop\n\nUsage:\nThen open the shop.\n"));
        EXPECT_TRUE(difftest::writeFile(m_repo + "/long.txt", longFile("", 55)));
        return m_repo;
    }

    // A session in `folder`: the daemon's login shell (restored when the daemon restarts) or
    // /bin/sh (a command, which is not).
    QString sessionIn(const QString& name, const QString& folder, bool loginShell) {
        if (!loginShell)
            return shellIn(name, folder);
        CreateSessionParams params;
        params.name = name;
        params.cwd = folder;
        params.cols = 100;
        params.rows = 30;
        auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
        EXPECT_TRUE(created.ok()) << (created ? "" : created.error().description().toStdString());
        return created ? created.value().id : QString();
    }

    // The daemon stops (as a TERM from the user stops it) and starts again; the test's own
    // connection follows it.
    void restartDaemon() {
        daemon.stop();
        ASSERT_TRUE(daemon.start()) << daemon.log().toStdString();
        auto made =
            DaemonConnection::create(Transport::local(), linktest::toolsFor(daemon, nullptr));
        ASSERT_TRUE(made.ok());
        connection = made.value();
        ASSERT_TRUE(connection->start().ok());
    }

    QString m_repo;
};

// Starts the app on the session `id`, as its link opens it, and waits for its header.
bool startOn(App& app, const QString& id) {
    return app.start({QStringLiteral("pivra://open?session=") + id}) &&
           waitUntil([&] { return shown(app, "Session Header"); }, 60s);
}

// The id of the visible window of this class (and this title, when given), or empty.
QString windowOf(App& app, const QString& className, const QString& title = QString()) {
    for (const auto& value : app.ask({{"cmd", "windows"}}).value("windows").toArray()) {
        const QJsonObject window = value.toObject();
        if (window.value("class").toString() == className &&
            (title.isEmpty() || window.value("title").toString() == title))
            return window.value("window").toString();
    }
    return QString();
}

QString changesWindow(App& app) {
    return windowOf(app, QStringLiteral("ChangesWindow"));
}

bool focusedIn(App& app, const QString& window, const QString& name) {
    const auto widget = widgetIn(app, window, name);
    return widget && widget->value("focused").toBool();
}

// Presses `key` until the widget `name` of the window has the keys; whether it got them.
bool moveFocusTo(App& app, const QString& window, const QString& name, const QString& key) {
    for (int presses = 0; presses < 30 && !focusedIn(app, window, name); ++presses) {
        const QJsonValue before = app.ask({{"cmd", "tabStops"}}).value("focus");
        if (!app.xdotool({"key", key}))
            return false;
        // The press has landed once the focus moved (or there is one place it can be).
        waitUntil([&] { return app.ask({{"cmd", "tabStops"}}).value("focus") != before; }, 2s);
    }
    return focusedIn(app, window, name);
}

// The line of the diff `diff` at its caret, as a screen reader reads it.
QString lineAtCaret(App& app, const QString& window, const QString& diff) {
    const QJsonObject read = app.ask({{"cmd", "accessible"}, {"name", diff}, {"window", window}});
    const QString text = read.value("text").toString();
    const int caret = read.value("caret").toInt();
    return text.mid(caret, text.indexOf(u'\n', caret) - caret);
}

// Moves the diff's line cursor (which has the keys) down until it reads `line`.
bool cursorTo(App& app, const QString& window, const QString& diff, const QString& line) {
    for (int downs = 0; downs < 80 && lineAtCaret(app, window, diff) != line; ++downs) {
        const QString before = lineAtCaret(app, window, diff);
        if (!app.xdotool({"key", "Down"}))
            return false;
        waitUntil([&] { return lineAtCaret(app, window, diff) != before; }, 5s);
    }
    return lineAtCaret(app, window, diff) == line;
}

// The text of the window's open composer, or none when it shows none.
std::optional<QString> composerText(App& app, const QString& window) {
    if (!widgetIn(app, window, QStringLiteral("Comment")))
        return std::nullopt;
    return app.ask({{"cmd", "accessible"}, {"name", "Comment"}, {"window", window}})
        .value("text")
        .toString();
}

QString caption(App& app, const QString& window) {
    const auto label = widgetIn(app, window, QStringLiteral("Comment Caption"));
    return label ? label->value("text").toString() : QString();
}

// The text of the question box on screen, or empty.
QString question(App& app) {
    const auto label = app.widget(QStringLiteral("qt_msgbox_label"));
    return label && label->value("visible").toBool() ? label->value("text").toString() : QString();
}

// Opens the Changes window of the session `name`, shown in the main window, by its shortcut,
// sized large and with the input focus; its id, or empty.
QString openByKeyboard(App& app, const QString& name) {
    if (!app.focusMainWindow() || !app.xdotool({"key", "ctrl+alt+shift+d"}))
        return QString();
    const QString title = QStringLiteral("Changes \u2013 ") + name;
    QString window;
    if (!waitUntil(
            [&] {
                return !(window = windowOf(app, QStringLiteral("ChangesWindow"), title)).isEmpty();
            },
            60s))
        return QString();
    const QJsonObject large =
        app.ask({{"cmd", "window"}, {"window", window}, {"width", 1400}, {"height", 900}});
    // The window opened takes the keys by itself: what is typed next goes into it.
    const bool active = waitUntil(
        [&] {
            for (const auto& value : app.ask({{"cmd", "windows"}}).value("windows").toArray()) {
                if (value.toObject().value("window").toString() == window)
                    return value.toObject().value("active").toBool();
            }
            return false;
        },
        30s);
    EXPECT_TRUE(active) << "the new Changes window does not have the keys";
    if (!large.value("ok").toBool() || !app.xdotool({"windowfocus", "--sync", window}) ||
        !waitUntil([&] { return shown(app, "Overview"); }, 60s))
        return QString();
    return window;
}

// In the window, from its list of changed files: down to the file's page (the keys stay in the
// list), then Tab to its diff.
bool showFile(App& app, const QString& window, const QString& path) {
    const QString files = QStringLiteral("Changed Files");
    const QString diff = QStringLiteral("Changes of ") + path;
    if (!moveFocusTo(app, window, files, QStringLiteral("shift+Tab"))) {
        app.screenshot(QStringLiteral("drafts-no-file-list"));
        return false;
    }
    // From the top of the list (the Overview) down to the file.
    if (!app.xdotool({"key", "Home"}))
        return false;
    for (int presses = 0; presses < 10 && !widgetIn(app, window, diff); ++presses) {
        if (!app.xdotool({"key", "Down"}))
            return false;
        waitUntil([&] { return widgetIn(app, window, diff).has_value(); }, 5s);
    }
    if (waitUntil([&] { return widgetIn(app, window, diff).has_value(); }, 30s))
        return true;
    app.screenshot(QStringLiteral("drafts-no-page"));
    return false;
}

// Writes `text` as a comment on `line` of the file's diff (a draft unless `add`).
void comment(App& app, const QString& window, const QString& path, const QString& line,
             const QString& text, bool add) {
    const QString diff = QStringLiteral("Changes of ") + path;
    ASSERT_TRUE(showFile(app, window, path));
    ASSERT_TRUE(moveFocusTo(app, window, diff, QStringLiteral("Tab")));
    ASSERT_TRUE(cursorTo(app, window, diff, line));
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return focusedIn(app, window, QStringLiteral("Comment")); }, 30s));
    ASSERT_TRUE(app.xdotool({"type", "--delay", "10", text}));
    ASSERT_TRUE(waitUntil([&] { return composerText(app, window) == text; }, 30s));
    if (!add)
        return;
    ASSERT_TRUE(app.xdotool({"key", "ctrl+Return"}));
    ASSERT_TRUE(waitUntil([&] { return shown(app, "Send to Agent"); }, 30s));
}

// Selects the session in the sidebar by a click on its row.
bool select(App& app, const QString& name) {
    // Over the Changes windows, which may cover the sidebar.
    if (!app.xdotool({"windowraise", windowOf(app, QStringLiteral("MainWindow"))}))
        return false;
    const auto row = widgetStarting(app, name + QStringLiteral(", "));
    if (!row)
        app.screenshot(QStringLiteral("drafts-no-row-") + name);
    return row && clickOn(app, *row) &&
           waitUntil(
               [&] {
                   const auto header = app.widget(QStringLiteral("Session Name"));
                   return header && header->value("text").toString() == name;
               },
               30s);
}

}  // namespace

TEST_F(ReviewDraftsUi, ADraftStaysWithItsFileAndLineThroughAnotherFileAndAClosedWindow) {
    const QString id = shellIn(QStringLiteral("drafts"), repository());
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(startOn(app, id)) << app.log().toStdString();
    QString window = openByKeyboard(app, QStringLiteral("drafts"));
    ASSERT_FALSE(window.isEmpty()) << app.log().toStdString();
    const QString draft = QStringLiteral("Draft typed before switching file");
    ASSERT_NO_FATAL_FAILURE(comment(app, window, "README.md", "-Run make.", draft, false));
    EXPECT_EQ(caption(app, window), "Comment removed line 4 for the agent");

    // Another file, then README.md again: the composer is back with the draft, and the keys
    // stayed in the list of files.
    ASSERT_TRUE(showFile(app, window, "long.txt"));
    EXPECT_FALSE(composerText(app, window).has_value());
    ASSERT_TRUE(showFile(app, window, "README.md"));
    ASSERT_TRUE(waitUntil([&] { return composerText(app, window) == draft; }, 30s));
    EXPECT_EQ(caption(app, window), "Comment removed line 4 for the agent");
    EXPECT_TRUE(focusedIn(app, window, QStringLiteral("Changed Files")));
    app.ask({{"cmd", "screenshot"},
             {"class", "ChangesWindow"},
             {"path", QDir(artifactsFolder()).filePath("changes-draft-shown-again.png")}});

    // Return on the same line puts the keys into it; what is typed goes on.
    const QString diff = QStringLiteral("Changes of README.md");
    ASSERT_TRUE(moveFocusTo(app, window, diff, QStringLiteral("Tab")));
    ASSERT_TRUE(cursorTo(app, window, diff, "-Run make."));
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return focusedIn(app, window, QStringLiteral("Comment")); }, 30s));
    ASSERT_TRUE(app.xdotool({"type", "--delay", "10", ", really"}));
    ASSERT_TRUE(waitUntil([&] { return composerText(app, window) == draft + ", really"; }, 30s));

    // The window closes without a question (the draft stays with its session) and opens again
    // with it; quitting counts it.
    ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+w"}));
    ASSERT_TRUE(waitUntil([&] { return changesWindow(app).isEmpty(); }, 30s));
    EXPECT_TRUE(question(app).isEmpty());
    window = openByKeyboard(app, QStringLiteral("drafts"));
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(showFile(app, window, "README.md"));
    ASSERT_TRUE(waitUntil([&] { return composerText(app, window) == draft + ", really"; }, 30s));
    ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+q"}));
    ASSERT_TRUE(waitUntil([&] { return !question(app).isEmpty(); }, 30s));
    EXPECT_EQ(question(app), "Quit and discard 1 unsent comment?");
    ASSERT_TRUE(app.xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitUntil([&] { return question(app).isEmpty(); }, 30s));
    EXPECT_NE(app.processId(), 0);
}

// Line 60 of long.txt is on the whole-file page, outside the ordinary patch's hunk; the agent
// puts a line in front of the file while a comment on it is being written.
TEST_F(ReviewDraftsUi, APickBeyondTheHunkFollowsItsLineWhenTheAgentInsertsAboveIt) {
    const QString id = shellIn(QStringLiteral("beyond"), repository());
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(startOn(app, id)) << app.log().toStdString();
    const QString window = openByKeyboard(app, QStringLiteral("beyond"));
    ASSERT_FALSE(window.isEmpty()) << app.log().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        comment(app, window, "long.txt", " line 60 of the long file", "About sixty", false));
    EXPECT_EQ(caption(app, window), "Comment line 60 for the agent");

    ASSERT_TRUE(difftest::writeFile(m_repo + "/long.txt", longFile("a new first line\n", 55)));
    ASSERT_TRUE(
        waitUntil([&] { return caption(app, window) == "Comment line 61 for the agent"; }, 60s))
        << caption(app, window).toStdString();
    EXPECT_TRUE(focusedIn(app, window, QStringLiteral("Comment"))) << "the keys stayed";
    ASSERT_TRUE(app.xdotool({"type", "--delay", "10", " here"}));
    ASSERT_TRUE(waitUntil([&] { return composerText(app, window) == "About sixty here"; }, 30s));
    // Ctrl+Return adds it: its line did not change.
    ASSERT_TRUE(app.xdotool({"key", "ctrl+Return"}));
    ASSERT_TRUE(waitUntil([&] { return shown(app, "Send to Agent"); }, 30s));
    const auto summary = widgetIn(app, window, QStringLiteral("1 comment on 1 file"));
    EXPECT_TRUE(summary.has_value());
}

// Three sessions on this computer: `work` (a login shell, which the daemon restores) and two of
// /bin/sh (which it does not). Each gets a comment in its own Changes window; cmdU's window is
// closed while the session lives. After the daemon restarts, cmdT's window stays with its banner
// and asks before its comment goes; the quit question counts only work's comment, and work's
// window sends only its own.
TEST_F(ReviewDraftsUi, AfterADaemonRestartCommentsStayWithTheirSessionsAndOnlyReachableOnesCount) {
    const QString repo = repository();
    const QString work = sessionIn(QStringLiteral("work"), repo, true);
    const QString cmdT = sessionIn(QStringLiteral("cmdT"), repo, false);
    const QString cmdU = sessionIn(QStringLiteral("cmdU"), repo, false);
    ASSERT_FALSE(work.isEmpty() || cmdT.isEmpty() || cmdU.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(startOn(app, cmdU)) << app.log().toStdString();
    QHash<QString, QString> windows;
    for (const QString& name :
         {QStringLiteral("cmdU"), QStringLiteral("cmdT"), QStringLiteral("work")}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(app.focusMainWindow());
        ASSERT_TRUE(select(app, name));
        const QString window = openByKeyboard(app, name);
        ASSERT_FALSE(window.isEmpty());
        ASSERT_NO_FATAL_FAILURE(
            comment(app, window, "README.md", "-Run make.", "For " + name, true));
        windows.insert(name, window);
        if (name != u"cmdU")
            continue;
        // A live session's window closes without a question: its comment stays with it.
        ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+w"}));
        ASSERT_TRUE(waitUntil([&] { return changesWindow(app).isEmpty(); }, 30s));
        EXPECT_TRUE(question(app).isEmpty());
    }

    ASSERT_NO_FATAL_FAILURE(restartDaemon());
    const auto banner = [&](const QString& window) {
        for (const auto& value : app.ask({{"cmd", "widgets"}}).value("widgets").toArray()) {
            const QJsonObject widget = value.toObject();
            if (widget.value("window").toString() == window && widget.value("visible").toBool() &&
                widget.value("name").toString().startsWith("This session no longer exists"))
                return true;
        }
        return false;
    };
    if (!waitUntil([&] { return banner(windows["cmdT"]); }, 60s)) {
        app.ask({{"cmd", "screenshot"},
                 {"window", windows["cmdT"]},
                 {"path", QDir(artifactsFolder()).filePath("drafts-restart-cmdT.png")}});
        app.ask({{"cmd", "screenshot"},
                 {"window", windows["work"]},
                 {"path", QDir(artifactsFolder()).filePath("drafts-restart-work.png")}});
        FAIL() << app.log().toStdString();
    }
    if (!waitUntil(
            [&] {
                const auto send = widgetIn(app, windows["work"], QStringLiteral("Send to Agent"));
                return send && send->value("enabled").toBool();
            },
            60s)) {
        app.ask({{"cmd", "screenshot"},
                 {"window", windows["work"]},
                 {"path", QDir(artifactsFolder()).filePath("drafts-restart-work.png")}});
        app.ask({{"cmd", "screenshot"},
                 {"window", windows["cmdT"]},
                 {"path", QDir(artifactsFolder()).filePath("drafts-restart-cmdT.png")}});
        app.ask({{"cmd", "screenshot"},
                 {"class", "MainWindow"},
                 {"path", QDir(artifactsFolder()).filePath("drafts-restart-main.png")}});
        FAIL() << app.log().toStdString();
    }
    EXPECT_FALSE(banner(windows["work"]));
    EXPECT_TRUE(widgetIn(app, windows["work"], QStringLiteral("1 comment on 1 file")));
    EXPECT_TRUE(widgetIn(app, windows["cmdT"], QStringLiteral("1 comment on 1 file")));

    // Closing the gone session's window asks; Escape keeps it, Discard lets its comment go.
    ASSERT_TRUE(app.xdotool({"windowfocus", "--sync", windows["cmdT"]}));
    ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+w"}));
    ASSERT_TRUE(waitUntil([&] { return !question(app).isEmpty(); }, 30s));
    EXPECT_EQ(question(app), "Close and discard 1 unsent comment?");
    ASSERT_TRUE(app.xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitUntil([&] { return question(app).isEmpty(); }, 30s));
    EXPECT_TRUE(banner(windows["cmdT"]));
    ASSERT_TRUE(app.xdotool({"windowfocus", "--sync", windows["cmdT"]}));
    ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+w"}));
    ASSERT_TRUE(waitUntil([&] { return !question(app).isEmpty(); }, 30s));
    ASSERT_TRUE(clickNamed(app, QStringLiteral("Discard")));
    ASSERT_TRUE(waitUntil([&] { return !banner(windows["cmdT"]); }, 30s));

    // cmdU's comment is out of reach (its session and window are gone), cmdT's was discarded.
    ASSERT_TRUE(app.xdotool({"windowfocus", "--sync", windows["work"]}));
    ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+q"}));
    ASSERT_TRUE(waitUntil([&] { return !question(app).isEmpty(); }, 30s));
    EXPECT_EQ(question(app), "Quit and discard 1 unsent comment?");
    ASSERT_TRUE(app.xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitUntil([&] { return question(app).isEmpty(); }, 30s));

    // work's window sends work's comment, to work.
    ASSERT_TRUE(clickNamed(app, QStringLiteral("Send to Agent")));
    ASSERT_TRUE(waitUntil([&] { return screen(work).contains("For work"); }, 60s))
        << screen(work).toStdString();
    EXPECT_FALSE(screen(work).contains("For cmd"));
}
