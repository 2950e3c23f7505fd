// The Changes window's Refresh for a keyboard user, under a real X server with the real app and
// daemon: the button is disabled while each poll of the working tree loads, and the focus a user
// gave it by Tab stays on it through the polls; no other control takes a key meanwhile, and Space
// refreshes. A comment being written keeps the keyboard and its line while a poll brings an edit
// the agent made above that line.
#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QJsonArray>

#include "Connection/DaemonCalls.hpp"
#include "DiffTestSupport.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

using difftest::git;

class ChangesRefreshUi : public UiTest {
  protected:
    // The repository's one file with `added` lines after its committed first one.
    bool addLines(int added) {
        QByteArray text = "one\n";
        for (int line = 1; line <= added; ++line)
            text += "added " + QByteArray::number(line) + "\n";
        return difftest::writeFile(m_repo + "/notes.txt", text);
    }

    // A shell session in a repository whose file has two lines added.
    QString sessionInRepository() {
        m_repo = QDir(daemon.root()).filePath(QStringLiteral("shop"));
        EXPECT_TRUE(QDir().mkpath(m_repo));
        EXPECT_TRUE(difftest::writeFile(m_repo + "/notes.txt", "one\n"));
        EXPECT_TRUE(git(m_repo, {"init", "-q", "-b", "main"}) && git(m_repo, {"add", "."}) &&
                    git(m_repo, {"commit", "-q", "-m", "first"}));
        EXPECT_TRUE(addLines(2));
        return createShellIn(m_repo);
    }

    QString createShellIn(const QString& folder) {
        CreateSessionParams params;
        params.name = QStringLiteral("refresh");
        params.cwd = folder;
        params.command = QStringLiteral("/bin/sh");
        params.cols = 100;
        params.rows = 30;
        auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
        return created ? created.value().id : QString();
    }

    QString m_repo;
};

// The widgets of one window, by accessible name (the main window's changes panel has a Refresh
// of its own).
QHash<QString, QJsonObject> widgetsIn(App& app, const QString& window) {
    QHash<QString, QJsonObject> found;
    for (const auto& value : app.ask({{"cmd", "widgets"}}).value("widgets").toArray()) {
        const QJsonObject widget = value.toObject();
        if (widget.value("visible").toBool() && widget.value("window").toString() == window)
            found.insert(widget.value("name").toString(), widget);
    }
    return found;
}

QString changesWindow(App& app) {
    for (const auto& value : app.ask({{"cmd", "windows"}}).value("windows").toArray())
        if (value.toObject().value("class").toString() == QLatin1String("ChangesWindow"))
            return value.toObject().value("window").toString();
    return QString();
}

// Whether Refresh holds the window's focus and takes a press.
bool refreshFocusedAndEnabled(App& app, const QString& window) {
    const QJsonObject refresh = widgetsIn(app, window).value(QStringLiteral("Refresh"));
    return refresh.value("focusWidget").toBool() && refresh.value("enabled").toBool();
}

// Whether each named widget of the window is checked (a check box, a toggle).
QHash<QString, bool> checkedStates(App& app, const QString& window) {
    QHash<QString, bool> states;
    const QHash<QString, QJsonObject> widgets = widgetsIn(app, window);
    for (auto widget = widgets.cbegin(); widget != widgets.cend(); ++widget)
        states.insert(widget.key(), widget->value("checked").toBool());
    return states;
}

}  // namespace

TEST_F(ChangesRefreshUi, RefreshKeepsTheKeyboardFocusThroughThePollsAndSpaceRefreshes) {
    const QString id = sessionInRepository();
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    ASSERT_TRUE(
        waitUntil([&] { return app.widget(QStringLiteral("Session Header")).has_value(); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"key", "ctrl+alt+shift+d"}));
    QString window;
    ASSERT_TRUE(waitUntil([&] { return !(window = changesWindow(app)).isEmpty(); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(app.xdotool({"windowfocus", "--sync", window}));
    const auto shows = [&](int added) {
        return waitUntil(
            [&] {
                return widgetsIn(app, window)
                    .contains(QStringLiteral("%1 lines added, 0 removed").arg(added));
            },
            60s);
    };
    ASSERT_TRUE(shows(2)) << app.log().toStdString();

    // Tab until Refresh has the focus (a poll may have it disabled as Tab passes: round again).
    for (int press = 0; press < 80 && !refreshFocusedAndEnabled(app, window); ++press) {
        const QJsonObject before = app.ask({{"cmd", "tabStops"}});
        ASSERT_TRUE(app.xdotool({"key", "Tab"}));
        // The press has landed once the focus has moved (or there is one place it can be).
        (void)waitUntil([&] { return app.ask({{"cmd", "tabStops"}}) != before; }, 5s);
    }
    // A poll may disable the button again between the loop's look and this one; the focus stays.
    ASSERT_TRUE(waitUntil([&] { return refreshFocusedAndEnabled(app, window); }, 30s))
        << "Tab never reached Refresh";
    const QHash<QString, bool> checked = checkedStates(app, window);

    // Two polls, each seen as the change it brings; the button comes back with the focus on it.
    for (const int added : {3, 4}) {
        SCOPED_TRACE(added);
        ASSERT_TRUE(addLines(added));
        ASSERT_TRUE(shows(added));
        EXPECT_TRUE(waitUntil([&] { return refreshFocusedAndEnabled(app, window); }, 30s))
            << "the focus left Refresh as a poll disabled it";
    }

    // Space on Refresh loads the change, and the focus stays; no other control was toggled.
    ASSERT_TRUE(addLines(5));
    ASSERT_TRUE(waitUntil([&] { return refreshFocusedAndEnabled(app, window); }, 30s));
    ASSERT_TRUE(app.xdotool({"key", "space"}));
    EXPECT_TRUE(shows(5));
    EXPECT_TRUE(waitUntil([&] { return refreshFocusedAndEnabled(app, window); }, 30s));
    const QHash<QString, bool> after = checkedStates(app, window);
    for (auto widget = checked.cbegin(); widget != checked.cend(); ++widget)
        if (after.contains(widget.key())) {
            EXPECT_EQ(after.value(widget.key()), widget.value()) << widget.key().toStdString();
        }
}

namespace {

QByteArray longFile(const QByteArray& first, int changedLine) {
    QByteArray text = first;
    for (int line = 1; line <= 30; ++line)
        text += line == changedLine ? QByteArray("line ten of the long file\n")
                                    : "line " + QByteArray::number(line) + " of the long file\n";
    return text;
}

}  // namespace

TEST_F(ChangesRefreshUi, TheComposerKeepsItsLineAndEveryKeyWhenTheAgentEditsAboveIt) {
    const QString repo = changedRepository(longFile("", 0), longFile("", 10));
    const QString id = shellIn(QStringLiteral("long-edit"), repo);
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    const QString window = openChangedFileOfSession(app, id);
    ASSERT_FALSE(window.isEmpty()) << app.log().toStdString();
    const QString diff = QStringLiteral("Changes of notes.txt");
    ASSERT_TRUE(waitUntil([&] { return widgetIn(app, window, diff).has_value(); }, 60s));

    // The keyboard alone: Tab to the diff, its line cursor down to "line 9", Return, type.
    const auto diffFocused = [&] {
        const auto canvas = widgetIn(app, window, diff);
        return canvas && canvas->value("focused").toBool();
    };
    for (int tabs = 0; tabs < 20 && !diffFocused(); ++tabs) {
        ASSERT_TRUE(app.xdotool({"key", "Tab"}));
        waitUntil(diffFocused, 2s);
    }
    ASSERT_TRUE(diffFocused());
    const auto lineAtCaret = [&] {
        const QJsonObject read =
            app.ask({{"cmd", "accessible"}, {"name", diff}, {"window", window}});
        const QString text = read.value("text").toString();
        const int caret = read.value("caret").toInt();
        return text.mid(caret, text.indexOf(u'\n', caret) - caret);
    };
    const QString line9 = QStringLiteral(" line 9 of the long file");
    for (int downs = 0; downs < 40 && lineAtCaret() != line9; ++downs) {
        const QString before = lineAtCaret();
        ASSERT_TRUE(app.xdotool({"key", "Down"}));
        waitUntil([&] { return lineAtCaret() != before; }, 5s);
    }
    ASSERT_EQ(lineAtCaret(), line9);
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    const auto composerReads = [&](const QString& text) {
        const auto editor = widgetIn(app, window, QStringLiteral("Comment"));
        const QJsonObject read =
            app.ask({{"cmd", "accessible"}, {"name", "Comment"}, {"window", window}});
        return editor && editor->value("focused").toBool() && read.value("text") == text;
    };
    const auto caption = [&] {
        const auto label = widgetIn(app, window, QStringLiteral("Comment Caption"));
        return label ? label->value("text").toString() : QString();
    };
    ASSERT_TRUE(waitUntil([&] { return composerReads(QString()); }, 30s));
    EXPECT_EQ(caption(), "Comment line 9 for the agent");
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", "words here"}));
    ASSERT_TRUE(waitUntil([&] { return composerReads("words here"); }, 30s));

    // The agent puts a line in front of the file; the next poll moves "line 9" to line 10.
    ASSERT_TRUE(difftest::writeFile(repo + "/notes.txt", longFile("a new first line\n", 10)));
    ASSERT_TRUE(waitUntil([&] { return caption() == "Comment line 10 for the agent"; }, 60s))
        << caption().toStdString();
    EXPECT_TRUE(composerReads("words here")) << "the composer kept the keyboard";
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", " please now"}));
    EXPECT_TRUE(waitUntil([&] { return composerReads("words here please now"); }, 30s));
    app.ask({{"cmd", "screenshot"},
             {"class", "ChangesWindow"},
             {"path", QDir(artifactsFolder()).filePath("changes-composer-after-edit.png")}});
    ASSERT_TRUE(app.xdotool({"key", "ctrl+Return"}));
    EXPECT_TRUE(waitUntil([&] { return shown(app, "Send to Agent"); }, 30s));
}
