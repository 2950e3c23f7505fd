// The real app on a private X server with a real daemon: the screen of a shell session as the
// app's own terminal rebuilds it from what the daemon sends on attach is the session's screen as
// the daemon reads it, after a full-screen program printed far more output than the daemon
// replays. While the program holds the alternate screen and after it ended, for a first attach, a
// session selected again and an attach after the link to the daemon was lost; the app's terminal
// is on the alternate screen exactly while the program runs. And the same for a session whose size
// is not the app's terminal's when the app attaches.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>
#include <functional>

#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

// Output a program prints before the attach: well over the 256 KiB of raw output the daemon
// replays, so the replay holds neither the program's start nor the shell's screen before it.
constexpr qsizetype kFarMoreThanTheReplay = 400 * 1024;

// A full-screen program the session runs on a long file.
struct Program {
    const char* name;
    const char* command;  // run on big.txt
    const char* page;     // shows the next page
    const char* quit;     // ends it
};

void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

class AttachScreenUi : public UiTest {
  protected:
    bool write(const QString& id, const QByteArray& bytes) {
        return sendDaemon(*connection, QStringLiteral("session.write"),
                          WriteParams{id, QString::fromLatin1(bytes.toBase64())})
            .ok();
    }

    // A session of the user's shell (a shell session) of the app's terminal size in `folder`.
    QString shellSession(const QString& name, const QString& folder, int rows, int cols) {
        CreateSessionParams params;
        params.name = name;
        params.cwd = folder;
        params.rows = rows;
        params.cols = cols;
        auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
        EXPECT_TRUE(created.ok()) << (created ? "" : created.error().description().toStdString());
        return created ? created.value().id : QString();
    }

    // The highest line number of big.txt the session's screen shows, or -1.
    int lastNumberShown(const QString& id) {
        static const QRegularExpression number(QStringLiteral("line (\\d{6}) "));
        int highest = -1;
        for (const auto& match : number.globalMatch(screen(id)))
            highest = std::max(highest, match.captured(1).toInt());
        return highest;
    }

    // Writes `bytes` and waits until the session's screen changes.
    bool writeAndWaitForChange(const QString& id, const QByteArray& bytes) {
        const QString before = screen(id);
        return write(id, bytes) && waitUntil([&] { return screen(id) != before; }, 60s);
    }

    // Whether the app's terminal comes to show the session's screen, on the alternate screen
    // or the normal one as `alternate` says.
    ::testing::AssertionResult showsTheSessionsScreen(App& app, const QString& id, bool alternate) {
        QString shown;
        QString expected;
        bool onAlternate = false;
        const bool same = waitUntil(
            [&] {
                const auto grid = app.terminal(QStringLiteral("Agent Terminal"));
                if (!grid)
                    return false;
                shown = screenText(*grid);
                onAlternate = grid->value("alternate").toBool();
                expected = screen(id);
                return shown == expected && onAlternate == alternate;
            },
            60s);
        if (same)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the app shows (" << (onAlternate ? "alternate" : "normal") << " screen):\n"
               << shown.toStdString() << "\nthe session shows ("
               << (alternate ? "alternate" : "normal") << " screen):\n"
               << expected.toStdString();
    }

    bool select(App& app, const QString& name) {
        std::optional<QJsonObject> row;
        return waitUntil([&] { return (row = widgetStarting(app, name + ", ")).has_value(); },
                         60s) &&
               clickOn(app, *row);
    }

    // Ends the app's link to the daemon and runs `meanwhile`; true once both are done and the
    // app runs a new link.
    bool reconnect(App& app, const std::function<bool()>& meanwhile) {
        const auto bridge = bridgeOf(app);
        if (!bridge || ::kill(pid_t(*bridge), SIGKILL) != 0 || !meanwhile())
            return false;
        return waitUntil(
            [&] {
                const auto now = bridgeOf(app);
                return now && *now != *bridge;
            },
            60s);
    }
    // Starts the app on a new shell session "other", which gives the size of its terminal; that
    // terminal's grid once the shell's prompt shows, or none.
    std::optional<QJsonObject> startOnAnotherShell(App& app) {
        const QString other = createShell(QStringLiteral("other"));
        if (other.isEmpty() || !app.start({QStringLiteral("pivra://open?session=") + other}))
            return std::nullopt;
        std::optional<QJsonObject> grid;
        const bool prompt = waitUntil(
            [&] {
                grid = app.terminal(QStringLiteral("Agent Terminal"));
                return grid && screen(other).contains(QStringLiteral("other$"));
            },
            120s);
        return prompt ? grid : std::nullopt;
    }
};

class TerminalAttachScreenUi : public AttachScreenUi,
                               public ::testing::WithParamInterface<Program> {};

// A file of numbered lines of `width` characters, as many as `bytes` needs and then as many
// again: every page a pager or an editor shows of it is new output.
QByteArray numberedFile(qsizetype bytes, int width) {
    QByteArray text;
    for (int i = 0; text.size() < 2 * bytes; ++i) {
        QByteArray line = QByteArrayLiteral("line ") + QByteArray::number(i).rightJustified(6, '0');
        line += ' ';
        line += QByteArray(width - line.size(), char('a' + i % 26));
        text += line + '\n';
    }
    return text;
}

}  // namespace

TEST_P(TerminalAttachScreenUi, TheAppRebuildsTheSessionsScreenAfterMoreOutputThanTheReplay) {
    const Program& program = GetParam();
    App app(daemon, x);
    const std::optional<QJsonObject> grid = startOnAnotherShell(app);
    ASSERT_TRUE(grid) << app.log().toStdString();
    const int rows = grid->value("rows").toInt();
    const int cols = grid->value("cols").toInt();
    ASSERT_GE(cols, 40);

    // The session has the app's size from the start, so that an attach changes no size and the
    // program redraws nothing for it: what the app shows comes from the attach alone. The file's
    // lines fit in a row, so nothing wraps.
    const QString folder = QDir(daemon.root()).filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(QDir(folder).filePath(QStringLiteral("big.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write(numberedFile(kFarMoreThanTheReplay, cols - 1)) > 0);
    file.close();
    const QString id = shellSession(QString::fromLatin1(program.name), folder, rows, cols);
    ASSERT_FALSE(id.isEmpty());

    // The program starts while the app shows the other session, and pages through the file.
    ASSERT_TRUE(waitUntil([&] { return !screen(id).isEmpty(); }, 60s)) << "the shell prompts";
    ASSERT_TRUE(write(id, QByteArrayLiteral("echo BEFORE-PRO''GRAM; ") + program.command + '\r'));
    ASSERT_TRUE(
        waitUntil([&] { return screen(id).contains(QStringLiteral("line 000000 ")); }, 120s))
        << screen(id).toStdString();
    const int linesToPage = int(kFarMoreThanTheReplay / cols);
    const QDeadlineTimer deadline(180s);
    while (lastNumberShown(id) < linesToPage) {
        ASSERT_FALSE(deadline.hasExpired()) << screen(id).toStdString();
        ASSERT_TRUE(writeAndWaitForChange(id, program.page)) << screen(id).toStdString();
    }

    {
        SCOPED_TRACE("while the program runs");
        ASSERT_TRUE(select(app, QString::fromLatin1(program.name)));
        EXPECT_TRUE(showsTheSessionsScreen(app, id, true)) << "selected";

        ASSERT_TRUE(select(app, QStringLiteral("other")));
        ASSERT_TRUE(writeAndWaitForChange(id, program.page));
        ASSERT_TRUE(select(app, QString::fromLatin1(program.name)));
        EXPECT_TRUE(showsTheSessionsScreen(app, id, true)) << "selected again";

        ASSERT_TRUE(reconnect(app, [&] { return writeAndWaitForChange(id, program.page); }));
        EXPECT_TRUE(showsTheSessionsScreen(app, id, true)) << "attached again";
    }
    {
        SCOPED_TRACE("after the program ended");
        // The shell's screen from before the program comes back from what the last attach
        // brought: the output since then never drew it.
        ASSERT_TRUE(write(id, program.quit));
        ASSERT_TRUE(
            waitUntil([&] { return screen(id).contains(QStringLiteral("BEFORE-PROGRAM\n")); }, 60s))
            << screen(id).toStdString();
        ASSERT_TRUE(write(id, "echo AFTER-PRO''GRAM\r"));
        ASSERT_TRUE(
            waitUntil([&] { return screen(id).contains(QStringLiteral("AFTER-PROGRAM\n")); }, 60s));
        EXPECT_TRUE(showsTheSessionsScreen(app, id, false)) << "ended in view";

        ASSERT_TRUE(select(app, QStringLiteral("other")));
        ASSERT_TRUE(writeAndWaitForChange(id, "echo AWAY-$((2*3))\r"));
        ASSERT_TRUE(select(app, QString::fromLatin1(program.name)));
        EXPECT_TRUE(showsTheSessionsScreen(app, id, false)) << "selected again";

        ASSERT_TRUE(
            reconnect(app, [&] { return writeAndWaitForChange(id, "echo GONE-$((3*4))\r"); }));
        EXPECT_TRUE(showsTheSessionsScreen(app, id, false)) << "attached again";
    }
}

// A session whose size is not the app's terminal's when the app attaches (another client gave it
// its own, or a daemon restored it at the size it last saved): the app's rows are the session's
// all the same, for a first attach, a session selected again and an attach after the link to the
// daemon was lost.
TEST_F(AttachScreenUi, TheAppShowsTheSessionsRowsAfterAnAttachToASessionOfAnotherSize) {
    App app(daemon, x);
    const std::optional<QJsonObject> grid = startOnAnotherShell(app);
    ASSERT_TRUE(grid) << app.log().toStdString();
    const int rows = grid->value("rows").toInt();
    const int cols = grid->value("cols").toInt();
    ASSERT_GE(rows, 10);
    ASSERT_GE(cols, 40);
    const auto resize = [&](const QString& id, int height, int width) {
        return request<Empty>(QStringLiteral("session.resize"),
                              ResizeParams{id, quint16(width), quint16(height)})
            .ok();
    };
    // Numbered lines fill the screen, with the newest at the bottom.
    const auto print = [&](const QString& id, const QByteArray& word) {
        return write(id, "seq -f '" + word + " %.0f' 1 120\r") &&
               waitUntil([&] { return screen(id).contains(QString::fromLatin1(word + " 120")); },
                         60s);
    };

    // Taller and wider than the app's terminal.
    const QString id = shellSession(QStringLiteral("sized"), daemon.root(), rows + 9, cols + 7);
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !screen(id).isEmpty(); }, 60s)) << "the shell prompts";
    ASSERT_TRUE(print(id, "first")) << screen(id).toStdString();
    ASSERT_TRUE(select(app, QStringLiteral("sized")));
    EXPECT_TRUE(showsTheSessionsScreen(app, id, false)) << "selected";

    ASSERT_TRUE(select(app, QStringLiteral("other")));
    ASSERT_TRUE(resize(id, rows + 5, cols - 3));
    ASSERT_TRUE(print(id, "second")) << screen(id).toStdString();
    ASSERT_TRUE(select(app, QStringLiteral("sized")));
    EXPECT_TRUE(showsTheSessionsScreen(app, id, false)) << "selected again";

    ASSERT_TRUE(resize(id, rows + 3, cols + 2));
    ASSERT_TRUE(reconnect(app, [&] { return print(id, "third"); }));
    EXPECT_TRUE(showsTheSessionsScreen(app, id, false)) << "attached again";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, TerminalAttachScreenUi,
    ::testing::Values(Program{"vim", "vim -u NONE -N big.txt", "\x06", "\x1b:q!\r"},
                      Program{"less", "less big.txt", " ", "q"}),
    [](const ::testing::TestParamInfo<Program>& row) { return std::string(row.param.name); });
