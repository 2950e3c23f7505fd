// The Changes window as a user meets it, under a real X server with the real app and daemon: it
// opens from the changes panel's "Open in Window", a line of the file's page gets a comment (picked
// by the keyboard's line cursor, written, Ctrl+Return), "Send to Agent" types the review prompt
// into the agent's terminal, and the daemon's screen of that session shows it. Screenshots in light
// and dark, at the minimum and a large size.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>

#include "Connection/DaemonCalls.hpp"
#include "DiffTestSupport.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

class ChangesWindowUi : public UiTest {
  protected:
    // A session in a repository with a changed file; its program takes a bracketed paste and
    // prints each line it reads, so the screen shows what the agent was sent.
    QString agentInRepository() {
        const QString repo =
            changedRepository("one\ntwo\nthree\nfour\nfive\n", "one\ntwo\n3\nfour\nfive\nsix\n");
        const QString id = shellIn(QStringLiteral("checkout-flow"), repo);
        if (id.isEmpty())
            return QString();
        const QByteArray agent =
            "printf '\\033[?2004h'; stty -echo; printf '%s%s\\n' REA DY; exec cat\r";
        EXPECT_TRUE(sendDaemon(*connection, QStringLiteral("session.write"),
                               WriteParams{id, QString::fromLatin1(agent.toBase64())}));
        EXPECT_TRUE(waitUntil([&] { return screen(id).contains("READY"); }));
        return id;
    }
};

// The keyboard alone: into the file list, down to the changed file, Tab to the diff, its line
// cursor down to the changed line (read as the caret at that line), Return opens the composer,
// `comment` is typed and added with Ctrl+Return; `window` is the Changes window's id.
void commentOnTheChangedLine(App& app, const QString& comment, QString& window) {
    window = openFirstChangedFile(app);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return shown(app, "File Page"); }, 60s));
    ASSERT_TRUE(waitUntil(
        [&] { return widgetIn(app, window, QStringLiteral("Changes of notes.txt")).has_value(); },
        60s));
    EXPECT_TRUE(app.ask({{"cmd", "screenshot"},
                         {"class", "ChangesWindow"},
                         {"path", QDir(artifactsFolder()).filePath("changes-window-page.png")}})
                    .value("ok")
                    .toBool());

    // The keyboard alone: Tab to the diff, its line cursor down to the changed line (read as
    // the caret at that line), Return opens the composer, the comment is added with Ctrl+Return.
    const QString diff = QStringLiteral("Changes of notes.txt");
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
    // Down, one line at a time, until the caret is read at the changed line.
    for (int downs = 0; downs < 12 && lineAtCaret() != "-three"; ++downs) {
        const QString before = lineAtCaret();
        ASSERT_TRUE(app.xdotool({"key", "Down"}));
        waitUntil([&] { return lineAtCaret() != before; }, 5s);
    }
    ASSERT_EQ(lineAtCaret(), "-three");
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return shown(app, "Comment"); }, 30s));
    ASSERT_TRUE(waitUntil([&] { return app.widget("Comment")->value("focused").toBool(); }, 30s));
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", comment}));
    ASSERT_TRUE(app.xdotool({"key", "ctrl+Return"}));
    ASSERT_TRUE(waitUntil([&] { return shown(app, "Send to Agent"); }, 30s));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto send = app.widget(QStringLiteral("Send to Agent"));
            return send && send->value("enabled").toBool();
        },
        30s));
}

}  // namespace

TEST_F(ChangesWindowUi, ACommentMadeInTheChangesWindowReachesTheAgent) {
    const QString id = agentInRepository();
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown(app, "Session Header"); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(openChangesWindow(app)) << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown(app, "Changes Browser"); }, 60s));
    QString window;
    ASSERT_NO_FATAL_FAILURE(commentOnTheChangedLine(app, "Please keep the word three.", window));
    app.ask({{"cmd", "screenshot"},
             {"class", "ChangesWindow"},
             {"path", QDir(artifactsFolder()).filePath("changes-window-comment.png")}});
    ASSERT_TRUE(clickNamed(app, QStringLiteral("Send to Agent")));

    ASSERT_TRUE(waitUntil([&] { return screen(id).contains("Please keep the word three."); }, 60s))
        << screen(id).toStdString();
    const QString shownText = screen(id);
    EXPECT_TRUE(shownText.contains("I reviewed your changes. Please address these points:"));
    EXPECT_TRUE(shownText.contains("1. notes.txt, "));
    EXPECT_TRUE(waitUntil([&] { return shown(app, "Sent"); }, 30s));

    // Back to the Overview, its first row; the pictures show the overview.
    const auto files = widgetIn(app, window, QStringLiteral("Changed Files"));
    ASSERT_TRUE(files);
    ASSERT_TRUE(app.xdotool({"mousemove", "--sync", QString::number(files->value("x").toInt() + 40),
                             QString::number(files->value("y").toInt() + 12)}) &&
                app.xdotool({"click", "1"}));
    ASSERT_TRUE(waitUntil([&] { return shown(app, "Overview"); }, 30s));
    for (const bool dark : {false, true}) {
        ASSERT_TRUE(app.ask({{"cmd", "appearance"}, {"dark", dark}}).value("ok").toBool());
        const QString look = dark ? "dark" : "light";
        for (const bool minimum : {false, true}) {
            const QJsonObject sized = app.ask({{"cmd", "window"},
                                               {"class", "ChangesWindow"},
                                               {"width", minimum ? 0 : 1400},
                                               {"height", minimum ? 0 : 900}});
            ASSERT_TRUE(sized.value("ok").toBool());
            if (minimum) {
                EXPECT_EQ(sized.value("width").toInt(), 640);
                EXPECT_EQ(sized.value("height").toInt(), 400);
            }
            const QString name =
                QStringLiteral("changes-window-%1-%2").arg(look, minimum ? "minimum" : "large");
            EXPECT_TRUE(app.ask({{"cmd", "screenshot"},
                                 {"class", "ChangesWindow"},
                                 {"path", QDir(artifactsFolder()).filePath(name + ".png")}})
                            .value("ok")
                            .toBool());
        }
    }
}

// Comments live in memory only: quitting asks first while one is unsent, Cancel (the default)
// keeps the app and the comment, and closing the main window and then the last Changes window
// asks too; Quit there ends the app.
TEST_F(ChangesWindowUi, QuittingWithAnUnsentCommentAsksFirst) {
    const QString id = agentInRepository();
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown(app, "Session Header"); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(openChangesWindow(app)) << app.log().toStdString();
    QString window;
    ASSERT_NO_FATAL_FAILURE(commentOnTheChangedLine(app, "Keep three.", window));
    const auto question = [&] {
        const auto label = app.widget(QStringLiteral("qt_msgbox_label"));
        return label && label->value("visible").toBool() ? label->value("text").toString()
                                                         : QString();
    };

    ASSERT_TRUE(app.xdotool({"key", "ctrl+shift+q"}));
    ASSERT_TRUE(waitUntil([&] { return !question().isEmpty(); }, 30s));
    EXPECT_EQ(question(), "Quit and discard 1 unsent comment?");
    app.ask({{"cmd", "screenshot"},
             {"path", QDir(artifactsFolder()).filePath("changes-window-quit-question.png")}});
    ASSERT_TRUE(app.xdotool({"key", "Return"}));  // Cancel, the default
    ASSERT_TRUE(waitUntil([&] { return question().isEmpty(); }, 30s));
    EXPECT_NE(app.processId(), 0);
    EXPECT_TRUE(shown(app, "Send to Agent")) << "the comment is still there";

    // The main window closes without a word while a Changes window is left; the last one asks.
    ASSERT_TRUE(app.ask({{"cmd", "window"}, {"class", "MainWindow"}, {"close", true}})
                    .value("ok")
                    .toBool());
    ASSERT_TRUE(waitUntil([&] { return !shown(app, "Session Header"); }, 30s));
    EXPECT_TRUE(question().isEmpty());
    ASSERT_TRUE(
        app.ask({{"cmd", "window"}, {"window", window}, {"close", true}}).value("ok").toBool());
    ASSERT_TRUE(waitUntil([&] { return question() == "Quit and discard 1 unsent comment?"; }, 30s));
    ASSERT_TRUE(clickNamed(app, QStringLiteral("Quit")));
    EXPECT_TRUE(waitUntil([&] { return app.processId() == 0; }, 60s)) << app.log().toStdString();
}
