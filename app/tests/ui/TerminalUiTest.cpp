// The real app on a private X server with a real daemon: a session running vim appears in the
// app's terminal exactly as the daemon's own screen of it, before and after keys typed through
// X, and the window's screenshot is kept in the build folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include "Connection/DaemonCalls.hpp"
#include "Model/Terminal/TerminalScreen.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

// The C source that vim opens holds tabs, non-ASCII and wide text, and a comment line longer than
// the session's 80 columns. The compared grids therefore cover cells of width other than one,
// syntax colors and a line vim has to wrap.
const char* const kFixture =
    "/* A fixture for the terminal's test. */\n"
    "#include <stdio.h>\n"
    "\n"
    "int main(void) {\n"
    "\tconst char *greeting = \"grüße, 世界\";\n"
    "\tfor (int i = 0; i < 3; ++i)\n"
    "\t\tprintf(\"%s %d\\n\", greeting, i);  // a comment that is long enough to wrap in a "
    "narrow window, and then some more words to be sure of it\n"
    "\treturn 0;\n"
    "}\n";

// Tests of this fixture are skipped when vim is not on the PATH. The check runs before
// UiTest::SetUp, so no daemon or X server is started for a skipped test.
class TerminalUi : public UiTest {
  protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("vim")).isEmpty())
            GTEST_SKIP() << "vim is not installed";
        UiTest::SetUp();
    }

    // Writes the fixture into the daemon's root and creates an 80x24 vim session on it, with no
    // vimrc, no viminfo and no swap file. An empty id means the create failed, and EXPECT_TRUE has
    // already recorded that failure.
    QString startVim() {
        const QString file = daemon.root() + QStringLiteral("/fixture.c");
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(kFixture) > 0);
        out.close();
        CreateSessionParams params;
        params.cwd = daemon.root();
        params.command = QStringLiteral("vim");
        params.args = {"-u", "NONE",      "-i", "NONE",       "-n", "-N",
                       "-c", "syntax on", "-c", "set number", file};
        // With C.UTF-8, vim reads the fixture's multibyte text as UTF-8.
        params.env = {{"LANG", "C.UTF-8"}};
        params.cols = 80;
        params.rows = 24;
        auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
        EXPECT_TRUE(created.ok()) << (created ? "" : created.error().description().toStdString());
        return created ? created.value().id : QString();
    }

    // The daemon's screen of the session, fed to a fresh emulator of the view's size.
    std::unique_ptr<TerminalScreen> daemonScreen(const QString& id, int rows, int cols) {
        // Only the screen bytes in the subscribe reply are used. The unsubscribe's result is
        // ignored.
        auto subscribed =
            request<SubscribeResult>(QStringLiteral("session.subscribe"), SessionRef{id});
        (void)sendDaemon(*connection, QStringLiteral("session.unsubscribe"), SessionRef{id});
        if (!subscribed)
            return nullptr;
        auto bytes = Wire::decodeBase64(subscribed.value().screen);
        // The emulator takes the view's grid size rather than the session's 80x24, so both sides
        // are compared cell by cell at one size.
        auto screen = std::make_unique<TerminalScreen>(rows, cols, 0);
        // A snapshot that fails to decode leaves the emulator blank, so the comparison then
        // reports the first cell the view shows as non-blank.
        if (bytes)
            screen->feed(std::string_view(bytes.value().constData(),
                                          static_cast<size_t>(bytes.value().size())));
        return screen;
    }

    // Where the view's grid and the daemon's differ; empty when they are the same.
    QString difference(const QString& id, const QJsonObject& grid) {
        const int rows = grid.value("rows").toInt();
        const int cols = grid.value("cols").toInt();
        const auto screen = daemonScreen(id, rows, cols);
        if (!screen)
            return QStringLiteral("no snapshot");
        const QJsonArray viewRows = grid.value("cells").toArray();
        TerminalRow row;
        for (int r = 0; r < rows; ++r) {
            screen->line(r, row);
            const QJsonArray cells = viewRows.at(r).toArray();
            for (int c = 0; c < cols; ++c) {
                const TerminalCell& cell = row[static_cast<size_t>(c)];
                const QJsonArray shown = cells.at(c).toArray();
                // A color becomes [kind, value]. For an indexed color the value is the palette
                // index; otherwise it is 24-bit packed RGB, so red 255, green 128 and blue 0 give
                // 16711680 + 32768 + 0 = 16744448.
                auto json = [](const TerminalColor& color) {
                    return QJsonArray{static_cast<int>(color.kind),
                                      color.kind == TerminalColor::Kind::Indexed
                                          ? static_cast<int>(color.index)
                                          : (color.red << 16) | (color.green << 8) | color.blue};
                };
                // QJsonArray equality checks order and types, so this list must be built in the
                // same order as the view's cell arrays: text, width, style flags, foreground,
                // background.
                const QJsonArray expected{cell.text(), cell.width, cell.style.flags,
                                          json(cell.style.fg), json(cell.style.bg)};
                // Stops at the first differing cell and reports its row, its column and both
                // arrays.
                if (shown != expected)
                    return QStringLiteral("cell %1,%2: view %3, daemon %4")
                        .arg(r)
                        .arg(c)
                        .arg(QString::fromUtf8(QJsonDocument(shown).toJson(QJsonDocument::Compact)),
                             QString::fromUtf8(
                                 QJsonDocument(expected).toJson(QJsonDocument::Compact)));
            }
        }
        // Only the cursor's row and column are compared.
        const QJsonObject cursor = grid.value("cursor").toObject();
        const TerminalCursor expected = screen->cursor();
        if (cursor.value("row").toInt() != expected.row ||
            cursor.value("col").toInt() != expected.col)
            return QStringLiteral("cursor");
        return QString();
    }

    // True when any text line of the view's grid contains `text` as a substring.
    bool shows(App& app, const QString& text) {
        const auto grid = app.terminal(QStringLiteral("Agent Terminal"));
        if (!grid)
            return false;
        for (const auto& line : grid->value("text").toArray()) {
            if (line.toString().contains(text))
                return true;
        }
        return false;
    }
};

}  // namespace

TEST_F(TerminalUi, AFullScreenProgramLooksAsTheDaemonsScreenOfIt) {
    const QString id = startVim();
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    // Waits until vim has drawn the file in the view before any cell comparison starts.
    ASSERT_TRUE(waitUntil([&] { return shows(app, QStringLiteral("int main(void)")); }, 60s))
        << app.log().toStdString();

    QString last;
    // Keeps the last difference for the failure message. The check is polled because the view
    // catches up with the daemon asynchronously.
    const auto same = [&] {
        const auto grid = app.terminal(QStringLiteral("Agent Terminal"));
        last = grid ? difference(id, *grid) : QStringLiteral("no terminal");
        return last.isEmpty();
    };
    EXPECT_TRUE(waitUntil(same, 60s)) << last.toStdString();

    // Keys typed through X reach vim and come back drawn.
    ASSERT_TRUE(app.focusMainWindow());
    // "G" jumps to the last line and "o" opens a new line below it in insert mode. Escape returns
    // vim to normal mode.
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", "Go"}));
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", "typed through X"}));
    ASSERT_TRUE(app.xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitUntil([&] { return shows(app, QStringLiteral("typed through X")); }, 60s));
    // The grids are compared again once vim has redrawn after the typed keys.
    EXPECT_TRUE(waitUntil(same, 60s)) << last.toStdString();

    // An empty path means the probe did not confirm the screenshot.
    const QString shot = app.screenshot(QStringLiteral("terminal-vim"));
    ASSERT_FALSE(shot.isEmpty());
    EXPECT_TRUE(QFile::exists(shot));
}
